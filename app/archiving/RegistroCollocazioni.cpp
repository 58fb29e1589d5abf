#include "RegistroCollocazioni.h"

#include "Errore.h"
#include "ErroriArchiviazione.h"
#include "MotivoDiSistema.h"
#include "Percorsi.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QList>

#include <cerrno>
#include <cstdio>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// The first line of a mark that holds a record; a mark of an earlier build is empty.
const QByteArray Intestazione = QByteArrayLiteral("collocazioni 1\n");

// A path under the archive folder, one name at a time: never "..", so a
// record can name nothing outside it.
bool Relativo(const QString &percorso)
{
    if (percorso.isEmpty())
        return false;
    for (const QString &parte : percorso.split(QLatin1Char('/'))) {
        if (parte.isEmpty() || parte == QLatin1String(".") || parte == QLatin1String(".."))
            return false;
    }
    return true;
}

QByteArray Codifica(const QString &percorso)
{
    return QFile::encodeName(percorso).toPercentEncoding();
}

std::optional<QString> Decodifica(const QByteArray &campo)
{
    const QString percorso = QFile::decodeName(QByteArray::fromPercentEncoding(campo));
    if (!Relativo(percorso))
        return std::nullopt;
    return percorso;
}

// "inode:seconds:nanoseconds" of the modification time, which a rename keeps.
QByteArray Scrivi(const RegistroCollocazioni::Voce &v)
{
    return QByteArray::number(qulonglong(v.inode)) + ':' + QByteArray::number(v.secondi) + ':'
        + QByteArray::number(v.nanosecondi);
}

std::optional<RegistroCollocazioni::Voce> LeggiVoce(const QByteArray &campo)
{
    const QList<QByteArray> parti = campo.split(':');
    if (parti.size() != 3)
        return std::nullopt;
    bool ok[3] = {};
    const RegistroCollocazioni::Voce v{ino_t(parti.at(0).toULongLong(&ok[0])), parti.at(1).toLongLong(&ok[1]),
                                       parti.at(2).toLongLong(&ok[2])};
    if (!ok[0] || !ok[1] || !ok[2])
        return std::nullopt;
    return v;
}

// The whole lines of the record; a line cut by a kill was followed by no move.
QList<RegistroCollocazioni::Collocazione> Leggi(const QString &segno)
{
    QFile file(segno);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray testo = file.readAll();
    if (!testo.startsWith(Intestazione))
        return {};
    QList<QByteArray> righe = testo.mid(Intestazione.size()).split('\n');
    righe.removeLast();
    QList<RegistroCollocazioni::Collocazione> collocazioni;
    for (const QByteArray &riga : std::as_const(righe)) {
        const QList<QByteArray> campi = riga.split(' ');
        if (campi.size() != 5)
            return {};
        const std::optional<QString> origine = Decodifica(campi.at(0));
        const std::optional<QString> posto = Decodifica(campi.at(1));
        const std::optional<RegistroCollocazioni::Voce> messa = LeggiVoce(campi.at(2));
        const std::optional<RegistroCollocazioni::Voce> tolta = LeggiVoce(campi.at(4));
        std::optional<QString> sostituito = QString();
        if (tolta && tolta->inode != 0)
            sostituito = Decodifica(campi.at(3));
        if (!origine || !posto || !messa || messa->inode == 0 || !tolta || !sostituito)
            return {};
        collocazioni.append({*origine, *posto, *messa, *sostituito, *tolta});
    }
    return collocazioni;
}

// The entry at percorso is v, on the archive's file system.
bool Stessa(const QString &percorso, const RegistroCollocazioni::Voce &v, dev_t dispositivo, struct stat &st)
{
    if (::lstat(QFile::encodeName(percorso).constData(), &st) != 0 || st.st_dev != dispositivo)
        return false;
    const RegistroCollocazioni::Voce trovata = RegistroCollocazioni::VoceDi(st);
    return trovata.inode == v.inode && trovata.secondi == v.secondi && trovata.nanosecondi == v.nanosecondi;
}

// Every folder on the way from the archive folder to relativo is a folder, not a link.
bool SenzaCollegamenti(const QDir &radice, const QString &relativo)
{
    const QStringList parti = relativo.split(QLatin1Char('/'));
    QString cammino;
    for (qsizetype i = 0; i + 1 < parti.size(); ++i) {
        cammino += (i ? QStringLiteral("/") : QString()) + parti.at(i);
        if (!CartellaVera(radice.filePath(cammino)))
            return false;
    }
    return true;
}

bool Manca(const QString &percorso)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(percorso).constData(), &st) != 0 && errno == ENOENT;
}

void Elimina(const QString &percorso, const struct stat &st)
{
    if (S_ISDIR(st.st_mode))
        QDir(percorso).removeRecursively();
    else
        ::unlink(QFile::encodeName(percorso).constData());
}
} // namespace

RegistroCollocazioni::Voce RegistroCollocazioni::VoceDi(const struct stat &st)
{
    return {st.st_ino, qint64(st.st_mtim.tv_sec), qint64(st.st_mtim.tv_nsec)};
}

void RegistroCollocazioni::Annota(const QString &segno, const Collocazione &c)
{
    const bool sostituisce = c.tolta.inode != 0;
    QByteArray riga = Codifica(c.origine) + ' ' + Codifica(c.posto) + ' ' + Scrivi(c.messa) + ' '
        + (sostituisce ? Codifica(c.sostituito) : QByteArray("-")) + ' ' + Scrivi(c.tolta) + '\n';
    const int fd = ::open(QFile::encodeName(segno).constData(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NOFOLLOW);
    struct stat st {};
    bool scritto = fd >= 0 && ::fstat(fd, &st) == 0;
    if (scritto && st.st_size == 0)
        riga.prepend(Intestazione);
    // One write: a kill cuts no line short, a full disk may (then nothing is moved).
    scritto = scritto && ::write(fd, riga.constData(), size_t(riga.size())) == riga.size();
    const int errore = errno;
    if (fd >= 0)
        ::close(fd);
    if (!scritto)
        throw Errore(errore == ENOSPC ? ErroriArchiviazione::DiscoPieno : ErroriArchiviazione::AccessoNegato,
                     QStringLiteral("Impossibile scrivere nella cartella di lavoro %1: %2")
                         .arg(QDir::toNativeSeparators(segno), MotivoDiSistema(errore)));
}

void RegistroCollocazioni::Annulla(const QString &segno, const QString &cartellaArchivio,
                                   const std::function<bool(const QString &nome)> &confermata)
{
    QList<Collocazione> collocazioni = Leggi(segno);
    struct stat archivio {};
    if (collocazioni.isEmpty() || ::stat(QFile::encodeName(cartellaArchivio).constData(), &archivio) != 0)
        return;
    const QDir radice(cartellaArchivio);
    QHash<QString, std::optional<bool>> confermate;
    while (!collocazioni.isEmpty()) {
        const Collocazione c = collocazioni.takeLast();
        const QString nome = c.posto.section(QLatin1Char('/'), 0, 0);
        if (!confermate.contains(nome)) {
            try {
                confermate.insert(nome, confermata(nome));
            } catch (const Errore &) {
                // Not known whether it was committed: left as it is.
                confermate.insert(nome, std::nullopt);
            }
        }
        const std::optional<bool> confermato = confermate.value(nome);
        if (!confermato || !SenzaCollegamenti(radice, c.posto))
            continue;
        const QString posto = radice.filePath(c.posto);
        const QString origine = radice.filePath(c.origine);
        const QString sostituito =
            c.tolta.inode != 0 && SenzaCollegamenti(radice, c.sostituito) ? radice.filePath(c.sostituito) : QString();
        struct stat st {};
        if (*confermato) {
            if (!sostituito.isEmpty() && Stessa(sostituito, c.tolta, archivio.st_dev, st))
                Elimina(sostituito, st);
            continue;
        }
        if (Stessa(posto, c.messa, archivio.st_dev, st)) {
            // Back where it was copied, for the sweep of its work folder to take.
            const bool rientrata = SenzaCollegamenti(radice, c.origine) && Manca(origine)
                && std::rename(QFile::encodeName(posto).constData(), QFile::encodeName(origine).constData()) == 0;
            if (!rientrata)
                Elimina(posto, st);
        }
        if (!sostituito.isEmpty() && Manca(posto) && Stessa(sostituito, c.tolta, archivio.st_dev, st))
            std::rename(QFile::encodeName(sostituito).constData(), QFile::encodeName(posto).constData());
    }
}
