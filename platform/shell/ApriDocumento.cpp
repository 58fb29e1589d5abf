#include "ApriDocumento.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QThread>
#include <QUrl>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace
{
enum CodiceShell {
    FileNonTrovato = 2,
    PathNonTrovata = 3,
    AccessoNegato = 5,
    AssociazioneNonValida = 27,
    NessunaAssociazione = 31,
    Sconosciuto = 0,
};

// What xdg-open's wait status means: "" when it opened the document.
QString EsitoXdgOpen(int stato)
{
    if (!WIFEXITED(stato))
        return TestoErroreShell(Sconosciuto);
    switch (WEXITSTATUS(stato)) {
    case 0: return {};
    case 2: return TestoErroreShell(FileNonTrovato);
    case 3: return TestoErroreShell(NessunaAssociazione);
    case 4: return TestoErroreShell(AssociazioneNonValida);
    default: return TestoErroreShell(Sconosciuto);
    }
}

// Starts the program in a new session, so neither the end of this program nor
// a signal to its process group reaches the viewer. Only stderr is shared: the
// viewer must not hold this program's files (an inherited lock would outlive
// it). -1 when it could not be started.
pid_t AvviaInNuovaSessione(const QByteArray &programma, const QByteArray &argomento)
{
    posix_spawn_file_actions_t azioni;
    posix_spawnattr_t attributi;
    posix_spawn_file_actions_init(&azioni);
    posix_spawnattr_init(&attributi);
    posix_spawn_file_actions_addopen(&azioni, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&azioni, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclosefrom_np(&azioni, STDERR_FILENO + 1);
    sigset_t segnali;
    sigemptyset(&segnali);
    posix_spawnattr_setsigmask(&attributi, &segnali);
    sigfillset(&segnali);
    posix_spawnattr_setsigdefault(&attributi, &segnali);
    posix_spawnattr_setflags(&attributi, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    const char *argv[] = {"xdg-open", argomento.constData(), nullptr};
    pid_t pid = -1;
    const int errore = posix_spawn(&pid, programma.constData(), &azioni, &attributi, const_cast<char **>(argv),
                                   environ);
    posix_spawnattr_destroy(&attributi);
    posix_spawn_file_actions_destroy(&azioni);
    return errore == 0 ? pid : -1;
}

// Reaps xdg-open when it ends, on this thread's event loop, and passes on the
// failure it told while the context lives. The program's end neither waits
// for it nor stops it: the watch is only dropped.
void AttendiEsito(pid_t pid, QObject *contesto, std::function<void(const QString &)> seFallisce)
{
    const int pidfd = int(syscall(SYS_pidfd_open, pid, 0));
    if (pidfd < 0) {
        qWarning("xdg-open (pid %d) cannot be watched: %s", int(pid), strerror(errno));
        return;
    }
    QCoreApplication *app = QCoreApplication::instance();
    auto *notifica = new QSocketNotifier(pidfd, QSocketNotifier::Read,
                                         app && app->thread() == QThread::currentThread() ? app : nullptr);
    QObject::connect(notifica, &QObject::destroyed, [pidfd] { ::close(pidfd); });
    QObject::connect(notifica, &QSocketNotifier::activated, notifica,
                     [notifica, pid, guardia = QPointer<QObject>(contesto), seFallisce = std::move(seFallisce)] {
                         int stato = 0;
                         if (waitpid(pid, &stato, WNOHANG) != pid)
                             return;
                         notifica->setEnabled(false);
                         // The report may run a nested event loop: nothing of
                         // the notifier is used once it may be gone.
                         const QPointer<QObject> contesto = guardia;
                         const auto avvisa = seFallisce;
                         notifica->deleteLater();
                         const QString errore = EsitoXdgOpen(stato);
                         if (!errore.isEmpty() && contesto && avvisa)
                             avvisa(errore);
                     });
}
} // namespace

QString TestoErroreShell(int codice)
{
    switch (codice) {
    case 2: return QStringLiteral("File Non Trovato");
    case 3: return QStringLiteral("Path Non Trovata");
    case 5: return QStringLiteral("Accesso negato alla risorsa");
    case 8: return QStringLiteral("Out of memory");
    case 11: return QStringLiteral("File EXE non valido o Errore immagine");
    case 26: return QStringLiteral("Violazione della condivisione");
    case 27: return QStringLiteral("Associazione File non valida o Incompleta");
    case 28: return QStringLiteral("DDE Time out");
    case 29: return QStringLiteral("DDE transazione fallita");
    case 30: return QStringLiteral("DDE occupato");
    case 31: return QStringLiteral("Nessuna associazione per l'estensione del file");
    case 32: return QStringLiteral("DLL Non Trovata");
    default: return QStringLiteral("Errore Sconosciuto durante Stampa File PDF");
    }
}

QString ApriDocumento(const QString &percorso, QObject *contesto, std::function<void(const QString &)> seFallisce)
{
    const QFileInfo fi(percorso);
    if (percorso.isEmpty() || !fi.dir().exists())
        return TestoErroreShell(PathNonTrovata);
    if (!fi.exists())
        return TestoErroreShell(FileNonTrovato);
    if (!fi.isReadable())
        return TestoErroreShell(AccessoNegato);

    QString argomento = fi.absoluteFilePath();
    if (argomento.startsWith(QLatin1Char('-')))
        argomento = QUrl::fromLocalFile(argomento).toString();

    const QString programma = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    const pid_t pid = programma.isEmpty() ? -1
                                          : AvviaInNuovaSessione(QFile::encodeName(programma),
                                                                 QFile::encodeName(argomento));
    if (pid < 0)
        return TestoErroreShell(NessunaAssociazione);
    AttendiEsito(pid, contesto, std::move(seFallisce));
    return {};
}
