/*
 * Tests how messages are filed from a test mailbox into the archive. Each case builds a mailbox
 * with CasellaDiProva, fetches it through CasellaPosta, opens a Connessione on a
 * BancoArchiviazione database and calls ArchiviaMessaggio. It then checks the email and Posta
 * rows, the protocol counter, the files in the archive folder and the leftover attachment folders.
 * Failing cases expect an Errore with a given number and a database, archive and temporary folder
 * with nothing written. MessaggioArchiviato and MessaggiArchiviati are checked as the duplicate
 * test, for one message or for a whole fetch, including after the mailbox changed between fetch
 * and filing.
 */
#include "ArchiviazioneMail.h"
#include "BancoArchiviazione.h"
#include "CasellaDiProva.h"
#include "CasellaPosta.h"
#include "Connessione.h"
#include "ErroriArchiviazione.h"
#include "ErroriCasella.h"
#include "FileDiProva.h"
#include "LetturaMessaggio.h"
#include "LimiteDimensioneFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

// Registers the mailbox kind with Qt's meta-type system so a QTest data column can carry it.
Q_DECLARE_METATYPE(CasellaDiProva::Tipo)

namespace
{
using Tipo = CasellaDiProva::Tipo;

// The folders of attachments this process has left in the temporary folder.
QStringList cartelleAllegati()
{
    // The pattern holds this process's id, so folders of other processes running at the same time
    // don't make the check fail.
    return QDir(QDir::tempPath())
        .entryList({QStringLiteral("dossarin-allegati-%1-*").arg(QCoreApplication::applicationPid())}, QDir::Dirs);
}

// One mbox entry; entries of different letters have the same size.
QByteArray voceMbox(char lettera, bool allegato, const QByteArray &stato = "0000")
{
    // The letter is the only varying byte in sender, subject, body and attachment name, which is
    // what keeps entries of different letters the same length.
    const QByteArray l(1, lettera);
    QList<AllegatoDiProva> allegati;
    if (allegato)
        allegati.append({"filename=\"" + l + ".pdf\"", "PDF " + l});
    // The test passes "0001" for stato to model a message read in the mail client; it has the
    // length of "0000", so the entry keeps its size and offset.
    return "From posta@example.com Wed Mar  1 09:00:00 2006\nX-Mozilla-Status: " + stato + "\n"
           + MessaggioDiProva("Mittente " + l + " <" + l + "@example.com>", "Oggetto " + l, "corpo " + l, allegati)
           + "\n";
}

// Asserts that an aborted filing left no trace. A failing QCOMPARE here returns only from this
// helper, so each caller returns right after calling it.
void verificaNienteScritto(const BancoArchiviazione &banco)
{
    QCOMPARE(banco.valore(QStringLiteral("SELECT COUNT(*) FROM email")), QStringLiteral("0"));
    QCOMPARE(banco.valore(QStringLiteral("SELECT COUNT(*) FROM Posta")), QStringLiteral("0"));
    // An empty QString means the protocol counter has no value yet; the first filed attachment
    // sets it, for example to "1/2006".
    QCOMPARE(banco.contatore(), QString());
    QVERIFY(banco.fileArchivio().isEmpty());
    QVERIFY(cartelleAllegati().isEmpty());
}

// Multipart message whose second text part is a list footer starting with "-- ".
// piedeDiPaginaNelTesto expects both parts in Testo, while archiviatoDaUnaVersionePrecedente
// stores only "corpo".
const QByteArray MessaggioConPiede = "From: a@example.com\nSubject: lista\nMIME-Version: 1.0\n"
                                     "Content-Type: multipart/mixed; boundary=b\n\n--b\nContent-Type: text/plain\n\n"
                                     "corpo\n--b\nContent-Type: text/plain\n\n-- piede della lista\n--b--\n";

// A Maildir test mailbox and the CasellaPosta reading it. apri can be called again to refetch
// after the mailbox was changed.
struct Scenario
{
    CasellaDiProva casella{Tipo::Maildir};
    CasellaPosta posta;

    void apri()
    {
        posta.SignOn(casella.posizione());
        posta.FetchUnreadOnly = false;
        posta.Fetch();
    }
};
} // namespace

class TestArchiviazioneMail : public QObject
{
    Q_OBJECT

private slots:
    void treAllegatiConIdAlto()
    {
        // The next email is expected to take Id 40001, one above the largest existing Id, and to
        // leave NrBD null.
        BancoArchiviazione banco;
        // Ids above 16 bits link as they are.
        banco.esegui(QStringLiteral("INSERT INTO email (Id, NrBD) VALUES (40000, 'vecchio')"));
        Scenario s;
        // Quotes and a comma in the display name, quotes in the subject and an attachment without
        // an extension exercise quoting and file naming.
        s.casella.aggiungi(MessaggioDiProva("\"d'Amico, Srl\" <info@example.com>", "Ordine \"urgente\"", "Buongiorno",
                                            {{"filename=\"ordine.pdf\"", "PDF1"},
                                             {"filename=\"foto.JPG\"", "JPG"},
                                             {"filename=\"note\"", "senza estensione"}}));
        // Taken before the first fetch, so the comparison at the end covers fetching, filing and
        // refetching.
        const QByteArray prima = s.casella.impronta();
        s.apri();
        Connessione c(banco.stringa());
        const EsitoMessaggio esito = ArchiviaMessaggio(c, s.posta.Messaggio(0), banco.archivio());
        QVERIFY(!esito.GiaArchiviato);
        QCOMPARE(esito.IdEmail, 40001);
        // One protocol per attachment, in attachment order, numbered from 1 in the year of the
        // 2006 message date.
        QCOMPARE(esito.Protocolli, (QStringList{"1/2006", "2/2006", "3/2006"}));
        // Mittente keeps the display name without its surrounding quotes, and Data keeps only the
        // date part.
        QCOMPARE(banco.righe(QStringLiteral("SELECT Id, Mittente, Oggetto, Data, Testo, NrBD FROM email WHERE Id > 40000")),
                 QStringList{"40001|d'Amico, Srl|Ordine \"urgente\"|2006-03-01|Buongiorno|<null>"});
        // One Posta row per attachment in protocol order, linked to the email by IdEmail and to
        // its file by Stampa; every column the filing doesn't fill must stay null.
        QCOMPARE(banco.righe(QStringLiteral("SELECT tipo, DataArchivio, Mittente, Dest, DataRic, Protocollo, Stampa, "
                                             "IdEmail, Codice, NumDoc, data, Argomento, IdAnagrafica, DataSped, Nota, "
                                             "Percorso, email FROM Posta ORDER BY rowid")),
                 (QStringList{
                     "email|2006-03-01|d'Amico, Srl|Ufficio; Rossi, Anna|2006-03-01|1/2006|1_2006.pdf|40001|<null>|<null>|"
                     "<null>|<null>|<null>|<null>|<null>|<null>|<null>",
                     "email|2006-03-01|d'Amico, Srl|Ufficio; Rossi, Anna|2006-03-01|2/2006|2_2006.JPG|40001|<null>|<null>|"
                     "<null>|<null>|<null>|<null>|<null>|<null>|<null>",
                     "email|2006-03-01|d'Amico, Srl|Ufficio; Rossi, Anna|2006-03-01|3/2006|3_2006.|40001|<null>|<null>|"
                     "<null>|<null>|<null>|<null>|<null>|<null>|<null>"}));
        // Files are named N_2006 plus the original extension, so "note", which has none, becomes
        // "3_2006." with a trailing dot.
        QCOMPARE(banco.fileArchivio(), (QStringList{"1_2006.pdf", "2_2006.JPG", "3_2006."}));
        QCOMPARE(LeggiFile(banco.archivio() + QStringLiteral("/2_2006.JPG")), QByteArray("JPG"));
        // The counter holds the last protocol given.
        QCOMPARE(banco.contatore(), QStringLiteral("3/2006"));
        // A successful filing leaves no attachment folder of this process behind.
        QVERIFY(cartelleAllegati().isEmpty());
        // Fetched again, the message is found; the mailbox never changed.
        s.apri();
        QVERIFY(MessaggioArchiviato(c, s.posta.Messaggio(0)));
        QCOMPARE(s.casella.impronta(), prima);
    }

    void senzaAllegatiSoloLaRigaEmail()
    {
        BancoArchiviazione banco;
        Scenario s;
        // A plain message without MIME parts, so there is no attachment and no protocol.
        s.casella.aggiungi("From: a@example.com\nSubject: solo testo\nDate: non valida\n\nciao\n");
        s.apri();
        Connessione c(banco.stringa());
        const EsitoMessaggio esito = ArchiviaMessaggio(c, s.posta.Messaggio(0), banco.archivio());
        QVERIFY(esito.Protocolli.isEmpty());
        // The Maildir delivery time is the received date.
        QCOMPARE(banco.righe(QStringLiteral("SELECT Mittente, Oggetto, Data, Testo FROM email")),
                 QStringList{"a@example.com|solo testo|2006-03-01|ciao\n"});
        // Without attachments no Posta row is written.
        QCOMPARE(banco.valore(QStringLiteral("SELECT COUNT(*) FROM Posta")), QStringLiteral("0"));
        QVERIFY(banco.fileArchivio().isEmpty());
        QVERIFY(MessaggioArchiviato(c, s.posta.Messaggio(0)));
    }

    // In an mbox both the From line date ("quando capita") and the Date header ("mai") are
    // unusable, and there is no Maildir delivery time to fall back on. So Data and DataRic are
    // null, yet the attachment still gets a protocol.
    void senzaDataValidaDataNull()
    {
        BancoArchiviazione banco;
        QTemporaryDir dir;
        QFile f(dir.filePath(QStringLiteral("mbox")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The first part has no headers, and the second is an attachment only by its
        // Content-Disposition; exactly one protocol is expected.
        f.write("From a@example.com quando capita\nFrom: a@example.com\nSubject: s\nDate: mai\nMIME-Version: 1.0\n"
                "Content-Type: multipart/mixed; boundary=b\n\n--b\n\ncorpo\n--b\nContent-Disposition: attachment; "
                "filename=a.txt\n\nA\n--b--\n");
        f.close();
        CasellaPosta posta;
        posta.SignOn(f.fileName());
        posta.Fetch();
        QCOMPARE(posta.MsgCount(), 1);
        Connessione c(banco.stringa());
        QCOMPARE(ArchiviaMessaggio(c, posta.Messaggio(0), banco.archivio()).Protocolli.size(), 1);
        QCOMPARE(banco.righe(QStringLiteral("SELECT Data FROM email")), QStringList{"<null>"});
        QCOMPARE(banco.righe(QStringLiteral("SELECT DataRic FROM Posta")), QStringList{"<null>"});
        QVERIFY(MessaggioArchiviato(c, posta.Messaggio(0)));
    }

    // An attachment is skipped only when one of the same name and content
    // was filed from this message.
    void allegatiRipetuti_data()
    {
        // Each row pairs attachment names with contents by index and lists the archive files
        // expected.
        QTest::addColumn<QList<QByteArray>>("nomi");
        QTest::addColumn<QList<QByteArray>>("contenuti");
        QTest::addColumn<QStringList>("archiviati");
        // The third attachment repeats the first in name and content, so only two files are
        // written.
        QTest::newRow("A B A uguali") << QList<QByteArray>{"a.pdf", "b.pdf", "a.pdf"} << QList<QByteArray>{"1", "2", "1"}
                                      << QStringList{"1_2006.pdf", "2_2006.pdf"};
        // Same name with different content: both are filed.
        QTest::newRow("A A diversi") << QList<QByteArray>{"a.pdf", "a.pdf"} << QList<QByteArray>{"1", "2"}
                                     << QStringList{"1_2006.pdf", "2_2006.pdf"};
        QTest::newRow("A A uguali") << QList<QByteArray>{"a.pdf", "a.pdf"} << QList<QByteArray>{"1", "1"}
                                    << QStringList{"1_2006.pdf"};
        // Same content under different names: both are filed.
        QTest::newRow("nomi diversi stesso contenuto") << QList<QByteArray>{"a.pdf", "b.pdf"} << QList<QByteArray>{"1", "1"}
                                                       << QStringList{"1_2006.pdf", "2_2006.pdf"};
    }
    void allegatiRipetuti()
    {
        QFETCH(QList<QByteArray>, nomi);
        QFETCH(QList<QByteArray>, contenuti);
        QFETCH(QStringList, archiviati);
        BancoArchiviazione banco;
        QList<AllegatoDiProva> allegati;
        // nomi and contenuti must have the same length in every row.
        for (qsizetype i = 0; i < nomi.size(); ++i)
            allegati.append({"filename=\"" + nomi[i] + "\"", contenuti[i]});
        Scenario s;
        s.casella.aggiungi(MessaggioDiProva("a@example.com", "ripetuti", "x", allegati));
        s.apri();
        Connessione c(banco.stringa());
        ArchiviaMessaggio(c, s.posta.Messaggio(0), banco.archivio());
        QCOMPARE(banco.fileArchivio(), archiviati);
    }

    // A document filed under its own name (no Percorso) keeps the name.
    void nomeGiaArchiviatoSenzaPercorso()
    {
        BancoArchiviazione banco;
        // listino.pdf is already filed with a null Percorso, contratto.pdf under '/altrove'. So
        // only contratto.pdf is filed, as 1/2006, and its file holds "C".
        banco.esegui(QStringLiteral("INSERT INTO Posta (Stampa, Percorso) VALUES ('listino.pdf', NULL), "
                                    "('contratto.pdf', '/altrove')"));
        Scenario s;
        s.casella.aggiungi(MessaggioDiProva("a@example.com", "s", "x",
                                            {{"filename=\"listino.pdf\"", "L"}, {"filename=\"contratto.pdf\"", "C"}}));
        s.apri();
        Connessione c(banco.stringa());
        QCOMPARE(ArchiviaMessaggio(c, s.posta.Messaggio(0), banco.archivio()).Protocolli, QStringList{"1/2006"});
        QCOMPARE(LeggiFile(banco.archivio() + QStringLiteral("/1_2006.pdf")), QByteArray("C"));
    }

    // The second copy fails: no email row, no Posta row, counter and
    // archive folder as before; an archive file, referenced by a row or
    // not, is never replaced.
    void copiaFallitaSulSecondo_data()
    {
        // riferito says whether a Posta row names the blocking file; numero is the error expected
        // for that case.
        QTest::addColumn<bool>("riferito");
        QTest::addColumn<qint64>("numero");
        QTest::newRow("file di un documento archiviato") << true << ErroriArchiviazione::FileArchivioOccupato;
        QTest::newRow("file che nessuna riga indica") << false << ErroriArchiviazione::FileSenzaRigaNellArchivio;
    }

    void copiaFallitaSulSecondo()
    {
        QFETCH(bool, riferito);
        QFETCH(qint64, numero);
        BancoArchiviazione banco;
        // With the counter at 4/2006, the two attachments would get 5 and 6. The existing
        // 6_2006.pdf therefore blocks the second copy after the first has been made.
        banco.esegui(QStringLiteral("INSERT INTO Protocollo VALUES (4, 2006)"));
        if (riferito)
            banco.esegui(QStringLiteral("INSERT INTO Posta (Stampa) VALUES ('6_2006.pdf')"));
        // Its content "originale" must survive the failed filing.
        ScriviFile(banco.archivio() + QStringLiteral("/6_2006.pdf"), "originale");
        Scenario s;
        s.casella.aggiungi(MessaggioDiProva("a@example.com", "s", "x",
                                            {{"filename=\"uno.pdf\"", "1"}, {"filename=\"due.pdf\"", "2"}}));
        s.apri();
        Connessione c(banco.stringa());
        try {
            ArchiviaMessaggio(c, s.posta.Messaggio(0), banco.archivio());
            // Reaching this line means no Errore was thrown.
            QFAIL("filed");
        } catch (const Errore &e) {
            QCOMPARE(e.Numero(), numero);
            // The description must name the blocking file.
            QVERIFY2(e.Descrizione().contains(QStringLiteral("6_2006.pdf")), qPrintable(e.Descrizione()));
        }
        QCOMPARE(banco.valore(QStringLiteral("SELECT COUNT(*) FROM email")), QStringLiteral("0"));
        // Only the row inserted above, if any, may remain.
        QCOMPARE(banco.valore(QStringLiteral("SELECT COUNT(*) FROM Posta")), riferito ? QStringLiteral("1") : QStringLiteral("0"));
        // The counter stays at 4/2006 even though the first copy, 5_2006.pdf, had already been
        // made.
        QCOMPARE(banco.contatore(), QStringLiteral("4/2006"));
        // The first copy is gone again; only the blocking file is left.
        QCOMPARE(banco.fileArchivio(), QStringList{"6_2006.pdf"});
        QCOMPARE(LeggiFile(banco.archivio() + QStringLiteral("/6_2006.pdf")), QByteArray("originale"));
        QVERIFY(cartelleAllegati().isEmpty());
        // Since nothing was written, the message still reads as not filed.
        QVERIFY(!MessaggioArchiviato(c, s.posta.Messaggio(0)));
    }

    // A full disk while the attachments are saved: nothing is written.
    void discoPienoSugliAllegati()
    {
        BancoArchiviazione banco;
        Scenario s;
        s.casella.aggiungi(MessaggioDiProva("a@example.com", "grande", "x",
                                            {{"filename=\"grande.bin\"", QByteArray(256 * 1024, 'g')}}));
        s.apri();
        Connessione c(banco.stringa());
        {
            // Scoped to this block so the 64 * 1024 byte limit covers only the filing call and not
            // the checks after it.
            LimiteDimensioneFile limite(64 * 1024);
            try {
                ArchiviaMessaggio(c, s.posta.Messaggio(0), banco.archivio());
                QFAIL("filed");
            } catch (const Errore &e) {
                QCOMPARE(e.Numero(), ErroriArchiviazione::DiscoPieno);
                // The description names the attachment being saved.
                QVERIFY2(e.Descrizione().contains(QLatin1String("grande.bin")), qPrintable(e.Descrizione()));
            }
        }
        QCOMPARE(banco.valore(QStringLiteral("SELECT COUNT(*) FROM email")), QStringLiteral("0"));
        QVERIFY(banco.fileArchivio().isEmpty());
        QVERIFY(cartelleAllegati().isEmpty());
    }

    // The mail client changed the mbox between the fetch and the filing of
    // B: B is filed as fetched, or refused with nothing written.
    void mboxCambiataDopoIlRecupero_data()
    {
        QTest::addColumn<QByteArray>("prima");
        QTest::addColumn<QByteArray>("dopo");
        QTest::addColumn<bool>("archiviato");
        // Three same-size entries with attachments; B is fetched as message index 1.
        const QByteArray a = voceMbox('A', true), b = voceMbox('B', true), c = voceMbox('C', true);
        // With A removed, the fetched position of B now holds C, so filing B must be refused.
        QTest::newRow("A tolto") << a + b + c << b + c << false;
        // Only B's status header changed, and its size did not, so B is still filed.
        QTest::newRow("letto nel client") << a + b + c << a + voceMbox('B', true, "0001") + c << true;
        const QByteArray semplici = voceMbox('A', false) + voceMbox('B', false);
        // C is appended after B, the last entry, so B's bytes are untouched and B is filed.
        QTest::newRow("C aggiunto dopo B, l'ultimo") << semplici << semplici + voceMbox('C', false) << true;
    }
    void mboxCambiataDopoIlRecupero()
    {
        QFETCH(QByteArray, prima);
        QFETCH(QByteArray, dopo);
        QFETCH(bool, archiviato);
        BancoArchiviazione banco;
        QTemporaryDir dir;
        const QString mbox = dir.filePath(QStringLiteral("Inbox"));
        ScriviFile(mbox, prima);
        CasellaPosta posta;
        posta.SignOn(mbox);
        posta.FetchUnreadOnly = false;
        posta.Fetch();
        // Index 1 is B in every row.
        const RiepilogoMessaggio b = posta.Messaggio(1);
        QCOMPARE(b.Oggetto, QStringLiteral("Oggetto B"));
        // The text is read before the mbox is rewritten, so the stored Testo can be compared with
        // what was fetched.
        const QString testo = LeggiMessaggio(b).Testo;
        QVERIFY(testo.startsWith(QLatin1String("corpo B")));
        // Replaces the mbox between fetch and filing, as a mail client would.
        ScriviFile(mbox, dopo);
        Connessione c(banco.stringa());
        try {
            ArchiviaMessaggio(c, b, banco.archivio());
            QVERIFY(archiviato);
        } catch (const Errore &e) {
            // Reaching here is right only for rows expected to be refused; e.Testo is printed if
            // not.
            QVERIFY2(!archiviato, qPrintable(e.Testo()));
            QCOMPARE(e.Numero(), ErroriCasella::MessaggioCambiato);
            QVERIFY2(e.Descrizione().contains(QLatin1String("\"Oggetto B\"")), qPrintable(e.Descrizione()));
            // A refused filing must leave everything as before.
            verificaNienteScritto(banco);
            return;
        }
        QCOMPARE(banco.righe(QStringLiteral("SELECT Mittente, Oggetto, Testo FROM email")),
                 QStringList{"Mittente B|Oggetto B|" + testo});
        // Only the rows built with attachments carry B.pdf; the third row's entries have none.
        const bool allegato = prima.contains("B.pdf");
        QCOMPARE(banco.fileArchivio(), allegato ? QStringList{"1_2006.pdf"} : QStringList());
        if (allegato)
            QCOMPARE(LeggiFile(banco.archivio() + QStringLiteral("/1_2006.pdf")), QByteArray("PDF B"));
    }

    // The mail client renamed or removed the Maildir file between the fetch
    // and the filing: found again by its unique name, or refused.
    void maildirCambiataDopoIlRecupero_data()
    {
        QTest::addColumn<QString>("nuovoNome"); // %1 the unique name; empty: removed
        QTest::addColumn<QByteArray>("contenuto");
        QTest::addColumn<bool>("archiviato");
        // The message as first delivered; the rows choose what replaces its file.
        const QByteArray messaggio = MessaggioDiProva("Anna <a@example.com>", "Ordine", "testo", {{"filename=\"o.pdf\"", "PDF"}});
        // The file moves to cur with the Maildir ":2,S" seen suffix and unchanged content, so it
        // is found again by its unique name.
        QTest::newRow("letto nel client") << "cur/%1:2,S" << messaggio << true;
        // An empty name means the file is only removed.
        QTest::newRow("tolto") << "" << QByteArray() << false;
        // Same unique name, but the attachment content differs from what was fetched, so the
        // message must be refused.
        QTest::newRow("altro messaggio sotto lo stesso nome")
            << "cur/%1:2,S" << MessaggioDiProva("Anna <a@example.com>", "Ordine", "testo", {{"filename=\"o.pdf\"", "ALTRO"}})
            << false;
    }
    void maildirCambiataDopoIlRecupero()
    {
        QFETCH(QString, nuovoNome);
        QFETCH(QByteArray, contenuto);
        QFETCH(bool, archiviato);
        BancoArchiviazione banco;
        Scenario s;
        s.casella.aggiungi(MessaggioDiProva("Anna <a@example.com>", "Ordine", "testo", {{"filename=\"o.pdf\"", "PDF"}}));
        s.apri();
        // The path recorded by the fetch, whose file name is the unique name.
        const QString fetched = s.posta.Messaggio(0).File;
        QVERIFY(QFile::remove(fetched));
        if (!nuovoNome.isEmpty())
            ScriviFile(s.casella.posizione() + QLatin1Char('/') + nuovoNome.arg(QFileInfo(fetched).fileName()), contenuto);
        Connessione c(banco.stringa());
        try {
            ArchiviaMessaggio(c, s.posta.Messaggio(0), banco.archivio());
            QVERIFY(archiviato);
        } catch (const Errore &e) {
            QVERIFY2(!archiviato, qPrintable(e.Testo()));
            QCOMPARE(e.Numero(), ErroriCasella::MessaggioCambiato);
            // A missing file and a file found with different content give two different
            // descriptions.
            QCOMPARE(e.Descrizione(),
                     nuovoNome.isEmpty()
                         ? QStringLiteral("Il messaggio \"Ordine\" non è più nella casella di posta.")
                         : QStringLiteral("Il messaggio \"Ordine\" è cambiato nella casella di posta dopo il recupero "
                                          "dei messaggi."));
            verificaNienteScritto(banco);
            return;
        }
        QCOMPARE(banco.righe(QStringLiteral("SELECT Oggetto, Testo FROM email")), QStringList{"Ordine|testo"});
        QCOMPARE(LeggiFile(banco.archivio() + QStringLiteral("/1_2006.pdf")), QByteArray("PDF"));
    }

    // A list's footer is message text, not a document.
    void piedeDiPaginaNelTesto()
    {
        BancoArchiviazione banco;
        Scenario s;
        s.casella.aggiungi(MessaggioConPiede);
        s.apri();
        Connessione c(banco.stringa());
        // The footer part gives no protocol.
        QVERIFY(ArchiviaMessaggio(c, s.posta.Messaggio(0), banco.archivio()).Protocolli.isEmpty());
        // Both text parts end up in Testo joined by a newline, with their trailing newlines
        // dropped.
        QCOMPARE(banco.righe(QStringLiteral("SELECT Testo FROM email")), QStringList{"corpo\n-- piede della lista"});
        QCOMPARE(banco.valore(QStringLiteral("SELECT COUNT(*) FROM Posta")), QStringLiteral("0"));
        // No attachment filed, so the counter stays unset.
        QCOMPARE(banco.contatore(), QString());
    }

    // A message that an earlier version filed with its first text part only,
    // or with an mbox's escape kept, is still known as filed.
    void archiviatoDaUnaVersionePrecedente_data()
    {
        QTest::addColumn<CasellaDiProva::Tipo>("tipo");
        QTest::addColumn<QByteArray>("messaggio");
        QTest::addColumn<QString>("testo");
        // The stored Testo holds only "corpo", not the footer part.
        QTest::newRow("piè di pagina") << Tipo::Maildir << MessaggioConPiede << "corpo";
        // The stored Testo keeps the ">" escape of a body line starting with "From " plus an extra
        // newline, unlike the text read now.
        QTest::newRow("riga From in una mbox")
            << Tipo::Mbox << QByteArray("From: a@example.com\nSubject: lista\n\nFrom the desk\n") << ">From the desk\n\n";
    }
    void archiviatoDaUnaVersionePrecedente()
    {
        QFETCH(CasellaDiProva::Tipo, tipo);
        QFETCH(QByteArray, messaggio);
        QFETCH(QString, testo);
        BancoArchiviazione banco;
        // Mittente, Oggetto and Data match the message, and Testo comes from the row.
        banco.esegui(QStringLiteral("INSERT INTO email (Mittente, Oggetto, Data, Testo) "
                                    "VALUES ('a@example.com', 'lista', '2006-03-01', ?)"),
                     {testo});
        CasellaDiProva casella(tipo);
        casella.aggiungi(messaggio);
        CasellaPosta posta;
        posta.SignOn(casella.posizione());
        posta.Fetch();
        Connessione c(banco.stringa());
        QVERIFY(MessaggioArchiviato(c, posta.Messaggio(0)));
        // Filing it finds the row, reports GiaArchiviato and adds no second email row.
        QVERIFY(ArchiviaMessaggio(c, posta.Messaggio(0), banco.archivio()).GiaArchiviato);
        QCOMPARE(banco.valore(QStringLiteral("SELECT COUNT(*) FROM email")), QStringLiteral("1"));
    }

    // The test compares the values as stored, body included.
    void provaDeiDuplicati_data()
    {
        QTest::addColumn<QByteArray>("secondo");
        QTest::addColumn<bool>("trovato");
        // Spaces around name and subject stay; a match needs the exact stored values, case and
        // display name included, so "Luigi" with the same address is not a match.
        QTest::newRow("stesso messaggio") << MessaggioDiProva(" Mario <m@example.com>", " Offerta ", "testo") << true;
        QTest::newRow("altro testo") << MessaggioDiProva(" Mario <m@example.com>", " Offerta ", "altro") << false;
        QTest::newRow("maiuscole") << MessaggioDiProva(" Mario <m@example.com>", " OFFERTA ", "testo") << false;
        QTest::newRow("altro mittente") << MessaggioDiProva("Luigi <m@example.com>", " Offerta ", "testo") << false;
    }
    void provaDeiDuplicati()
    {
        QFETCH(QByteArray, secondo);
        QFETCH(bool, trovato);
        BancoArchiviazione banco;
        Scenario s;
        s.casella.aggiungi(MessaggioDiProva(" Mario <m@example.com>", " Offerta ", "testo"));
        s.casella.aggiungi(secondo);
        s.apri();
        // Both messages are fetched even when they are identical.
        QCOMPARE(s.posta.MsgCount(), 2);
        Connessione c(banco.stringa());
        // Nothing is filed yet, so even the first message is unmarked.
        QVERIFY(!MessaggioArchiviato(c, s.posta.Messaggio(0)));
        ArchiviaMessaggio(c, s.posta.Messaggio(0), banco.archivio());
        QVERIFY(MessaggioArchiviato(c, s.posta.Messaggio(0)));
        QCOMPARE(MessaggioArchiviato(c, s.posta.Messaggio(1)), trovato);
        // The whole fetch at once gives the same marks.
        QList<bool> archiviati;
        // An empty returned string means every message was read; the marks follow fetch order.
        QCOMPARE(MessaggiArchiviati(c, s.posta.Messaggi(), archiviati), QString());
        QCOMPARE(archiviati, (QList<bool>{true, trovato}));
        // Filed again from a stale list, the message is not filed twice.
        const EsitoMessaggio ancora = ArchiviaMessaggio(c, s.posta.Messaggio(1), banco.archivio());
        QCOMPARE(ancora.GiaArchiviato, trovato);
        QCOMPARE(banco.valore(QStringLiteral("SELECT COUNT(*) FROM email")), trovato ? QStringLiteral("1") : QStringLiteral("2"));
    }

    // A message that can no longer be read ends the test of the fetch: those
    // before it keep their marks, it and those after it stay unmarked.
    void provaDellaCasellaInterrotta()
    {
        BancoArchiviazione banco;
        Scenario s;
        for (int i = 0; i < 3; ++i)
            s.casella.aggiungi(MessaggioDiProva("m@example.com", "Offerta " + QByteArray::number(i), "testo"), false,
                               1141203600 + i);
        s.apri();
        QCOMPARE(s.posta.MsgCount(), 3);
        Connessione c(banco.stringa());
        for (int i = 0; i < 3; ++i)
            ArchiviaMessaggio(c, s.posta.Messaggio(i), banco.archivio());
        QList<bool> archiviati;
        QCOMPARE(MessaggiArchiviati(c, s.posta.Messaggi(), archiviati), QString());
        QCOMPARE(archiviati, (QList<bool>{true, true, true}));
        // Removing message 1's file makes it unreadable for the second pass.
        QVERIFY(QFile::remove(s.posta.Messaggio(1).File));
        // The returned text names the subject of the unreadable message.
        QVERIFY(MessaggiArchiviati(c, s.posta.Messaggi(), archiviati).contains(QStringLiteral("Offerta 1")));
        // Message 2 is filed, yet it stays unmarked because the pass stopped at message 1.
        QCOMPARE(archiviati, (QList<bool>{true, false, false}));
    }
};

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, which is what applicationPid in
// cartelleAllegati reads from.
QTEST_GUILESS_MAIN(TestArchiviazioneMail)
#include "test_archiviazionemail.moc"
