#include "ApriDocumento.h"
#include "ComandoFinto.h"

#include <QDir>
#include <QFile>

#include <unistd.h>
#include <QTemporaryDir>
#include <QTest>

class TestApriDocumento : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    QString crea(const QString &nome)
    {
        const QString p = m_dir.filePath(nome);
        QFile f(p);
        f.open(QIODevice::WriteOnly);
        f.write("x");
        return p;
    }

private slots:
    void esitoDiXdgOpen_data()
    {
        QTest::addColumn<int>("uscita");
        QTest::addColumn<QString>("atteso");
        QTest::newRow("aperto") << 0 << "";
        QTest::newRow("nessun programma") << 3 << "Nessuna associazione per l'estensione del file";
        QTest::newRow("azione fallita") << 4 << "Associazione File non valida o Incompleta";
        QTest::newRow("altro") << 1 << "Errore Sconosciuto durante Stampa File PDF";
    }

    void esitoDiXdgOpen()
    {
        QFETCH(int, uscita);
        QFETCH(QString, atteso);
        ComandoFinto xdg(QStringLiteral("xdg-open"), uscita);
        const QString p = crea(QStringLiteral("documento con spazi 'e apici'.pdf"));
        QCOMPARE(ApriDocumento(p), atteso);
        QCOMPARE(xdg.chiamate(), QList<QStringList>{{p}});
    }

    void rifiutiPrimaDiXdgOpen()
    {
        ComandoFinto xdg(QStringLiteral("xdg-open"));
        QCOMPARE(ApriDocumento(m_dir.filePath(QStringLiteral("manca.pdf"))), QStringLiteral("File Non Trovato"));
        QCOMPARE(ApriDocumento(m_dir.filePath(QStringLiteral("manca/x.pdf"))), QStringLiteral("Path Non Trovata"));
        QCOMPARE(ApriDocumento(QString()), QStringLiteral("Path Non Trovata"));
        if (geteuid() != 0) {
            const QString p = crea(QStringLiteral("chiuso.pdf"));
            QFile::setPermissions(p, {});
            QCOMPARE(ApriDocumento(p), QStringLiteral("Accesso negato alla risorsa"));
        }
        QVERIFY(xdg.chiamate().isEmpty());
    }

    void trattinoInizialeNonDiventaOpzione()
    {
        ComandoFinto xdg(QStringLiteral("xdg-open"));
        QDir::setCurrent(m_dir.path());
        crea(QStringLiteral("-n.pdf"));
        QCOMPARE(ApriDocumento(QStringLiteral("-n.pdf")), QString());
        const QString arg = xdg.chiamate().value(0).value(0);
        QVERIFY2(!arg.startsWith(QLatin1Char('-')), qPrintable(arg));
    }
};

QTEST_GUILESS_MAIN(TestApriDocumento)
#include "test_apridocumento.moc"
