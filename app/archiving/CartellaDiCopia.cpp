#include "CartellaDiCopia.h"

#include "Errore.h"
#include "ErroriArchiviazione.h"
#include "MotivoDiSistema.h"
#include "Percorsi.h"
#include "VociDiLavoro.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
const QString Blocco = QStringLiteral(".lock");

QString Copie(const QString &cartellaArchivio)
{
    return UnisciPercorso(cartellaArchivio, VociDiLavoro::CartellaCopie);
}

// nome in cartella is prefisso, hex digits and ".lock" (exactly what the
// constructor makes) and no copy holds it: its copy folder and the lock go.
void EliminaSeAbbandonata(const QString &cartella, const QString &nome, const QString &prefisso)
{
    const QRegularExpression forma(QLatin1Char('^') + QRegularExpression::escape(prefisso)
                                   + QStringLiteral("[0-9a-f]{1,16}") + QRegularExpression::escape(Blocco)
                                   + QLatin1Char('$'));
    if (!forma.match(nome).hasMatch())
        return;
    const QString blocco = UnisciPercorso(cartella, nome);
    const int fd = ::open(QFile::encodeName(blocco).constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return;
    // Held: a copy is going on at some station. The lock file is made before
    // its folder and removed after it, so a folder without one is not a copy's.
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        const QString radice = blocco.chopped(Blocco.size());
        if (CartellaVera(radice))
            QDir(radice).removeRecursively();
        ::unlink(QFile::encodeName(blocco).constData());
    }
    ::close(fd);
}
} // namespace

CartellaDiCopia::CartellaDiCopia(const QString &cartellaArchivio)
{
    const QString copie = Copie(cartellaArchivio);
    for (int prova = 0; prova < 16 && m_radice.isEmpty(); ++prova) {
        // A filing that finds it empty removes it: then it is made again.
        if (::mkdir(QFile::encodeName(copie).constData(), 0777) != 0 && !CartellaVera(copie))
            break;
        const QString radice = UnisciPercorso(copie, QString::number(QRandomGenerator::global()->generate64(), 16));
        const QByteArray blocco = QFile::encodeName(radice + Blocco);
        const int fd = ::open(blocco.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST || errno == ENOENT)
                continue;
            throw Errore(ErroriArchiviazione::AccessoNegato,
                         QStringLiteral("Impossibile scrivere nella cartella dei documenti %1: %2")
                             .arg(QDir::toNativeSeparators(cartellaArchivio), MotivoDiSistema()));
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
    QDir(m_radice).removeRecursively();
    ::unlink(QFile::encodeName(m_radice + Blocco).constData());
    ::close(m_blocco);
    m_blocco = -1;
    // Only when no other copy is in it.
    ::rmdir(QFile::encodeName(QFileInfo(m_radice).path()).constData());
}

QString CartellaDiCopia::copia() const
{
    return UnisciPercorso(m_radice, QStringLiteral("copia"));
}

QString CartellaDiCopia::sostituiti() const
{
    return UnisciPercorso(m_radice, QStringLiteral("sostituiti"));
}

void CartellaDiCopia::EliminaAbbandonate(const QString &cartellaArchivio, const QSet<QString> &daConservare)
{
    const QString copie = Copie(cartellaArchivio);
    if (!CartellaVera(copie))
        return;
    for (const QString &nome : QDir(copie).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        const QString radice = nome.endsWith(Blocco) ? nome.chopped(Blocco.size()) : nome;
        if (!daConservare.contains(VociDiLavoro::CartellaCopie + QLatin1Char('/') + radice))
            EliminaSeAbbandonata(copie, nome, QString());
    }
    ::rmdir(QFile::encodeName(copie).constData());
}

QString CartellaDiCopia::RadiceDi(const QString &relativo)
{
    const QStringList parti = relativo.split(QLatin1Char('/'));
    if (parti.size() < 2 || parti.at(0) != VociDiLavoro::CartellaCopie || parti.at(1).isEmpty())
        return {};
    return parti.at(0) + QLatin1Char('/') + parti.at(1);
}

void CartellaDiCopia::EliminaSeAbbandonataVecchia(const QString &cartellaArchivio, const QString &nome)
{
    if (nome.startsWith(VociDiLavoro::PrefissoCopia))
        EliminaSeAbbandonata(cartellaArchivio, nome, VociDiLavoro::PrefissoCopia);
}
