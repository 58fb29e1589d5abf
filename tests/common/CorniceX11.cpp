/*
 * Measures a window as the X server and the window manager see it, by running xwininfo, xprop,
 * xdotool and import as separate processes and parsing their text output. Cornice joins the client
 * rectangle from xwininfo with the _NET_FRAME_EXTENTS from xprop. Assestata compares both with
 * Qt's geometry and frameGeometry, and AttendiFinche polls such checks while events run.
 * GestoreFermo sends SIGSTOP to the window manager's process for its lifetime and SIGCONT when it
 * ends.
 */
#include "CorniceX11.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QWidget>

#include <signal.h>

namespace
{
// A missing tool, no end within 60 s, a crash or a non-zero exit all give an empty string, which
// the parsers below read as no data.
QString esegui(const QString &programma, const QStringList &argomenti)
{
    QProcess p;
    p.start(programma, argomenti);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return {};
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

QRect clienteSulServer(const QWidget *finestra)
{
    const QString info = esegui(QStringLiteral("xwininfo"),
                                {QStringLiteral("-id"), QString::number(finestra->winId())});
    // Reads one "Name: number" line of xwininfo's output, or -1 when that line is absent.
    const auto valore = [&info](const char *voce) {
        const QRegularExpression re(QStringLiteral("^\\s*%1:\\s*(-?\\d+)").arg(QLatin1String(voce)),
                                    QRegularExpression::MultilineOption);
        const QRegularExpressionMatch m = re.match(info);
        return m.hasMatch() ? m.captured(1).toInt() : -1;
    };
    // An unmapped window is not IsViewable; the empty rectangle returned then is invalid, so
    // Cornice reports no frame.
    if (!info.contains(QLatin1String("IsViewable")))
        return {};
    return QRect(valore("Absolute upper-left X"), valore("Absolute upper-left Y"), valore("Width"), valore("Height"));
}
} // namespace

std::optional<QMargins> CorniceX11::Estremi(const QWidget *finestra)
{
    // Left, right, top, bottom.
    const QString estremi = esegui(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(finestra->winId()),
                                                             QStringLiteral("_NET_FRAME_EXTENTS")});
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("= (\\d+), (\\d+), (\\d+), (\\d+)")).match(estremi);
    if (!m.hasMatch())
        return std::nullopt;
    // QMargins takes left, top, right, bottom, hence captures 1, 3, 2 and 4: "= 2, 2, 30, 4" gives
    // QMargins(2, 30, 2, 4).
    return QMargins(m.captured(1).toInt(), m.captured(3).toInt(), m.captured(2).toInt(), m.captured(4).toInt());
}

QRect CorniceX11::Cornice(const QWidget *finestra)
{
    const QRect cliente = clienteSulServer(finestra);
    const std::optional<QMargins> estremi = Estremi(finestra);
    if (!cliente.isValid() || !estremi)
        return {};
    // Client (100, 130, 400x300) with margins (2, 30, 2, 4) gives a frame at (98, 100) of 404x334.
    return cliente.marginsAdded(*estremi);
}

bool CorniceX11::Assestata(const QWidget *finestra)
{
    const QRect cornice = Cornice(finestra);
    // Both pairs must match exactly: the server's client area against geometry(), and the frame
    // against frameGeometry().
    return cornice.isValid() && clienteSulServer(finestra) == finestra->geometry()
           && cornice == finestra->frameGeometry();
}

bool CorniceX11::AttendiFinche(const std::function<bool()> &condizione, int millisecondi)
{
    // The condition is tried before the clock is looked at, so one that already holds returns true
    // even with zero time. Each failed try waits 20 ms while events run.
    const QDeadlineTimer scadenza(millisecondi);
    while (!condizione()) {
        if (scadenza.hasExpired())
            return false;
        QTest::qWait(20);
    }
    return true;
}

CorniceX11::GestoreFermo::GestoreFermo()
{
    // Only the window manager the test's own X server was started with.
    const qint64 pid = qEnvironmentVariableIntValue("DOSSARIN_GESTORE_FINESTRE");
    // The process is stopped only when the variable holds a positive pid and kill succeeds.
    // Otherwise m_pid stays 0, fermo() is false, and the destructor sends nothing.
    if (pid > 0 && kill(static_cast<pid_t>(pid), SIGSTOP) == 0)
        m_pid = pid;
}

CorniceX11::GestoreFermo::~GestoreFermo()
{
    if (m_pid > 0)
        kill(static_cast<pid_t>(m_pid), SIGCONT);
}

bool CorniceX11::Clicca(const QPoint &globale)
{
    QProcess p;
    p.start(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("--sync"),
                                        QString::number(globale.x()), QString::number(globale.y()),
                                        QStringLiteral("click"), QStringLiteral("1")});
    // --sync makes xdotool wait until the pointer has arrived before it clicks. The result is true
    // only on a normal exit with code 0.
    return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

void CorniceX11::Fotografa(const QString &nome)
{
    const QString cartella = qEnvironmentVariable("DOSSARIN_FOTO");
    // Without DOSSARIN_FOTO nothing is taken, and the result of import is ignored.
    if (cartella.isEmpty())
        return;
    esegui(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"),
                                      QDir(cartella).filePath(nome + QStringLiteral(".png"))});
}
