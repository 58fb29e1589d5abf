/*
 * Checks the folder import end to end: each test builds a test bench that supplies an archive
 * folder and a database, fills a temporary source folder, runs ImportaCartella and then compares
 * the returned result, the list file written for the user, the archive folder's files and the
 * Posta rows. The Importazione helper holds the source folder and the import parameters together.
 * Its file() writes source files, esegui() runs the import with a progress callback that can
 * request the stop at a chosen count and call a test hook, and elenco() reads back the list. The
 * cases cover a first run and a rerun, an empty folder, one odd file among good ones, a stop part
 * way through, and errors that halt the whole import.
 */
#include "BancoArchiviazione.h"
#include "Connessione.h"
#include "ErroriArchiviazione.h"
#include "FileDiProva.h"
#include "ImportazioneCartella.h"
#include "StatoCondiviso.h"
#include "StringaConnessione.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

#include <csignal>

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// The list as the user reads it: UTF-8 lines ended by CR LF.
QByteArray righe(const QStringList &testo)
{
    // Every line, the last included, ends in CR LF: {"a", "b"} becomes "a\r\nb\r\n".
    return (testo.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
}

// Couples one temporary source folder with the parameters that point the import at it, so each
// test changes only the fields its case needs before calling esegui.
class Importazione
{
public:
    // Documents folder and connection string come from the bench, while the list file lies in the
    // program folder, outside the folder being imported.
    explicit Importazione(const BancoArchiviazione &banco)
    {
        parametri.Cartella = cartella.path();
        parametri.CartellaDocumenti = banco.archivio();
        parametri.StringaConnessione = banco.stringa();
        parametri.FileElenco = UnisciCartellaProgramma(QStringLiteral("ElencoFileImp.txt"));
    }

    // Plain concatenation with '/', with no check that the folder exists:
    // "manca/ElencoFileImp.txt" gives a path under a folder that is never created.
    static QString UnisciCartellaProgramma(const QString &nome) { return Stato().CartellaProgramma + QLatin1Char('/') + nome; }

    // Names are relative to the source folder, so "sotto/d.pdf" puts a file one level down; the
    // full path is returned for tests that need it.
    QString file(const QString &nome, const QByteArray &dati = "dati")
    {
        const QString percorso = cartella.filePath(nome);
        ScriviFile(percorso, dati);
        return percorso;
    }

    // fermaDopo: the stop is asked when that file is in hand; durante is
    // called as each file comes in hand, before the next one is copied.
    EsitoImportazione esegui(qint64 fermaDopo = -1, const std::function<void(qint64 fatti)> &durante = {})
    {
        // A fresh flag on each run, so a second esegui never starts with a stop already pending.
        std::atomic<bool> interrompi = false;
        // Only the count of files in hand is used; the other two callback arguments are ignored.
        return ImportaCartella(parametri, interrompi, [&](qint64 fatti, qint64, const QString &) {
            // The stop is requested before the hook runs, so a hook at the same count already sees
            // the stop pending; with the default -1, no count triggers it.
            if (fatti == fermaDopo)
                interrompi = true;
            if (durante)
                durante(fatti);
        });
    }

    // Raw bytes, so line endings and UTF-8 encoding are compared exactly.
    QByteArray elenco() const { return LeggiFile(parametri.FileElenco); }

    QTemporaryDir cartella;
    ParametriImportazione parametri;
};
} // namespace

class TestImportazione : public QObject
{
    Q_OBJECT

private slots:
    // d.pdf lies in a subfolder and is expected nowhere: not counted, not listed, not archived.
    // The files were written c, a, b but are listed and numbered a, b, c.
    void importaEPoiRiconosceGliArchiviati()
    {
        BancoArchiviazione banco;
        Importazione imp(banco);
        imp.file(QStringLiteral("c.txt"), "ccc");
        imp.file(QStringLiteral("a.pdf"), "aaa");
        imp.file(QStringLiteral("b.doc"), "bbb");
        imp.file(QStringLiteral("sotto/d.pdf"), "ddd");
        const QString c = imp.cartella.path();

        // The counter reaches 3, so a later run can only renumber if it fails to recognize the
        // archived files.
        EsitoImportazione esito = imp.esegui();
        QCOMPARE(esito.Archiviati, 3);
        QVERIFY(!esito.Interrotta);
        QCOMPARE(imp.elenco(), righe({"elenco file elaborati:", "", c + "/a.pdf", "", c + "/b.doc", "", c + "/c.txt", "",
                                      "Archiviati n.3 nuovi files."}));
        QCOMPARE(banco.fileArchivio(), (QStringList{"a.pdf", "b.doc", "c.txt"}));
        QCOMPARE(LeggiFile(banco.archivio() + QStringLiteral("/b.doc")), QByteArray("bbb"));
        Connessione conn(banco.stringa());
        QSqlQuery q = conn.Esegui(QStringLiteral(
            "SELECT Stampa, Protocollo, DataArchivio, Percorso, tipo, Argomento FROM Posta ORDER BY rowid"));
        for (const QString &atteso : QStringList{"a.pdf", "b.doc", "c.txt"}) {
            QVERIFY(q.next());
            QCOMPARE(q.value(0).toString(), atteso);
            // The protocol follows name order: "b.doc" gives 'b' - 'a' + 1 = 2, so "2/2006".
            QCOMPARE(q.value(1).toString(), QStringLiteral("%1/2006").arg(atteso.at(0).unicode() - 'a' + 1));
            QCOMPARE(q.value(2).toString(), QStringLiteral("2006-03-01"));
            // The Percorso, tipo and Argomento columns are left NULL by the import.
            for (int i = 3; i < 6; ++i)
                QVERIFY(q.value(i).isNull());
        }

        // The second run finds the same three names already in Posta and archives nothing.
        esito = imp.esegui();
        QCOMPARE(esito.Archiviati, 0);
        QStringList attese{"elenco file elaborati:", ""};
        // Each recognized file gets one line with its protocol and the stored date 2006-03-01
        // rewritten as 01/03/2006.
        for (const QString &nome : QStringList{"a.pdf", "b.doc", "c.txt"})
            attese << c + "/" + nome
                   << QStringLiteral("il file di nome: %1 Risulta essere stato precedentemente archiviato con "
                                     "N.protocollo: %2/2006 del 01/03/2006.")
                          .arg(nome)
                          .arg(nome.at(0).unicode() - 'a' + 1)
                   << "";
        attese << "Nessun nuovo file archiviato.";
        QCOMPARE(imp.elenco(), righe(attese));
        // The counter is unchanged, so the rerun used up no protocol number.
        QCOMPARE(banco.contatore(), QStringLiteral("3/2006"));
        // No temporary list file is left beside the real one once the list is written.
        QVERIFY(!QFileInfo::exists(imp.parametri.FileElenco + QStringLiteral(".tmp")));
    }

    // Even with nothing to import, the list is written with its header and closing line.
    void cartellaVuota()
    {
        BancoArchiviazione banco;
        Importazione imp(banco);
        QCOMPARE(imp.esegui().Archiviati, 0);
        QCOMPARE(imp.elenco(), righe({"elenco file elaborati:", "", "Nessun nuovo file archiviato."}));
    }

    // One file beside two good ones: its lines, and the others filed all the same.
    void casiDiUnFile_data()
    {
        // caso selects the setup, nome is the third file, righeDelFile holds the lines expected
        // under its path, and archiviato says whether it ends up in the archive.
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QStringList>("righeDelFile");
        QTest::addColumn<bool>("archiviato");
        const QString gia = QStringLiteral("il file di nome: %1 Risulta essere stato precedentemente archiviato con N.protocollo: %2 del %3.");
        const QString problemi = QStringLiteral("Problemi nell'archiviazione del file: %1.");
        // A Posta row with the same name but another Percorso still counts as archived; its date
        // 2005-04-03 is shown as 03/04/2005.
        QTest::newRow("riga con un percorso") << "percorso" << "m.pdf" << QStringList{gia.arg("m.pdf", "9/2005", "03/04/2005")} << false;
        // With no protocol or date in the row, both fields come out empty: "N.protocollo:  del .".
        QTest::newRow("riga senza protocollo") << "senzaProtocollo" << "m.pdf" << QStringList{gia.arg("m.pdf", "", "")} << false;
        QTest::newRow("apostrofo") << "" << "l'offerta.pdf" << QStringList{} << true;
        QTest::newRow("collegamento a un file fuori") << "collegamento" << "m.pdf" << QStringList{problemi.arg("m.pdf")} << false;
        QTest::newRow("file diventato un collegamento dopo l'elenco") << "sostituito" << "m.pdf"
                                                                      << QStringList{problemi.arg("m.pdf")} << false;
        // A name shaped like an archive name for this year is refused, whereas the same shape with
        // the year 2005 is archived like any other file.
        QTest::newRow("nome di un protocollo futuro") << "" << "7_2006.pdf" << QStringList{problemi.arg("7_2006.pdf")} << false;
        QTest::newRow("nome di un protocollo passato") << "" << "7_2005.pdf" << QStringList{} << true;
        QTest::newRow("barra rovescia nel nome") << "" << "a\\b.pdf" << QStringList{problemi.arg("a\\b.pdf")} << false;
        // A FIFO is skipped silently: no list entry, no count, no archive file.
        QTest::newRow("fifo saltata") << "fifo" << "m.pdf" << QStringList{} << false;
        // A file no row names stands under that name in the archive folder: it stays.
        QTest::newRow("nome occupato nell'archivio") << "occupato" << "m.pdf" << QStringList{problemi.arg("m.pdf")} << false;
        // Names of these shapes are refused with a problem line rather than archived.
        for (const char *lavoro : {".copia-cartella-clienti", ".copia-cartella-1f.lock", ".archivia-0123456789abcdef.tmp",
                                   ".archiviazione-in-corso", ".copie-in-corso"})
            QTest::newRow(lavoro) << "" << lavoro << QStringList{problemi.arg(lavoro)} << false;
    }

    // 0.pdf and z.pdf sort before and after every tested name, so the file under test always sits
    // between two files that must be archived.
    void casiDiUnFile()
    {
        QFETCH(QString, caso);
        QFETCH(QString, nome);
        QFETCH(QStringList, righeDelFile);
        QFETCH(bool, archiviato);
        BancoArchiviazione banco;
        Importazione imp(banco);
        imp.file(QStringLiteral("0.pdf"));
        imp.file(QStringLiteral("z.pdf"));
        const QString percorso = imp.cartella.filePath(nome);
        if (caso == QLatin1String("percorso"))
            banco.esegui(QStringLiteral("INSERT INTO Posta (Stampa, Percorso, Protocollo, DataArchivio) "
                                        "VALUES ('m.pdf', '/altrove', '9/2005', '2005-04-03')"));
        else if (caso == QLatin1String("senzaProtocollo"))
            banco.esegui(QStringLiteral("INSERT INTO Posta (Stampa) VALUES ('m.pdf')"));
        else if (caso == QLatin1String("occupato"))
            ScriviFile(banco.archivio() + QStringLiteral("/m.pdf"), "dell'utente");
        // fuori.pdf lies in a subfolder, which the import does not enter, so it is a real file
        // outside the imported set for links to point to.
        const QString fuori = imp.cartella.filePath(QStringLiteral("sotto/fuori.pdf"));
        ScriviFile(fuori, "di un altro");
        if (caso == QLatin1String("collegamento"))
            QVERIFY(QFile::link(fuori, percorso));
        else if (caso == QLatin1String("fifo"))
            QCOMPARE(::mkfifo(QFile::encodeName(percorso).constData(), 0600), 0);
        else
            imp.file(nome, "contenuto");
        // Counted after setup, since the percorso and senzaProtocollo cases add a row of their
        // own.
        const QString righePrima = banco.valore(QStringLiteral("SELECT COUNT(*) FROM Posta"));

        // m.pdf comes second: it is copied while 0.pdf is in hand.
        const EsitoImportazione esito = imp.esegui(-1, [&](qint64 fatti) {
            // At count 0 m.pdf has already been listed as a regular file; it is swapped for a link
            // just before its copy.
            if (caso == QLatin1String("sostituito") && fatti == 0) {
                QFile::remove(percorso);
                QFile::link(fuori, percorso);
            }
        });
        const QString c = imp.cartella.path();
        // In name order, as the folder lists them.
        QMap<QString, QStringList> voci{{QStringLiteral("0.pdf"), {}}, {QStringLiteral("z.pdf"), {}}};
        // The FIFO gets no list entry, not even its path.
        if (caso != QLatin1String("fifo"))
            voci.insert(nome, righeDelFile);
        QStringList attese{"elenco file elaborati:", ""};
        for (auto i = voci.cbegin(); i != voci.cend(); ++i)
            attese << c + "/" + i.key() << i.value() << "";
        // Two or three archived: the good pair plus the tested file only when it is accepted.
        attese << QStringLiteral("Archiviati n.%1 nuovi files.").arg(archiviato ? 3 : 2);
        // Compared as text so that a mismatch prints readably.
        QCOMPARE(QString::fromUtf8(imp.elenco()), QString::fromUtf8(righe(attese)));
        QCOMPARE(esito.Archiviati, archiviato ? 3 : 2);
        QCOMPARE(banco.valore(QStringLiteral("SELECT COUNT(*) FROM Posta")),
                 QString::number(righePrima.toInt() + esito.Archiviati));
        // The counter equals the archived count, so refused files consume no protocol number.
        QCOMPARE(banco.contatore(), QStringLiteral("%1/2006").arg(esito.Archiviati));
        if (archiviato)
            QCOMPARE(LeggiFile(banco.archivio() + QLatin1Char('/') + nome), QByteArray("contenuto"));
        else if (caso == QLatin1String("occupato"))
            QCOMPARE(LeggiFile(banco.archivio() + QLatin1Char('/') + nome), QByteArray("dell'utente"));
        else
            QVERIFY(!QFileInfo::exists(banco.archivio() + QLatin1Char('/') + nome));
        // No temporary copy is left in the archive folder, whatever the case.
        QVERIFY(!banco.fileArchivio().join(QLatin1Char(' ')).contains(QLatin1String(".tmp")));
    }

    // Five files with a stop at the third: exactly three archived and the last two never opened.
    void interrottaDopoAlcuniFile()
    {
        BancoArchiviazione banco;
        Importazione imp(banco);
        for (const char *nome : {"1.pdf", "2.pdf", "3.pdf", "4.pdf", "5.pdf"})
            imp.file(QString::fromLatin1(nome));
        // The files after the stop are not even opened: a long copy would hold it up.
        const int osservatore = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        QVERIFY(osservatore >= 0);
        for (const char *nome : {"4.pdf", "5.pdf"}) {
            const QByteArray percorso = QFile::encodeName(imp.cartella.filePath(QString::fromLatin1(nome)));
            QVERIFY(::inotify_add_watch(osservatore, percorso.constData(), IN_OPEN) >= 0);
        }
        // The third file's copy, begun in the background while the second
        // is filed, is held (a lease, as a file server's) until the stop is
        // asked with the third file in hand: that one is finished all the same.
        const auto segnale = std::signal(SIGIO, SIG_IGN);
        const int tenuto = ::open(QFile::encodeName(imp.cartella.filePath(QStringLiteral("3.pdf"))).constData(),
                                  O_RDONLY | O_CLOEXEC);
        QVERIFY(tenuto >= 0);
        // With a write lease held, the importer's open of 3.pdf waits until the lease is released.
        QCOMPARE(::fcntl(tenuto, F_SETLEASE, F_WRLCK), 0);
        // Count 2 means 3.pdf is in hand: the stop is requested first, then the lease is released,
        // so the held copy can complete.
        const EsitoImportazione esito = imp.esegui(2, [tenuto](qint64 fatti) {
            if (fatti == 2)
                ::fcntl(tenuto, F_SETLEASE, F_UNLCK);
        });
        ::close(tenuto);
        std::signal(SIGIO, segnale);
        char eventi[4096];
        const ssize_t letti = ::read(osservatore, eventi, sizeof eventi);
        ::close(osservatore);
        // -1 means that no open of 4.pdf or 5.pdf was ever queued.
        QCOMPARE(letti, ssize_t(-1));
        QVERIFY(esito.Interrotta);
        QCOMPARE(esito.Archiviati, 3);
        QCOMPARE(banco.fileArchivio(), (QStringList{"1.pdf", "2.pdf", "3.pdf"}));
        QCOMPARE(banco.valore(QStringLiteral("SELECT COUNT(*) FROM Posta")), QStringLiteral("3"));
        const QString c = imp.cartella.path();
        QCOMPARE(imp.elenco(), righe({"elenco file elaborati:", "", c + "/1.pdf", "", c + "/2.pdf", "", c + "/3.pdf",
                                      "", "Archiviati n.3 nuovi files."}));
    }

    // The import cannot go on: refused before anything, or stopped with the
    // list closed and the previous list never half replaced.
    void erroriCheFermano_data()
    {
        // numero is the expected error number and elenco the expected content of the list file
        // afterwards.
        QTest::addColumn<QString>("caso");
        QTest::addColumn<qint64>("numero");
        QTest::addColumn<QByteArray>("elenco");
        // The archive folder itself is refused before anything else, so the previous list stays as
        // it was.
        QTest::newRow("la cartella dei documenti") << "archivio" << ErroriArchiviazione::DocumentoNellArchivio << QByteArray("precedente");
        QTest::newRow("dentro la cartella dei documenti") << "dentro" << ErroriArchiviazione::DocumentoNellArchivio << QByteArray("precedente");
        // The list's folder does not exist, so it cannot be created and no list is found there
        // afterwards.
        QTest::newRow("elenco che non si può creare") << "elenco" << ErroriArchiviazione::AccessoNegato << QByteArray("(manca)");
        // The database error comes only after the list has been replaced and closed with nothing
        // archived.
        QTest::newRow("database che non si apre") << "database" << ErroreDatabase
                                                  << righe({"elenco file elaborati:", "", "Nessun nuovo file archiviato."});
    }

    void erroriCheFermano()
    {
        QFETCH(QString, caso);
        QFETCH(qint64, numero);
        QFETCH(QByteArray, elenco);
        BancoArchiviazione banco;
        Importazione imp(banco);
        imp.file(QStringLiteral("a.pdf"));
        // Known previous contents, so the check can tell whether the list was kept or replaced.
        ScriviFile(imp.parametri.FileElenco, "precedente");
        if (caso == QLatin1String("archivio"))
            imp.parametri.Cartella = banco.archivio() + QLatin1Char('/');
        else if (caso == QLatin1String("dentro"))
            QDir().mkpath(imp.parametri.Cartella = banco.archivio() + QStringLiteral("/sotto"));
        else if (caso == QLatin1String("elenco"))
            imp.parametri.FileElenco = Importazione::UnisciCartellaProgramma(QStringLiteral("manca/ElencoFileImp.txt"));
        else
            imp.parametri.StringaConnessione =
                CostruisciStringaConnessione(Importazione::UnisciCartellaProgramma(QStringLiteral("manca.mdb")));
        const QStringList primaArchivio = banco.fileArchivio();
        // If the import returns normally, QFAIL ends the case as a failure.
        try {
            imp.esegui();
            QFAIL("l'importazione non si è fermata");
        } catch (const Errore &e) {
            QCOMPARE(e.Numero(), numero);
        }
        QCOMPARE(imp.elenco(), elenco);
        // Nothing is copied to the archive and no row is added, whichever error occurs.
        QCOMPARE(banco.fileArchivio(), primaArchivio);
        QCOMPARE(banco.valore(QStringLiteral("SELECT COUNT(*) FROM Posta")), QStringLiteral("0"));
    }
};

QTEST_GUILESS_MAIN(TestImportazione)
#include "test_importazione.moc"
