// Times "Recupera Tutti" of the inbox window (every message's headers, each
// marked when filed among 100,000 email rows) on a Maildir and on an mbox,
// side by side with their limits: 0.5 s for the Maildir, one full GMime parse
// of the whole file for the mbox (goal 2x). Then files one message with a
// 100 MB attachment and prints the growth of the peak memory (goal 32 MB).
// Usage: bench_casella [folder] [messages]   (the folder should be on disk, not tmpfs)

#include "ArchiviazioneMail.h"
#include "BancoSuDisco.h"
#include "CasellaPosta.h"
#include "Connessione.h"
#include "OggettoGMime.h"
#include "SchemaDatabase.h"
#include "StringaConnessione.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTextStream>

#include <sqlite3.h>

#include <fcntl.h>

namespace
{
constexpr double ObiettivoMaildirMs = 500;
constexpr double ObiettivoMbox = 2.0;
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

// The user's wait for "Recupera Tutti": sign-on, every message's headers and
// the filed ones marked, as the grid shows them.
double recuperaTutti(const QString &posizione, const QString &database, int messaggi)
{
    QElapsedTimer t;
    t.start();
    Connessione c(CostruisciStringaConnessione(database), Connessione::Accesso::SolaLettura);
    CasellaPosta posta;
    posta.SignOn(posizione);
    posta.FetchUnreadOnly = false;
    posta.Fetch();
    int archiviati = 0;
    for (int i = 0; i < posta.MsgCount(); ++i)
        archiviati += MessaggioArchiviato(c, posta.Messaggio(i)) ? 1 : 0;
    const double ms = double(t.nsecsElapsed()) / 1e6;
    if (posta.MsgCount() != messaggi || archiviati != 0)
        throw Errore(1, QStringLiteral("Letti %1 messaggi invece di %2").arg(posta.MsgCount()).arg(messaggi));
    return ms;
}

// The limit for an mbox: GMime parsing every message of the file whole.
double analisiCompleta(const QString &file, int messaggi)
{
    AvviaGMime();
    QElapsedTimer t;
    t.start();
    OggettoGMime<GMimeStream> stream(g_mime_stream_fs_open(QFile::encodeName(file).constData(), O_RDONLY, 0, nullptr));
    if (!stream)
        throw Errore(1, QStringLiteral("Impossibile aprire %1").arg(file));
    OggettoGMime<GMimeParser> parser(g_mime_parser_new_with_stream(stream.get()));
    g_mime_parser_set_format(parser.get(), GMIME_FORMAT_MBOX);
    int letti = 0;
    while (!g_mime_parser_eos(parser.get())) {
        OggettoGMime<GMimeMessage> m(g_mime_parser_construct_message(parser.get(), nullptr));
        if (!m)
            break;
        ++letti;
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
        out << messaggi << " messaggi (" << (messaggi + 9) / 10 << " con un allegato di 5 MB), " << RigheEmail
            << " righe email, in " << base.path() << "\n";
        QList<double> tMaildir, tMbox, tGMime;
        for (int giro = 0; giro < 3; ++giro) {
            tMaildir.append(recuperaTutti(maildir, database, messaggi));
            tMbox.append(recuperaTutti(mbox, database, messaggi));
            tGMime.append(analisiCompleta(mbox, messaggi));
            out << "giro " << giro + 1 << ": Maildir " << qRound(tMaildir.constLast()) << " ms, mbox "
                << qRound(tMbox.constLast()) << " ms, analisi GMime completa " << qRound(tGMime.constLast())
                << " ms\n";
            out.flush();
        }
        const double md = Mediana(tMaildir);
        const double mb = Mediana(tMbox);
        const double gm = Mediana(tGMime);
        const bool okMaildir = md < ObiettivoMaildirMs;
        const bool okMbox = mb < ObiettivoMbox * gm;
        const bool okMemoria = memoria < ObiettivoMemoriaMb;
        auto esito = [](bool ok) { return ok ? "entro l'obiettivo" : "OLTRE l'obiettivo"; };
        out << "Recupera Tutti, Maildir (mediana): " << qRound(md) << " ms; limite " << ObiettivoMaildirMs
            << " ms; rapporto " << QString::number(md / ObiettivoMaildirMs, 'f', 2) << ": " << esito(okMaildir) << "\n"
            << "Recupera Tutti, mbox (mediana): " << qRound(mb) << " ms; analisi GMime completa " << qRound(gm)
            << " ms; rapporto " << QString::number(mb / gm, 'f', 2) << " (obiettivo " << ObiettivoMbox
            << "x): " << esito(okMbox) << "\n"
            << "archiviazione di un allegato da 100 MB: picco di memoria +" << QString::number(memoria, 'f', 1)
            << " MB; limite " << ObiettivoMemoriaMb << " MB; rapporto "
            << QString::number(memoria / ObiettivoMemoriaMb, 'f', 2) << ": " << esito(okMemoria) << "\n";
        return okMaildir && okMbox && okMemoria ? 0 : 1;
    });
}
