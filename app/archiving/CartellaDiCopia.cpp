#include "CartellaDiCopia.h"

#include "Errore.h"
#include "ErroriArchiviazione.h"
#include "Percorsi.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
const QString Prefisso = QStringLiteral(".copia-cartella-");
const QString Blocco = QStringLiteral(".lock");

QByteArray Nativo(const QString &percorso)
{
    return QFile::encodeName(percorso);
}

void Rimuovi(const QString &percorso)
{
    QDir(percorso).removeRecursively();
}
} // namespace

CartellaDiCopia::CartellaDiCopia(const QString &cartellaArchivio)
{
    for (int prova = 0; prova < 16 && m_radice.isEmpty(); ++prova) {
        const QString radice = UnisciPercorso(
            cartellaArchivio, Prefisso + QString::number(QRandomGenerator::global()->generate64(), 16));
        const QByteArray blocco = Nativo(radice + Blocco);
        const int fd = ::open(blocco.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            throw Errore(ErroriArchiviazione::AccessoNegato,
                         QStringLiteral("Impossibile scrivere nella cartella dei documenti %1: %2")
                             .arg(QDir::toNativeSeparators(cartellaArchivio), QString::fromLocal8Bit(strerror(errno))));
        }
        // A cleaner may have taken the new lock file for a leftover before
        // it was held: then it is gone from the folder and another is made.
        struct stat aperto {};
        struct stat nellaCartella {};
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &aperto) == 0
            && ::stat(blocco.constData(), &nellaCartella) == 0 && aperto.st_ino == nellaCartella.st_ino
            && aperto.st_dev == nellaCartella.st_dev) {
            m_blocco = fd;
            m_radice = radice;
        } else {
            ::close(fd);
        }
    }
    if (m_radice.isEmpty() || !QDir().mkdir(m_radice) || !QDir().mkdir(sostituiti())) {
        const QString radice = m_radice;
        rilascia();
        throw Errore(ErroriArchiviazione::AccessoNegato,
                     QStringLiteral("Impossibile creare una cartella di lavoro nella cartella dei documenti %1.")
                         .arg(QDir::toNativeSeparators(radice.isEmpty() ? cartellaArchivio : radice)));
    }
}

CartellaDiCopia::~CartellaDiCopia()
{
    rilascia();
}

void CartellaDiCopia::rilascia()
{
    if (m_blocco < 0)
        return;
    Rimuovi(m_radice);
    ::unlink(Nativo(m_radice + Blocco).constData());
    ::close(m_blocco);
    m_blocco = -1;
}

QString CartellaDiCopia::copia() const
{
    return UnisciPercorso(m_radice, QStringLiteral("copia"));
}

QString CartellaDiCopia::sostituiti() const
{
    return UnisciPercorso(m_radice, QStringLiteral("sostituiti"));
}

void CartellaDiCopia::PulisciAbbandonate(const QString &cartellaArchivio)
{
    const QDir archivio(cartellaArchivio);
    const QStringList voci = archivio.entryList({Prefisso + QLatin1Char('*')},
                                                QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &voce : voci) {
        if (voce.endsWith(Blocco)) {
            const QString blocco = archivio.filePath(voce);
            const int fd = ::open(Nativo(blocco).constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
            if (fd < 0)
                continue;
            // Held: a copy is going on at some station.
            if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
                Rimuovi(blocco.chopped(Blocco.size()));
                ::unlink(Nativo(blocco).constData());
            }
            ::close(fd);
        } else if (!voci.contains(voce + Blocco)) {
            // Its lock file is made first and removed last: a folder without
            // one belongs to no living copy.
            Rimuovi(archivio.filePath(voce));
        }
    }
}
