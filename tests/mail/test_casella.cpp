/*
 * Qt Test suite that drives CasellaPosta against Maildir and mbox mailboxes, built through
 * CasellaDiProva or written by hand. It checks the fetched list, the decoded header fields, the
 * message text and the attachments LeggiMessaggio saves. Most tests follow one order: build the
 * mailbox, SignOn to its location, Fetch, then read messages by index. Several compare
 * casella.impronta() before and after, to show that reading leaves the mailbox unchanged. Other
 * tests exercise the mbox escape filter block by block, NomeAllegato's length limit, the reasons
 * MotivoCasellaNonValida gives, and CartellaPrivata's permissions and cleanup.
 */
#include "CasellaDiProva.h"
#include "CasellaPosta.h"
#include "CartellaPrivata.h"
#include "ErroriCasella.h"
#include "Errore.h"
#include "FileDiProva.h"
#include "FiltroMbox.h"
#include "LetturaMessaggio.h"
#include "NomeAllegato.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <climits>

#include <sys/stat.h>

// Registers the enum as a metatype so QTest::addColumn and QFETCH can carry it as row data.
Q_DECLARE_METATYPE(CasellaDiProva::Tipo)

namespace
{
using Tipo = CasellaDiProva::Tipo;

// Shared body of the _data slots: one "tipo" column and one row per format, so each such test runs
// once for Maildir and once for mbox.
void aggiungiTipi()
{
    QTest::addColumn<CasellaDiProva::Tipo>("tipo");
    QTest::newRow("Maildir") << Tipo::Maildir;
    QTest::newRow("mbox") << Tipo::Mbox;
}

// The only message of a new mailbox, read whole, its attachments saved in cartella.
ContenutoMessaggio leggiSolo(Tipo tipo, const QByteArray &messaggio, const QString &cartella)
{
    CasellaDiProva casella(tipo);
    casella.aggiungi(messaggio);
    CasellaPosta posta;
    posta.SignOn(casella.posizione());
    // Fetch is left unread-only, as nonLettiETutti shows it defaults to, so Messaggio(0) exists
    // only if aggiungi's defaults leave the message unread.
    posta.Fetch();
    return LeggiMessaggio(posta.Messaggio(0), cartella);
}

// Attachment names in the order LeggiMessaggio returns them, for direct comparison with an
// expected QStringList.
QStringList nomi(const ContenutoMessaggio &contenuto)
{
    QStringList elenco;
    for (const AllegatoPosta &a : contenuto.Allegati)
        elenco.append(a.Nome);
    return elenco;
}

// Every entry below cartella, relative to it.
QStringList voci(const QString &cartella)
{
    QStringList elenco;
    // Hidden keeps dot-files visible, so a name that kept a leading dot would show up;
    // NoDotAndDotDot skips the "." and ".." entries; Subdirectories walks the whole tree.
    QDirIterator it(cartella, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        elenco.append(QDir(cartella).relativeFilePath(it.next()));
    // Sorting makes the list independent of the iteration order, and puts "privata" before
    // "privata/1" before "privata/1/x".
    elenco.sort();
    return elenco;
}
} // namespace

// QTest runs each private slot as a test; a slot with a matching X_data slot runs once per row
// that slot adds.
class TestCasella : public QObject
{
    Q_OBJECT

private slots:
    void nonLettiETutti_data() { aggiungiTipi(); }
    void nonLettiETutti()
    {
        QFETCH(CasellaDiProva::Tipo, tipo);
        CasellaDiProva casella(tipo);
        // The second argument marks the message read, the third is its delivery time; 1141100000 <
        // 1141200000 < 1141300000, so "terzo" is the oldest.
        casella.aggiungi(MessaggioDiProva("a@example.com", "primo", "uno"), false, 1141200000);
        casella.aggiungi(MessaggioDiProva("b@example.com", "secondo", "due"), true, 1141300000);
        casella.aggiungi(MessaggioDiProva("c@example.com", "terzo", "tre"), false, 1141100000);
        // Fingerprint taken before any reading, compared again at the end.
        const QByteArray prima = casella.impronta();

        CasellaPosta posta;
        posta.SignOn(casella.posizione());
        QVERIFY(posta.SessionID() != 0);
        posta.Fetch();
        // The oldest first, only the unread.
        QCOMPARE(posta.MsgCount(), 2);
        // Only the two added with false are listed, oldest first: "terzo" at 1141100000, then
        // "primo" at 1141200000.
        QCOMPARE(posta.Messaggio(0).Oggetto, QStringLiteral("terzo"));
        QCOMPARE(posta.Messaggio(1).Oggetto, QStringLiteral("primo"));
        posta.FetchUnreadOnly = false;
        // A second Fetch rebuilds the list rather than appending to it: 3 messages, not 2 + 3 = 5.
        posta.Fetch();
        QCOMPARE(posta.MsgCount(), 3);
        // "secondo" has the latest time, so it comes last once read messages are included.
        QCOMPARE(posta.Messaggio(2).Oggetto, QStringLiteral("secondo"));
        QCOMPARE(posta.Messaggio(2).DataRicezione, QDateTime::fromSecsSinceEpoch(1141300000));
        QCOMPARE(casella.impronta(), prima);
        posta.SignOff();
        // SignOff clears both the session and the fetched list.
        QCOMPARE(posta.SessionID(), 0);
        QCOMPARE(posta.MsgCount(), 0);
    }

    // Maildir flags and the mbox status headers of the usual clients.
    void statiDiLettura_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QByteArray>("intestazioni");
        QTest::addColumn<bool>("nonLetto");
        // In Maildir, new/ is always unread; in cur/ only the S flag after ":2," means read, so R
        // and F alone leave the message unread.
        QTest::newRow("new") << "new/1.M1.h" << QByteArray() << true;
        QTest::newRow("cur senza informazioni") << "cur/1.M1.h" << QByteArray() << true;
        QTest::newRow("cur risposto") << "cur/1.M1.h:2,RF" << QByteArray() << true;
        QTest::newRow("cur visto") << "cur/1.M1.h:2,FS" << QByteArray() << false;
        // The mbox rows differ only in headers: "Status: O" stays unread while "RO" is read;
        // X-Mozilla-Status 0001 is read and 0000 unread.
        QTest::newRow("mbox vecchio") << "" << QByteArray("Status: O\n") << true;
        QTest::newRow("mbox letto") << "" << QByteArray("Status: RO\n") << false;
        QTest::newRow("mozilla letto") << "" << QByteArray("X-Mozilla-Status: 0001\n") << false;
        QTest::newRow("mozilla non letto") << "" << QByteArray("X-Mozilla-Status: 0000\n") << true;
    }
    void statiDiLettura()
    {
        QFETCH(QString, nome);
        QFETCH(QByteArray, intestazioni);
        QFETCH(bool, nonLetto);
        QTemporaryDir dir;
        const QByteArray messaggio = MessaggioDiProva("a@example.com", "stato", "x", {}, intestazioni);
        QString posizione;
        // An empty name selects an mbox file; any other name is a path inside a fresh Maildir.
        if (nome.isEmpty()) {
            posizione = dir.filePath(QStringLiteral("mbox"));
            // The "From " separator line opens the mbox, and the trailing newline ends the
            // message.
            ScriviFile(posizione, "From a@example.com Wed Mar  1 09:00:00 2006\n" + messaggio + "\n");
        } else {
            posizione = dir.path();
            // All three subfolders are needed for the folder to count as a Maildir (see
            // posizioniCasella).
            for (const char *sotto : {"cur", "new", "tmp"})
                QDir(posizione).mkpath(QLatin1String(sotto));
            ScriviFile(dir.filePath(nome), messaggio);
        }
        CasellaPosta posta;
        posta.SignOn(posizione);
        // Without this, the rows that are read would give MsgCount 0, not 1.
        posta.FetchUnreadOnly = false;
        posta.Fetch();
        QCOMPARE(posta.MsgCount(), 1);
        QCOMPARE(posta.Messaggio(0).NonLetto, nonLetto);
    }

    void campiDecodificati_data() { aggiungiTipi(); }
    void campiDecodificati()
    {
        QFETCH(CasellaDiProva::Tipo, tipo);
        CasellaDiProva casella(tipo);
        // The display name is a UTF-8 Q encoded-word and the subject an ISO-8859-1 one carrying
        // quote characters; both must come back decoded.
        casella.aggiungi(MessaggioDiProva("=?UTF-8?Q?Societ=C3=A0_d'Amico?= <info@example.com>",
                                          "=?ISO-8859-1?Q?Fattura_n=B0_12_=22urgente=22?=", "testo"),
                         false, 1141203600);
        casella.aggiungi(MessaggioDiProva("solo@example.com", "senza nome", "testo"), false, 1141203700);
        CasellaPosta posta;
        posta.SignOn(casella.posizione());
        posta.Fetch();
        QCOMPARE(posta.MsgCount(), 2);
        // setMsgIndex selects the message that the Msg* accessors below report on.
        posta.setMsgIndex(0);
        QCOMPARE(posta.MsgOrigDisplayName(), QStringLiteral("Società d'Amico"));
        QCOMPARE(posta.MsgSubject(), QStringLiteral("Fattura n° 12 \"urgente\""));
        QCOMPARE(posta.MsgDateReceived(), QDateTime::fromSecsSinceEpoch(1141203600));
        posta.setMsgIndex(1);
        // With no display name in From, the address itself stands as the name.
        QCOMPARE(posta.MsgOrigDisplayName(), QStringLiteral("solo@example.com"));

        // Called without a folder argument, so only the headers and text are inspected here.
        const ContenutoMessaggio letto = LeggiMessaggio(posta.Messaggio(0));
        // The three recipients are those MessaggioDiProva writes; the Cc one has no name, so its
        // name falls back to its address, as in From.
        QCOMPARE(letto.Destinatari.size(), 3);
        QCOMPARE(letto.Destinatari[0].Nome, QStringLiteral("Ufficio"));
        QCOMPARE(letto.Destinatari[1].Nome, QStringLiteral("Rossi, Anna"));
        QCOMPARE(letto.Destinatari[2].Tipo, TipoDestinatario::Copia);
        QCOMPARE(letto.Destinatari[2].Nome, QStringLiteral("copia@example.com"));
    }

    // Without a delivery time the Date header gives the received date; a
    // message with no valid date has none.
    void dataDaIntestazione()
    {
        QTemporaryDir dir;
        for (const char *sotto : {"cur", "new", "tmp"})
            QDir(dir.path()).mkpath(QLatin1String(sotto));
        // Written straight to new/, not through CasellaDiProva, so no delivery time is given.
        ScriviFile(dir.filePath(QStringLiteral("new/senza-tempo")), MessaggioDiProva("a@example.com", "datato", "x"));
        ScriviFile(dir.filePath(QStringLiteral("new/anche-senza")),
                   "From: b@example.com\nSubject: senza data\nDate: quando capita\n\nx\n");
        CasellaPosta posta;
        posta.SignOn(dir.path());
        posta.Fetch();
        QCOMPARE(posta.MsgCount(), 2);
        // The undated message is Messaggio(0), so a message with no valid date sorts before dated
        // ones.
        QVERIFY(!posta.Messaggio(0).DataRicezione.isValid());
        QCOMPARE(posta.Messaggio(1).DataRicezione, QDateTime(QDate(2006, 3, 1), QTime(8, 0), Qt::UTC));
    }

    // The text of the message, and what is an attachment: a part with a name
    // or marked as an attachment is one; inline text without a name is text.
    void testoDelMessaggio_data()
    {
        QTest::addColumn<QByteArray>("parte");
        QTest::addColumn<QString>("atteso");
        QTest::addColumn<QStringList>("allegati");
        QTest::newRow("latin1 quoted-printable")
            << QByteArray("Content-Type: text/plain; charset=iso-8859-1\nContent-Transfer-Encoding: quoted-printable\n\n"
                          "Perch=E8 no=3F\n")
            << "Perchè no?" << QStringList();
        // Undeclared 8-bit bytes that are valid UTF-8 are read as UTF-8.
        QTest::newRow("8 bit UTF-8 non dichiarato")
            << QByteArray("Content-Type: text/plain\nContent-Transfer-Encoding: 8bit\n\nCittà \xe2\x82\xac\n") << "Città €"
            << QStringList();
        // Bytes that are not valid UTF-8 are read as windows-1252, as the expected euro sign and
        // curly quotes show.
        QTest::newRow("8 bit windows-1252 non dichiarato")
            << QByteArray("Content-Type: text/plain\nContent-Transfer-Encoding: 8bit\n\nCitt\xe0 \x80 \x93x\x94\n")
            << "Città € “x”" << QStringList();
        // An unknown charset name does not stop decoding; the UTF-8 bytes still come out as
        // "Città".
        QTest::newRow("charset sconosciuto")
            << QByteArray("Content-Type: text/plain; charset=x-inventato\n\nCitt\xc3\xa0\n") << "Città" << QStringList();
        // HTML-only mail is turned into text: the style is dropped, entities are decoded, &nbsp;
        // becomes a space, each </p> gives a blank line, <br> a newline, and a source newline a
        // space.
        QTest::newRow("solo HTML")
            << QByteArray("Content-Type: text/html; charset=utf-8\n\n<html><head><style>p{}</style></head><body>"
                          "<p>Buongiorno&nbsp;<b>Anna</b>,</p><p>l&#39;ordine &amp; la\nbolla.<br>Saluti</p></body></html>\n")
            << "Buongiorno Anna,\n\nl'ordine & la bolla.\nSaluti" << QStringList();
        // From multipart/alternative only the plain text is taken, not the HTML.
        QTest::newRow("testo e HTML alternativi")
            << QByteArray("Content-Type: multipart/alternative; boundary=b\n\n--b\nContent-Type: text/plain\n\nsemplice\n"
                          "--b\nContent-Type: text/html\n\n<p>ricco</p>\n--b--\n")
            << "semplice" << QStringList();
        // Plain text parts of a multipart/mixed are joined with a newline, footer included.
        QTest::newRow("piè di pagina di una lista")
            << QByteArray("Content-Type: multipart/mixed; boundary=b\n\n--b\nContent-Type: text/plain\n\ncorpo\n"
                          "--b\nContent-Type: text/plain; charset=us-ascii\n\n-- lista@example.com\n--b--\n")
            << "corpo\n-- lista@example.com" << QStringList();
        // Text is collected through three levels of nesting: plain from the alternative, then the
        // inline part; the named PDF becomes an attachment.
        QTest::newRow("testo annidato")
            << QByteArray("Content-Type: multipart/mixed; boundary=b\n\n--b\n"
                          "Content-Type: multipart/mixed; boundary=c\n\n--c\n"
                          "Content-Type: multipart/alternative; boundary=d\n\n--d\nContent-Type: text/plain\n\nsemplice\n"
                          "--d\nContent-Type: text/html\n\n<p>ricco</p>\n--d--\n"
                          "--c\nContent-Type: text/plain\nContent-Disposition: inline\n\nnota in fondo\n--c--\n"
                          "--b\nContent-Type: application/pdf; name=\"o.pdf\"\n\nPDF\n--b--\n")
            << "semplice\nnota in fondo" << QStringList{"o.pdf"};
        // An HTML part inside mixed is converted and then joined with the plain part after it.
        QTest::newRow("HTML e poi testo")
            << QByteArray("Content-Type: multipart/mixed; boundary=b\n\n--b\nContent-Type: text/html\n\n<p>ciao</p>\n"
                          "--b\nContent-Type: text/plain\n\npiede\n--b--\n")
            << "ciao\npiede" << QStringList();
        // A text part with a name is an attachment, not text.
        QTest::newRow("testo con un nome")
            << QByteArray("Content-Type: multipart/mixed; boundary=b\n\n--b\nContent-Type: text/plain\n\ncorpo\n"
                          "--b\nContent-Type: text/plain; name=\"note.txt\"\n\nnote\n--b--\n")
            << "corpo" << QStringList{"note.txt"};
        // A filename in Content-Disposition alone is enough, with no Content-Type.
        QTest::newRow("nome senza Content-Type")
            << QByteArray("Content-Type: multipart/mixed; boundary=b\n\n--b\n"
                          "Content-Disposition: inline; filename=\"leggimi\"\n\nistruzioni\n"
                          "--b\nContent-Type: text/plain\n\ncorpo\n--b--\n")
            << "corpo" << QStringList{"leggimi"};
        // An unnamed part marked attachment gets the default name plus an extension from its type.
        QTest::newRow("testo segnato come allegato")
            << QByteArray("Content-Type: multipart/mixed; boundary=b\n\n--b\nContent-Type: text/plain\n\ncorpo\n"
                          "--b\nContent-Type: text/plain\nContent-Disposition: attachment\n\nlog\n--b--\n")
            << "corpo" << QStringList{"allegato.txt"};
    }
    void testoDelMessaggio()
    {
        QFETCH(QByteArray, parte);
        QFETCH(QString, atteso);
        QFETCH(QStringList, allegati);
        QTemporaryDir cartella;
        const ContenutoMessaggio letto =
            leggiSolo(Tipo::Maildir, "From: a@example.com\nSubject: t\nMIME-Version: 1.0\n" + parte, cartella.path());
        QCOMPARE(letto.Testo.trimmed(), atteso);
        QCOMPARE(nomi(letto), allegati);
    }

    // A message reads the same from an mbox, where its "From " lines are
    // escaped, as from a Maildir: body, text attachment and attached message.
    void righeFrom_data() { aggiungiTipi(); }
    void righeFrom()
    {
        QFETCH(CasellaDiProva::Tipo, tipo);
        QTemporaryDir cartella;
        // The body has lines starting "From ", ">From" and ">>From"; in the mbox case these are
        // stored escaped and must read back identical to the Maildir case.
        const ContenutoMessaggio letto =
            leggiSolo(tipo,
                      "From: a@example.com\nSubject: lettera\nMIME-Version: 1.0\n"
                      "Content-Type: multipart/mixed; boundary=b\n\n"
                      "--b\nContent-Type: text/plain; charset=utf-8\nContent-Transfer-Encoding: 8bit\n\n"
                      "From the desk of Anna\n>From a quote\n>>From deeper\n> From no escape\n"
                      "--b\nContent-Type: text/plain; name=\"note.txt\"\nContent-Transfer-Encoding: 7bit\n\n"
                      "From here on\nto there\n"
                      "--b\nContent-Type: message/rfc822\n\nFrom: c@example.com\nSubject: inoltro\n\n"
                      "From the inner desk\n--b--\n",
                      cartella.path());
        // Exactly one escape level is undone for mbox, so ">From" and ">>From" survive, and ">
        // From", with a space, is never an escape.
        QCOMPARE(letto.Testo, QStringLiteral("From the desk of Anna\n>From a quote\n>>From deeper\n> From no escape"));
        QCOMPARE(letto.Allegati.size(), 2);
        // The newline before the boundary belongs to the boundary, so the saved attachment ends
        // without one.
        QCOMPARE(LeggiFile(letto.Allegati[0].Percorso), QByteArray("From here on\nto there"));
        const QByteArray inoltrato = LeggiFile(letto.Allegati[1].Percorso);
        // The attached message is saved whole, headers and blank line included, with its own
        // "From" body line unescaped.
        QVERIFY2(inoltrato.endsWith("\n\nFrom the inner desk"), inoltrato.constData());
    }

    // The escape is undone however the bytes come in blocks.
    void filtroEscapeABlocchi()
    {
        // Only ">From " at the start of a line loses one '>'; ">Fro", a lone ">", ">>>", an
        // "x>From" inside a line and a final ">From" without a space stay as they are.
        const QByteArray ingresso = ">From a\n>>From b\n>Fro\n>\n>>>\nx>From c\n>From";
        const QByteArray atteso = "From a\n>From b\n>Fro\n>\n>>>\nx>From c\n>From";
        // Blocks of 1, 2, 3, 5 and 7 bytes split the pattern across writes in different places;
        // 100 writes it all at once.
        for (const int blocco : {1, 2, 3, 5, 7, 100}) {
            OggettoGMime<GMimeStream> memoria(g_mime_stream_mem_new());
            {
                OggettoGMime<GMimeStream> filtrato(g_mime_stream_filter_new(memoria.get()));
                g_mime_stream_filter_add(GMIME_STREAM_FILTER(filtrato.get()), FiltroEscapeMbox().get());
                for (qsizetype i = 0; i < ingresso.size(); i += blocco)
                    QVERIFY(g_mime_stream_write(filtrato.get(), ingresso.constData() + i,
                                                size_t(std::min<qsizetype>(blocco, ingresso.size() - i))) >= 0);
                // The final ">From" can only be settled once input ends, so flush must emit what
                // the filter still holds.
                QCOMPARE(g_mime_stream_flush(filtrato.get()), 0);
            }
            // The byte array belongs to the memory stream and is read while memoria is still
            // alive.
            GByteArray *uscita = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(memoria.get()));
            QCOMPARE(QByteArray(reinterpret_cast<const char *>(uscita->data), qsizetype(uscita->len)), atteso);
        }
    }

    // Names from a message never leave the private folder, whatever they say.
    void nomiOstili_data()
    {
        QTest::addColumn<QByteArray>("parametro");
        QTest::addColumn<QString>("nome");
        // Path traversal and absolute paths keep only the last component.
        QTest::newRow("risalita") << QByteArray("filename=\"../../../etc/passwd\"") << "passwd";
        QTest::newRow("assoluto") << QByteArray("filename=\"/tmp/assoluto.pdf\"") << "assoluto.pdf";
        // Backslashes count as separators too, so a Windows path keeps only "f.pdf".
        QTest::newRow("barra rovescia") << QByteArray("filename=\"C:\\\\dati\\\\f.pdf\"") << "f.pdf";
        // A name that is only dots, or empty, falls back to "allegato".
        QTest::newRow("solo punti") << QByteArray("filename=\"..\"") << "allegato";
        QTest::newRow("vuoto") << QByteArray("filename=\"\"") << "allegato";
        // A leading dot is dropped, so the file is not hidden.
        QTest::newRow("nascosto") << QByteArray("filename=\".bashrc\"") << "bashrc";
        // Control characters such as tab and \x01 are removed.
        QTest::newRow("controlli") << QByteArray("filename=\"a\tb\x01.pdf\"") << "ab.pdf";
        // The encoded-word is decoded first, and the result is then cleaned like any other name.
        QTest::newRow("parola codificata") << QByteArray("filename=\"=?UTF-8?B?Li4vY2l0dMOgLnBkZg==?=\"") << "città.pdf";
        // The expected name shows the RFC 2231 value cut where %00 stands, so ".pdf" is lost.
        QTest::newRow("RFC 2231") << QByteArray("filename*=UTF-8''%2E%2E%2Fperch%C3%A8%00.pdf") << "perchè";
        // RFC 2231 continuations are joined in order before cleaning.
        QTest::newRow("RFC 2231 a pezzi") << QByteArray("filename*0=\"lungo \"; filename*1=\"nome.pdf\"") << "lungo nome.pdf";
    }
    void nomiOstili()
    {
        QFETCH(QByteArray, parametro);
        QFETCH(QString, nome);
        CasellaDiProva casella(Tipo::Mbox);
        // Two parts carry the same hostile parameter with different contents, so their names
        // collide.
        casella.aggiungi(MessaggioDiProva("a@example.com", "ostile", "x", {{parametro, "dati"}, {parametro, "altri"}}));
        CasellaPosta posta;
        posta.SignOn(casella.posizione());
        posta.Fetch();
        QTemporaryDir radice;
        {
            const QString privata = radice.filePath(QStringLiteral("privata"));
            QVERIFY(QDir().mkdir(privata));
            const ContenutoMessaggio letto = LeggiMessaggio(posta.Messaggio(0), privata);
            QCOMPARE(letto.Allegati.size(), 2);
            // Two parts of one name: two files, neither overwritten.
            QCOMPARE(letto.Allegati[0].Nome, nome);
            QCOMPARE(letto.Allegati[1].Nome, nome);
            QCOMPARE(LeggiFile(letto.Allegati[0].Percorso), QByteArray("dati"));
            QCOMPARE(LeggiFile(letto.Allegati[1].Percorso), QByteArray("altri"));
            // Each attachment goes in its own numbered subfolder, 1 and 2, so equal names never
            // overwrite; nothing appears outside "privata".
            QCOMPARE(voci(radice.path()), (QStringList{QStringLiteral("privata"), QStringLiteral("privata/1"),
                                                      QStringLiteral("privata/1/") + nome, QStringLiteral("privata/2"),
                                                      QStringLiteral("privata/2/") + nome}));
        }
    }

    void nomiTroppoLunghi()
    {
        // 304 ASCII characters, more than NAME_MAX bytes.
        const QString lungo = QString(300, QLatin1Char('a')) + QStringLiteral(".pdf");
        const QString nome = NomeAllegato(lungo);
        QVERIFY(nome.toUtf8().size() <= NAME_MAX);
        QVERIFY(nome.endsWith(QLatin1String(".pdf")));
        // Each è takes 2 bytes in UTF-8, so this is 200 * 2 + 4 = 404 bytes; the cut must count
        // bytes, not characters, and still keep ".pdf".
        const QString accentato = NomeAllegato(QString(200, QChar(0x00e8)) + QStringLiteral(".pdf"));
        QVERIFY(accentato.toUtf8().size() <= NAME_MAX);
        QVERIFY(accentato.endsWith(QLatin1String(".pdf")));
        // An extension the archive name could not hold is no extension.
        const QString estensione = NomeAllegato(QStringLiteral("a.b.") + QString(250, QLatin1Char('x')));
        QVERIFY(!estensione.contains(QLatin1Char('.')));
        QVERIFY(estensione.toUtf8().size() <= NAME_MAX);
    }

    void messaggioAllegatoComeEml()
    {
        CasellaDiProva casella(Tipo::Maildir);
        casella.aggiungi("From: a@example.com\nSubject: inoltro\nMIME-Version: 1.0\n"
                         "Content-Type: multipart/mixed; boundary=b\n\n--b\nContent-Type: text/plain\n\nvedi sotto\n"
                         "--b\nContent-Type: message/rfc822\n\nFrom: c@example.com\nSubject: Ordine 5/2006\n\noriginale\n"
                         "--b\nContent-Type: image/png\n\nPNG\n--b--\n");
        CasellaPosta posta;
        posta.SignOn(casella.posizione());
        posta.Fetch();
        QTemporaryDir allegati;
        const ContenutoMessaggio letto = LeggiMessaggio(posta.Messaggio(0), allegati.path());
        QCOMPARE(letto.Testo.trimmed(), QStringLiteral("vedi sotto"));
        QCOMPARE(letto.Allegati.size(), 2);
        // The attached message is named from its inner Subject, with '/' replaced by '_' and
        // ".eml" appended.
        QCOMPARE(letto.Allegati[0].Nome, QStringLiteral("Ordine 5_2006.eml"));
        // The saved .eml holds the inner message's own headers.
        QVERIFY(LeggiFile(letto.Allegati[0].Percorso).contains("Subject: Ordine 5/2006"));
        // An unnamed image gets "allegato" plus an extension from its type.
        QCOMPARE(letto.Allegati[1].Nome, QStringLiteral("allegato.png"));
    }

    // Broken messages are read as far as they go; nothing crashes, nothing
    // is written outside the folder.
    void messaggiMalformati_data()
    {
        QTest::addColumn<QByteArray>("messaggio");
        QTest::addColumn<bool>("leggibile");
        // A multipart without a boundary parameter.
        QTest::newRow("confine mancante")
            << QByteArray("From: a@example.com\nSubject: x\nContent-Type: multipart/mixed\n\n--b\n\nciao\n") << true;
        // A declared boundary that never appears in the body.
        QTest::newRow("confine sbagliato")
            << QByteArray("From: a@example.com\nSubject: x\nContent-Type: multipart/mixed; boundary=zzz\n\n--b\n"
                          "Content-Type: text/plain\n\nciao\n--b--\n") << true;
        // Base64 that stops mid-group, with no closing boundary.
        QTest::newRow("base64 tagliato")
            << QByteArray("From: a@example.com\nSubject: x\nContent-Type: multipart/mixed; boundary=b\n\n--b\n"
                          "Content-Type: application/pdf; name=t.pdf\nContent-Transfer-Encoding: base64\n\nJVBERi0xLj") << true;
        // With no headers at all, or an empty message, LeggiMessaggio must refuse.
        QTest::newRow("senza intestazioni") << QByteArray("solo testo\nsenza nulla\n") << false;
        QTest::newRow("vuoto") << QByteArray() << false;
    }
    void messaggiMalformati()
    {
        QFETCH(QByteArray, messaggio);
        QFETCH(bool, leggibile);
        CasellaDiProva casella(Tipo::Maildir);
        casella.aggiungi(messaggio);
        const QByteArray prima = casella.impronta();
        CasellaPosta posta;
        posta.SignOn(casella.posizione());
        posta.Fetch();
        QCOMPARE(posta.MsgCount(), 1);
        QTemporaryDir radice;
        const QString privata = radice.filePath(QStringLiteral("p"));
        QVERIFY(QDir().mkdir(privata));
        // Readable rows must not throw; refused rows must throw Errore with Generico.
        try {
            const ContenutoMessaggio letto = LeggiMessaggio(posta.Messaggio(0), privata);
            QVERIFY(leggibile);
            for (const AllegatoPosta &a : letto.Allegati)
                QVERIFY(QFileInfo(a.Percorso).canonicalFilePath().startsWith(QFileInfo(privata).canonicalFilePath() + '/'));
        } catch (const Errore &e) {
            // Refused with a message, never half read.
            QVERIFY(!leggibile);
            QCOMPARE(e.Numero(), ErroriCasella::Generico);
        }
        // Keep entries below some folder, then those not under "p/"; the list must be empty. "p"
        // itself has no slash, so the first filter drops it.
        QCOMPARE(voci(radice.path()).filter(QStringLiteral("/")).filter(QRegularExpression(QStringLiteral("^(?!p/)"))),
                 QStringList());
        // Even broken input leaves the mailbox unchanged.
        QCOMPARE(casella.impronta(), prima);
    }

    // What the log-on takes for a mailbox, and the reason it gives for the
    // rest, before anything is fetched.
    void posizioniCasella_data()
    {
        QTest::addColumn<QString>("quale");
        QTest::addColumn<QString>("motivo");
        QTest::newRow("maildir") << "posta/Maildir" << "";
        QTest::newRow("mbox") << "mbox" << "";
        // An empty file is accepted as an empty mbox.
        QTest::newRow("mbox vuoto") << "vuoto" << "";
        QTest::newRow("vuota") << "" << "Nessuna casella di posta indicata.";
        QTest::newRow("assente") << "assente" << "\"%1/assente\" non esiste.";
        // "posta" holds a Maildir below it but has no cur, new or tmp of its own.
        QTest::newRow("sopra la maildir")
            << "posta" << "La cartella \"%1/posta\" non è una casella Maildir: mancano le sottocartelle cur, new e tmp.";
        QTest::newRow("maildir senza tmp")
            << "senzaTmp" << "La cartella \"%1/senzaTmp\" non è una casella Maildir: manca la sottocartella tmp.";
        QTest::newRow("file non mbox")
            << "testo" << "Il file \"%1/testo\" non è una casella mbox: non comincia con una riga \"From \".";
        // "From" without its space is too short to be a separator line.
        QTest::newRow("file corto")
            << "corto" << "Il file \"%1/corto\" non è una casella mbox: non comincia con una riga \"From \".";
    }
    void posizioniCasella()
    {
        QFETCH(QString, quale);
        QFETCH(QString, motivo);
        QTemporaryDir dir;
        for (const char *sotto :
             {"posta/Maildir/cur", "posta/Maildir/new", "posta/Maildir/tmp", "senzaTmp/cur", "senzaTmp/new"})
            QVERIFY(QDir(dir.path()).mkpath(QLatin1String(sotto)));
        ScriviFile(dir.filePath(QStringLiteral("mbox")), "From a@example.com Wed Mar  1 09:00:00 2006\n\n");
        ScriviFile(dir.filePath(QStringLiteral("vuoto")), "");
        ScriviFile(dir.filePath(QStringLiteral("testo")), "non sono posta\n");
        ScriviFile(dir.filePath(QStringLiteral("corto")), "From");
        // An empty row gives a null QString, which must produce the "no mailbox given" reason.
        const QString posizione = quale.isEmpty() ? QString() : dir.filePath(quale);
        // Only reasons containing %1 are filled in with the temporary path.
        const QString atteso = motivo.contains(QLatin1String("%1")) ? motivo.arg(dir.path()) : motivo;
        // MotivoCasellaNonValida returns an empty string for a valid location.
        QCOMPARE(MotivoCasellaNonValida(posizione), atteso);
        CasellaPosta posta;
        try {
            // SignOn must accept exactly the locations with no reason, and refuse the rest with
            // the same text.
            posta.SignOn(posizione);
            QVERIFY2(atteso.isEmpty(), "accepted");
            QVERIFY(posta.SessionID() != 0);
        } catch (const Errore &e) {
            // A refusal is AccessoFallito and leaves the session at 0.
            QCOMPARE(e.Numero(), ErroriCasella::AccessoFallito);
            QCOMPARE(e.Descrizione(), atteso);
            QCOMPARE(posta.SessionID(), 0);
        }
    }

    // The private folder is 0700 and goes with everything in it; one that a
    // killed run left behind goes with the next.
    void cartellaPrivata()
    {
        // A folder shaped like one a killed run would leave behind, with content inside.
        const QString abbandonata = QDir::tempPath() + QStringLiteral("/dossarin-allegati-999999999-abcdef");
        QVERIFY(QDir().mkpath(abbandonata + QStringLiteral("/1")));
        QString percorso;
        {
            // Constructing CartellaPrivata removes the abandoned folder, as checked below.
            CartellaPrivata cartella;
            percorso = cartella.percorso();
            struct stat st {};
            QCOMPARE(::stat(QFile::encodeName(percorso).constData(), &st), 0);
            // The permission bits must be exactly 0700.
            QCOMPARE(st.st_mode & 0777, 0700u);
            // Content is put inside so the destructor has to remove a non-empty tree.
            QVERIFY(QDir().mkpath(percorso + QStringLiteral("/1")));
            QFile f(percorso + QStringLiteral("/1/a.pdf"));
            QVERIFY(f.open(QIODevice::WriteOnly));
            QVERIFY(!QFileInfo::exists(abbandonata));
        }
        // Leaving the scope removes the folder and everything in it.
        QVERIFY(!QFileInfo::exists(percorso));
    }
};

// main for a test without a GUI; the .moc include is needed because the Q_OBJECT class is declared
// in this .cpp.
QTEST_GUILESS_MAIN(TestCasella)
#include "test_casella.moc"
