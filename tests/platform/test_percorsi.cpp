/*
 * Checks the path helpers. UnisciPercorso joins a folder and a name. NomeSemplice accepts only one
 * plain file name. PercorsoCorto gives back a path that exists and an empty string otherwise.
 * CartellaVera tells a real folder from a link, a file or nothing, and CartellaSistema reads
 * SystemDrive and falls back to the home folder. Each helper is tested on its own, through data
 * rows or a temporary folder, so no test relies on state left by another.
 */
#include "Percorsi.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestPercorsi : public QObject
{
    Q_OBJECT

private slots:
    // An empty folder gives an empty result rather than the bare name. A trailing slash is not
    // doubled, including the root: "/" with "Dossarin" gives "/Dossarin".
    void unisci_data()
    {
        QTest::addColumn<QString>("cartella");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("atteso");
        QTest::newRow("cartella vuota") << "" << "dati.mdb" << "";
        QTest::newRow("normale") << "/srv/archivio" << "dati.mdb" << "/srv/archivio/dati.mdb";
        QTest::newRow("barra finale") << "/srv/archivio/" << "PDF" << "/srv/archivio/PDF";
        QTest::newRow("radice") << "/" << "Dossarin" << "/Dossarin";
    }

    void unisci()
    {
        QFETCH(QString, cartella);
        QFETCH(QString, nome);
        QFETCH(QString, atteso);
        QCOMPARE(UnisciPercorso(cartella, nome), atteso);
    }

    // Spaces, quotes and a leading dash are allowed. A name is refused if it is empty, is "." or
    // "..", holds a forward or back slash, is absolute, or carries a NUL character.
    void nomeSemplice_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<bool>("semplice");
        QTest::newRow("file") << "1_2026.pdf" << true;
        QTest::newRow("spazi e apici") << "doc prova 'x' \"y\".pdf" << true;
        QTest::newRow("trattino iniziale") << "-n.pdf" << true;
        QTest::newRow("vuoto") << "" << false;
        QTest::newRow("punto") << "." << false;
        QTest::newRow("due punti") << ".." << false;
        QTest::newRow("barra") << "../dati.mdb" << false;
        QTest::newRow("barra rovescia") << "..\\dati.mdb" << false;
        QTest::newRow("assoluto") << "/etc/passwd" << false;
        QTest::newRow("NUL") << QStringLiteral("a%1b").arg(QChar(0)) << false;
    }

    void nomeSemplice()
    {
        QFETCH(QString, nome);
        QFETCH(bool, semplice);
        QCOMPARE(NomeSemplice(nome), semplice);
    }

    // No length limit: a long path that exists comes back whole.
    void percorsoCorto()
    {
        // The loop adds a 27-character segment until the path has at least 300 characters, so the
        // file sits under a long existing folder.
        QTemporaryDir dir;
        QString lungo = dir.path();
        while (lungo.size() < 300)
            lungo += QStringLiteral("/cartella con un nome lungo");
        QVERIFY(QDir().mkpath(lungo));
        const QString file = lungo + QStringLiteral("/documento.pdf");
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        QCOMPARE(PercorsoCorto(file), file);
        // A missing file under the same long folder gives an empty string, and so does an empty
        // path.
        QCOMPARE(PercorsoCorto(lungo + QStringLiteral("/manca.pdf")), QString());
        QCOMPARE(PercorsoCorto(QString()), QString());
    }

    // A link to a folder is not one: what is removed or merged through it
    // would be elsewhere.
    void cartellaVera_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<bool>("vera");
        QTest::newRow("cartella") << "cartella" << true;
        QTest::newRow("barra finale") << "cartella/" << true;
        QTest::newRow("collegamento a una cartella") << "collegamento" << false;
        QTest::newRow("file") << "file.pdf" << false;
        QTest::newRow("manca") << "manca" << false;
    }

    void cartellaVera()
    {
        QFETCH(QString, nome);
        QFETCH(bool, vera);
        // Each row builds the same fixture: a folder, a symbolic link to it and an empty file. The
        // name under test is then resolved inside the temporary folder.
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("cartella")));
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("cartella")), dir.filePath(QStringLiteral("collegamento"))));
        QFile f(dir.filePath(QStringLiteral("file.pdf")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(CartellaVera(dir.filePath(nome)), vera);
        // An empty path is never a real folder; this is checked on every row.
        QVERIFY(!CartellaVera(QString()));
    }

    void cartellaSistema()
    {
        // The old value is saved so the environment is left as it was found. isNull tells an unset
        // variable from one set to an empty value, so the variable is put back only if it existed
        // before.
        const QByteArray prima = qgetenv("SystemDrive");
        qputenv("SystemDrive", "/srv/unita");
        QCOMPARE(CartellaSistema(), QStringLiteral("/srv/unita"));
        qunsetenv("SystemDrive");
        QCOMPARE(CartellaSistema(), QDir::homePath());
        if (!prima.isNull())
            qputenv("SystemDrive", prima);
    }
};

QTEST_GUILESS_MAIN(TestPercorsi)
#include "test_percorsi.moc"
