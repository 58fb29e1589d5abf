// Times "Recupera Tutti" of the inbox window, from the command to the grid
// filled (each message marked when filed among 100,000 email rows) and
// painted, on a Maildir and on an mbox, each beside its limit: GMime parsing
// the header block of every file of the Maildir, as the program reads it,
// and every message of the mbox whole (goal 2x; the median of the rounds'
// ratios, the two sides in turn). Then files one message with a
// 100 MB attachment and prints the growth of the peak memory (goal 32 MB).
// Usage: bench_casella [folder] [messages]   (the folder should be on disk, not tmpfs)

#include "ArchiviazioneMail.h"
#include "Impostazioni.h"
#include "BancoSuDisco.h"
#include "CasellaPosta.h"
#include "Connessione.h"
#include "GiriAlterni.h"
#include "OggettoGMime.h"
#include "SchemaDatabase.h"
#include "StatoCondiviso.h"
#include "StringaConnessione.h"
#include "TempoPittura.h"
#include "frmLogMail.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTableWidget>
#include <QTextStream>

#include <sqlite3.h>

#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace
{
constexpr double Obiettivo = 2.0;
constexpr int Giri = 7;
constexpr double ObiettivoMemoriaMb = 32;
constexpr int RigheEmail = 100000;
constexpr qsizetype RigaBase64 = 57; // bytes per 76-character line

// About 5 MB of random bytes as base64 lines, written as often as needed.
QByteArray bloccoBase64()
{
    QByteArray dati(RigaBase64 * 92000, Qt::Uninitialized);
    QRandomGenerator gen(13);
    for (char &c : dati)
        c = char(gen.bounded(256));
    QByteArray righe;
    for (qsizetype i = 0; i < dati.size(); i += RigaBase64)
        righe += dati.mid(i, RigaBase64).toBase64() + '\n';
    return righe;
}

void scrivi(QFile &f, const QByteArray &dati)
{
    if (f.write(dati) != dati.size())
        throw Errore(61, QStringLiteral("Impossibile scrivere %1").arg(f.fileName()));
}

// One message, streamed to f; blocchi copies of the attachment block (0: none).
void scriviMessaggio(QFile &f, int numero, const QByteArray &blocco, int blocchi)
{
    const QByteArray n = QByteArray::number(numero);
    QByteArray m = "From: Fornitore " + n + " <fornitore" + n + "@example.com>\nTo: Ufficio <ufficio@example.com>\n"
                   "Subject: Ordine numero " + n + "\nDate: Wed, 1 Mar 2006 09:00:00 +0100\n"
                   "Message-ID: <" + n + "@example.com>\nMIME-Version: 1.0\n"
                   "Content-Type: multipart/mixed; boundary=\"=-confine-=\"\n\n--=-confine-=\n"
                   "Content-Type: text/plain; charset=utf-8\nContent-Transfer-Encoding: 8bit\n\n"
                   "Buongiorno, in allegato l'ordine " + n + ".\n";
    if (blocchi > 0)
        m += "--=-confine-=\nContent-Type: application/octet-stream\n"
             "Content-Disposition: attachment; filename=\"ordine" + n + ".pdf\"\nContent-Transfer-Encoding: base64\n\n";
    scrivi(f, m);
    for (int i = 0; i < blocchi; ++i)
        scrivi(f, blocco);
    scrivi(f, "--=-confine-=--\n");
}

// Every tenth message carries the attachment; the first half is read already.
int blocchiDi(int i) { return i % 10 == 0 ? 1 : 0; }

void creaMaildir(const QString &cartella, int messaggi, const QByteArray &blocco)
{
    for (const char *sotto : {"cur", "new", "tmp"})
        QDir(cartella).mkpath(QLatin1String(sotto));
    for (int i = 0; i < messaggi; ++i) {
        const QString nome = QStringLiteral("%1.M%2P1.banco").arg(1141203600 + i).arg(i);
        QFile f(i < messaggi / 2 ? QDir(cartella).filePath(QStringLiteral("cur/") + nome + QStringLiteral(":2,S"))
                                 : QDir(cartella).filePath(QStringLiteral("new/") + nome));
        if (!f.open(QIODevice::WriteOnly))
            throw Errore(61, QStringLiteral("Impossibile creare %1").arg(f.fileName()));
        scriviMessaggio(f, i, blocco, blocchiDi(i));
    }
}

void creaMbox(const QString &file, int messaggi, const QByteArray &blocco)
{
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly))
        throw Errore(61, QStringLiteral("Impossibile creare %1").arg(file));
    for (int i = 0; i < messaggi; ++i) {
        scrivi(f, "From fornitore@example.com Wed Mar  1 09:00:00 2006\n");
        if (i < messaggi / 2)
            scrivi(f, "Status: RO\n");
        scriviMessaggio(f, i, blocco, blocchiDi(i));
    }
}

// 100,000 filed messages, none of them one of the mailbox's.
void creaDatabase(const QString &database)
{
    CreaDatabase(database);
    Connessione c(CostruisciStringaConnessione(database));
    sqlite3 *db = c.handle();
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO email (Mittente, Oggetto, Data, Testo) VALUES (?, ?, '2005-06-01', ?)", -1,
                       &st, nullptr);
    for (int i = 0; i < RigheEmail; ++i) {
        const QByteArray mitt = "Cliente " + QByteArray::number(i % 3000);
        const QByteArray ogg = "Richiesta " + QByteArray::number(i);
        const QByteArray testo = "Testo della richiesta " + QByteArray::number(i);
        sqlite3_bind_text(st, 1, mitt.constData(), int(mitt.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, ogg.constData(), int(ogg.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 3, testo.constData(), int(testo.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(st) != SQLITE_DONE)
            throw Errore(1, QString::fromUtf8(sqlite3_errmsg(db)));
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        throw Errore(1, QString::fromUtf8(sqlite3_errmsg(db)));
}

// The window logged on to the mailbox, as the user leaves it after "Connetti".
std::unique_ptr<frmLogMail> finestraConnessa(const QString &posizione)
{
    if (!ScriviIni(QStringLiteral("email"), QStringLiteral("Casella"), posizione))
        throw Errore(1, QStringLiteral("Impossibile scrivere le impostazioni"));
    auto finestra = std::make_unique<frmLogMail>();
    finestra->show();
    if (!finestra->Connetti())
        throw Errore(1, QStringLiteral("Connessione a %1 non riuscita").arg(posizione));
    QApplication::processEvents();
    return finestra;
}

// The user's wait for "Recupera Tutti": every message's headers, the filed
// ones marked, the grid filled and painted.
double recuperaTutti(frmLogMail &finestra, int messaggi)
{
    auto *tutti = finestra.findChild<QAction *>(QStringLiteral("Tutti"));
    auto *griglia = finestra.findChild<QTableWidget *>(QStringLiteral("grdMess"));
    QApplication::processEvents();
    const double ms = MisuraFinoAllaPittura(griglia->viewport(), [tutti] { tutti->trigger(); });
    if (griglia->rowCount() != messaggi)
        throw Errore(1, QStringLiteral("Mostrati %1 messaggi invece di %2").arg(griglia->rowCount()).arg(messaggi));
    for (int i = 0; i < messaggi; ++i)
        if (!griglia->item(i, frmLogMail::ColArchiviato)->text().isEmpty())
            throw Errore(1, QStringLiteral("Il messaggio %1 risulta archiviato").arg(i));
    return ms;
}

// GMime parsing one stream whole; returns the messages read.
int analizza(GMimeStream *stream, GMimeFormat formato)
{
    OggettoGMime<GMimeParser> parser(g_mime_parser_new_with_stream(stream));
    g_mime_parser_set_format(parser.get(), formato);
    int letti = 0;
    while (!g_mime_parser_eos(parser.get())) {
        OggettoGMime<GMimeMessage> m(g_mime_parser_construct_message(parser.get(), nullptr));
        if (!m)
            break;
        ++letti;
    }
    return letti;
}

// The header block of a file, up to and with its first empty line, read
// into blocco; false when the file cannot be read.
bool bloccoIntestazioni(int cartella, const char *nome, GByteArray *blocco)
{
    const int fd = ::openat(cartella, nome, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    g_byte_array_set_size(blocco, 0);
    guint8 letto[4096];
    for (;;) {
        const ssize_t n = ::read(fd, letto, sizeof letto);
        if (n <= 0)
            break;
        const guint cerca = blocco->len > 0 ? blocco->len - 1 : 0;
        g_byte_array_append(blocco, letto, guint(n));
        const void *fine = memmem(blocco->data + cerca, blocco->len - cerca, "\n\n", 2);
        if (fine) {
            g_byte_array_set_size(blocco, guint(static_cast<const guint8 *>(fine) - blocco->data + 2));
            break;
        }
    }
    ::close(fd);
    return true;
}

// GMime parsing the header block of every file of a Maildir's new/ and
// cur/, as the program reads them, the cheapest way: one parser and one
// buffer for all. Returns the messages read.
int analizzaMaildir(const QString &maildir)
{
    OggettoGMime<GMimeParser> parser(g_mime_parser_new());
    GByteArray *blocco = g_byte_array_new();
    int letti = 0;
    for (const char *sotto : {"new", "cur"}) {
        DIR *cartella = ::opendir(QFile::encodeName(QDir(maildir).filePath(QLatin1String(sotto))).constData());
        if (!cartella)
            break;
        while (const dirent *voce = ::readdir(cartella)) {
            if (voce->d_name[0] == '.' || !bloccoIntestazioni(::dirfd(cartella), voce->d_name, blocco))
                continue;
            OggettoGMime<GMimeStream> stream(g_mime_stream_mem_new_with_byte_array(blocco));
            g_mime_stream_mem_set_owner(GMIME_STREAM_MEM(stream.get()), FALSE);
            g_mime_parser_init_with_stream(parser.get(), stream.get());
            OggettoGMime<GMimeMessage> m(g_mime_parser_construct_message(parser.get(), nullptr));
            if (m && g_mime_message_get_subject(m.get()))
                ++letti;
        }
        ::closedir(cartella);
    }
    g_byte_array_unref(blocco);
    return letti;
}

// The limit: on a Maildir, GMime parsing the header block of every file; on
// an mbox, GMime parsing the file whole.
double limite(const QString &posizione, int messaggi)
{
    AvviaGMime();
    QElapsedTimer t;
    t.start();
    int letti = 0;
    if (QFileInfo(posizione).isDir()) {
        letti = analizzaMaildir(posizione);
    } else {
        OggettoGMime<GMimeStream> stream(
            g_mime_stream_fs_open(QFile::encodeName(posizione).constData(), O_RDONLY, 0, nullptr));
        if (!stream)
            throw Errore(1, QStringLiteral("Impossibile aprire %1").arg(posizione));
        letti = analizza(stream.get(), GMIME_FORMAT_MBOX);
    }
    const double ms = double(t.nsecsElapsed()) / 1e6;
    if (letti != messaggi)
        throw Errore(1, QStringLiteral("GMime ha letto %1 messaggi invece di %2").arg(letti).arg(messaggi));
    return ms;
}

// A field of /proc/self/status in kB.
qint64 statoKb(const char *campo)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &riga : f.readAll().split('\n'))
        if (riga.startsWith(campo))
            return riga.mid(qsizetype(qstrlen(campo))).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// Filing one message with a 100 MB attachment; returns the peak growth in MB.
double memoriaArchiviazione(const QString &lavoro, const QString &database, const QByteArray &blocco)
{
    const QString cartella = QDir(lavoro).filePath(QStringLiteral("grande"));
    for (const char *sotto : {"cur", "new", "tmp"})
        QDir(cartella).mkpath(QLatin1String(sotto));
    {
        QFile f(QDir(cartella).filePath(QStringLiteral("new/1141203600.M1P1.grande")));
        if (!f.open(QIODevice::WriteOnly))
            throw Errore(61, QStringLiteral("Impossibile creare %1").arg(f.fileName()));
        scriviMessaggio(f, 999999, blocco, 20);
    }
    const QString archivio = QDir(lavoro).filePath(QStringLiteral("archivio"));
    QDir().mkpath(archivio);
    CasellaPosta posta;
    posta.SignOn(cartella);
    posta.FetchUnreadOnly = false;
    posta.Fetch();
    Connessione c(CostruisciStringaConnessione(database));
    // Resets the peak to the present size, so what came before does not hide the growth.
    QFile azzera(QStringLiteral("/proc/self/clear_refs"));
    if (!azzera.open(QIODevice::WriteOnly) || azzera.write("5") != 1)
        throw Errore(1, QStringLiteral("Impossibile azzerare il picco di memoria"));
    azzera.close();
    const qint64 prima = statoKb("VmHWM:");
    const EsitoMessaggio esito = ArchiviaMessaggio(c, posta.Messaggio(0), archivio);
    const qint64 dopo = statoKb("VmHWM:");
    if (esito.Protocolli.size() != 1)
        throw Errore(1, QStringLiteral("L'allegato da 100 MB non è stato archiviato"));
    return double(dopo - prima) / 1024.0;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return EseguiSuDisco(argc, argv, QStringLiteral("bench_casella"), QStringLiteral("messaggi"), 2000,
                         [](const QString &cartella, int messaggi, QTextStream &out) {
        const QDir base(cartella);
        const QString maildir = base.filePath(QStringLiteral("Maildir"));
        const QString mbox = base.filePath(QStringLiteral("Inbox"));
        const QString database = base.filePath(QStringLiteral("dati.mdb"));
        double memoria = 0;
        {
            const QByteArray blocco = bloccoBase64();
            creaMaildir(maildir, messaggi, blocco);
            creaMbox(mbox, messaggi, blocco);
            creaDatabase(database);
            memoria = memoriaArchiviazione(base.path(), database, blocco);
        }
        Stato().FileImpostazioni = base.filePath(QString::fromLatin1(NomeFileImpostazioni));
        Stato().StringaConnessione = CostruisciStringaConnessione(database);
        out << messaggi << " messaggi (" << (messaggi + 9) / 10 << " con un allegato di 5 MB), " << RigheEmail
            << " righe email, in " << base.path() << "\n"
            << "Recupera Tutti fino alla griglia mostrata, e il limite: GMime che analizza le intestazioni di ogni "
               "file della Maildir e per intero ogni messaggio della mbox; mediana di " << Giri << " giri alterni\n";
        out << QStringLiteral("%1 %2 %3 %4\n").arg("casella", -10).arg("finestra ms", 12).arg("GMime ms", 10).arg("rapporto", 9);
        double peggiore = 0;
        for (const QString &posizione : {maildir, mbox}) {
            const std::unique_ptr<frmLogMail> finestra = finestraConnessa(posizione);
            const ConfrontoTempi c = GiriAlterni(
                Giri, [&] { return recuperaTutti(*finestra, messaggi); },
                [&] { return limite(posizione, messaggi); });
            peggiore = std::max(peggiore, c.rapporto);
            out << QStringLiteral("%1 %2 %3 %4\n")
                       .arg(posizione == maildir ? QStringLiteral("Maildir") : QStringLiteral("mbox"), -10)
                       .arg(c.programma, 12, 'f', 1)
                       .arg(c.limite, 10, 'f', 1)
                       .arg(c.rapporto, 9, 'f', 2);
            out.flush();
        }
        const bool okMemoria = memoria < ObiettivoMemoriaMb;
        out << "archiviazione di un allegato da 100 MB: picco di memoria +" << QString::number(memoria, 'f', 1)
            << " MB; limite " << ObiettivoMemoriaMb << " MB: "
            << (okMemoria ? "entro l'obiettivo" : "OLTRE l'obiettivo") << "\n";
        const int esito = EsitoRapporto(out, peggiore, Obiettivo);
        return okMemoria ? esito : 1;
    });
}
