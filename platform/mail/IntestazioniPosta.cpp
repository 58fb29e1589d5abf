/*
 * Lists the messages of a Maildir folder or an mbox file from their headers, and reopens a listed
 * message later. Listing fills one RiepilogoMessaggio per message with sender, subject, received
 * date and unread state. It also records what ApriMessaggio needs to find the message again and
 * prove it unchanged: the file, a SHA-256 of the headers without status headers, and either the
 * size (Maildir) or the offsets of the "From " line, the headers and the end (mbox). ApriMessaggio
 * checks these through Cambiato before parsing, and reads an mbox message only through a substream
 * bounded by those offsets.
 */
#include "IntestazioniPosta.h"

#include "ErroriCasella.h"
#include "Errore.h"
#include "MotivoDiSistema.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Headers larger than this are not a mail message.
constexpr qsizetype MassimoIntestazioni = 4 << 20;

Errore NonLeggibile(const QString &posizione, const QString &motivo)
{
    return Errore(ErroriCasella::AccessoFallito, QStringLiteral("Impossibile leggere la casella di posta %1: %2")
                                                    .arg(QDir::toNativeSeparators(posizione), motivo));
}

// O_CLOEXEC keeps the descriptor out of programs this process starts.
int ApriInLettura(const QString &file)
{
    return ::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC);
}

struct Descrittore
{
    explicit Descrittore(int numero) : fd(numero) {}
    ~Descrittore()
    {
        if (fd >= 0)
            ::close(fd);
    }
    Descrittore(const Descrittore &) = delete;
    Descrittore &operator=(const Descrittore &) = delete;
    const int fd;
};

QDateTime DaGDateTime(GDateTime *data)
{
    if (!data)
        return {};
    return QDateTime::fromSecsSinceEpoch(g_date_time_to_unix(data));
}

QString Testo(const char *testo)
{
    return testo ? QString::fromUtf8(testo) : QString();
}

// A date already set from the file name or the "From " line wins over the Date header.
void RiempiDaIntestazioni(GMimeMessage *messaggio, RiepilogoMessaggio &riepilogo)
{
    InternetAddressList *mittenti = g_mime_message_get_from(messaggio);
    if (mittenti && internet_address_list_length(mittenti) > 0)
        riepilogo.Mittente = NomeVisualizzato(internet_address_list_get_address(mittenti, 0));
    riepilogo.Oggetto = Testo(g_mime_message_get_subject(messaggio));
    if (!riepilogo.DataRicezione.isValid())
        riepilogo.DataRicezione = DaGDateTime(g_mime_message_get_date(messaggio));
}

// The headers from da on (an mbox message's "From " line with them): reading
// stops at the first empty line.
QByteArray LeggiIntestazioni(int fd, qint64 da, qint64 numeroErrore)
{
    QByteArray dati;
    char blocco[16384];
    // The cap is checked before each read, so the block may pass 4 MiB by up to one 16 KiB read.
    while (dati.size() < MassimoIntestazioni) {
        // Starting the search three bytes before the new data finds a separator split between
        // reads, such as "\r\n\r" ending one block and "\n" starting the next.
        const qsizetype cerca = std::max<qsizetype>(0, dati.size() - 3);
        // pread leaves the descriptor's file offset where it was, which matters where a GMime
        // stream reads the same descriptor.
        const ssize_t letti = ::pread(fd, blocco, sizeof blocco, da + dati.size());
        if (letti < 0 && errno == EINTR)
            continue;
        if (letti < 0)
            throw Errore(numeroErrore, MotivoDiSistema());
        if (letti == 0)
            break;
        dati.append(blocco, letti);
        const qsizetype lf = dati.indexOf("\n\n", cerca);
        const qsizetype crlf = dati.indexOf("\r\n\r\n", cerca);
        if (lf >= 0 || crlf >= 0) {
            // The earlier separator wins, and the first line end is kept: "a\r\n\r\nb" is cut to
            // "a\r\n".
            dati.truncate(lf >= 0 && (crlf < 0 || lf < crlf) ? lf + 1 : crlf + 2);
            break;
        }
    }
    // The appended newline leaves the block ending on an empty line, also when reading stopped at
    // the cap or at the end of the file.
    dati.append('\n');
    return dati;
}

// The headers a mail client rewrites in place when a message is read or flagged.
bool IntestazioneDiStato(QByteArrayView nome)
{
    static constexpr QByteArrayView stati[] = {"status", "x-status", "x-mozilla-status", "x-mozilla-status2",
                                              "x-mozilla-keys", "x-keywords"};
    // A name such as "Status " before the colon still matches.
    nome = nome.trimmed();
    return std::any_of(std::begin(stati), std::end(stati),
                       [nome](QByteArrayView stato) { return nome.compare(stato, Qt::CaseInsensitive) == 0; });
}

// What tells a message by its headers, less those a mail client rewrites
// in place when the message is read or flagged.
QByteArray ImprontaIntestazioni(const QByteArray &intestazioni)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    bool saltata = false;
    for (qsizetype da = 0; da < intestazioni.size();) {
        qsizetype fine = intestazioni.indexOf('\n', da);
        fine = fine < 0 ? intestazioni.size() : fine + 1;
        const QByteArrayView riga = QByteArrayView(intestazioni).sliced(da, fine - da);
        // A line that begins with a blank continues the header before it.
        if (riga.front() != ' ' && riga.front() != '\t') {
            const qsizetype duePunti = riga.indexOf(':');
            // saltata holds until the next header starts, so folded continuation lines of a status
            // header are skipped with it. A line with no colon, or with the colon first, is
            // hashed. For "Status: RO", "X-Keywords: a" folded with "\tb", and "Subject: x", only
            // the Subject line is hashed.
            saltata = duePunti > 0 && IntestazioneDiStato(riga.first(duePunti));
        }
        if (!saltata)
            hash.addData(riga);
        da = fine;
    }
    return hash.result();
}

// GMime reading one header block after another: one parser and one buffer
// for all, as setting them up costs more than reading a block.
class LettoreIntestazioni
{
public:
    LettoreIntestazioni() : m_parser(g_mime_parser_new()), m_blocco(g_byte_array_new()) {}
    ~LettoreIntestazioni() { g_byte_array_unref(m_blocco); }
    LettoreIntestazioni(const LettoreIntestazioni &) = delete;
    LettoreIntestazioni &operator=(const LettoreIntestazioni &) = delete;

    // The message's parts may lie on the buffer: it is dropped before the
    // next block is read.
    OggettoGMime<GMimeMessage> Leggi(const QByteArray &intestazioni)
    {
        g_byte_array_set_size(m_blocco, 0);
        g_byte_array_append(m_blocco, reinterpret_cast<const guint8 *>(intestazioni.constData()),
                            guint(intestazioni.size()));
        OggettoGMime<GMimeStream> stream(g_mime_stream_mem_new_with_byte_array(m_blocco));
        // Without owner FALSE the stream would free m_blocco when it goes away, leaving the reader
        // holding a freed buffer.
        g_mime_stream_mem_set_owner(GMIME_STREAM_MEM(stream.get()), FALSE);
        g_mime_parser_init_with_stream(m_parser.get(), stream.get());
        // The result may be null when the block makes no message; ElencaMaildir checks for that.
        return OggettoGMime<GMimeMessage>(g_mime_parser_construct_message(m_parser.get(), nullptr));
    }

private:
    OggettoGMime<GMimeParser> m_parser;
    GByteArray *m_blocco;
};

struct CartellaAperta
{
    explicit CartellaAperta(const QString &percorso) : dir(::opendir(QFile::encodeName(percorso).constData())) {}
    ~CartellaAperta()
    {
        if (dir)
            ::closedir(dir);
    }
    CartellaAperta(const CartellaAperta &) = delete;
    CartellaAperta &operator=(const CartellaAperta &) = delete;
    DIR *const dir;
};

// The names of the files of a folder that are not hidden (links to files
// too), in the order of their names; nothing else of the folder is read.
QStringList FileDellaCartella(DIR *cartella)
{
    QStringList nomi;
    while (const dirent *voce = ::readdir(cartella)) {
        // Names starting with ".", including "." and "..", are skipped.
        if (voce->d_name[0] == '.')
            continue;
        if (voce->d_type != DT_REG) {
            struct stat st {};
            // Links, and entries whose type readdir does not report, are checked with fstatat,
            // which follows links. They are kept only when they end at a regular file, so
            // directories, pipes and the like are dropped.
            if ((voce->d_type != DT_LNK && voce->d_type != DT_UNKNOWN)
                || ::fstatat(::dirfd(cartella), voce->d_name, &st, 0) != 0 || !S_ISREG(st.st_mode))
                continue;
        }
        nomi.append(QFile::decodeName(voce->d_name));
    }
    // readdir gives no order; sorting keeps the list in the same order from one fetch to the next.
    std::sort(nomi.begin(), nomi.end(), [](const QString &a, const QString &b) { return a.compare(b) < 0; });
    return nomi;
}

// "1700000000.M1P2.host:2,S" was delivered at 1700000000.
QDateTime DataConsegna(const QString &nome)
{
    bool ok = false;
    const qint64 secondi = nome.section(QLatin1Char('.'), 0, 0).toLongLong(&ok);
    // A name not starting with a positive number gives an invalid date, which RiempiDaIntestazioni
    // then fills from the Date header.
    return ok && secondi > 0 ? QDateTime::fromSecsSinceEpoch(secondi) : QDateTime();
}

// "From mario@example.com Thu Dec 17 08:00:00 2026": the last five fields.
QDateTime DataRigaFrom(const char *riga)
{
    if (!riga)
        return {};
    // simplified collapses runs of blanks, so "Dec  7" yields the fields "Dec" and "7" that the
    // format's "d" reads. At least six fields are needed: "From", the sender, and five for the
    // date.
    const QStringList campi = QString::fromLatin1(riga).simplified().split(QLatin1Char(' '));
    if (campi.size() < 6)
        return {};
    const QString data = campi.mid(campi.size() - 5).join(QLatin1Char(' '));
    QDateTime risultato = QDateTime::fromString(data, QStringLiteral("ddd MMM d HH:mm:ss yyyy"));
    return risultato.isValid() ? risultato : QDateTime();
}

bool LettoMbox(GMimeMessage *messaggio)
{
    const char *stato = g_mime_object_get_header(GMIME_OBJECT(messaggio), "Status");
    // An mbox Status such as "RO" holds R and marks the message read.
    if (stato && std::strchr(stato, 'R'))
        return true;
    const char *mozilla = g_mime_object_get_header(GMIME_OBJECT(messaggio), "X-Mozilla-Status");
    if (mozilla) {
        bool ok = false;
        // X-Mozilla-Status is hexadecimal: "0001" and "8001" both have the read bit set, while
        // "0000" does not.
        const uint bit = QByteArray(mozilla).trimmed().toUInt(&ok, 16);
        if (ok && (bit & 0x0001))
            return true;
    }
    return false;
}

Errore NonPiuUguale(const RiepilogoMessaggio &riepilogo, bool sparito)
{
    return Errore(ErroriCasella::MessaggioCambiato,
                  (sparito ? QStringLiteral("Il messaggio \"%1\" non è più nella casella di posta.")
                           : QStringLiteral("Il messaggio \"%1\" è cambiato nella casella di posta dopo il recupero "
                                            "dei messaggi."))
                      .arg(riepilogo.Oggetto));
}

// The mail client moves a message read meanwhile from new/ to cur/ and
// renames it for its flags: it is found again by its unique name, the part
// before ":".
int RitrovaNellaMaildir(const RiepilogoMessaggio &riepilogo)
{
    const int fd = ApriInLettura(riepilogo.File);
    // Any failure other than a missing file returns -1, with errno left for the caller's message.
    if (fd >= 0 || errno != ENOENT)
        return fd;
    const QFileInfo info(riepilogo.File);
    // For "1700000000.M1P2.host:2,S" the unique name is "1700000000.M1P2.host"; the parent of the
    // file's folder is the Maildir that holds new/ and cur/.
    const QString unico = info.fileName().section(QLatin1Char(':'), 0, 0);
    const QString maildir = info.absolutePath() + QStringLiteral("/..");
    for (const char *sotto : {"new", "cur"}) {
        QDirIterator voci(maildir + QLatin1Char('/') + QLatin1String(sotto), QDir::Files | QDir::Hidden);
        while (voci.hasNext()) {
            const QString nome = voci.nextFileInfo().fileName();
            // Requiring ":" after the unique name keeps "abc" from matching a file named
            // "abcd:2,S".
            if (nome != unico && !nome.startsWith(unico + QLatin1Char(':')))
                continue;
            const int trovato = ApriInLettura(voci.filePath());
            // A file renamed again between listing and opening is skipped, and the search goes on.
            if (trovato >= 0 || errno != ENOENT)
                return trovato;
        }
    }
    // No file with that unique name is in either folder, so the message is gone.
    throw NonPiuUguale(riepilogo, true);
}

bool Cambiato(const RiepilogoMessaggio &riepilogo, int fd)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return true;
    // Marcatore below zero marks a Maildir message, which must keep the same size and the same
    // header fingerprint.
    if (riepilogo.Marcatore < 0)
        return st.st_size != riepilogo.Dimensione
               || ImprontaIntestazioni(LeggiIntestazioni(fd, 0, ErroriCasella::Generico)) != riepilogo.Impronta;
    // In an mbox the message must still lie where it lay, and the next one
    // (or the end of the file) begin where it began.
    if (st.st_size < riepilogo.Fine)
        return true;
    char seguito[5] = {};
    // With Fine at 5000, a 5000-byte file passes this step. A 5003-byte file fails it, because
    // five bytes cannot be read there.
    if (st.st_size > riepilogo.Fine
        && (::pread(fd, seguito, sizeof seguito, riepilogo.Fine) != sizeof seguito
            || std::memcmp(seguito, "From ", 5) != 0))
        return true;
    // The fingerprint is taken from the "From " line on, over the same range ElencaMbox hashed.
    return ImprontaIntestazioni(LeggiIntestazioni(fd, riepilogo.Marcatore, ErroriCasella::Generico))
           != riepilogo.Impronta;
}
} // namespace

QString NomeVisualizzato(InternetAddress *indirizzo)
{
    if (!indirizzo)
        return {};
    const QString nome = Testo(internet_address_get_name(indirizzo)).trimmed();
    if (!nome.isEmpty())
        return nome;
    if (INTERNET_ADDRESS_IS_MAILBOX(indirizzo))
        return Testo(internet_address_mailbox_get_addr(INTERNET_ADDRESS_MAILBOX(indirizzo)));
    return {};
}

QList<RiepilogoMessaggio> ElencaMaildir(const QString &cartella)
{
    AvviaGMime();
    LettoreIntestazioni lettore;
    const QString radice = QDir(cartella).absolutePath() + QLatin1Char('/');
    QList<RiepilogoMessaggio> elenco;
    for (const char *sotto : {"new", "cur"}) {
        const QString percorso = radice + QLatin1String(sotto);
        const QFileInfo info(percorso);
        // Both new/ and cur/ must be searchable folders. If either is missing, the whole folder is
        // unreadable rather than an empty list.
        if (!info.isDir() || !info.isReadable() || !info.isExecutable())
            throw NonLeggibile(cartella, QStringLiteral("non è una cartella Maildir leggibile."));
        const CartellaAperta aperta(percorso);
        if (!aperta.dir)
            throw NonLeggibile(cartella, QStringLiteral("non è una cartella Maildir leggibile."));
        const bool nuovi = qstrcmp(sotto, "new") == 0;
        for (const QString &nome : FileDellaCartella(aperta.dir)) {
            RiepilogoMessaggio riepilogo;
            riepilogo.File = percorso + QLatin1Char('/') + nome;
            // Flags follow ":2,". "x:2,RS" counts as read, while "x:2,R", a name without ":2,",
            // and every file in new/ count as unread.
            const qsizetype informazioni = nome.indexOf(QLatin1String(":2,"));
            riepilogo.NonLetto = nuovi || informazioni < 0 || !nome.mid(informazioni + 3).contains(QLatin1Char('S'));
            riepilogo.DataRicezione = DataConsegna(nome);
            QByteArray intestazioni;
            try {
                // O_NONBLOCK: a pipe put in the file's place meanwhile never holds the fetch.
                const Descrittore fd(::openat(::dirfd(aperta.dir), QFile::encodeName(nome).constData(),
                                              O_RDONLY | O_CLOEXEC | O_NONBLOCK));
                struct stat st {};
                // openat resolves the name in the folder handle that was listed. A file that is
                // gone, or replaced by something other than a regular file, is left out without
                // failing the fetch, and the Descrittore closes what was opened.
                if (fd.fd < 0 || ::fstat(fd.fd, &st) != 0 || !S_ISREG(st.st_mode))
                    continue;
                // The size comes from the same open file the headers are read from, so both
                // describe one version of it.
                riepilogo.Dimensione = st.st_size;
                intestazioni = LeggiIntestazioni(fd.fd, 0, ErroriCasella::AccessoFallito);
            } catch (const Errore &) {
                // Delivered or moved away by the mail client meanwhile.
                continue;
            }
            riepilogo.Impronta = ImprontaIntestazioni(intestazioni);
            // When GMime makes no message of the headers, the entry is still listed with only the
            // file's data.
            if (const OggettoGMime<GMimeMessage> messaggio = lettore.Leggi(intestazioni))
                RiempiDaIntestazioni(messaggio.get(), riepilogo);
            elenco.append(riepilogo);
        }
    }
    return elenco;
}

QList<RiepilogoMessaggio> ElencaMbox(const QString &file)
{
    AvviaGMime();
    const int fd = ApriInLettura(file);
    if (fd < 0)
        throw NonLeggibile(file, MotivoDiSistema());
    // The fs stream takes over the descriptor and closes it when the stream goes away; InizioMbox
    // below still reads it through pread.
    OggettoGMime<GMimeStream> stream(g_mime_stream_fs_new(fd));
    OggettoGMime<GMimeParser> parser(g_mime_parser_new_with_stream(stream.get()));
    g_mime_parser_set_format(parser.get(), GMIME_FORMAT_MBOX);
    // Parts stay on the file: a fetch never holds attachments in memory.
    g_mime_parser_set_persist_stream(parser.get(), TRUE);

    QList<RiepilogoMessaggio> elenco;
    while (!g_mime_parser_eos(parser.get())) {
        const OggettoGMime<GMimeMessage> messaggio(g_mime_parser_construct_message(parser.get(), nullptr));
        if (!messaggio)
            break;
        // A message's marker offset is where the previous message ends, so the previous entry's
        // Fine can only be set now.
        const gint64 marcatore = g_mime_parser_get_mbox_marker_offset(parser.get());
        if (!elenco.isEmpty())
            elenco.last().Fine = marcatore;
        RiepilogoMessaggio riepilogo;
        riepilogo.File = file;
        riepilogo.Marcatore = marcatore;
        riepilogo.Inizio = g_mime_parser_get_headers_begin(parser.get());
        // The marker line is a copy that must be freed with g_free.
        char *riga = g_mime_parser_get_mbox_marker(parser.get());
        riepilogo.DataRicezione = DataRigaFrom(riga);
        g_free(riga);
        riepilogo.NonLetto = !LettoMbox(messaggio.get());
        // The fingerprint covers the "From " line too, the same range Cambiato hashes later.
        riepilogo.Impronta = ImprontaIntestazioni(LeggiIntestazioni(fd, marcatore, ErroriCasella::AccessoFallito));
        RiempiDaIntestazioni(messaggio.get(), riepilogo);
        elenco.append(riepilogo);
    }
    // The last message ends where this fetch found the end of the file:
    // what the mail client appends later is none of it.
    if (!elenco.isEmpty())
        elenco.last().Fine = g_mime_parser_tell(parser.get());
    // An empty file gives an empty list. A non-empty file that yields no message and does not
    // begin with "From " is refused.
    if (elenco.isEmpty() && !InizioMbox(fd))
        throw NonLeggibile(file, QStringLiteral("il file non è una casella di posta mbox."));
    return elenco;
}

bool InizioMbox(int fd)
{
    char inizio[5] = {};
    const qint64 letti = ::pread(fd, inizio, sizeof inizio, 0);
    // A file shorter than five bytes but not empty is not taken for an mbox.
    return letti == 0 || (letti == sizeof inizio && std::memcmp(inizio, "From ", 5) == 0);
}

OggettoGMime<GMimeMessage> ApriMessaggio(const RiepilogoMessaggio &riepilogo)
{
    AvviaGMime();
    // Marcatore at zero or above marks an mbox message. A Maildir message may have been moved, so
    // it is looked up again.
    const bool mbox = riepilogo.Marcatore >= 0;
    const int fd = mbox ? ApriInLettura(riepilogo.File) : RitrovaNellaMaildir(riepilogo);
    if (fd < 0)
        throw Errore(ErroriCasella::Generico, QStringLiteral("Impossibile leggere il messaggio %1: %2")
                                                  .arg(QDir::toNativeSeparators(riepilogo.File),
                                                       MotivoDiSistema()));
    OggettoGMime<GMimeStream> file(g_mime_stream_fs_new(fd));
    // The check runs before parsing and reads only with pread, leaving untouched the descriptor
    // offset the stream reads from.
    if (Cambiato(riepilogo, fd))
        throw NonPiuUguale(riepilogo, false);
    // For an mbox, the substream runs from the headers, after the "From " line, up to Fine, so the
    // parser never reads into the next message or into anything appended later. A Maildir message
    // is parsed from the whole file.
    OggettoGMime<GMimeStream> stream(mbox ? g_mime_stream_substream(file.get(), riepilogo.Inizio, riepilogo.Fine)
                                          : GMIME_STREAM(g_object_ref(file.get())));
    OggettoGMime<GMimeParser> parser(g_mime_parser_new_with_stream(stream.get()));
    // With persist_stream, part contents stay as ranges of the file and are read only when written
    // out.
    g_mime_parser_set_persist_stream(parser.get(), TRUE);
    OggettoGMime<GMimeMessage> messaggio(g_mime_parser_construct_message(parser.get(), nullptr));
    if (!messaggio)
        throw Errore(ErroriCasella::Generico, QStringLiteral("Il messaggio %1 non è leggibile.")
                                                  .arg(QDir::toNativeSeparators(riepilogo.File)));
    return messaggio;
}
