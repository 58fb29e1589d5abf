/*
 * Checks ApriDocumento and ControllaDocumento, which check a path and then start xdg-open without
 * waiting for it to finish. The return value holds only errors found before xdg-open starts, or
 * the failure to find it. An error from xdg-open's exit code arrives later through a callback
 * bound to a context object, and the callback is never run if that object is already deleted.
 * StatoProcesso reads /proc to tell a running child from a zombie or a reaped one, so the tests
 * can show that the event loop reaps every child. The custom main also runs as a short-lived child
 * program for viewerSopravviveAlProgramma.
 */
#include "ApriDocumento.h"
#include "ComandoFinto.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <unistd.h>

using namespace std::chrono_literals;

namespace
{
// "" when the process runs; else why not (gone, or a zombie).
QString StatoProcesso(pid_t pid)
{
    // A pid with no /proc entry has been reaped, or never existed; either way it reads as
    // "finito".
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return QStringLiteral("finito");
    const QByteArray riga = stat.readAll();
    // The state letter follows the last ')' and one space; searching from the end copes with
    // process names that contain parentheses.
    const char stato = riga.mid(riga.lastIndexOf(')') + 2, 1).at(0);
    // Any state other than Z, such as sleeping, counts as running and gives the empty string.
    return stato == 'Z' ? QStringLiteral("zombie") : QString();
}
} // namespace

class TestApriDocumento : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // Writes a one-byte file in m_dir and returns its path; a file of the same name is truncated
    // and rewritten.
    QString crea(const QString &nome)
    {
        const QString p = m_dir.filePath(nome);
        QFile f(p);
        f.open(QIODevice::WriteOnly);
        f.write("x");
        return p;
    }

private slots:
    // The answer of xdg-open arrives later, through the callback.
    void esitoDiXdgOpen_data()
    {
        // Maps xdg-open's exit code to the text passed to the callback; code 0 must give no
        // callback at all.
        QTest::addColumn<int>("uscita");
        QTest::addColumn<QString>("atteso");
        QTest::newRow("aperto") << 0 << "";
        QTest::newRow("file non trovato") << 2 << "File Non Trovato";
        QTest::newRow("nessun programma") << 3 << "Nessuna associazione per l'estensione del file";
        QTest::newRow("azione fallita") << 4 << "Associazione File non valida o Incompleta";
        QTest::newRow("altro") << 1 << "Errore Sconosciuto durante Stampa File PDF";
    }

    void esitoDiXdgOpen()
    {
        QFETCH(int, uscita);
        QFETCH(QString, atteso);
        // The command stays alive for about 200 ms, so its pid can be read while it runs.
        ComandoFinto xdg(QStringLiteral("xdg-open"), uscita, {}, 200ms);
        const QString p = crea(QStringLiteral("documento con spazi 'e apici'.pdf"));
        QObject finestra;
        QStringList errori;
        QCOMPARE(ApriDocumento(p, &finestra, [&errori](const QString &e) { errori.append(e); }), QString());
        // Nothing can be reported yet, because the outcome arrives only after xdg-open exits.
        QCOMPARE(errori, QStringList());
        QTRY_VERIFY(xdg.pid() > 0);
        // Reaped by the event loop: no zombie is left behind.
        QTRY_COMPARE(StatoProcesso(xdg.pid()), QStringLiteral("finito"));
        QCOMPARE(errori, atteso.isEmpty() ? QStringList() : QStringList{atteso});
        // Exactly one call, with the path as its only argument and its spaces and quotes intact.
        QCOMPARE(xdg.chiamate(), QList<QStringList>{{p}});
    }

    void rifiutiPrimaDiXdgOpen()
    {
        ComandoFinto xdg(QStringLiteral("xdg-open"));
        // A missing file and a missing folder give different texts, and an empty path counts as a
        // missing folder.
        QCOMPARE(ApriDocumento(m_dir.filePath(QStringLiteral("manca.pdf"))), QStringLiteral("File Non Trovato"));
        QCOMPARE(ApriDocumento(m_dir.filePath(QStringLiteral("manca/x.pdf"))), QStringLiteral("Path Non Trovata"));
        QCOMPARE(ApriDocumento(QString()), QStringLiteral("Path Non Trovata"));
        // A folder opens, but is no file to attach.
        QCOMPARE(ControllaDocumento(m_dir.path()), QString());
        // The second argument asks for a regular file, so the same folder is then refused as not
        // found.
        QCOMPARE(ControllaDocumento(m_dir.path(), true), QStringLiteral("File Non Trovato"));
        // Root ignores permission bits, so the unreadable-file case runs only under another user.
        if (geteuid() != 0) {
            const QString p = crea(QStringLiteral("chiuso.pdf"));
            QFile::setPermissions(p, {});
            QCOMPARE(ApriDocumento(p), QStringLiteral("Accesso negato alla risorsa"));
        }
        // None of the refused paths may reach xdg-open.
        QVERIFY(xdg.chiamate().isEmpty());

        // No xdg-open at all.
        const QByteArray path = qgetenv("PATH");
        // PATH points at a folder that was never created, so xdg-open cannot be found and the
        // error comes back from the call itself, not through a callback.
        qputenv("PATH", QFile::encodeName(m_dir.filePath(QStringLiteral("vuota"))));
        const QString esito = ApriDocumento(crea(QStringLiteral("a.pdf")));
        qputenv("PATH", path);
        QCOMPARE(esito, QStringLiteral("Nessuna associazione per l'estensione del file"));
    }

    void trattinoInizialeNonDiventaOpzione()
    {
        ComandoFinto xdg(QStringLiteral("xdg-open"));
        // The current folder stays changed after this test.
        QDir::setCurrent(m_dir.path());
        crea(QStringLiteral("-n.pdf"));
        QCOMPARE(ApriDocumento(QStringLiteral("-n.pdf")), QString());
        QTRY_COMPARE(xdg.chiamate().size(), 1);
        const QString arg = xdg.chiamate().value(0).value(0);
        // The relative name must reach xdg-open in a form that does not begin with '-', such as an
        // absolute path.
        QVERIFY2(!arg.startsWith(QLatin1Char('-')), qPrintable(arg));
    }

    // Where xdg-open runs the viewer in the foreground, the call still returns
    // at once and the event loop runs on while the viewer is open.
    void viewerInPrimoPianoNonFermaLaFinestra()
    {
        ComandoFinto xdg(QStringLiteral("xdg-open"), 0, {}, 30s);
        const QString p = crea(QStringLiteral("a.pdf"));
        QObject finestra;
        QStringList errori;
        QElapsedTimer tempo;
        tempo.start();
        QCOMPARE(ApriDocumento(p, &finestra, [&errori](const QString &e) { errori.append(e); }), QString());
        // A call that waited for the viewer would take its 30 s.
        QVERIFY2(tempo.elapsed() < 15000, qPrintable(QString::number(tempo.elapsed())));
        // A zero-delay timer that fires shows the event loop still turns while the viewer is open.
        bool scattato = false;
        QTimer::singleShot(0, this, [&scattato] { scattato = true; });
        QTRY_VERIFY(scattato);
        QTRY_VERIFY(xdg.pid() > 0);
        const pid_t viewer = xdg.pid();
        QCOMPARE(StatoProcesso(viewer), QString());
        // The viewer leads its own session, so the end of the program that started it does not end
        // the viewer.
        QCOMPARE(getsid(viewer), viewer);
        QVERIFY(errori.isEmpty());

        // The viewer closed by the user: reaped, and it says nothing.
        ::kill(-viewer, SIGTERM);
        // The event loop reaps the killed viewer, so its pid leaves /proc instead of staying as a
        // zombie.
        QTRY_COMPARE(StatoProcesso(viewer), QStringLiteral("finito"));
        QCOMPARE(errori, QStringList{"Errore Sconosciuto durante Stampa File PDF"});
    }

    // A program that opened a document and ended leaves the viewer running.
    void viewerSopravviveAlProgramma()
    {
        ComandoFinto xdg(QStringLiteral("xdg-open"), 0, {}, 30s);
        const QString p = crea(QStringLiteral("a.pdf"));
        QProcess programma;
        programma.setProcessChannelMode(QProcess::ForwardedChannels);
        // Runs this same binary with --apri, which takes the branch in main that opens the file
        // and returns at once.
        programma.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--apri"), p});
        // The child program must exit normally with 0 within 20 s, even though the viewer it
        // started runs for 30 s.
        QVERIFY(programma.waitForFinished(20000));
        QCOMPARE(programma.exitStatus(), QProcess::NormalExit);
        QCOMPARE(programma.exitCode(), 0);
        QTRY_VERIFY(xdg.pid() > 0);
        const pid_t viewer = xdg.pid();
        // A short pause gives the program's exit time to reach the viewer, if it were going to end
        // it.
        QTest::qWait(200);
        QCOMPARE(StatoProcesso(viewer), QString());
        QCOMPARE(getsid(viewer), viewer);
        ::kill(-viewer, SIGTERM);
    }

    // The window goes before xdg-open fails: nothing is called, the child is
    // still reaped.
    void contestoEliminatoPrimaDellEsito()
    {
        // Exit code 3 after 300 ms gives a failure that would trigger the callback, but only after
        // the context object has been deleted.
        ComandoFinto xdg(QStringLiteral("xdg-open"), 3, {}, 300ms);
        auto *finestra = new QObject;
        bool chiamato = false;
        // The callback touches finestra, so running it after the delete would use a deleted
        // object; the test proves it never runs.
        QCOMPARE(ApriDocumento(crea(QStringLiteral("a.xyz")), finestra, [&chiamato, finestra](const QString &) {
            chiamato = true;
            finestra->setObjectName(QStringLiteral("usata"));
        }),
                 QString());
        delete finestra;
        QTRY_VERIFY(xdg.pid() > 0);
        QTRY_COMPARE(StatoProcesso(xdg.pid()), QStringLiteral("finito"));
        // A short extra wait gives a late callback a chance to run before chiamato is checked.
        QTest::qWait(50);
        QVERIFY(!chiamato);
    }
};

// A hand-written main replaces QTEST_MAIN, so the binary can also act as the short-lived program
// of viewerSopravviveAlProgramma.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Run as a child by viewerSopravviveAlProgramma: open, then end at once.
    if (argc == 3 && qstrcmp(argv[1], "--apri") == 0) {
        QObject finestra;
        // Exits with 1 when ApriDocumento returns an error text; the empty callback ignores any
        // later outcome.
        return ApriDocumento(QString::fromLocal8Bit(argv[2]), &finestra, [](const QString &) {}).isEmpty() ? 0 : 1;
    }
    TestApriDocumento prova;
    // Lets QTest resolve test data relative to this source file, as QTEST_MAIN would.
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&prova, argc, argv);
}

#include "test_apridocumento.moc"
