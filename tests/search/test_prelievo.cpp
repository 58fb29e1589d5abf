/*
 * Tests PrelevaDoc and PrelevaDocSingolo, which copy the archived documents selected by a query
 * into a destination folder and write a dated list file in the program's elenchi folder. init
 * gives each test a new ProgrammaDiProva in server mode, a clock fixed at 15/12/2026 10:00 (hence
 * the list name ElencoStampe15_12_2026.txt) and an empty dest folder, and cleanup drops them in
 * reverse order. A test inserts Posta rows with righe, writes files into the archive, runs the
 * copy, then compares the EsitoPrelievo fields, the destination tree taken by contenuto and the
 * bytes of the list.
 */
#include "Connessione.h"
#include "FileDiProva.h"
#include "FileProvvisorio.h"
#include "Impostazioni.h"
#include "LimiteDimensioneFile.h"
#include "Orologio.h"
#include "Percorsi.h"
#include "PrelievoDocumenti.h"
#include "ProgrammaDiProva.h"
#include "QueryDocumenti.h"
#include "StatoCondiviso.h"

#include <QDir>
#include <QDirIterator>
#include <QMap>
#include <QFile>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>

namespace
{
const QVariant Nulla;

// Every entry below a folder, hidden ones included, with its bytes.
QMap<QString, QByteArray> contenuto(const QString &cartella)
{
    QMap<QString, QByteArray> voci;
    // System is asked for as well as Hidden, so special entries such as dangling links are listed
    // too; Subdirectories walks the whole tree.
    QDirIterator it(cartella, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = it.next();
        // Keys are paths relative to cartella and folders map to a marker, so a whole tree
        // compares as one QMap ordered by key.
        voci.insert(QDir(cartella).relativeFilePath(p), QFileInfo(p).isDir() ? QByteArray("<cartella>") : LeggiFile(p));
    }
    return voci;
}

// The closing lines every finished list must end with; a list cut short by a failed copy lacks
// them.
const QByteArray Chiusura = " -  -  -  - \r\nLegenda: -  -  -  - \r\nData - Nome - Codice Cli/For - Tipo - Numero documento\r\n";
} // namespace

class TestPrelievo : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgrammaDiProva> m_programma;
    // Held by pointer so that init can make a new empty temporary folder for each test and cleanup
    // can remove it before the program goes.
    std::unique_ptr<QTemporaryDir> m_destinazione;

    // Read from the shared state on each call, so it follows the program loaded by the current
    // test.
    QString archivio() const { return Stato().CartellaDocumenti; }
    QString dest() const { return m_destinazione->filePath(QStringLiteral("dest")); }
    // The name carries the date of the clock fixed in init, 15/12/2026.
    QString elenco() const { return m_programma->percorso(QStringLiteral("elenchi/ElencoStampe15_12_2026.txt")); }

    // Stampa, tipo, NumDoc, Codice, DataArchivio
    void righe(const QList<QVariantList> &righe)
    {
        // A writable connection to the database named in the shared state; each list gives Stampa,
        // tipo, NumDoc, Codice and DataArchivio in that order.
        Connessione c(Stato().StringaConnessione);
        for (const QVariantList &r : righe)
            c.Esegui(QStringLiteral("INSERT INTO Posta (Stampa, tipo, NumDoc, Codice, DataArchivio) "
                                    "VALUES (?, ?, ?, ?, ?)"),
                     r);
    }

    // Selects by filing date over all of December 2026, any type, so a row filed on 30/11 stays
    // out.
    static Interrogazione dicembre()
    {
        CriteriDocumenti c;
        c.modo = ModoPerArchiviazione;
        c.tipo = QStringLiteral("Tutti");
        c.inizio = QDate(2026, 12, 1);
        c.fine = QDate(2026, 12, 31);
        return QueryDocumenti(FinestraDocumenti::SelStampe, c);
    }

private slots:
    void init()
    {
        // The fixed clock makes the list file name known in advance.
        ImpostaOrologio([] { return QDateTime(QDate(2026, 12, 15), QTime(10, 0)); });
        m_programma = std::make_unique<ProgrammaDiProva>();
        m_programma->caricaModoServer();
        m_destinazione = std::make_unique<QTemporaryDir>();
        QVERIFY(QDir().mkpath(dest()));
    }

    void cleanup()
    {
        m_destinazione.reset();
        m_programma.reset();
        // Clears the clock set in init so the next test sets its own.
        ImpostaOrologio({});
    }

    void treDocumentiUnoMancante()
    {
        // z.pdf is filed on 30/11 and falls outside dicembre; the apostrophe in O'Brien must reach
        // the list unchanged.
        righe({{"a.pdf", "DDT", "7", "C1", "2026-12-01"},
               {"b.pdf", "Fattura", "8", "C2", "2026-12-02"},
               {"c.pdf", "Fattura", "9", "O'Brien", "2026-12-03"},
               {"z.pdf", "Fattura", "9", "C1", "2026-11-30"}});
        // b.pdf is never written, so it is the one missing file.
        ScriviFile(archivio() + "/a.pdf", "AAA");
        ScriviFile(archivio() + "/c.pdf", "CCC");
        // The day's list of an earlier copy is replaced.
        ScriviFile(elenco(), "vecchio\r\n");
        int avvisi = 0;
        // Called once per row with the row count; it returns true when the total is 3, and the
        // result reports no interruption, so true lets the copy go on.
        const EsitoPrelievo e = PrelevaDoc(dicembre(), dest(), [&avvisi](int, int totale) {
            ++avvisi;
            return totale == 3;
        });
        QCOMPARE(e.righe, 3);
        QCOMPARE(e.mancanti, 1);
        QCOMPARE(avvisi, 3);
        QVERIFY(e.elencoScritto && !e.errore && !e.interrotto);
        QCOMPARE(e.fileElenco, elenco());
        // The missing b.pdf gets no line; each line is date as dd/MM/yyyy, name, code, type and
        // number, with CRLF endings, then the closing lines.
        QCOMPARE(LeggiFile(elenco()), QByteArray("01/12/2026 - a.pdf - C1 - DDT - 7\r\n"
                                             "03/12/2026 - c.pdf - O'Brien - Fattura - 9\r\n")
                                      + Chiusura);
        QCOMPARE(contenuto(dest()), (QMap<QString, QByteArray>{{"a.pdf", "AAA"}, {"c.pdf", "CCC"}}));
        // The old list is replaced in place and no hidden temporary is left beside it.
        QCOMPARE(QDir(m_programma->percorso("elenchi")).entryList(QDir::Files | QDir::Hidden),
                 QStringList{"ElencoStampe15_12_2026.txt"});
    }

    void tuttiMancantiENessunaRiga()
    {
        righe({{"a.pdf", "DDT", "7", "C1", "2026-12-01"}, {"b.pdf", "DDT", "8", "C1", "2026-12-02"}});
        // No archive file exists, so both rows count as missing and the list holds only the
        // closing lines.
        EsitoPrelievo e = PrelevaDoc(dicembre(), dest());
        QCOMPARE(e.mancanti, 2);
        QCOMPARE(e.righe, 2);
        QCOMPARE(LeggiFile(elenco()), Chiusura);

        // No match: the day's list is gone and none is written.
        CriteriDocumenti c;
        c.modo = ModoPerArchiviazione;
        c.tipo = QStringLiteral("Tutti");
        c.inizio = c.fine = QDate(2020, 1, 1);
        // A query with no rows deletes the list written just above and copies nothing.
        e = PrelevaDoc(QueryDocumenti(FinestraDocumenti::SelStampe, c), dest());
        QCOMPARE(e.righe, 0);
        QVERIFY(!QFile::exists(elenco()));
        QVERIFY(contenuto(dest()).isEmpty());
    }

    void cartellaEDNomiNonValidi()
    {
        // A Cartella row names a folder to copy whole; the name climbing out with .. and the empty
        // name must be refused.
        righe({{"Contratti", "Cartella", "", "", "2026-12-01"},
               {"../fuori.pdf", "DDT", "1", "", "2026-12-02"},
               {"", "DDT", "2", "", "2026-12-03"}});
        ScriviFile(archivio() + "/Contratti/2026/uno.pdf", "1");
        ScriviFile(archivio() + "/Contratti/due.pdf", "2");
        // A file where ../fuori.pdf would land if written next to dest; it must keep its content.
        ScriviFile(QFileInfo(dest()).path() + "/fuori.pdf", "fuori");
        // And a file that ../fuori.pdf would read beside the archive; its content must not appear
        // anywhere.
        ScriviFile(archivio() + "/../fuori.pdf", "segreto");
        const EsitoPrelievo e = PrelevaDoc(dicembre(), dest());
        QCOMPARE(e.righe, 3);
        QCOMPARE(e.mancanti, 2);
        // The folder arrives with its subfolder, and the two refused names count as missing.
        QCOMPARE(contenuto(dest()), (QMap<QString, QByteArray>{{"Contratti", "<cartella>"},
                                                               {"Contratti/2026", "<cartella>"},
                                                               {"Contratti/2026/uno.pdf", "1"},
                                                               {"Contratti/due.pdf", "2"}}));
        QCOMPARE(LeggiFile(QFileInfo(dest()).path() + "/fuori.pdf"), QByteArray("fuori"));
        // Only the folder row is listed, with empty code and number.
        QCOMPARE(LeggiFile(elenco()), QByteArray("01/12/2026 - Contratti -  - Cartella - \r\n") + Chiusura);
    }

    void destinazioniRifiutate_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QString>("messaggio");
        // Each case is refused with its own message, where %1 stands for the folder as passed:
        // empty, absent, the archive itself with a trailing slash, a subfolder of it, and a
        // symbolic link to it.
        QTest::newRow("vuota") << "" << "Indicare la cartella di destinazione dei documenti.";
        QTest::newRow("mancante") << "manca" << "La cartella di destinazione %1 non esiste.";
        QTest::newRow("archivio") << "archivio" << "La cartella di destinazione %1 si trova nella cartella dei "
                                                   "documenti archiviati: scegliere un'altra cartella.";
        QTest::newRow("dentro l'archivio") << "dentro" << "La cartella di destinazione %1 si trova nella cartella dei "
                                                          "documenti archiviati: scegliere un'altra cartella.";
        QTest::newRow("collegamento all'archivio") << "link" << "La cartella di destinazione %1 si trova nella "
                                                                "cartella dei documenti archiviati: scegliere "
                                                                "un'altra cartella.";
    }

    void destinazioniRifiutate()
    {
        QFETCH(QString, caso);
        QFETCH(QString, messaggio);
        // Sotto is both a Cartella row and a folder in the archive, so a copy into
        // archivio()/Sotto would overwrite the a.pdf inside it.
        righe({{"a.pdf", "DDT", "7", "C1", "2026-12-01"}, {"Sotto", "Cartella", "", "", "2026-12-02"}});
        ScriviFile(archivio() + "/a.pdf", "AAA");
        ScriviFile(archivio() + "/Sotto/a.pdf", "vecchio");
        ScriviFile(elenco(), "vecchio\r\n");
        QString cartella;
        if (caso == QLatin1String("manca"))
            cartella = dest() + "/manca";
        else if (caso == QLatin1String("archivio"))
            cartella = archivio() + "/";
        else if (caso == QLatin1String("dentro"))
            cartella = archivio() + "/Sotto";
        else if (caso == QLatin1String("link")) {
            cartella = dest() + "/collegamento";
            // The link's text path lies outside the archive; only after resolving it does it point
            // to the archive.
            QVERIFY(QFile::link(archivio(), cartella));
        }
        // Snapshot of the archive, so that any change made by a refused copy shows.
        const auto prima = contenuto(archivio());
        // The check returns the message, PrelevaDoc throws an Errore with the same text, and
        // PrelevaDocSingolo throws as well.
        QCOMPARE(ControllaDestinazione(cartella), messaggio.arg(cartella));
        try {
            PrelevaDoc(dicembre(), cartella);
            QFAIL("copy not refused");
        } catch (const Errore &e) {
            QCOMPARE(e.Descrizione(), messaggio.arg(cartella));
        }
        QVERIFY_THROWS_EXCEPTION(Errore, PrelevaDocSingolo(QStringLiteral("a.pdf"), cartella));
        QCOMPARE(contenuto(archivio()), prima);
        // The old list is untouched, so the refusal comes before any list is written.
        QCOMPARE(LeggiFile(elenco()), QByteArray("vecchio\r\n"));
    }

    // A copy that fails mid-way (a file-size limit ends a block short, as a
    // full disk would) says why, leaves the old file under the name and keeps
    // what was copied before it.
    void copiaFallitaLasciaIlFileBuono()
    {
        righe({{"a.pdf", "DDT", "7", "C1", "2026-12-01"},
               {"b.pdf", "DDT", "8", "C1", "2026-12-02"},
               {"c.pdf", "DDT", "9", "C1", "2026-12-03"}});
        ScriviFile(archivio() + "/a.pdf", "A");
        // b.pdf is 2 MiB (2 << 20 bytes), more than the limit set below.
        ScriviFile(archivio() + "/b.pdf", QByteArray(2 << 20, 'n'));
        ScriviFile(archivio() + "/c.pdf", "C");
        // A good b.pdf already in dest, which the failed copy must leave under its name.
        ScriviFile(dest() + "/b.pdf", "buono");
        // The message expected: the source path and the system text for EFBIG, the error a write
        // past the file-size limit gives.
        const QString motivo =
            QStringLiteral("Impossibile copiare il file %1/b.pdf: %2").arg(archivio(), QString::fromLocal8Bit(std::strerror(EFBIG)));
        EsitoPrelievo e;
        {
            // A limit of 1 MiB plus 1000, 1049576 bytes: a.pdf fits and b.pdf fails partway. The
            // block ends the limit before the checks.
            LimiteDimensioneFile limite((1 << 20) + 1000);
            e = PrelevaDoc(dicembre(), dest());
        }
        QVERIFY(e.errore);
        QCOMPARE(e.errore->Numero(), 1000);
        QCOMPARE(e.errore->Descrizione(), motivo);
        QCOMPARE(e.sorgenteInErrore, archivio() + "/b.pdf");
        // c.pdf, after b.pdf, is not copied: the copy stops at the first failure.
        QCOMPARE(contenuto(dest()), (QMap<QString, QByteArray>{{"a.pdf", "A"}, {"b.pdf", "buono"}}));
        // The lines so far, no closing lines.
        QCOMPARE(LeggiFile(elenco()), QByteArray("01/12/2026 - a.pdf - C1 - DDT - 7\r\n"));

        try {
            LimiteDimensioneFile limite((1 << 20) + 1000);
            // The single copy throws instead of returning a result, with the same message, and
            // again leaves the good b.pdf.
            PrelevaDocSingolo(QStringLiteral("b.pdf"), dest());
            QFAIL("copied");
        } catch (const Errore &errore) {
            QCOMPARE(errore.Descrizione(), motivo);
        }
        QCOMPARE(contenuto(dest()), (QMap<QString, QByteArray>{{"a.pdf", "A"}, {"b.pdf", "buono"}}));
    }

    void elencoNonScrivibile()
    {
        righe({{"a.pdf", "DDT", "7", "C1", "2026-12-01"}});
        ScriviFile(archivio() + "/a.pdf", "AAA");
        // A folder where no file can be created, also for root.
        QVERIFY(QFile::link(QStringLiteral("/proc/self"), m_programma->percorso(QStringLiteral("elenchi"))));
        // The documents are still copied; only the list fails, which the result reports through
        // elencoScritto.
        const EsitoPrelievo e = PrelevaDoc(dicembre(), dest());
        QVERIFY(!e.elencoScritto);
        QCOMPARE(e.mancanti, 0);
        QCOMPARE(contenuto(dest()), (QMap<QString, QByteArray>{{"a.pdf", "AAA"}}));
        // After the failed list write, the AttivaLog setting of section Test reads FALSO.
        QCOMPARE(LeggiIni(QStringLiteral("Test"), QStringLiteral("AttivaLog")), QStringLiteral("FALSO"));
    }

    // What killed copies left goes; a temporary that a copy of another
    // process or station may still be writing stays (the destination may be
    // a shared folder).
    void avanziDiCopieInterrotte()
    {
        righe({{"a.pdf", "DDT", "7", "C1", "2026-12-01"}});
        ScriviFile(archivio() + "/a.pdf", "AAA");
        // A hidden half-written list in elenchi, which the check at the end expects to be gone.
        ScriviFile(m_programma->percorso(QStringLiteral("elenchi/.ElencoStampe-abc123")), "mezzo");
        // Runs true and waits for its end, to get a process id that no longer exists.
        QProcess finito;
        finito.start(QStringLiteral("true"));
        QVERIFY(finito.waitForStarted());
        const qint64 morto = finito.processId();
        QVERIFY(finito.waitForFinished());
        // sleep keeps a living process for the whole copy; it is killed afterwards.
        QProcess vivo;
        vivo.start(QStringLiteral("sleep"), {QStringLiteral("60")});
        QVERIFY(vivo.waitForStarted());
        // Writes a temporary named with host, process id and a fixed tail, its modification time
        // set giorni days back; any write failure stops the test run.
        auto avanzo = [this](const QString &host, qint64 pid, int giorni) {
            const QString nome = QStringLiteral(".dossarin-cartella-%1-%2-00112233445566ff.tmp").arg(host).arg(pid);
            QFile f(dest() + QLatin1Char('/') + nome);
            if (!f.open(QIODevice::WriteOnly) || f.write("mezzo") != 5 || !f.flush()
                || !f.setFileTime(QDateTime::currentDateTime().addDays(-giorni), QFileDevice::FileModificationTime))
                qFatal("cannot write %s", qPrintable(f.fileName()));
            return nome;
        };
        const QString qui = FileProvvisorio::Stazione();
        // This station with a dead process: removed.
        avanzo(qui, morto, 0);
        // Another station, two days old: removed as well.
        avanzo(QStringLiteral("altra-postazione"), 4343, 2);
        // This station with a living process: kept, since its copy may still be writing.
        const QString diUnaCopiaQui = avanzo(qui, vivo.processId(), 0);
        // Another station, written just now: kept.
        const QString diUnAltraPostazione = avanzo(QStringLiteral("altra-postazione"), 4242, 0);
        // Another container of the same host name: its process ids are not ours.
        const QString diUnAltroContenitore =
            avanzo(QSysInfo::machineHostName() + QStringLiteral("-0123456789ab"), morto, 0);
        // The bare host name, without the station part, with the dead process: kept.
        const QString senzaStazione = avanzo(QSysInfo::machineHostName(), morto, 0);
        // A user file with the same prefix but not in the temporary form is kept.
        ScriviFile(dest() + "/.dossarin-cartella-appunti.txt", "dell'utente");
        PrelevaDoc(dicembre(), dest());
        vivo.kill();
        vivo.waitForFinished();
        QCOMPARE(contenuto(dest()), (QMap<QString, QByteArray>{{"a.pdf", "AAA"},
                                                               {".dossarin-cartella-appunti.txt", "dell'utente"},
                                                               {diUnaCopiaQui, "mezzo"},
                                                               {diUnAltraPostazione, "mezzo"},
                                                               {diUnAltroContenitore, "mezzo"},
                                                               {senzaStazione, "mezzo"}}));
        QCOMPARE(QDir(m_programma->percorso("elenchi")).entryList(QDir::Files | QDir::Hidden),
                 QStringList{"ElencoStampe15_12_2026.txt"});
    }
};

QTEST_GUILESS_MAIN(TestPrelievo)
#include "test_prelievo.moc"
