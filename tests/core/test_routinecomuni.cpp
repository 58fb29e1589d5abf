/*
 * Tests the shared routines: the archive-date check against the dates stored in the Posta table,
 * the sweep of old files from a folder, and the file and folder copies that must either finish or
 * leave the target as it was. Each test builds its own ProgrammaDiProva, most in server mode, and
 * many capture the messages shown to the user with a RegistratoreMessaggi. Failures are provoked
 * on purpose: LimiteDimensioneFile caps the size of written files, symbolic links point outside
 * the target, a named pipe replaces a source file, and a second thread holds a lease on a file.
 * After each failed copy the tests check that the old target file keeps its content, that no
 * temporary is left and that nothing outside the target is written.
 */
#include "Connessione.h"
#include "DateDb.h"
#include "Errore.h"
#include "FileDiProva.h"
#include "LimiteDimensioneFile.h"
#include "Orologio.h"
#include "ProgrammaDiProva.h"
#include "RegistratoreMessaggi.h"
#include "RoutineComuni.h"
#include "StatoCondiviso.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <optional>
#include <thread>

#include <fcntl.h>

#include <sys/stat.h>
#include <utime.h>

class TestRoutineComuni : public QObject
{
    Q_OBJECT

private slots:
    // Runs after every test function and passes an empty function to ImpostaOrologio, so the clock
    // moved ahead in eliminaFileVecchi does not carry over into later tests.
    void cleanup() { ImpostaOrologio({}); }

    void dataArchivio_data()
    {
        // An invalid QVariant means no row is inserted, so the archive is empty.
        QTest::addColumn<QVariant>("ultima");
        // The date handed to ControllaDataArchivio, written as dd/MM/yyyy; it is passed by
        // reference and may be rewritten.
        QTest::addColumn<QString>("data");
        // The value ControllaDataArchivio is expected to return.
        QTest::addColumn<bool>("atteso");
        // What the date variable is expected to hold after the call.
        QTest::addColumn<QString>("dopo");
        // No row at all: the given date is accepted and left unchanged.
        QTest::newRow("archivio vuoto") << QVariant() << "10/05/2026" << true << "10/05/2026";
        // A null string QVariant inserts a row whose DataArchivio is null; the test expects the
        // same result as an empty archive.
        QTest::newRow("data nulla") << QVariant(QMetaType(QMetaType::QString)) << "10/05/2026" << true << "10/05/2026";
        // A stored date equal to the given one is not later than it, so the given date is
        // accepted.
        QTest::newRow("uguale") << QVariant(QStringLiteral("2026-05-10")) << "10/05/2026" << true << "10/05/2026";
        QTest::newRow("precedente") << QVariant(QStringLiteral("2026-05-09")) << "10/05/2026" << true << "10/05/2026";
        // A stored date later than the given one returns false and replaces the given date with
        // the stored one in dd/MM/yyyy form: 2026-05-11 becomes 11/05/2026.
        QTest::newRow("un giorno dopo") << QVariant(QStringLiteral("2026-05-11")) << "10/05/2026" << false << "11/05/2026";
        // Compared as dates, not as texts.
        QTest::newRow("anno dopo, giorno prima") << QVariant(QStringLiteral("2027-01-01")) << "31/12/2026" << false << "01/01/2027";
    }

    void dataArchivio()
    {
        QFETCH(QVariant, ultima);
        QFETCH(QString, data);
        QFETCH(bool, atteso);
        QFETCH(QString, dopo);
        ProgrammaDiProva p;
        p.caricaModoServer();
        // The row is inserted only for a valid QVariant, and the Connessione goes out of scope
        // before ControllaDataArchivio runs.
        if (ultima.isValid()) {
            Connessione c(Stato().StringaConnessione);
            c.Esegui(QStringLiteral("INSERT INTO Posta (Stampa, DataArchivio) VALUES ('a', ?)"), {ultima});
        }
        QCOMPARE(ControllaDataArchivio(data), atteso);
        // When the call returns false this checks that the date was rewritten; otherwise it checks
        // that the date was left as it was.
        QCOMPARE(data, dopo);
    }

    void dataArchivioSenzaDatabase()
    {
        ProgrammaDiProva p;
        // Points the connection string at a database file that does not exist, so the routine is
        // expected to throw Errore instead of returning a result.
        Stato().StringaConnessione = QStringLiteral("Provider=x;Data Source=/non/esiste/dati.mdb;");
        QString data = QStringLiteral("01/01/2026");
        QVERIFY_THROWS_EXCEPTION(Errore, ControllaDataArchivio(data));
    }

    void eliminaFileVecchi()
    {
        ProgrammaDiProva p;
        const QString elenchi = p.percorso(QStringLiteral("elenchi"));
        // With the clock six days ahead, files written now are six days old by that clock, which
        // is past the limit of 5 passed below.
        ImpostaOrologio([] { return QDateTime::currentDateTime().addDays(6); });
        ScriviFile(elenchi + QStringLiteral("/vecchio.txt"), "x");
        // A file inside a subfolder; the check after the sweep expects subfolders not to be
        // entered.
        ScriviFile(elenchi + QStringLiteral("/sotto/nonvisitato.txt"), "x");
        ScriviFile(elenchi + QStringLiteral("/solalettura.txt"), "x");
        // Readable by the owner only; the test expects this file to survive the sweep although it
        // is as old as vecchio.txt.
        QFile::setPermissions(elenchi + QStringLiteral("/solalettura.txt"), QFileDevice::ReadOwner);
        EliminaFileVecchi(elenchi, 5);
        QVERIFY(!QFile::exists(elenchi + QStringLiteral("/vecchio.txt")));
        QVERIFY(QFile::exists(elenchi + QStringLiteral("/solalettura.txt")));
        // Also six days old, yet kept because it is not directly in the swept folder.
        QVERIFY(QFile::exists(elenchi + QStringLiteral("/sotto/nonvisitato.txt")));

        // Now the clock is only five days ahead, so the new file's age matches the limit; the test
        // expects it to stay.
        ImpostaOrologio([] { return QDateTime::currentDateTime().addDays(5); });
        ScriviFile(elenchi + QStringLiteral("/recente.txt"), "x");
        EliminaFileVecchi(elenchi, 5);
        QVERIFY(QFile::exists(elenchi + QStringLiteral("/recente.txt")));

        // A folder that does not exist and an empty path: both calls must return without throwing.
        EliminaFileVecchi(p.percorso(QStringLiteral("manca")), 5);
        EliminaFileVecchi(QString(), 5);
    }

    void copiaCartella()
    {
        ProgrammaDiProva p;
        RegistratoreMessaggi r;
        p.caricaModoServer();
        const QString fatture = p.percorso(QStringLiteral("sorgenti/Fatture"));
        // The source has a top-level file and a year subfolder.
        ScriviFile(fatture + QStringLiteral("/a.pdf"), "nuovo");
        ScriviFile(fatture + QStringLiteral("/2026/b.pdf"), "b");
        // An older a.pdf is already in the target, so the copy must overwrite it.
        ScriviFile(Stato().CartellaDocumenti + QStringLiteral("/Fatture/a.pdf"), "vecchio");
        QDir().mkpath(p.percorso(QStringLiteral("fuori")));
        // A link inside the source that leads to a folder outside it.
        QFile::link(p.percorso(QStringLiteral("fuori")), fatture + QStringLiteral("/collegamento"));

        // Expected to return true and show no message, with a.pdf overwritten, the subfolder
        // copied and the link left out of the copy.
        QVERIFY(CopiaCartella(fatture, Stato().CartellaDocumenti + QStringLiteral("/Fatture")));
        QVERIFY(r.messaggi().isEmpty());
        const QString copia = Stato().CartellaDocumenti + QStringLiteral("/Fatture");
        QCOMPARE(LeggiFile(copia + QStringLiteral("/a.pdf")), QByteArray("nuovo"));
        QCOMPARE(LeggiFile(copia + QStringLiteral("/2026/b.pdf")), QByteArray("b"));
        QVERIFY(!QFileInfo::exists(copia + QStringLiteral("/collegamento")));
    }

    // A copy that fails part way never costs the file it was to replace,
    // and a link in the copy's place does not lead the files elsewhere.
    void copiaCartellaFallitaNonPerdeNulla_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::newRow("disco pieno") << "pieno";
        QTest::newRow("sottocartella collegata altrove") << "collegamento";
    }

    void copiaCartellaFallitaNonPerdeNulla()
    {
        QFETCH(QString, caso);
        ProgrammaDiProva p;
        RegistratoreMessaggi r;
        p.caricaModoServer();
        const QString fatture = p.percorso(QStringLiteral("sorgenti/Fatture"));
        const QString copia = Stato().CartellaDocumenti + QStringLiteral("/Fatture");
        const QString fuori = p.percorso(QStringLiteral("fuori"));
        // The target already holds an older a.pdf, which must still be there after the failed
        // copy.
        ScriviFile(copia + QStringLiteral("/a.pdf"), "vecchio");
        // A file outside the target that no copy may write to.
        ScriviFile(fuori + QStringLiteral("/b.pdf"), "di un altro");
        std::optional<LimiteDimensioneFile> limite;
        if (caso == QLatin1String("pieno")) {
            // A 2 MiB source file (2 << 20 = 2097152 bytes) under a 1 MiB limit (1 << 20) makes
            // the write of its copy fail part way.
            ScriviFile(fatture + QStringLiteral("/a.pdf"), QByteArray(2 << 20, 'n'));
            limite.emplace(1 << 20);
        } else {
            ScriviFile(fatture + QStringLiteral("/2026/b.pdf"), "nuovo");
            // In the target, the subfolder 2026 is a link to fuori, so a copy that followed it
            // would overwrite fuori/b.pdf.
            QVERIFY(QFile::link(fuori, copia + QStringLiteral("/2026")));
        }
        QVERIFY_THROWS_EXCEPTION(Errore, CopiaCartella(fatture, copia));
        // The size limit ends here, before the checks.
        limite.reset();
        QCOMPARE(LeggiFile(copia + QStringLiteral("/a.pdf")), QByteArray("vecchio"));
        QCOMPARE(LeggiFile(fuori + QStringLiteral("/b.pdf")), QByteArray("di un altro"));
        // Only a.pdf is expected in the target, plus the link 2026 in the link case, so no
        // temporary may be left behind.
        QStringList attesi{QStringLiteral("a.pdf")};
        // Prepended because the listing is sorted by name and "2026" sorts before "a.pdf".
        if (caso == QLatin1String("collegamento"))
            attesi.prepend(QStringLiteral("2026"));
        QCOMPARE(QDir(copia).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name),
                 attesi);
        // The failure is reported by the thrown Errore, not by a message.
        QVERIFY(r.messaggi().isEmpty());
    }

    // A file that is not copied leaves the one it was to replace as it was,
    // and no temporary: a link is not followed, a pipe is not read, a copy
    // stopped between blocks ends there.
    void copiaFileNonCopiato_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::newRow("collegamento a un file") << "collegamento";
        QTest::newRow("pipe") << "pipe";
        QTest::newRow("fermata dopo il primo blocco") << "fermata";
    }

    void copiaFileNonCopiato()
    {
        QFETCH(QString, caso);
        ProgrammaDiProva p;
        const QString origine = p.percorso(QStringLiteral("origine/a.pdf"));
        const QString arrivo = p.percorso(QStringLiteral("arrivo/a.pdf"));
        // The old target content, which each case must leave untouched.
        ScriviFile(arrivo, "vecchio");
        const QString fuori = p.percorso(QStringLiteral("fuori.pdf"));
        ScriviFile(fuori, "di un altro");
        QDir().mkpath(QFileInfo(origine).path());
        // Three kinds of source: a link to a file outside, a named pipe made with mkfifo (mode
        // 0600) that has no writer, and a 3 MiB file (3 << 20 = 3145728 bytes) that takes more
        // than one block.
        if (caso == QLatin1String("collegamento"))
            QVERIFY(QFile::link(fuori, origine));
        else if (caso == QLatin1String("pipe"))
            QCOMPARE(::mkfifo(QFile::encodeName(origine).constData(), 0600), 0);
        else
            ScriviFile(origine, QByteArray(3 << 20, 'n'));
        QList<qint64> blocchi;
        // Records every progress report. Returning true lets the copy go on, so only the first
        // call, made before any byte of the 3145728 has been copied, lets it continue; the call
        // after the first block stops it.
        const AvanzamentoCopia avanzamento = [&](qint64 fatti, qint64 totale, const QString &) {
            blocchi.append(fatti);
            return fatti == 0 && totale == 3 << 20;
        };
        if (caso == QLatin1String("fermata")) {
            QVERIFY_THROWS_EXCEPTION(CopiaInterrotta, CopiaFile(origine, arrivo, avanzamento));
            // Asked before the first block and after it; no block after the stop.
            QCOMPARE(blocchi.size(), 2);
            // The second report comes after exactly one block, so more than 0 and fewer than all
            // 3145728 bytes have been copied.
            QVERIFY(blocchi.at(1) > 0 && blocchi.at(1) < 3 << 20);
        } else {
            // In the link and pipe cases no progress callback is passed, and the copy must throw
            // Errore.
            QVERIFY_THROWS_EXCEPTION(Errore, CopiaFile(origine, arrivo));
        }
        QCOMPARE(LeggiFile(arrivo), QByteArray("vecchio"));
        const QDir::Filters tutte = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
        // Only the old a.pdf is left in the target folder: no temporary remains from the copy.
        QCOMPARE(QDir(QFileInfo(arrivo).path()).entryList(tutte), QStringList{QStringLiteral("a.pdf")});
    }

    // A file server's lease on a plain file: the copy waits until it is let
    // go, as a plain open does, instead of failing.
    void copiaFileSottoUnLease()
    {
        ProgrammaDiProva p;
        const QString origine = p.percorso(QStringLiteral("origine/a.pdf"));
        const QString arrivo = p.percorso(QStringLiteral("arrivo/a.pdf"));
        ScriviFile(origine, "contenuto");
        QDir().mkpath(QFileInfo(arrivo).path());
        // The break of a lease is told to its holder (this process) by SIGIO.
        const auto segnale = std::signal(SIGIO, SIG_IGN);
        const int tenuto = ::open(QFile::encodeName(origine).constData(), O_RDONLY | O_CLOEXEC);
        QVERIFY(tenuto >= 0);
        // F_SETLEASE with F_WRLCK puts a Linux write lease on the file, so another open of it has
        // to wait until the holder lets go or the kernel's lease break time runs out.
        QCOMPARE(::fcntl(tenuto, F_SETLEASE, F_WRLCK), 0);
        // The holder lets go once the copy's open asks it to.
        std::thread server([tenuto] {
            // F_GETLEASE keeps returning F_WRLCK until an open starts breaking the lease; after
            // that the thread gives the lease up with F_UNLCK, which lets the copy's open go on.
            while (::fcntl(tenuto, F_GETLEASE) == F_WRLCK)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            ::fcntl(tenuto, F_SETLEASE, F_UNLCK);
        });
        // copiato is set only if CopiaFile returns. An Errore is caught so that the thread is
        // joined and the descriptor closed before any check can end the test.
        bool copiato = false;
        try {
            CopiaFile(origine, arrivo);
            copiato = true;
        } catch (const Errore &) {
        }
        // The thread must end before tenuto is closed, because it still calls fcntl on it.
        server.join();
        ::close(tenuto);
        std::signal(SIGIO, segnale);
        QVERIFY(copiato);
        QCOMPARE(LeggiFile(arrivo), QByteArray("contenuto"));
    }

    void copiaCartellaRifiuti_data()
    {
        QTest::addColumn<QString>("cartella");
        QTest::addColumn<QString>("messaggio");
        // Relative names are taken under the test program's folder; an empty name and a missing
        // folder give the same refusal.
        QTest::newRow("inesistente") << "manca" << "Percorso cartella da salvare inesistente.";
        QTest::newRow("nome vuoto") << "" << "Percorso cartella da salvare inesistente.";
        QTest::newRow("dentro l'archivio") << "PDF/vecchia" << "La cartella da salvare si trova già nella cartella dei documenti.";
        QTest::newRow("archivio stesso") << "PDF" << "La cartella da salvare si trova già nella cartella dei documenti.";
        // "." is the program's folder, which holds PDF, and "/" holds everything, so the documents
        // folder would lie inside the copy.
        QTest::newRow("contiene l'archivio") << "." << "La cartella dei documenti si trova dentro la cartella da salvare.";
        QTest::newRow("radice") << "/" << "La cartella dei documenti si trova dentro la cartella da salvare.";
    }

    void copiaCartellaRifiuti()
    {
        QFETCH(QString, cartella);
        QFETCH(QString, messaggio);
        ProgrammaDiProva p;
        RegistratoreMessaggi r;
        p.caricaModoServer();
        QDir().mkpath(Stato().CartellaDocumenti + QStringLiteral("/vecchia"));
        // Empty and absolute paths are used as they are; any other name is made relative to the
        // test program's folder.
        const QString percorso = cartella.isEmpty() || cartella.startsWith(QLatin1Char('/')) ? cartella : p.percorso(cartella);
        // Each refusal returns false and shows exactly one message, with the critical icon.
        QVERIFY(!CopiaCartella(percorso, Stato().CartellaDocumenti + QStringLiteral("/copia")));
        QCOMPARE(r.testi(), QStringList{messaggio});
        QCOMPARE(r.ultimo().icona, Icona::Critica);
    }

    // The document folder reached through a link that lies inside the folder
    // to copy: the copy would grow inside itself.
    void copiaCartellaArchivioDietroUnCollegamento()
    {
        ProgrammaDiProva p;
        RegistratoreMessaggi r;
        p.caricaModoServer();
        const QString sorgente = p.percorso(QStringLiteral("sorgente"));
        QVERIFY(QDir().mkpath(sorgente + QStringLiteral("/sotto/PDF")));
        // collegamento points to sorgente/sotto, so the documents folder set on the next line lies
        // inside sorgente only once links are resolved.
        QVERIFY(QFile::link(sorgente + QStringLiteral("/sotto"), p.percorso(QStringLiteral("collegamento"))));
        Stato().CartellaDocumenti = p.percorso(QStringLiteral("collegamento/PDF"));
        QVERIFY(!CopiaCartella(sorgente, Stato().CartellaDocumenti + QStringLiteral("/sorgente")));
        QCOMPARE(r.testi(), QStringList{QStringLiteral("La cartella dei documenti si trova dentro la cartella da salvare.")});
        // Nothing may be created inside the source through the link.
        QVERIFY(!QFileInfo::exists(sorgente + QStringLiteral("/sotto/PDF/sorgente")));
    }

    // A temporary taken away before its naming (another station's sweep)
    // is told as such, not as a fault of the source; the old file stays.
    void copiaProvvisoriaRimossaDaAltri_data()
    {
        QTest::addColumn<int>("file");
        QTest::newRow("un file") << 1;
        QTest::newRow("un gruppo") << 2;
    }

    void copiaProvvisoriaRimossaDaAltri()
    {
        QFETCH(int, file);
        QTemporaryDir dir;
        const QString arrivo = dir.filePath(QStringLiteral("arrivo"));
        QVERIFY(QDir().mkpath(arrivo));
        GruppoDiCopie copie;
        for (int i = 0; i < file; ++i) {
            // The names are a.pdf, b.pdf and so on, made by adding i to 'a'.
            const QString nome = QStringLiteral("%1.pdf").arg(QChar(u'a' + i));
            ScriviFile(arrivo + QLatin1Char('/') + nome, "vecchio");
            ScriviFile(dir.filePath(nome), "nuovo");
            copie.Aggiungi(dir.filePath(nome), arrivo + QLatin1Char('/') + nome);
        }
        // Aggiungi is expected to create one hidden temporary per file in the target folder before
        // Conferma, hence QDir::Hidden and a count equal to the number of files.
        const QStringList provvisori = QDir(arrivo).entryList({QStringLiteral(".dossarin-*")}, QDir::Files | QDir::Hidden);
        QCOMPARE(provvisori.size(), file);
        const QString tolto = arrivo + QLatin1Char('/') + provvisori.constFirst();
        // Removes the first temporary, as another program would.
        QVERIFY(QFile::remove(tolto));
        try {
            copie.Conferma();
            // Conferma must throw; reaching QFAIL fails the test.
            QFAIL("confirmed");
        } catch (const Errore &e) {
            // The message is split at ": la sua". The part before it names the file that failed,
            // as reported by InErrore.
            QCOMPARE(e.Descrizione().left(e.Descrizione().indexOf(QLatin1String(": la sua"))),
                     QStringLiteral("Impossibile copiare il file ") + copie.InErrore());
            // The part after it names the temporary that was removed.
            QCOMPARE(e.Descrizione().mid(e.Descrizione().indexOf(QLatin1String(": la sua"))),
                     QStringLiteral(": la sua copia provvisoria %1 è stata rimossa da un altro programma prima di "
                                    "essere completata.").arg(tolto));
        }
        // InErrore gives the source path; its file name locates the target file, which must still
        // hold its old content.
        QCOMPARE(LeggiFile(arrivo + QLatin1Char('/') + QFileInfo(copie.InErrore()).fileName()), QByteArray("vecchio"));
    }
};

// QTEST_MAIN creates the application and runs the slots. The .moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestRoutineComuni)
#include "test_routinecomuni.moc"
