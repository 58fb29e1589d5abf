/*
 * Makes a fresh 0700 folder named after the prefix, this process's pid and a random suffix, and
 * removes it recursively on destruction. Before making one, it deletes the prefixed folders under
 * the temporary path whose pid no longer names a running process.
 */
#include "CartellaPrivata.h"

#include "ErroriCasella.h"
#include "Errore.h"
#include "MotivoDiSistema.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <csignal>
#include <cstdlib>

namespace
{
const QString Prefisso = QStringLiteral("dossarin-allegati-");

// Folders of runs whose process is gone: "dossarin-allegati-<pid>-XXXXXX".
void RimuoviAbbandonate()
{
    const QDir temporanea(QDir::tempPath());
    const QStringList cartelle =
        temporanea.entryList({Prefisso + QLatin1Char('*')}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString &nome : cartelle) {
        bool ok = false;
        // The pid is the first dash-separated field after the prefix:
        // "dossarin-allegati-4242-Ab12Cd" gives 4242.
        const qint64 pid = nome.mid(Prefisso.size()).section(QLatin1Char('-'), 0, 0).toLongLong(&ok);
        if (!ok || pid <= 0 || pid == QCoreApplication::applicationPid())
            continue;
        // Signal 0 only checks whether the process exists. Only ESRCH counts as gone, so a folder
        // whose pid is alive under another user (EPERM) is kept.
        if (::kill(pid_t(pid), 0) == -1 && errno == ESRCH)
            QDir(temporanea.filePath(nome)).removeRecursively();
    }
}
} // namespace

CartellaPrivata::CartellaPrivata()
{
    // Leftovers are cleared before this run's folder exists, and this run's own pid is skipped
    // anyway.
    RimuoviAbbandonate();
    QByteArray modello = QFile::encodeName(QDir::tempPath() + QLatin1Char('/') + Prefisso
                                           + QString::number(QCoreApplication::applicationPid())
                                           + QStringLiteral("-XXXXXX"));
    // mkdtemp makes it 0700 and never reuses a folder that exists.
    if (!::mkdtemp(modello.data()))
        throw Errore(ErroriCasella::DiscoPieno, QStringLiteral("Impossibile creare la cartella temporanea degli "
                                                               "allegati: %1").arg(MotivoDiSistema()));
    m_percorso = QFile::decodeName(modello);
}

CartellaPrivata::~CartellaPrivata()
{
    QDir(m_percorso).removeRecursively();
}
