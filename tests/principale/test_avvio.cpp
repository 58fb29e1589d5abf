/*
 * Tests start-up and small program services. PreparaProgramma creates the program folder under
 * SystemDrive and writes the default settings only when no settings file exists. DurataElenchi
 * reads the list lifetime with a fallback, PulisciElenchi removes old list files, and
 * IndirizzoSito and ApriSito accept only web addresses. The start-up tests reset the shared
 * Stato() with InizializzaStato(QString()), while ProgrammaDiProva supplies settings and paths for
 * the other tests. ImpostaOrologio replaces the clock for a call and is reset with an empty
 * function.
 */
#include "Avvio.h"
#include "ComandoFinto.h"
#include "FileDiProva.h"
#include "Impostazioni.h"
#include "Orologio.h"
#include "ProgrammaDiProva.h"
#include "PuliziaElenchi.h"
#include "SitoInternet.h"
#include "StatoCondiviso.h"
#include "Versione.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace
{
// SystemDrive pointed at a folder while it lives.
class UnitaDiSistema
{
public:
    // The current value is saved in the initialiser before it is overwritten, so the destructor
    // can restore it. encodeName turns the folder into the file system's byte form.
    explicit UnitaDiSistema(const QString &cartella)
        : m_precedente(qgetenv("SystemDrive"))
    {
        qputenv("SystemDrive", QFile::encodeName(cartella));
    }
    // Locals are destroyed when a failed QVERIFY returns from the test, so the old value is
    // restored even then.
    ~UnitaDiSistema() { qputenv("SystemDrive", m_precedente); }

private:
    QByteArray m_precedente;
};
} // namespace

class TestAvvio : public QObject
{
    Q_OBJECT
private slots:
    void primoAvvio();
    void impostazioniEsistentiIntatte();
    void cartellaImpossibile();
    void durata_data();
    void durata();
    void pulisciElenchi_data();
    void pulisciElenchi();
    void versione();
    void indirizzoSito_data();
    void indirizzoSito();
    void apreSoloIndirizziWeb();
};

void TestAvvio::primoAvvio()
{
    QTemporaryDir unita;
    // The guard must outlive PreparaProgramma, which reads SystemDrive to place the program
    // folder.
    UnitaDiSistema sd(unita.path());
    QString errore;
    QVERIFY(PreparaProgramma(&errore));
    const QString cartella = unita.filePath(QStringLiteral("Dossarin"));
    QCOMPARE(Stato().CartellaProgramma, cartella);
    QCOMPARE(Stato().FileImpostazioni, cartella + QStringLiteral("/Pravello.ini"));
    QVERIFY(QFileInfo(cartella).isDir());
    // Exactly the three defaults, in their order, and nothing else.
    const QStringList righe = QString::fromUtf8(LeggiFile(Stato().FileImpostazioni))
                                  .split(QRegularExpression(QStringLiteral("\r?\n")), Qt::SkipEmptyParts);
    // Splitting on an optional CR accepts either line ending, and skipping empty parts ignores
    // blank lines. The list must hold these five lines in this order.
    QCOMPARE(righe, QStringList({QStringLiteral("[EliminaTemp]"), QStringLiteral("Durata=5"),
                                 QStringLiteral("[Percorsi]"), QStringLiteral("CollegaSorvena=0"),
                                 QStringLiteral("DataBase=") + cartella}));
    // Resets the shared state so the next test does not see this run's folder and settings file.
    InizializzaStato(QString());
}

void TestAvvio::impostazioniEsistentiIntatte()
{
    QTemporaryDir unita;
    UnitaDiSistema sd(unita.path());
    QVERIFY(QDir(unita.path()).mkdir(QStringLiteral("Dossarin")));
    const QString file = unita.filePath(QStringLiteral("Dossarin/Pravello.ini"));
    // The text is written by hand: a comment line, lower-case names, spaces around "=", mixed CRLF
    // and LF endings, and non-ASCII UTF-8 bytes. Comparing the raw bytes afterwards shows the file
    // was not rewritten at all.
    const QByteArray testo("; a mano\r\n[percorsi]\r\ncollegasorvena = 1\r\n\r\n[Altro]\nX=\xc3\xa8\n");
    ScriviFile(file, testo);
    QString errore;
    QVERIFY(PreparaProgramma(&errore));
    QCOMPARE(LeggiFile(file), testo);
    InizializzaStato(QString());
}

void TestAvvio::cartellaImpossibile()
{
    QTemporaryDir unita;
    // One level only: the program folder's parent does not exist.
    UnitaDiSistema sd(unita.filePath(QStringLiteral("manca/ancora")));
    QString errore;
    QVERIFY(!PreparaProgramma(&errore));
    QVERIFY2(errore.startsWith(QStringLiteral("76 - ")), qPrintable(errore));
    QVERIFY(!QFileInfo::exists(unita.filePath(QStringLiteral("manca"))));
    InizializzaStato(QString());
}

// Durata is taken only when it is a whole number from 0 to 32767; text, negatives, 32768 and
// larger give 5. With the key absent, LeggiIni reads "5" afterwards, while an invalid stored value
// is left as written.
void TestAvvio::durata_data()
{
    QTest::addColumn<QByteArray>("impostazioni");
    QTest::addColumn<int>("giorni");
    QTest::addColumn<QString>("scritto");
    QTest::newRow("assente") << QByteArray("[Percorsi]\nCollegaSorvena=0\n") << 5 << "5";
    QTest::newRow("numero") << QByteArray("[EliminaTemp]\nDurata=12\n") << 12 << "12";
    QTest::newRow("zero") << QByteArray("[EliminaTemp]\nDurata=0\n") << 0 << "0";
    QTest::newRow("testo") << QByteArray("[EliminaTemp]\nDurata=dieci\n") << 5 << "dieci";
    QTest::newRow("negativo") << QByteArray("[EliminaTemp]\nDurata=-3\n") << 5 << "-3";
    QTest::newRow("massimo") << QByteArray("[EliminaTemp]\nDurata=32767\n") << 32767 << "32767";
    QTest::newRow("oltre 16 bit") << QByteArray("[EliminaTemp]\nDurata=32768\n") << 5 << "32768";
    QTest::newRow("enorme") << QByteArray("[EliminaTemp]\nDurata=99999999999\n") << 5 << "99999999999";
}

void TestAvvio::durata()
{
    QFETCH(QByteArray, impostazioni);
    QFETCH(int, giorni);
    QFETCH(QString, scritto);
    ProgrammaDiProva programma;
    programma.scriviImpostazioni(impostazioni);
    QCOMPARE(DurataElenchi(), giorni);
    QCOMPARE(LeggiIni(QStringLiteral("EliminaTemp"), QStringLiteral("Durata")), scritto);
}

// Old list files go; a list folder that is also the archive keeps everything.
void TestAvvio::pulisciElenchi_data()
{
    QTest::addColumn<QString>("archivio");
    QTest::addColumn<bool>("eliminato");
    QTest::newRow("archivio altrove") << "PDF" << true;
    QTest::newRow("archivio negli elenchi") << "elenchi" << false;
    QTest::newRow("archivio nella cartella del programma") << "." << false;
}

void TestAvvio::pulisciElenchi()
{
    QFETCH(QString, archivio);
    QFETCH(bool, eliminato);
    ProgrammaDiProva programma;
    programma.scriviImpostazioni("[EliminaTemp]\nDurata=5\n");
    // The archive folder is set per row: elsewhere, the list folder itself, or "." for the program
    // folder that contains the list folder. cleanPath turns "." into that folder's own path.
    Stato().CartellaDocumenti = QDir::cleanPath(programma.percorso(archivio));
    const QString vecchio = programma.percorso(QStringLiteral("elenchi/ElencoStampe01012020.txt"));
    QVERIFY(QDir().mkpath(programma.percorso(QStringLiteral("elenchi"))));
    QFile f(vecchio);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    // The cleanup runs with the clock 30 days ahead, beyond the 5-day lifetime written above. The
    // clock is reset right after, so later code uses real time.
    ImpostaOrologio([] { return QDateTime::currentDateTime().addDays(30); });
    PulisciElenchi();
    ImpostaOrologio({});
    QCOMPARE(!QFile::exists(vecchio), eliminato);
}

void TestAvvio::versione()
{
    QCOMPARE(TestoVersione(), QStringLiteral("Versione ") + QStringLiteral(DOSSARIN_VERSION));
}

void TestAvvio::indirizzoSito_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QString>("indirizzo");
    QTest::newRow("senza schema") << "www.dossarin.it" << "http://www.dossarin.it";
    QTest::newRow("https") << "https://www.dossarin.it/chi-siamo" << "https://www.dossarin.it/chi-siamo";
    QTest::newRow("maiuscole") << "HTTP://Example.com" << "http://example.com";
    QTest::newRow("file") << "file:///etc/passwd" << "";
    QTest::newRow("javascript") << "javascript:alert(1)" << "";
    QTest::newRow("vuoto") << "" << "";
    QTest::newRow("solo schema") << "http://" << "";
}

void TestAvvio::indirizzoSito()
{
    QFETCH(QString, testo);
    QFETCH(QString, indirizzo);
    QCOMPARE(IndirizzoSito(testo).toString(), indirizzo);
}

void TestAvvio::apreSoloIndirizziWeb()
{
    ComandoFinto xdgOpen(QStringLiteral("xdg-open"));
    // A refused address returns false and starts nothing. The accepted call may be recorded later,
    // so QTRY waits for it and then checks its single argument.
    QVERIFY(!ApriSito(QStringLiteral("file:///etc/passwd")));
    QVERIFY(ApriSito(QStringLiteral("www.dossarin.it")));
    QTRY_COMPARE(xdgOpen.chiamate().size(), 1);
    QCOMPARE(xdgOpen.chiamate().constFirst(), QStringList{QStringLiteral("http://www.dossarin.it")});
}

QTEST_GUILESS_MAIN(TestAvvio)
#include "test_avvio.moc"
