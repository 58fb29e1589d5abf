/*
 * Tests ArchiviaCartella, which copies a source folder into the archive and files one Posta row
 * for it under a new protocol number. Each test makes its own bench and builds a source tree
 * outside the archive. It then calls ArchiviaCartella on a Connessione and compares the archive
 * listing, tree contents, row counts and counter with snapshots taken beforehand. Refusals must
 * happen before anything is copied. Failures during or after the copy must leave both the database
 * and the files as they were. The progress callback is the hook tests use to alter the source
 * mid-copy, stop the copy or synchronise two threads.
 */
#include "Archiviazione.h"
#include "BancoArchiviazione.h"
#include "Connessione.h"
#include "ErroriArchiviazione.h"
#include "FileDiProva.h"
#include "LimiteDimensioneFile.h"
#include "RegistratoreMessaggi.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <latch>
#include <optional>
#include <thread>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace
{
QString sorgenteAlbero(const BancoArchiviazione &banco, const QString &nome)
{
    // The tree is built next to a placeholder document in the bench's temporary folder, so it lies
    // outside the archive.
    return CreaAlbero(QFileInfo(banco.sorgente(QStringLiteral("segnaposto"))).path() + QLatin1Char('/') + nome);
}

// Files the source under its own folder name with a fixed type and date; Argomento is also set to
// the folder name.
CartellaDaArchiviare cartella(const BancoArchiviazione &banco, const QString &sorgente)
{
    CartellaDaArchiviare c;
    c.Sorgente = sorgente;
    c.NomeCartella = QFileInfo(sorgente).fileName();
    c.CartellaDocumenti = banco.archivio();
    c.Dati.tipo = QStringLiteral("Contratto");
    c.Dati.DataArchivio = QStringLiteral("01/03/2006");
    c.Dati.Argomento = QFileInfo(sorgente).fileName();
    return c;
}

// Returns the number of the Errore thrown, or 0 when ArchiviaCartella returns, even if it returns
// no result; the description is copied only when a pointer is given.
qint64 numeroErrore(Connessione &c, const CartellaDaArchiviare &d, QString *descrizione = nullptr,
                    const std::function<bool(qint64, qint64, const QString &)> &avanzamento = {})
{
    try {
        ArchiviaCartella(c, d, avanzamento);
    } catch (const Errore &e) {
        if (descrizione)
            *descrizione = e.Descrizione();
        return e.Numero();
    }
    return 0;
}
} // namespace

class TestArchiviaCartella : public QObject
{
    Q_OBJECT

private slots:
    void archiviaLAlberoConIlNomeScritto()
    {
        BancoArchiviazione banco;
        const QString sorgente = sorgenteAlbero(banco, QStringLiteral("L'Aquila"));
        const auto prima = Albero(sorgente);
        CartellaDaArchiviare d = cartella(banco, sorgente);
        // The name differs from the folder's own name, so the checks show which of the two is
        // used.
        d.NomeCartella = QStringLiteral("Aquila 2006");
        Connessione c(banco.stringa());
        const std::optional<EsitoArchiviazione> esito = ArchiviaCartella(c, d);
        QVERIFY(esito);
        // The first filing on an empty counter gets number 1.
        QCOMPARE(esito->Protocollo, QStringLiteral("1/2006"));
        QCOMPARE(esito->Stampa, QStringLiteral("Aquila 2006"));
        // The copy bears the name of the row, never the folder's own.
        QCOMPARE(banco.fileArchivio(), QStringList{QStringLiteral("Aquila 2006")});
        QCOMPARE(Albero(banco.archivio() + QStringLiteral("/Aquila 2006")), prima);
        QCOMPARE(Albero(sorgente), prima);
        QSqlQuery q = c.Esegui(QStringLiteral("SELECT Stampa, Argomento, tipo, Protocollo, DataArchivio, Percorso FROM Posta"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("Aquila 2006"));
        // Argomento keeps the source folder's name, while the copy and Stampa use NomeCartella.
        QCOMPARE(q.value(1).toString(), QStringLiteral("L'Aquila"));
        QCOMPARE(q.value(2).toString(), QStringLiteral("Contratto"));
        QCOMPARE(q.value(3).toString(), QStringLiteral("1/2006"));
        // The date passed as dd/mm/yyyy is stored in ISO form.
        QCOMPARE(q.value(4).toString(), QStringLiteral("2006-03-01"));
        // Percorso stays Null for a folder filing.
        QVERIFY(q.value(5).isNull());
        QVERIFY(!q.next());
    }

    // Refused before anything is copied: no row, counter and archive unchanged.
    void rifiuti_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<qint64>("numero");
        QTest::addColumn<QString>("descrizione");
        // A row with the same Stampa and Argomento already exists; the message quotes that row's
        // date and protocol.
        QTest::newRow("stesso nome e argomento") << "doppia" << ErroriArchiviazione::CartellaGiaArchiviata
                                                 << "La cartella risulta archiviata in data: 20/02/2006 n. protocollo: 3/2006";
        QTest::newRow("riga senza protocollo") << "senzaProtocollo" << ErroriArchiviazione::CartellaGiaArchiviata
                                               << "La cartella risulta già archiviata.";
        // The same name with a different Argomento means the name is held by another document.
        QTest::newRow("nome di un documento archiviato") << "documento" << ErroriArchiviazione::FileArchivioOccupato
                                                         << "Nella cartella dei documenti esiste già Contratti di un "
                                                            "documento archiviato: la cartella non è stata archiviata.";
        QTest::newRow("cartella sparita") << "sparita" << ErroriArchiviazione::CartellaNonSalvata
                                          << "Impossibile salvare la cartella selezionata.";
        // Here the source is the archive folder itself.
        QTest::newRow("dentro l'archivio") << "nellArchivio" << ErroriArchiviazione::CartellaNonSalvata
                                           << "Impossibile salvare la cartella selezionata.";
        QTest::newRow("radice") << "radice" << ErroriArchiviazione::CartellaNonSalvata
                                << "Impossibile salvare la cartella selezionata.";
        // An archive file's name of this year or a later one: the count would stop there.
        for (const char *nome : {"2_2006.pdf", "1_2031."})
            QTest::newRow(qPrintable(QStringLiteral("nome %1").arg(QLatin1String(nome))))
                << QString::fromLatin1(nome) << ErroriArchiviazione::NomeDocumentoNonValido
                << QStringLiteral("Il nome %1 è riservato ai documenti protocollati: la cartella non è stata archiviata.")
                       .arg(QLatin1String(nome));
        // Names with separators, and the names "." and "..", are refused; an empty descrizione
        // means only the error number is checked.
        for (const char *nome : {"a/b", "a\\b", "..", "."})
            QTest::newRow(qPrintable(QStringLiteral("nome %1").arg(QLatin1String(nome))))
                << QString::fromLatin1(nome) << ErroriArchiviazione::NomeDocumentoNonValido << QString();
        QTest::newRow("nome con NUL") << QStringLiteral("a") + QChar(0) << ErroriArchiviazione::NomeDocumentoNonValido
                                      << QString();
        QTest::newRow("nome vuoto") << QString() << ErroriArchiviazione::NomeDocumentoNonValido << QString();
        // The sweeps of the program's work entries would take such a folder for theirs.
        QTest::newRow("nome di una cartella di lavoro")
            << ".copia-cartella-clienti" << ErroriArchiviazione::NomeDocumentoNonValido
            << "Il nome .copia-cartella-clienti è riservato alle cartelle di lavoro del programma: dare un altro nome "
               "alla cartella da archiviare.";
        // These names are shaped like the program's own work entries, and the uppercase one shows
        // the check ignores letter case.
        for (const char *nome : {".archiviazione-in-corso", ".archivia-0123456789abcdef.tmp", ".COPIA-cartella-1f.lock", ".copie-in-corso"})
            QTest::newRow(nome) << QString::fromLatin1(nome) << ErroriArchiviazione::NomeDocumentoNonValido << QString();
    }

    void rifiuti()
    {
        QFETCH(QString, caso);
        QFETCH(qint64, numero);
        QFETCH(QString, descrizione);
        BancoArchiviazione banco;
        RegistratoreMessaggi messaggi;
        // The counter starts at 3, so an unchanged counter reads "3/2006" afterwards.
        banco.esegui(QStringLiteral("INSERT INTO Protocollo VALUES (3, 2006)"));
        const QString sorgente = sorgenteAlbero(banco, QStringLiteral("Contratti"));
        const auto prima = Albero(sorgente);
        CartellaDaArchiviare d = cartella(banco, sorgente);
        if (caso == QLatin1String("doppia"))
            banco.esegui(QStringLiteral("INSERT INTO Posta (Stampa, Argomento, DataArchivio, Protocollo) "
                                        "VALUES ('Contratti', 'Contratti', '2006-02-20', '3/2006')"));
        else if (caso == QLatin1String("senzaProtocollo"))
            banco.esegui(QStringLiteral("INSERT INTO Posta (Stampa, Argomento) VALUES ('Contratti', 'Contratti')"));
        else if (caso == QLatin1String("documento"))
            banco.esegui(QStringLiteral("INSERT INTO Posta (Stampa, Argomento, DataArchivio, Protocollo) "
                                        "VALUES ('Contratti', 'Altro', '2006-02-20', '3/2006')"));
        else if (caso == QLatin1String("sparita"))
            d.Sorgente += QStringLiteral("-sparita");
        else if (caso == QLatin1String("nellArchivio"))
            d.Sorgente = banco.archivio();
        else if (caso == QLatin1String("radice"))
            d.Sorgente = QStringLiteral("/"), d.NomeCartella = QStringLiteral("radice");
        else
            d.NomeCartella = caso;
        // Snapshots are taken after the case is set up, so they include any row the case inserted.
        const QStringList primaArchivio = banco.fileArchivio();
        const QString righe = banco.valore(QStringLiteral("SELECT COUNT(*) FROM Posta"));
        Connessione c(banco.stringa());
        QString trovata;
        QCOMPARE(numeroErrore(c, d, &trovata), numero);
        if (!descrizione.isEmpty())
            QCOMPARE(trovata, descrizione);
        // A missing source also shows its own message box, which the recorder captures.
        if (caso == QLatin1String("sparita"))
            QCOMPARE(messaggi.testi(), QStringList{QStringLiteral("Percorso cartella da salvare inesistente.")});
        // A refusal must not leave a transaction open on the connection.
        QVERIFY(!c.InTransazione());
        QCOMPARE(banco.contatore(), QStringLiteral("3/2006"));
        QCOMPARE(banco.valore(QStringLiteral("SELECT COUNT(*) FROM Posta")), righe);
        QCOMPARE(banco.fileArchivio(), primaArchivio);
        QCOMPARE(Albero(sorgente), prima);
    }

    // Failures after the copy began: the rollback leaves the archive as it was,
    // also a leftover of an earlier attempt that the copy was merged into.
    void annullamenti_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<qint64>("numero");
        // Listed as a file, then gone or made a link before its copy.
        QTest::newRow("file sparito dopo l'elenco") << "sparito" << qint64(ErroriArchiviazione::CartellaNonSalvata);
        QTest::newRow("file sostituito da un collegamento") << "collegato" << qint64(ErroriArchiviazione::CartellaNonSalvata);
        QTest::newRow("disco pieno") << "pieno" << qint64(ErroriArchiviazione::CartellaNonSalvata);
        QTest::newRow("riga rifiutata da un trigger") << "trigger" << ErroreVincolo;
        QTest::newRow("contatore al massimo") << "massimo" << qint64(6);
        QTest::newRow("archivio bloccato da un'altra postazione") << "bloccato" << ErroreDatabase;
    }

    void annullamenti()
    {
        QFETCH(QString, caso);
        QFETCH(qint64, numero);
        // Each case runs twice; the second run has a leftover of an earlier attempt already in the
        // archive under the same name.
        for (const bool avanzoPrecedente : {false, true}) {
            BancoArchiviazione banco;
            banco.esegui(QStringLiteral("INSERT INTO Protocollo VALUES (4, 2006)"));
            const QString sorgente = sorgenteAlbero(banco, QStringLiteral("Contratti"));
            CartellaDaArchiviare d = cartella(banco, sorgente);
            // The anagrafica data would add a row to anagrafica as well, so its count is checked
            // later.
            d.Dati.DatiAnagrafica = QStringList{"C1", "Rossi Srl", "", "", "", "", "", ""};
            if (avanzoPrecedente) {
                ScriviFile(banco.archivio() + QStringLiteral("/Contratti/contratto.pdf"), "vecchio");
                ScriviFile(banco.archivio() + QStringLiteral("/Contratti/solo qui.txt"), "resta");
                // A plain file sits where the source has a folder, so the merge must replace it
                // and the rollback must restore it.
                ScriviFile(banco.archivio() + QStringLiteral("/Contratti/2006"), "un file dove va una cartella");
            }
            std::optional<LimiteDimensioneFile> limite;
            // The outside file has the same bytes: only following the link would copy them.
            const QString dati = sorgente + QStringLiteral("/2006/marzo/dati.bin");
            const QByteArray contenuto = LeggiFile(dati);
            const QString fuori = QFileInfo(sorgente).path() + QStringLiteral("/fuori.bin");
            ScriviFile(fuori, contenuto);
            // The hook replaces dati.bin after it was listed but before it is copied; the isFile
            // and isSymLink checks make it act only once.
            auto sostituisci = [&](qint64, qint64, const QString &file) {
                const bool sostituito = caso == QLatin1String("sparito") || caso == QLatin1String("collegato");
                if (sostituito && file == dati && QFileInfo(dati).isFile() && !QFileInfo(dati).isSymLink()) {
                    QFile::remove(dati);
                    if (caso == QLatin1String("collegato"))
                        QFile::link(fuori, dati);
                }
                return true;
            };
            // The 2 MiB file exceeds the limit of just over 1 MiB set below; the trigger aborts
            // every insert; the maximum int leaves no next number.
            if (caso == QLatin1String("pieno"))
                ScriviFile(sorgente + QStringLiteral("/grande.bin"), QByteArray(2 << 20, 'g'));
            else if (caso == QLatin1String("trigger"))
                banco.esegui(QStringLiteral("CREATE TRIGGER rifiuta BEFORE INSERT ON Posta "
                                            "BEGIN SELECT RAISE(ABORT, 'riga rifiutata'); END"));
            else if (caso == QLatin1String("massimo"))
                banco.esegui(QStringLiteral("UPDATE Protocollo SET Numero = 2147483647"));
            std::optional<Connessione> altra;
            if (caso == QLatin1String("bloccato")) {
                // The second connection opens a transaction before the filing starts; busy_timeout
                // of 100 ms keeps the filing's wait on it short.
                altra.emplace(banco.stringa());
                altra->IniziaTransazione();
            }
            const auto primaArchivio = Albero(banco.archivio());
            const auto primaSorgente = Albero(sorgente);
            const QString contatore = banco.contatore();
            Connessione c(banco.stringa());
            c.Esegui(QStringLiteral("PRAGMA busy_timeout=100"));
            {
                if (caso == QLatin1String("pieno"))
                    limite.emplace((1 << 20) + 1000); // ends mid-block: a short write
                QString descrizione;
                QCOMPARE(numeroErrore(c, d, &descrizione, sostituisci), numero);
                // The limit is dropped right after the call so the restore below can write.
                limite.reset();
                // The user reads which file and why, not "Unknown error" about a hidden work file.
                if (caso == QLatin1String("pieno"))
                    QCOMPARE(descrizione, QStringLiteral("Impossibile copiare il file %1/grande.bin: %2")
                                              .arg(sorgente, QString::fromLocal8Bit(std::strerror(EFBIG))));
            }
            // The source file is rewritten so the source tree matches its snapshot whatever the
            // hook did to it.
            QFile::remove(dati);
            ScriviFile(dati, contenuto);
            QVERIFY(!c.InTransazione());
            // The other connection is closed before the counter and counts are read.
            altra.reset();
            QCOMPARE(banco.contatore(), contatore);
            // No Posta row and no anagrafica row may survive the rollback.
            QCOMPARE(banco.valore(QStringLiteral("SELECT COUNT(*) FROM Posta")), QStringLiteral("0"));
            QCOMPARE(banco.valore(QStringLiteral("SELECT COUNT(*) FROM anagrafica")), QStringLiteral("0"));
            QCOMPARE(Albero(banco.archivio()), primaArchivio);
            QCOMPARE(Albero(sorgente), primaSorgente);
        }
    }

    // Links (to a file outside, to a folder, dangling), pipes and sockets are
    // left out and named; the outside file never reaches the archive.
    void vociCheNonSonoFileLasciateFuori()
    {
        BancoArchiviazione banco;
        const QString sorgente = sorgenteAlbero(banco, QStringLiteral("Contratti"));
        const auto prima = Albero(sorgente);
        const QString fuori = QFileInfo(sorgente).path() + QStringLiteral("/fuori");
        ScriviFile(fuori + QStringLiteral("/segreto.txt"), "di un altro");
        QVERIFY(QFile::link(fuori + QStringLiteral("/segreto.txt"), sorgente + QStringLiteral("/segreto.txt")));
        QVERIFY(QFile::link(fuori, sorgente + QStringLiteral("/2006/altrove")));
        QVERIFY(QFile::link(sorgente + QStringLiteral("/manca"), sorgente + QStringLiteral("/interrotto")));
        QCOMPARE(::mkfifo(QFile::encodeName(sorgente + QStringLiteral("/2006/marzo/coda")).constData(), 0600), 0);
        const int presa = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un indirizzo{};
        indirizzo.sun_family = AF_UNIX;
        const QByteArray percorsoPresa = QFile::encodeName(sorgente + QStringLiteral("/presa"));
        // The path must fit in sun_path with the terminating NUL that the zero-initialised address
        // supplies, hence the strict comparison.
        QVERIFY(percorsoPresa.size() < int(sizeof indirizzo.sun_path));
        std::memcpy(indirizzo.sun_path, percorsoPresa.constData(), percorsoPresa.size());
        QCOMPARE(::bind(presa, reinterpret_cast<const sockaddr *>(&indirizzo), sizeof indirizzo), 0);
        ::close(presa);

        Connessione c(banco.stringa());
        const auto esito = ArchiviaCartella(c, cartella(banco, sorgente));
        QVERIFY(esito);
        // The excluded entries are given as relative paths, sorted, one for each link kind, the
        // FIFO and the socket.
        QCOMPARE(esito->Esclusi, (QStringList{"2006/altrove", "2006/marzo/coda", "interrotto", "presa", "segreto.txt"}));
        // The archived tree equals the snapshot taken before the special entries were added.
        QCOMPARE(Albero(banco.archivio() + QStringLiteral("/Contratti")), prima);
        QCOMPARE(banco.fileArchivio(), QStringList{QStringLiteral("Contratti")});
        QCOMPARE(banco.valore(QStringLiteral("SELECT COUNT(*) FROM Posta")), QStringLiteral("1"));
    }

    // What a killed attempt left under the name is merged into as a copy of old.
    void avanzoNonRiferitoUnito()
    {
        BancoArchiviazione banco;
        const QString sorgente = sorgenteAlbero(banco, QStringLiteral("Contratti"));
        ScriviFile(banco.archivio() + QStringLiteral("/Contratti/contratto.pdf"), "vecchio");
        ScriviFile(banco.archivio() + QStringLiteral("/Contratti/solo qui.txt"), "resta");
        Connessione c(banco.stringa());
        // The leftover has no row referring to it, so the copy merges into it: contratto.pdf is
        // overwritten and solo qui.txt stays.
        QVERIFY(ArchiviaCartella(c, cartella(banco, sorgente)));
        auto atteso = Albero(sorgente);
        atteso.insert(QStringLiteral("solo qui.txt"), "resta");
        QCOMPARE(Albero(banco.archivio() + QStringLiteral("/Contratti")), atteso);
        QCOMPARE(banco.fileArchivio(), QStringList{QStringLiteral("Contratti")});
    }

    void copiaInterrottaNonLasciaNulla()
    {
        BancoArchiviazione banco;
        const QString sorgente = sorgenteAlbero(banco, QStringLiteral("Contratti"));
        Connessione c(banco.stringa());
        int chiamate = 0;
        const auto esito = ArchiviaCartella(c, cartella(banco, sorgente),
                                            [&](qint64 fatti, qint64 totale, const QString &) {
                                                // The copy is stopped on the third progress call;
                                                // the condition fatti <= totale also checks that the
                                                // counts stay in range.
                                                return fatti <= totale && ++chiamate < 3;
                                            });
        QVERIFY(!esito);
        QCOMPARE(chiamate, 3);
        QVERIFY(banco.fileArchivio().isEmpty());
        // Empty because no Protocollo row was ever written.
        QCOMPARE(banco.contatore(), QString());
        QCOMPARE(banco.valore(QStringLiteral("SELECT COUNT(*) FROM Posta")), QStringLiteral("0"));
    }

    // Both stations copy at once and meet at the write lock: one row, one copy.
    void dueConnessioniUnaSolaArchiviazione()
    {
        BancoArchiviazione banco;
        RegistratoreMessaggi messaggi;
        const QString stringa = banco.stringa();
        const CartellaDaArchiviare d = cartella(banco, sorgenteAlbero(banco, QStringLiteral("Contratti")));
        // The latch makes both threads finish copying before either one commits, so both prechecks
        // have passed.
        std::latch copiate(2);
        QString esiti[2];
        auto archivia = [&](int i) {
            try {
                Connessione c(stringa);
                // Both prechecks pass before either copy is finished.
                const auto esito = ArchiviaCartella(c, d, [&](qint64 fatti, qint64 totale, const QString &) {
                    if (fatti == totale)
                        copiate.arrive_and_wait();
                    return true;
                });
                // A thread that gets no result records "interrotta"; a thread whose call throws
                // records the error number.
                esiti[i] = esito ? esito->Protocollo : QStringLiteral("interrotta");
            } catch (const Errore &e) {
                esiti[i] = QString::number(e.Numero());
            }
        };
        std::thread primo(archivia, 0);
        std::thread secondo(archivia, 1);
        primo.join();
        secondo.join();
        // One thread files number 1 and the other ends with error 1001.
        QCOMPARE(QSet<QString>({esiti[0], esiti[1]}), QSet<QString>({QStringLiteral("1/2006"), QStringLiteral("1001")}));
        QCOMPARE(banco.fileArchivio(), QStringList{QStringLiteral("Contratti")});
        // The single copy in the archive matches the source.
        QCOMPARE(Albero(banco.archivio() + QStringLiteral("/Contratti")), Albero(d.Sorgente));
        QCOMPARE(banco.valore(QStringLiteral("SELECT COUNT(*) FROM Posta")), QStringLiteral("1"));
        QCOMPARE(banco.contatore(), QStringLiteral("1/2006"));
    }
};

QTEST_GUILESS_MAIN(TestArchiviaCartella)
#include "test_archiviacartella.moc"
