#include "FileDiProva.h"
#include "cLogProgramma.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestLogProgramma : public QObject
{
    Q_OBJECT

private slots:
    void riga_data()
    {
        QTest::addColumn<QStringList>("campi");
        QTest::addColumn<QString>("attesa");
        QTest::newRow("vuoti") << QStringList(5) << " -  -  -  - ";
        QTest::newRow("ordine") << QStringList{"1", "2", "3", "4", "5"} << "1 - 2 - 3 - 4 - 5";
        QTest::newRow("non toccati") << QStringList{" a ", "b - c", "", "è€", "x"} << " a  - b - c -  - è€ - x";
    }

    void riga()
    {
        QFETCH(QStringList, campi);
        QFETCH(QString, attesa);
        cLogProgramma log;
        log.Data = campi[0];
        log.Ora = campi[1];
        log.Procedura = campi[2];
        log.TipoOperazione = campi[3];
        log.Descrizione = campi[4];
        QCOMPARE(log.RigaLog(), attesa);
    }

    void scrittura()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("elenco.txt"));
        cLogProgramma log;
        log.Data = QStringLiteral("città");

        // Append on a missing file creates it; CR LF after each line, UTF-8.
        QVERIFY(log.ScriviInFile(file, true));
        QVERIFY(log.ScriviInFile(file, true));
        QCOMPARE(LeggiFile(file), QByteArray("citt\xc3\xa0 -  -  -  - \r\ncitt\xc3\xa0 -  -  -  - \r\n"));

        // Without append the file holds only the new line.
        log.Data = QStringLiteral("x");
        QVERIFY(log.ScriviInFile(file, false));
        QCOMPARE(LeggiFile(file), QByteArray("x -  -  -  - \r\n"));

        // A missing folder: nothing written, and the caller is told.
        const QString altrove = dir.filePath(QStringLiteral("manca/elenco.txt"));
        QVERIFY(!log.ScriviInFile(altrove, true));
        QVERIFY(!QFile::exists(altrove));

        // A folder where no file can be created, also for root.
        QVERIFY(!log.ScriviInFile(QStringLiteral("/proc/self/elenco.txt"), false));
    }
};

QTEST_GUILESS_MAIN(TestLogProgramma)
#include "test_clogprogramma.moc"
