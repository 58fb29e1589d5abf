/*
 * Starts a program in a session of its own and watches for its end without blocking. AvviaStaccato
 * finds the executable on PATH and builds argv with the program name as given. It then spawns the
 * child with stdin and stdout on /dev/null, no inherited descriptors above stderr, and a cleared
 * signal mask with default handlers. A pidfd watched by a QSocketNotifier wakes the event loop
 * when the child ends; the child is then reaped and its exit code, or -1, is reported once.
 */
#include "ProcessoStaccato.h"

#include <QCoreApplication>
#include <QFile>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

// Passed to posix_spawn, so the child inherits this process's environment.
extern char **environ;

namespace
{
pid_t AvviaInNuovaSessione(const QByteArray &eseguibile, const QList<QByteArray> &argomenti)
{
    posix_spawn_file_actions_t azioni;
    posix_spawnattr_t attributi;
    posix_spawn_file_actions_init(&azioni);
    posix_spawnattr_init(&attributi);
    posix_spawn_file_actions_addopen(&azioni, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&azioni, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    // The child keeps only descriptors 0 to 2; stderr stays shared.
    posix_spawn_file_actions_addclosefrom_np(&azioni, STDERR_FILENO + 1);
    sigset_t segnali;
    sigemptyset(&segnali);
    // An empty mask plus defaults for every signal, so the child inherits none of this process's
    // blocked or ignored signals.
    posix_spawnattr_setsigmask(&attributi, &segnali);
    sigfillset(&segnali);
    posix_spawnattr_setsigdefault(&attributi, &segnali);
    // SETSID puts the child in a new session, outside this program's process group and terminal.
    posix_spawnattr_setflags(&attributi, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    std::vector<char *> argv;
    for (const QByteArray &a : argomenti)
        argv.push_back(const_cast<char *>(a.constData()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    // posix_spawn returns an error number instead of setting errno.
    const int errore = posix_spawn(&pid, eseguibile.constData(), &azioni, &attributi, argv.data(), environ);
    posix_spawnattr_destroy(&attributi);
    posix_spawn_file_actions_destroy(&azioni);
    return errore == 0 ? pid : -1;
}

// The program's end neither waits for the child nor stops it: the watch is
// only dropped.
void AttendiFine(pid_t pid, std::function<void(int)> alTermine)
{
    // A pidfd becomes readable when the process ends.
    const int pidfd = int(syscall(SYS_pidfd_open, pid, 0));
    if (pidfd < 0) {
        qWarning("process %d cannot be watched: %s", int(pid), strerror(errno));
        return;
    }
    QCoreApplication *app = QCoreApplication::instance();
    auto *notifica = new QSocketNotifier(pidfd, QSocketNotifier::Read,
                                         app && app->thread() == QThread::currentThread() ? app : nullptr);
    // The pidfd is closed when the notifier is destroyed, including through deleteLater below.
    QObject::connect(notifica, &QObject::destroyed, [pidfd] { ::close(pidfd); });
    QObject::connect(notifica, &QSocketNotifier::activated, notifica, [notifica, pid, alTermine = std::move(alTermine)] {
        int stato = 0;
        // WNOHANG returns the pid only once the child has been reaped; otherwise the next
        // activation tries again.
        if (waitpid(pid, &stato, WNOHANG) != pid)
            return;
        notifica->setEnabled(false);
        // The report may run a nested event loop: nothing of the notifier
        // is used once it may be gone.
        const auto avvisa = alTermine;
        notifica->deleteLater();
        if (avvisa)
            avvisa(WIFEXITED(stato) ? WEXITSTATUS(stato) : -1);
    });
}
} // namespace

bool AvviaStaccato(const QString &programma, const QStringList &argomenti, std::function<void(int)> alTermine)
{
    const QString eseguibile = QStandardPaths::findExecutable(programma);
    if (eseguibile.isEmpty())
        return false;
    // argv[0] is the name as given, not the resolved path.
    QList<QByteArray> argv{QFile::encodeName(programma)};
    for (const QString &a : argomenti)
        argv.append(a.toLocal8Bit());
    const pid_t pid = AvviaInNuovaSessione(QFile::encodeName(eseguibile), argv);
    if (pid < 0)
        return false;
    AttendiFine(pid, std::move(alTermine));
    return true;
}
