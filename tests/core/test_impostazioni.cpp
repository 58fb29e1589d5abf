/*
 * Tests how the program's settings file is read. Each test writes a file through ProgrammaDiProva,
 * calls LeggiImpostazioni, and checks its boolean result, the boxes caught by RegistratoreMessaggi
 * and the shared state from Stato(). Some tests also check the bytes left in the file afterwards,
 * or the database that the connection string leads to. The cases cover the three CollegaSorvena
 * modes, the defaults written for missing keys, text that is not UTF-8, and settings whose failure
 * must leave the previous state untouched.
 */
#include "Connessione.h"
#include "FileDiProva.h"
#include "Impostazioni.h"
#include "ProgrammaDiProva.h"
#include "RegistratoreMessaggi.h"
#include "SchemaDatabase.h"
#include "StatoCondiviso.h"
#include "StringaConnessione.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace
{
// The exact text expected for missing settings, compared whole against the recorded box.
const QString AssentiTesto = QStringLiteral(
    "Una o più impostazioni del programma assenti, controllare le impostazioni del programma.");
} // namespace

class TestImpostazioni : public QObject
{
    Q_OBJECT

private slots:
    void modoServerScriveIPredefiniti()
    {
        ProgrammaDiProva p;
        RegistratoreMessaggi r;
        // Neither CartellaArchivio nor TipoArchiviazione is given, so the checks below see the
        // defaults the load writes and the PDF folder it creates.
        p.scriviImpostazioni("[Percorsi]\r\nCollegaSorvena=0\r\nDataBase=" + p.cartella().toUtf8()
                             + "\r\n[EliminaTemp]\r\nDurata=5\r\n");
        QVERIFY(LeggiImpostazioni());
        QVERIFY(r.messaggi().isEmpty());
        const QString pdf = p.percorso(QStringLiteral("PDF"));
        QCOMPARE(LeggiIni(QStringLiteral("Percorsi"), QStringLiteral("CartellaArchivio")), pdf);
        QCOMPARE(LeggiIni(QStringLiteral("TipoArchiviazione"), QStringLiteral("Copia")), QStringLiteral("0"));
        QVERIFY(QFileInfo(pdf).isDir());
        QCOMPARE(Stato().TipoCollegamento, qint16(0));
        QCOMPARE(Stato().CartellaDocumenti, pdf);
        QVERIFY(Stato().CopiaDocumento);
        QCOMPARE(Stato().StringaConnessione, CostruisciStringaConnessione(p.percorso(QStringLiteral("dati.mdb"))));
        // The new database is usable at once; CRLF is kept in the file.
        Connessione c(Stato().StringaConnessione);
        c.Esegui(QStringLiteral("SELECT COUNT(*) FROM Posta"));
        QVERIFY(LeggiFile(Stato().FileImpostazioni).contains("Copia=0\r\n"));
    }

    // One line saved by a Windows editor must not change how the UTF-8
    // lines read: the archive folder stays the one named, no new one appears.
    void rigaWindows1252NonCambiaLaCartellaArchivio()
    {
        ProgrammaDiProva p;
        RegistratoreMessaggi r;
        const QString archivio = p.percorso(QStringLiteral("Città"));
        QVERIFY(QDir().mkdir(archivio));
        // The comment line holds bytes that are not valid UTF-8. The literal is split after \x92
        // because a hex escape would otherwise swallow the following "a".
        const QByteArray testo = "; modificato a mano: l\x92" "archivio \xE8 nella cartella Citt\xE0\r\n"
                                 "[Percorsi]\r\nCollegaSorvena=0\r\nDataBase=" + p.cartella().toUtf8()
                                 + "\r\nCartellaArchivio=" + archivio.toUtf8()
                                 + "\r\n[TipoArchiviazione]\r\nCopia=0\r\n[EliminaTemp]\r\nDurata=5\r\n";
        p.scriviImpostazioni(testo);
        QVERIFY(LeggiImpostazioni());
        QVERIFY(r.messaggi().isEmpty());
        QCOMPARE(Stato().CartellaDocumenti, archivio);
        // Exactly one Citt* folder: a misread path would have made a second folder next to the one
        // named.
        QVERIFY(QDir(p.cartella()).entryList(QStringList{QStringLiteral("Citt*")}, QDir::Dirs).size() == 1);
        QVERIFY(ScriviIni(QStringLiteral("EliminaTemp"), QStringLiteral("Durata"), QStringLiteral("7")));
        // Changing one value rewrites only that value; every other byte, including the non-UTF-8
        // line and CRLF, stays as it was.
        QCOMPARE(LeggiFile(Stato().FileImpostazioni), QByteArray(testo).replace("Durata=5", "Durata=7"));
    }

    void modoDaTesto_data()
    {
        QTest::addColumn<QString>("testo");
        QTest::addColumn<int>("modo");
        // Only a trimmed integer from 0 to 2 gives its own mode; everything else gives 0.
        QTest::newRow("vuoto") << "" << 0;
        QTest::newRow("lettere") << "x" << 0;
        QTest::newRow("uno") << "1" << 1;
        QTest::newRow("due con spazi") << " 2 " << 2;
        QTest::newRow("fuori intervallo") << "7" << 0;
        QTest::newRow("negativo") << "-1" << 0;
        // 65538 wrapped to 16 bits would be 2, a valid mode, so this row catches truncation before
        // the range check.
        QTest::newRow("oltre 16 bit") << "65538" << 0;
    }

    void modoDaTesto()
    {
        QFETCH(QString, testo);
        QFETCH(int, modo);
        QCOMPARE(int(ModoDaTesto(testo)), modo);
    }

    void copiaOSposta_data()
    {
        QTest::addColumn<QByteArray>("copia");
        QTest::addColumn<bool>("atteso");
        // Only "0" means copy; any other value, even "si", means move.
        QTest::newRow("zero copia") << QByteArray("0") << true;
        QTest::newRow("uno sposta") << QByteArray("1") << false;
        QTest::newRow("altro sposta") << QByteArray("si") << false;
    }

    void copiaOSposta()
    {
        QFETCH(QByteArray, copia);
        QFETCH(bool, atteso);
        ProgrammaDiProva p;
        RegistratoreMessaggi r;
        // LF line ends here, against the CRLF ones above; both forms are read.
        p.scriviImpostazioni("[Percorsi]\nCollegaSorvena=0\n[TipoArchiviazione]\nCopia=" + copia + "\n");
        QVERIFY(LeggiImpostazioni());
        QCOMPARE(Stato().CopiaDocumento, atteso);
    }

    // Modes 1 and 2 with a setting missing: the message, and the state of
    // the previous load stays whole (rows and files keep going to one place).
    void clientConImpostazioniAssenti_data()
    {
        QTest::addColumn<QByteArray>("impostazioni");
        QTest::newRow("database vuoto") << QByteArray("[Percorsi]\nCollegaSorvena=1\nDataBase=\nCartellaPDF=/srv/pdf\n");
        QTest::newRow("database assente") << QByteArray("[Percorsi]\nCollegaSorvena=2\nDataBase=/non/esiste\nCartellaPDF=/srv/pdf\n");
        QTest::newRow("cartella documenti vuota") << QByteArray("[Percorsi]\nCollegaSorvena=1\nDataBase=@\n");
        // @;x becomes a real folder holding dati.mdb, so the refusal rests only on the semicolon
        // in the path.
        QTest::newRow("punto e virgola") << QByteArray("[Percorsi]\nCollegaSorvena=1\nDataBase=@;x\nCartellaPDF=/srv\n");
    }

    void clientConImpostazioniAssenti()
    {
        QFETCH(QByteArray, impostazioni);
        ProgrammaDiProva p;
        RegistratoreMessaggi r;
        // Loads a valid mode-0 state first, so there is a previous state to compare against after
        // the failed load.
        p.caricaModoServer();
        const StatoCondiviso prima{Stato().CartellaProgramma, Stato().FileImpostazioni, Stato().TipoCollegamento,
                                   Stato().PercorsoDatabase, Stato().CartellaDocumenti, Stato().CopiaDocumento,
                                   Stato().StringaConnessione, nullptr, nullptr};
        const QString altra = p.percorso(QStringLiteral("altra;x"));
        QDir().mkpath(altra);
        QFile(altra + QStringLiteral("/dati.mdb")).open(QIODevice::WriteOnly);
        // "@;x" must be replaced before the lone '@'; the other order would turn it into the
        // program folder followed by ";x".
        p.scriviImpostazioni(impostazioni.replace("@;x", altra.toUtf8()).replace('@', p.cartella().toUtf8()));
        QVERIFY(!LeggiImpostazioni());
        QCOMPARE(r.messaggi().size(), 1);
        QCOMPARE(r.ultimo().testo, AssentiTesto);
        QCOMPARE(r.ultimo().titolo, QStringLiteral("Seleziona Documenti"));
        QCOMPARE(r.ultimo().icona, Icona::Critica);
        QCOMPARE(Stato().TipoCollegamento, prima.TipoCollegamento);
        QCOMPARE(Stato().PercorsoDatabase, prima.PercorsoDatabase);
        QCOMPARE(Stato().CartellaDocumenti, prima.CartellaDocumenti);
        QCOMPARE(Stato().StringaConnessione, prima.StringaConnessione);
    }

    void clientECollegato_data()
    {
        QTest::addColumn<int>("modo");
        QTest::newRow("client") << 1;
        QTest::newRow("collegato") << 2;
    }

    void clientECollegato()
    {
        QFETCH(int, modo);
        ProgrammaDiProva p;
        RegistratoreMessaggi r;
        const QString cartella = p.percorso(QStringLiteral("server condiviso"));
        QDir().mkpath(cartella);
        const QString db = cartella + QStringLiteral("/dati.mdb");
        Connessione::CreaFile(db);
        {
            Connessione c(CostruisciStringaConnessione(db));
            // Posta is created without Protocollo, so the count below shows whether the load added
            // that column.
            c.Esegui(QStringLiteral("CREATE TABLE Posta (Stampa TEXT, Tipo TEXT, NumDoc TEXT, data DATE, Codice TEXT, email TEXT)"));
        }
        // Lower-case section and keys, so the test needs names matched regardless of case.
        p.scriviImpostazioni(QStringLiteral("[percorsi]\ncollegasorvena=%1\ndatabase=%2\ncartellapdf=/srv/pdf\n")
                                 .arg(modo)
                                 .arg(cartella)
                                 .toUtf8());
        QVERIFY(LeggiImpostazioni());
        QVERIFY(r.messaggi().isEmpty());
        QCOMPARE(int(Stato().TipoCollegamento), modo);
        QCOMPARE(Stato().PercorsoDatabase, db);
        QCOMPARE(Stato().CartellaDocumenti, QStringLiteral("/srv/pdf"));
        QCOMPARE(Stato().StringaConnessione, CostruisciStringaConnessione(db));
        // Only the linked mode upgrades the outside program's database.
        Connessione c(Stato().StringaConnessione);
        QSqlQuery q = c.Esegui(QStringLiteral("SELECT COUNT(*) FROM pragma_table_info('Posta') WHERE name = 'Protocollo'"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), modo == 2 ? 1 : 0);
        // Modes 1 and 2 use the shared database; no dati.mdb appears in the program folder.
        QVERIFY(!QFile::exists(p.percorso(QStringLiteral("dati.mdb"))));
    }

    void cartellaDocumentiNonCreabile()
    {
        ProgrammaDiProva p;
        RegistratoreMessaggi r;
        // The nested a/b/c archive folder is expected not to be made, so the load fails.
        p.scriviImpostazioni("[Percorsi]\nCollegaSorvena=0\nCartellaArchivio=" + p.cartella().toUtf8() + "/a/b/c\n");
        QVERIFY(!LeggiImpostazioni());
        QCOMPARE(r.messaggi().size(), 1);
        QCOMPARE(r.ultimo().icona, Icona::Critica);
        // The connection string stays empty, so the setup stopped at the failure.
        QVERIFY(Stato().StringaConnessione.isEmpty());
    }
};

QTEST_MAIN(TestImpostazioni)
#include "test_impostazioni.moc"
