#include "CartellaDiCopia.h"

#include "Errore.h"
#include "ErroriArchiviazione.h"
#include "Percorsi.h"
#include "VociDiLavoro.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
const QString &Prefisso = VociDiLavoro::PrefissoCopia;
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

void CartellaDiCopia::EliminaSeAbbandonata(const QString &cartellaArchivio, const QString &nome)
{
    // Exactly the lock files the constructor makes.
    static const QRegularExpression forma(QLatin1Char('^') + QRegularExpression::escape(Prefisso)
                                          + QStringLiteral("[0-9a-f]{1,16}") + QRegularExpression::escape(Blocco)
                                          + QLatin1Char('$'));
    if (!nome.startsWith(Prefisso) || !forma.match(nome).hasMatch())
        return;
    const QString blocco = UnisciPercorso(cartellaArchivio, nome);
    const int fd = ::open(Nativo(blocco).constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return;
    // Held: a copy is going on at some station. The lock file is made before
    // its folder and removed after it, so a folder without one is not a copy's.
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        const QString radice = blocco.chopped(Blocco.size());
        struct stat cartella {};
        if (::lstat(Nativo(radice).constData(), &cartella) == 0 && S_ISDIR(cartella.st_mode))
            Rimuovi(radice);
        ::unlink(Nativo(blocco).constData());
    }
    ::close(fd);
}
