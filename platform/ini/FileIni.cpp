#include "FileIni.h"

#include "CopiaDati.h"
#include "MotivoDiSistema.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QList>

#include <cerrno>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

namespace
{
// The bytes of Windows-1252 from 0x80 to 0x9F; the five it leaves undefined
// read as the control characters of the same value, as Windows reads them.
constexpr char16_t Windows1252[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// One line as UTF-8 where it is valid, else as Windows-1252: a file edited
// under Windows may hold lines of both.
QString decodificaRiga(QByteArrayView byte)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString testo = utf8(byte);
    if (!utf8.hasError())
        return testo;
    testo.resize(byte.size());
    for (qsizetype i = 0; i < byte.size(); ++i) {
        const auto b = static_cast<unsigned char>(byte.at(i));
        testo[i] = QChar(b >= 0x80 && b < 0xA0 ? Windows1252[b - 0x80] : char16_t(b));
    }
    return testo;
}

struct Riga
{
    QString testo;
    // The line's bytes and line end as read.
    QByteArray byte;
    QByteArray fine;
    // Changed or added by the write: written anew in UTF-8.
    bool nuova = false;
};

struct Contenuto
{
    QList<Riga> righe;
    QByteArray bom;
    QByteArray fineRiga = QByteArrayLiteral("\n"); // for the lines a write adds
    QByteArray dati; // the bytes as read
    // Set when the file exists but could not be read.
    QString errore;

    QByteArray daScrivere() const;
};

QByteArray Contenuto::daScrivere() const
{
    QByteArray uscita = bom;
    for (qsizetype i = 0; i < righe.size(); ++i) {
        const Riga &r = righe.at(i);
        uscita += r.nuova ? r.testo.toUtf8() : r.byte;
        // A last line without its end gets one when a line follows it or it changes.
        uscita += r.fine.isEmpty() && (r.nuova || i + 1 < righe.size()) ? fineRiga : r.fine;
    }
    return uscita;
}

Contenuto leggiFile(const QString &percorso)
{
    Contenuto c;
    QFile f(percorso);
    if (!f.open(QIODevice::ReadOnly)) {
        if (f.exists())
            c.errore = QStringLiteral("Impossibile leggere il file: %1").arg(f.errorString());
        return c;
    }
    c.dati = f.readAll();
    QByteArrayView resto(c.dati);
    if (resto.startsWith("\xEF\xBB\xBF")) {
        c.bom = resto.first(3).toByteArray();
        resto = resto.sliced(3);
    }
    if (resto.contains("\r\n"))
        c.fineRiga = QByteArrayLiteral("\r\n");
    while (!resto.isEmpty()) {
        const qsizetype a = resto.indexOf('\n');
        Riga r;
        QByteArrayView byte = a < 0 ? resto : resto.first(a);
        qsizetype lunghezzaFine = a < 0 ? 0 : 1;
        if (byte.endsWith('\r')) {
            byte.chop(1);
            ++lunghezzaFine;
        }
        r.byte = byte.toByteArray();
        r.fine = resto.sliced(byte.size(), lunghezzaFine).toByteArray();
        r.testo = decodificaRiga(byte);
        c.righe.append(r);
        resto = resto.sliced(byte.size() + lunghezzaFine);
    }
    return c;
}

// Name of the section a line opens, or a null string when it opens none.
QString sezioneDi(const QString &riga)
{
    const QString t = riga.trimmed();
    if (!t.startsWith(QLatin1Char('[')))
        return {};
    const int fine = t.indexOf(QLatin1Char(']'));
    return (fine < 0 ? t.mid(1) : t.mid(1, fine - 1)).trimmed();
}

bool chiaveDi(const QString &riga, QString *chiave, QString *valore)
{
    const QString t = riga.trimmed();
    if (t.startsWith(QLatin1Char(';')) || t.startsWith(QLatin1Char('[')))
        return false;
    const int uguale = riga.indexOf(QLatin1Char('='));
    if (uguale < 0)
        return false;
    *chiave = riga.left(uguale).trimmed();
    if (valore)
        *valore = riga.mid(uguale + 1).trimmed();
    return true;
}

// A file the user may write in a folder where he may not create files (a
// shared installation) is written in place: over the old bytes, without
// emptying it first, and with the old bytes put back when the new ones do
// not fit, so a full disk never leaves it cut short. "" or the reason.
QString scriviSulPosto(const QString &percorso, const QByteArray &prima, const QByteArray &dati)
{
    QFile f(percorso);
    if (!f.open(QIODevice::ReadWrite | QIODevice::Unbuffered))
        return f.errorString();
    if (f.write(dati) == dati.size() && f.resize(dati.size()) && ::fsync(f.handle()) == 0)
        return {};
    const QString motivo = f.errorString().isEmpty() ? QStringLiteral("scrittura su disco non riuscita") : f.errorString();
    f.seek(0);
    f.write(prima);
    f.resize(prima.size());
    ::fsync(f.handle());
    return motivo;
}

// Writes the whole file under a temporary name beside it, then renames it
// over the old one, so a reader sees the old file or the new one, never a
// part. QSaveFile is not used: after a short write (a full disk, a file size
// limit) it still reports success and leaves the file cut short.
// "" on success, the reason on failure; nullopt when the folder does not let
// a new file be made.
std::optional<QString> scriviConRinomina(const QString &percorso, const QByteArray &dati)
{
    const QFileInfo fi(percorso);
    // A link stays a link: its target is what gets replaced.
    const QString destinazione = fi.isSymLink() && !fi.canonicalFilePath().isEmpty() ? fi.canonicalFilePath() : percorso;
    QByteArray temporaneo = QFile::encodeName(destinazione + QStringLiteral(".XXXXXX"));
    const int fd = ::mkstemp(temporaneo.data());
    if (fd < 0)
        return std::nullopt;
    auto fallisci = [&](int codice) {
        ::close(fd);
        ::unlink(temporaneo.constData());
        return MotivoDiSistema(codice);
    };
    if (const int codice = ScriviTutto(fd, dati.constData(), dati.size()))
        return fallisci(codice);
    struct stat vecchio {};
    if (::stat(QFile::encodeName(destinazione).constData(), &vecchio) == 0) {
        ::fchmod(fd, vecchio.st_mode & 07777);
    } else {
        const mode_t maschera = ::umask(0);
        ::umask(maschera);
        ::fchmod(fd, 0666 & ~maschera);
    }
    if (::fsync(fd) != 0)
        return fallisci(errno);
    ::close(fd);
    if (::rename(temporaneo.constData(), QFile::encodeName(destinazione).constData()) != 0) {
        const int codice = errno;
        ::unlink(temporaneo.constData());
        return MotivoDiSistema(codice);
    }
    return QString();
}

bool stessoNome(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}
} // namespace

FileIni::FileIni(QString percorso)
    : m_percorso(std::move(percorso))
{
}

QString FileIni::leggi(const QString &sezione, const QString &chiave) const
{
    const Contenuto c = leggiFile(m_percorso);
    bool dentro = false;
    for (const Riga &r : c.righe) {
        const QString &riga = r.testo;
        const QString s = sezioneDi(riga);
        if (!s.isNull()) {
            dentro = stessoNome(s, sezione);
            continue;
        }
        QString k, v;
        if (dentro && chiaveDi(riga, &k, &v) && stessoNome(k, chiave))
            return v;
    }
    return QString(QLatin1String(""));
}

namespace
{
// Why a key cannot be stored; "" when it can.
QString rifiutoDi(const VoceIni &v)
{
    const auto haFineRiga = [](const QString &s) {
        return s.contains(QLatin1Char('\r')) || s.contains(QLatin1Char('\n'));
    };
    if (haFineRiga(v.valore) || haFineRiga(v.sezione) || haFineRiga(v.chiave))
        return QStringLiteral("Il valore non può contenere un a capo.");
    if (v.sezione.trimmed().isEmpty() || v.sezione.contains(QLatin1Char(']')))
        return QStringLiteral("Nome di sezione non valido.");
    if (v.chiave.trimmed().isEmpty() || v.chiave.contains(QLatin1Char('=')))
        return QStringLiteral("Nome di chiave non valido.");
    return {};
}

// Replaces the key's line in place, or adds it at the end of its section (or of
// the file, with the section).
void applica(Contenuto &c, const VoceIni &v)
{
    int inizioSezione = -1; // index of the section header
    int ultimaDellaSezione = -1; // last non-blank line of that section
    for (int i = 0; i < c.righe.size(); ++i) {
        const QString &riga = c.righe.at(i).testo;
        const QString s = sezioneDi(riga);
        if (!s.isNull()) {
            if (inizioSezione >= 0)
                break;
            if (stessoNome(s, v.sezione))
                inizioSezione = ultimaDellaSezione = i;
            continue;
        }
        if (inizioSezione < 0)
            continue;
        QString k;
        if (chiaveDi(riga, &k, nullptr) && stessoNome(k, v.chiave)) {
            Riga &vecchia = c.righe[i];
            vecchia.testo = vecchia.testo.left(vecchia.testo.indexOf(QLatin1Char('='))).trimmed() + QLatin1Char('=') + v.valore;
            vecchia.nuova = true;
            return;
        }
        if (!riga.trimmed().isEmpty())
            ultimaDellaSezione = i;
    }
    const Riga nuovaRiga{v.chiave + QLatin1Char('=') + v.valore, {}, {}, true};
    if (inizioSezione >= 0) {
        c.righe.insert(ultimaDellaSezione + 1, nuovaRiga);
    } else {
        c.righe.append(Riga{QLatin1Char('[') + v.sezione + QLatin1Char(']'), {}, {}, true});
        c.righe.append(nuovaRiga);
    }
}
} // namespace

bool FileIni::scrivi(const QString &sezione, const QString &chiave, const QString &valore,
                     QString *errore) const
{
    return scrivi(QList<VoceIni>{{sezione, chiave, valore}}, errore);
}

bool FileIni::scrivi(const QList<VoceIni> &voci, QString *errore) const
{
    auto rifiuta = [errore](const QString &motivo) {
        if (errore)
            *errore = motivo;
        return false;
    };
    for (const VoceIni &v : voci) {
        const QString motivo = rifiutoDi(v);
        if (!motivo.isEmpty())
            return rifiuta(motivo);
    }

    Contenuto c = leggiFile(m_percorso);
    // Writing over a file that could not be read would lose its other keys.
    if (!c.errore.isEmpty())
        return rifiuta(c.errore);
    for (const VoceIni &v : voci)
        applica(c, v);

    const QByteArray dati = c.daScrivere();
    const std::optional<QString> esito = scriviConRinomina(m_percorso, dati);
    if (esito) {
        if (!esito->isEmpty())
            return rifiuta(*esito);
        return true;
    }
    // No new file can be made in the folder: the file itself may still be writable.
    if (!QFileInfo(m_percorso).isFile())
        return rifiuta(QStringLiteral("Impossibile creare il file nella cartella %1").arg(QFileInfo(m_percorso).path()));
    const QString motivo = scriviSulPosto(m_percorso, c.dati, dati);
    if (!motivo.isEmpty())
        return rifiuta(motivo);
    return true;
}
