/*
 * Exercises, through Qt Test, the filing of documents, folders, mail messages, transport papers
 * and imports into an archive folder, together with the Posta rows and the Protocollo counter that
 * go with them, and the later editing of filed rows. Most tests build their own
 * BancoArchiviazione, open a Connessione on its connection string, and read the outcome back as
 * the sorted folder listing (hidden entries included), single query values and the counter. The
 * same executable is also its own child process. main hands the --archivia, --copia and --colloca
 * arguments to helpers that start a filing and die by SIGKILL. The parent can then check what the
 * next filing undoes, keeps or reports. documento and cartella build the requests with fixed field
 * values, so expected numbers and dates can be written out literally.
 */
#include "Archiviazione.h"
#include "ArchiviazioneMail.h"
#include "ArchiviazioneTrasporti.h"
#include "BancoArchiviazione.h"
#include "CartellaDiCopia.h"
#include "CasellaDiProva.h"
#include "CasellaPosta.h"
#include "Connessione.h"
#include "ErroriArchiviazione.h"
#include "FileDiProva.h"
#include "ImportazioneCartella.h"
#include "LimiteDimensioneFile.h"
#include "ModificaArchiviazione.h"
#include "Orologio.h"
#include "Percorsi.h"
#include "RoutineComuni.h"
#include "SchemaDatabase.h"
#include "StatoCondiviso.h"
#include "StringaConnessione.h"
#include "TransazioneArchiviazione.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <optional>
#include <thread>

#include <csignal>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>

namespace
{
// Builds a document request filed into banco's archive under the source's own file name. The dates
// are typed dd/MM/yyyy and come back from Posta as yyyy-MM-dd, so "05/02/2006" reads back as
// "2006-02-05". The apostrophe in Nota makes every test that stores this request also check that
// quoting reaches the database unchanged.
DocumentoDaArchiviare documento(const BancoArchiviazione &banco, const QString &sorgente)
{
    DocumentoDaArchiviare d;
    d.Sorgente = sorgente;
    d.NomeDocumento = QFileInfo(sorgente).fileName();
    d.CartellaDocumenti = banco.archivio();
    d.Dati.tipo = QStringLiteral("Fattura");
    d.Dati.NumDoc = QStringLiteral("12");
    d.Dati.data = QStringLiteral("05/02/2006");
    d.Dati.DataArchivio = QStringLiteral("01/03/2006");
    d.Dati.Argomento = QStringLiteral("Contratti");
    d.Dati.Nota = QStringLiteral("nota con l'apostrofo");
    return d;
}

// Builds a folder request whose name and Argomento are both the source's last path component, so
// ".../Contratti" files as "Contratti". The archive is passed as a plain path rather than a banco,
// so the child process can use it too.
CartellaDaArchiviare cartella(const QString &archivio, const QString &sorgente)
{
    CartellaDaArchiviare c;
    c.Sorgente = sorgente;
    c.NomeCartella = c.Dati.Argomento = QFileInfo(sorgente).fileName();
    c.CartellaDocumenti = archivio;
    c.Dati.tipo = QStringLiteral("Contratto");
    c.Dati.DataArchivio = QStringLiteral("01/03/2006");
    return c;
}

// Run as a child by archiviazioniUccise: one filing of sorgente (a document
// or a folder), then the end.
int ArchiviaDaFiglio(const QString &stringa, const QString &archivio, const QString &sorgente)
{
    // Pins the clock the filing reads to 1 March 2006, 10:00, the same moment the parent's
    // expectations for this run are written against.
    ImpostaOrologio([] { return QDateTime(QDate(2006, 3, 1), QTime(10, 0)); });
    Connessione c(stringa);
    // A directory source goes through the folder filing and anything else through the document
    // filing. The parent kills the child at a random moment, so the return is reached only when
    // the filing finishes first; archiviazioniUccise accepts that ending too.
    if (QFileInfo(sorgente).isDir()) {
        ArchiviaCartella(c, cartella(archivio, sorgente));
        return 0;
    }
    // Filled by hand because the child has no BancoArchiviazione to hand to documento().
    // NomeDocumento still takes the source's name, and the archive name's extension is derived
    // from it.
    DocumentoDaArchiviare d;
    d.Sorgente = sorgente;
    d.NomeDocumento = QFileInfo(sorgente).fileName();
    d.CartellaDocumenti = archivio;
    d.Dati.tipo = QStringLiteral("Fattura");
    d.Dati.DataArchivio = QStringLiteral("01/03/2006");
    ArchiviaDocumento(c, d);
    return 0;
}

// Run as a child by collocazioniDiArchiviazioniUccise: a folder filing
// killed once its copy is in place, before or after its commit; in a run
// (as an import's), after a first filing of the run has committed.
int CollocaDaFiglio(const QString &stringa, const QString &archivio, const QString &sorgente, bool conferma,
                    bool inSerie)
{
    Connessione c(stringa);
    // The work copy folder inside the archive: copia() is where the tree is copied before being
    // placed, and sostituiti() is handed to every Colloca of this process.
    CartellaDiCopia lavoro(archivio);
    // One mark shared by all the run's transactions. segnoDiUnaSerieInVita shows that a run keeps
    // a single mark in .archiviazione-in-corso from its first placement to its end.
    SegnoDiSerie serie;
    // Writes the Posta row by hand with the name as both Stampa and Argomento. Each call site
    // passes its own past-year protocol, so the row cannot clash with the 1/2006 that the parent's
    // next filing takes.
    const auto inserisci = [&c](const QString &nome, const QString &protocollo) {
        c.Esegui(QStringLiteral("INSERT INTO Posta (Stampa, Argomento, DataArchivio, Protocollo) "
                                "VALUES (?, ?, '2006-03-01', ?)"),
                 {nome, nome, protocollo});
    };
    // In a run, a first document is placed and committed through the same mark before the folder.
    // The killed filing is then the second of a run whose mark is already in use, and primo.pdf
    // stays filed, as the parent expects.
    if (inSerie) {
        const QString primo = UnisciPercorso(lavoro.copia(), QStringLiteral("primo"));
        ScriviFile(primo, "primo della serie");
        TransazioneArchiviazione transazione(c, archivio, &serie);
        transazione.Colloca(primo, archivio, QStringLiteral("primo.pdf"), lavoro.sostituiti());
        inserisci(QStringLiteral("primo.pdf"), QStringLiteral("8/2005"));
        transazione.Conferma();
    }
    // A failed copy returns 1, a normal exit, which the parent's CrashExit check turns into a
    // failure instead of a silent pass.
    if (!CopiaCartella(sorgente, lavoro.copia()))
        return 1;
    // The run's mark is shared only in run mode; a standalone filing gets nullptr and so its own
    // mark.
    TransazioneArchiviazione transazione(c, archivio, inSerie ? &serie : nullptr);
    const QString nome = QFileInfo(sorgente).fileName();
    // Places the copy at archivio/nome. When a folder of that name already exists, the copy is
    // merged into it: the parent then finds the old-only entries beside the copied ones.
    transazione.Colloca(lavoro.copia(), archivio, nome, lavoro.sostituiti());
    // With conferma the row is inserted and committed before the kill. The commit goes through the
    // connection, not through transazione.Conferma(), so only the database step is done and the
    // transaction object's own confirmation never runs.
    if (conferma) {
        inserisci(nome, QStringLiteral("9/2005"));
        c.ConfermaTransazione();
    }
    ::raise(SIGKILL);
    return 1;
}

// Run as a child by archiviazioneUccisaDopoLaCopia: a document filing killed
// once its copy has its archive name, before or after its commit.
int CopiaDaFiglio(const QString &stringa, const QString &archivio, const QString &sorgente, bool conferma)
{
    // Same fixed clock as ArchiviaDaFiglio, so the protocol name comes out as 1_2006.pdf on the
    // empty counter the parent starts from.
    ImpostaOrologio([] { return QDateTime(QDate(2006, 3, 1), QTime(10, 0)); });
    Connessione c(stringa);
    // ArchiviaNellaTransazione copies the source into the archive under its protocol name inside
    // this transaction. archiviazioneUccisaDopoLaCopia then reads 1_2006.pdf with the source's
    // bytes after the kill.
    TransazioneArchiviazione transazione(c, archivio);
    ArchiviaNellaTransazione(transazione, sorgente, archivio, {{QStringLiteral("DataArchivio"), QStringLiteral("2006-03-01")}});
    // Only in conferma mode is the database committed before the kill. Otherwise the counter step
    // and the row die uncommitted, and the parent sees the counter still empty.
    if (conferma)
        c.ConfermaTransazione();
    ::raise(SIGKILL);
    return 1;
}

// A filing of the kind tipo (see avanziRimossiDaOgniArchiviazione) of
// something new; returns the lines its closing message or list gets of the
// undo of killed filings.
QStringList ArchiviaDiOgniTipo(const QString &tipo, const BancoArchiviazione &banco, Connessione &c)
{
    // Holds the sources of the folder, transport and import kinds outside the archive, so none of
    // them counts as a file already in the archive.
    QTemporaryDir altrove;
    // Each branch returns the warnings its filing reports; the callers compare them against an
    // empty list or a single expected warning.
    if (tipo == QLatin1String("documento"))
        return ArchiviaDocumento(c, documento(banco, banco.sorgente(QStringLiteral("offerta.pdf"), "nuovo"))).Avvisi;
    if (tipo == QLatin1String("cartella")) {
        const QString sorgente = CreaAlbero(altrove.filePath(QStringLiteral("Contratti")));
        const auto esito = ArchiviaCartella(c, cartella(banco.archivio(), sorgente));
        // A null result means the folder filing was interrupted; the marker line makes the
        // caller's comparison fail visibly instead of passing as "no warnings".
        return esito ? esito->Avvisi : QStringList{QStringLiteral("interrotta")};
    }
    if (tipo == QLatin1String("posta")) {
        // A Maildir mailbox with one message carrying a PDF attachment. FetchUnreadOnly is cleared
        // so the message is fetched whatever its read state, and message 0 is that message.
        CasellaDiProva casella(CasellaDiProva::Tipo::Maildir);
        casella.aggiungi(MessaggioDiProva("a@example.com", "Ordine", "testo", {{"filename=\"ordine.pdf\"", "PDF"}}));
        CasellaPosta posta;
        posta.SignOn(casella.posizione());
        posta.FetchUnreadOnly = false;
        posta.Fetch();
        return ArchiviaMessaggio(c, posta.Messaggio(0), banco.archivio()).Avvisi;
    }
    if (tipo == QLatin1String("trasporti")) {
        DatiTrasporto dati;
        dati.NrBD = QStringLiteral("12");
        dati.DataBD = QStringLiteral("28/02/2006");
        // A minimal PDF header as the single transport document, filed under the delivery note
        // number and date set above.
        const QString ldv = altrove.filePath(QStringLiteral("ldv.pdf"));
        ScriviFile(ldv, "%PDF-1.4");
        return ArchiviaTrasporti(c, dati, {ldv}, banco.archivio()).Avvisi;
    }
    // Every other kind value is taken as an import. The list lives in a separate temporary folder
    // so it is not itself among altrove's files, which keeps the expected count at exactly one.
    QTemporaryDir elenchi;
    const QString elenco = elenchi.filePath(QStringLiteral("elenco.txt"));
    ScriviFile(altrove.filePath(QStringLiteral("nuovo.pdf")), "nuovo");
    // Never set, so the import always runs to its end.
    const std::atomic<bool> interrompi = false;
    if (ImportaCartella({altrove.path(), banco.archivio(), banco.stringa(), elenco}, interrompi).Archiviati != 1)
        return {QStringLiteral("non importato")};
    // The list: its first two lines, the file's path, what its filing found, an empty line, the count.
    const QStringList righe = QString::fromUtf8(LeggiFile(elenco)).split(QStringLiteral("\r\n"));
    // Keeps the pieces between the first three and the last three. A 7-piece split gives mid(3,
    // 1), a single warning line; a 6-piece split gives mid(3, 0), an empty list.
    return righe.mid(3, righe.size() - 3 - 3);
}

// The program's log.
QStringList RigheDelLog()
{
    // The text "(manca)" coming back from LeggiFile is taken as no log at all and gives an empty
    // list. Otherwise the log is split on CRLF with empty pieces dropped, so a trailing line break
    // adds no line.
    const QString testo = QString::fromUtf8(LeggiFile(Stato().CartellaProgramma + QStringLiteral("/LogArchiviazione.txt")));
    return testo == QLatin1String("(manca)") ? QStringList() : testo.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

// A folder filing of sorgente in a child, killed as modo says (see CollocaDaFiglio).
void UccidiCollocazione(const BancoArchiviazione &banco, const QString &sorgente, const QString &modo = QString())
{
    // Starts this executable with --colloca. main finds "conferma" and "serie" by substring in
    // modo, so the default empty modo means an uncommitted, standalone filing.
    QProcess figlio;
    figlio.setProcessChannelMode(QProcess::ForwardedChannels);
    figlio.start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--colloca"), banco.stringa(), banco.archivio(), sorgente, modo});
    // Waits with no time limit. CrashExit proves the child reached its SIGKILL rather than
    // returning early on a failed copy.
    QVERIFY(figlio.waitForFinished(-1));
    QCOMPARE(figlio.exitStatus(), QProcess::CrashExit);
}

// Runs a filing and returns the number of the error it was refused with (0: filed).
qint64 numeroErrore(Connessione &c, const DocumentoDaArchiviare &d, QString *descrizione = nullptr)
{
    // Only Errore is caught, and its number is returned with, optionally, its description. Any
    // other exception escapes to the calling test, and 0 means the filing went through.
    try {
        ArchiviaDocumento(c, d);
    } catch (const Errore &e) {
        if (descrizione)
            *descrizione = e.Descrizione();
        return e.Numero();
    }
    return 0;
}
} // namespace

// Each private slot is one test. A slot ending in _data supplies the rows that QFETCH reads in the
// slot of the same name without the suffix.
class TestArchiviazione : public QObject
{
    Q_OBJECT

private slots:
    // On an empty counter the first number is 1/2006, and the archive name replaces the slash with
    // an underscore and adds the source's extension: 1/2006 becomes 1_2006.pdf. Without
    // EliminaSorgente the source is copied, not moved.
    void archiviaCopiaConNomeDiProtocollo()
    {
        BancoArchiviazione banco;
        const QString sorgente = banco.sorgente(QStringLiteral("offerta.pdf"), "primo");
        Connessione c(banco.stringa());
        const EsitoArchiviazione esito = ArchiviaDocumento(c, documento(banco, sorgente));
        QCOMPARE(esito.Protocollo, QStringLiteral("1/2006"));
        QCOMPARE(esito.Stampa, QStringLiteral("1_2006.pdf"));
        QCOMPARE(esito.IdContatto, QString());
        QCOMPARE(banco.fileArchivio(), QStringList{QStringLiteral("1_2006.pdf")});
        QCOMPARE(LeggiFile(banco.archivio() + QStringLiteral("/1_2006.pdf")), QByteArray("primo"));
        QVERIFY(QFileInfo::exists(sorgente));
        QSqlQuery q = c.Esegui(QStringLiteral(
            "SELECT Stampa, tipo, NumDoc, data, DataArchivio, Argomento, Nota, Protocollo, Percorso, IdAnagrafica, "
            "DataSped FROM Posta"));
        QVERIFY(q.next());
        const QStringList attesi = {"1_2006.pdf", "Fattura", "12", "2006-02-05", "2006-03-01", "Contratti",
                                    "nota con l'apostrofo", "1/2006"};
        for (int i = 0; i < attesi.size(); ++i)
            QCOMPARE(q.value(i).toString(), attesi.at(i));
        // Percorso, IdAnagrafica and DataSped stay NULL: the request names no other folder, no
        // contact and no shipping date.
        QVERIFY(q.value(8).isNull());
        QVERIFY(q.value(9).isNull());
        QVERIFY(q.value(10).isNull());

        // The next one counts up; the extension is the filed file's, not the typed name's.
        DocumentoDaArchiviare secondo = documento(banco, banco.sorgente(QStringLiteral("LEGGIMI"), "secondo"));
        // The source "LEGGIMI" has no extension, and the typed ".doc" is ignored, so number 2
        // becomes "2_2006." with an empty extension after the dot.
        secondo.NomeDocumento = QStringLiteral("scritto.doc");
        QCOMPARE(ArchiviaDocumento(c, secondo).Stampa, QStringLiteral("2_2006."));
        QCOMPARE(banco.contatore(), QStringLiteral("2/2006"));
    }

    // With EliminaSorgente the source is removed only once the filing has completed, and the
    // archive holds the single filed copy.
    void spostamentoEliminaLaSorgenteDopoLaConferma()
    {
        BancoArchiviazione banco;
        DocumentoDaArchiviare d = documento(banco, banco.sorgente(QStringLiteral("offerta.pdf")));
        d.EliminaSorgente = true;
        Connessione c(banco.stringa());
        ArchiviaDocumento(c, d);
        QVERIFY(!QFileInfo::exists(d.Sorgente));
        QCOMPARE(banco.fileArchivio(), QStringList{QStringLiteral("1_2006.pdf")});
    }

    // A Posta row with the same Stampa counts as the same document when its Percorso is NULL or
    // empty, both taken as the archive folder. A row naming another folder does not block the
    // filing.
    void duplicatoRifiutato_data()
    {
        QTest::addColumn<QVariant>("percorso");
        QTest::addColumn<bool>("rifiutato");
        QTest::newRow("percorso nullo") << QVariant(QMetaType(QMetaType::QString)) << true;
        // Built from an empty QLatin1String, so the value is an empty string rather than a null
        // one, and the two rows check both spellings.
        QTest::newRow("percorso vuoto") << QVariant(QString(QLatin1String(""))) << true;
        QTest::newRow("in un'altra cartella") << QVariant(QStringLiteral("/altrove")) << false;
    }

    void duplicatoRifiutato()
    {
        QFETCH(QVariant, percorso);
        QFETCH(bool, rifiutato);
        BancoArchiviazione banco;
        // The counter is preset to 7/2006 so the refusal can be shown not to advance it.
        banco.esegui(QStringLiteral("INSERT INTO Protocollo VALUES (7, 2006)"));
        banco.esegui(QStringLiteral("INSERT INTO Posta (Stampa, Percorso, DataArchivio, Protocollo) "
                                    "VALUES ('l''offerta.pdf', ?, '2006-02-20', '7/2006')"),
                     {percorso});
        const QString sorgente = banco.sorgente(QStringLiteral("l'offerta.pdf"));
        Connessione c(banco.stringa());
        QString descrizione;
        const qint64 numero = numeroErrore(c, documento(banco, sorgente), &descrizione);
        if (!rifiutato) {
            QCOMPARE(numero, 0);
            return;
        }
        QCOMPARE(numero, ErroriArchiviazione::DocumentoGiaArchiviato);
        // The description gives the stored date 2006-02-20 as 20/02/2006, together with the
        // existing row's protocol.
        QCOMPARE(descrizione, QStringLiteral("Il documento risulta archiviato in data: 20/02/2006 n. protocollo: 7/2006"));
        QCOMPARE(banco.contatore(), QStringLiteral("7/2006"));
        QCOMPARE(banco.valore(QStringLiteral("SELECT COUNT(*) FROM Posta")), QStringLiteral("1"));
        QVERIFY(banco.fileArchivio().isEmpty());
    }

    // The blocking row has nothing but Stampa (no protocol, no date, no Percorso), and the filing
    // of that name is still refused as already filed.
    void rigaSenzaProtocolloRifiutataComunque()
    {
        BancoArchiviazione banco;
        banco.esegui(QStringLiteral("INSERT INTO Posta (Stampa) VALUES ('stampa.pdf')"));
        Connessione c(banco.stringa());
        QCOMPARE(numeroErrore(c, documento(banco, banco.sorgente(QStringLiteral("stampa.pdf")))),
                 ErroriArchiviazione::DocumentoGiaArchiviato);
    }

    // Each failure after the row was written: nothing stays, the source included.
    void fallimentoAnnullaTutto_data()
    {
        // Each row forces one failure at a different step after the counter and row work has
        // started. The test then checks that the counter, rows, contact, folder and source are all
        // exactly as they were.
        QTest::addColumn<QString>("caso");
        QTest::addColumn<qint64>("numero");
        QTest::newRow("cartella archivio sparita") << "cartella" << ErroriArchiviazione::PercorsoNonTrovato;
        QTest::newRow("lettura fallita a meta copia") << "lettura" << ErroriArchiviazione::ErroreAccessoFile;
        QTest::newRow("nome finale occupato da una cartella") << "cartellaOmonima" << ErroriArchiviazione::FileSenzaRigaNellArchivio;
        // A folder where no file can be created, also for root.
        QTest::newRow("cartella in sola lettura") << "solaLettura" << ErroriArchiviazione::AccessoNegato;
        // The file size limit stands in for a full disk.
        QTest::newRow("archivio pieno") << "pieno" << ErroriArchiviazione::ErroreAccessoFile;
        QTest::newRow("riga rifiutata dal database") << "trigger" << ErroreVincolo;
        QTest::newRow("contatore al massimo") << "massimo" << qint64(6);
        // The archive name outgrows what the file system allows.
        QTest::newRow("nome finale troppo lungo") << "lungo" << ErroriArchiviazione::NomeDocumentoNonValido;
    }

    // The counter starts at 4/2006, so the filing would take 5/2006. This is why the default
    // branch blocks the name 5_2006.pdf with a directory of that name.
    void fallimentoAnnullaTutto()
    {
        QFETCH(QString, caso);
        QFETCH(qint64, numero);
        BancoArchiviazione banco;
        banco.esegui(QStringLiteral("INSERT INTO Protocollo VALUES (4, 2006)"));
        DocumentoDaArchiviare d = documento(banco, banco.sorgente(QStringLiteral("offerta.pdf")));
        // The source is set to be moved and a contact with a code is given, so the checks below
        // also prove that neither the move nor the contact insert survives the failure.
        d.EliminaSorgente = true;
        d.Dati.DatiAnagrafica = QStringList{"C1", "Rossi Srl", "", "", "", "", "", ""};
        if (caso == QLatin1String("cartella"))
            d.CartellaDocumenti = banco.archivio() + QStringLiteral("/manca");
        else if (caso == QLatin1String("lettura"))
            d.Sorgente = QStringLiteral("/proc/self/mem"); // a read error after the copy has begun
        else if (caso == QLatin1String("solaLettura"))
            d.CartellaDocumenti = QStringLiteral("/proc/self");
        else if (caso == QLatin1String("pieno"))
            d.Sorgente = banco.sorgente(QStringLiteral("grande.pdf"), QByteArray(2 << 20, 'g'));
        else if (caso == QLatin1String("trigger"))
            banco.esegui(QStringLiteral("CREATE TRIGGER rifiuta BEFORE INSERT ON Posta "
                                        "BEGIN SELECT RAISE(ABORT, 'riga rifiutata'); END"));
        else if (caso == QLatin1String("lungo"))
            d.Sorgente = banco.sorgente(QStringLiteral("a.") + QString(250, QLatin1Char('x')));
        else if (caso == QLatin1String("massimo"))
            banco.esegui(QStringLiteral("UPDATE Protocollo SET Numero = 2147483647"));
        else
            QVERIFY(QDir(banco.archivio()).mkdir(QStringLiteral("5_2006.pdf")));
        // Snapshot of the folder before the failure, compared after it so that no partial copy or
        // work entry may remain.
        const QStringList primaArchivio = banco.fileArchivio();
        Connessione c(banco.stringa());
        {
            // Lives only in this block, so the size limit covers the failing filing alone and not
            // the checks below.
            std::optional<LimiteDimensioneFile> limite;
            if (caso == QLatin1String("pieno"))
                limite.emplace((1 << 20) + 1000); // ends mid-block: a short write
            QString descrizione;
            QCOMPARE(numeroErrore(c, d, &descrizione), numero);
            // The user reads why the disk refused the copy, not "Unknown error".
            if (caso == QLatin1String("pieno"))
                QVERIFY2(descrizione.contains(QString::fromLocal8Bit(std::strerror(EFBIG))), qPrintable(descrizione));
        }
        // A failure leaves no open transaction behind on the connection.
        QVERIFY(!c.InTransazione());
        // The counter is unchanged: still 4/2006, or the maximum in the "massimo" row.
        QCOMPARE(banco.contatore(), caso == QLatin1String("massimo") ? QStringLiteral("2147483647/2006")
                                                                     : QStringLiteral("4/2006"));
        QCOMPARE(banco.valore(QStringLiteral("SELECT COUNT(*) FROM Posta")), QStringLiteral("0"));
        QCOMPARE(banco.valore(QStringLiteral("SELECT COUNT(*) FROM anagrafica")), QStringLiteral("0"));
        QCOMPARE(banco.fileArchivio(), primaArchivio);
        QVERIFY(QFileInfo::exists(d.Sorgente));
    }

    // A counter set back to an earlier year restarts the count at 1: the
    // filing is refused instead of giving 1/2006 a second time.
    void numeroGiaAssegnatoRifiutato()
    {
        // The counter holds 60/2005 while 1/2006 and 2/2006 already exist. A filing in 2006
        // restarts the count at 1, which is taken, and the filing is refused instead of reusing
        // the number.
        BancoArchiviazione banco;
        banco.esegui(QStringLiteral("INSERT INTO Protocollo VALUES (60, 2005)"));
        for (const char *p : {"1/2006", "2/2006"})
            banco.esegui(QStringLiteral("INSERT INTO Posta (Stampa, Protocollo) VALUES ('altro.pdf', ?)"), {QLatin1String(p)});
        const DocumentoDaArchiviare d = documento(banco, banco.sorgente(QStringLiteral("offerta.pdf")));
        const QStringList primaArchivio = banco.fileArchivio();
        Connessione c(banco.stringa());
        QString descrizione;
        QCOMPARE(numeroErrore(c, d, &descrizione), ErroriArchiviazione::ProtocolloGiaAssegnato);
        QCOMPARE(descrizione, QStringLiteral("Il numero di protocollo 1/2006 è già assegnato a un documento archiviato: "
                                             "controllare il contatore del protocollo nelle impostazioni."));
        QVERIFY(!c.InTransazione());
        // The refused restart leaves the counter at its old year's value, and no second 1/2006 row
        // appears.
        QCOMPARE(banco.contatore(), QStringLiteral("60/2005"));
        QCOMPARE(banco.valore(QStringLiteral("SELECT COUNT(*) FROM Posta WHERE Protocollo = '1/2006'")), QStringLiteral("1"));
        QCOMPARE(banco.fileArchivio(), primaArchivio);
    }

    void confermaFallitaInSpostamentoNonPerdeIlDocumento()
    {
        BancoArchiviazione banco;
        DocumentoDaArchiviare d = documento(banco, banco.sorgente(QStringLiteral("offerta.pdf"), "unico"));
        d.EliminaSorgente = true;
        // Another station reading keeps the commit from taking the file.
        Connessione lettore(banco.stringa(), Connessione::Accesso::SolaLettura);
        lettore.Esegui(QStringLiteral("BEGIN"));
        QSqlQuery lettura = lettore.Esegui(QStringLiteral("SELECT COUNT(*) FROM Posta"));
        QVERIFY(lettura.next());
        Connessione c(banco.stringa());
        // A 100 ms busy timeout makes the blocked commit give up quickly instead of waiting.
        c.Esegui(QStringLiteral("PRAGMA busy_timeout=100"));
        QString descrizione;
        QCOMPARE(numeroErrore(c, d, &descrizione), ErroreDatabase);
        QVERIFY2(descrizione.startsWith(QStringLiteral("Impossibile confermare l'archiviazione")), qPrintable(descrizione));
        lettura.finish();
        lettore.Esegui(QStringLiteral("COMMIT"));
        // Even with EliminaSorgente the source is whole, and the archive holds no copy. A failed
        // commit means no row names the file, so keeping it would leave an unreferenced document.
        QVERIFY(QFileInfo::exists(d.Sorgente));
        QCOMPARE(LeggiFile(d.Sorgente), QByteArray("unico"));
        QVERIFY2(banco.fileArchivio().isEmpty(), qPrintable(banco.fileArchivio().join(',')));
        // The counter step was never committed, which is why the retry below gets 1/2006 again and
        // this time moves the source away.
        QCOMPARE(banco.contatore(), QString());
        QCOMPARE(banco.valore(QStringLiteral("SELECT COUNT(*) FROM Posta")), QStringLiteral("0"));
        // The same number is given again afterwards.
        QCOMPARE(ArchiviaDocumento(c, d).Protocollo, QStringLiteral("1/2006"));
        QVERIFY(!QFileInfo::exists(d.Sorgente));
    }

    void archivioBloccatoDaUnAltraPostazione()
    {
        BancoArchiviazione banco;
        DocumentoDaArchiviare d = documento(banco, banco.sorgente(QStringLiteral("offerta.pdf")));
        d.EliminaSorgente = true;
        // Another connection's open transaction makes c unable to begin within the 100 ms timeout.
        // The failure comes at the start, before any copy, and the source and folder stay
        // untouched.
        Connessione altra(banco.stringa());
        altra.IniziaTransazione();
        Connessione c(banco.stringa());
        c.Esegui(QStringLiteral("PRAGMA busy_timeout=100"));
        QString descrizione;
        QCOMPARE(numeroErrore(c, d, &descrizione), ErroreDatabase);
        QVERIFY2(descrizione.startsWith(QStringLiteral("Impossibile avviare l'archiviazione")), qPrintable(descrizione));
        altra.AnnullaTransazione();
        QVERIFY(QFileInfo::exists(d.Sorgente));
        QVERIFY(banco.fileArchivio().isEmpty());
        QCOMPARE(banco.contatore(), QString());
    }

    // A file already under the next number's name is never overwritten. While a row names it, the
    // refusal is FileArchivioOccupato and its description names the file. Once no row names it,
    // the refusal is FileSenzaRigaNellArchivio. Both times the counter stays empty.
    void fileDiUnaRigaConfermataMaiSovrascritto()
    {
        BancoArchiviazione banco;
        // A row whose protocol is another holds the name the next number gives.
        banco.esegui(QStringLiteral("INSERT INTO Posta (Stampa, DataArchivio, Protocollo) VALUES ('1_2006.pdf', '2006-01-02', '7/2005')"));
        const QString archiviato = banco.archivio() + QStringLiteral("/1_2006.pdf");
        {
            QFile f(archiviato);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("originale");
        }
        Connessione c(banco.stringa());
        QString descrizione;
        QCOMPARE(numeroErrore(c, documento(banco, banco.sorgente(QStringLiteral("nuovo.pdf"), "nuovo")), &descrizione),
                 ErroriArchiviazione::FileArchivioOccupato);
        QVERIFY(descrizione.contains(QStringLiteral("1_2006.pdf")));
        QCOMPARE(LeggiFile(archiviato), QByteArray("originale"));
        QCOMPARE(banco.fileArchivio(), QStringList{QStringLiteral("1_2006.pdf")});
        QCOMPARE(banco.contatore(), QString());

        // No row names it any more: it is still no one's to replace.
        banco.esegui(QStringLiteral("DELETE FROM Posta"));
        QCOMPARE(numeroErrore(c, documento(banco, banco.sorgente(QStringLiteral("nuovo.pdf"), "nuovo")), &descrizione),
                 ErroriArchiviazione::FileSenzaRigaNellArchivio);
        // The complete text the user reads when the next name is taken by a file that no row
        // names.
        QCOMPARE(descrizione, QStringLiteral("Il file \"1_2006.pdf\" esiste già nella cartella dei documenti e nessun "
                                             "documento archiviato lo indica: il documento non è stato archiviato. "
                                             "Controllare il contatore del protocollo o la cartella dei documenti."));
        QCOMPARE(LeggiFile(archiviato), QByteArray("originale"));
        QCOMPARE(banco.contatore(), QString());
    }

    // The archive folder holds documents that the database does not name:
    // filed before a database restored from an older backup was put back, or
    // before a missing one was made anew, or by another station with a
    // database of its own. The next filing's name is taken: it is refused,
    // naming the file, and every document stays as it is.
    void documentiCheIlDatabaseNonConosce_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<int>("archiviati");
        QTest::addColumn<QString>("contatore");
        QTest::addColumn<QString>("occupato");
        QTest::newRow("database da un backup precedente") << "backup" << 6 << "2/2006" << "3_2006.pdf";
        QTest::newRow("database mancante rifatto vuoto") << "mancante" << 3 << "" << "1_2006.pdf";
        QTest::newRow("seconda postazione con il suo database") << "postazione" << 3 << "" << "1_2006.pdf";
    }

    // The archive is filled with consecutive numbers, 1_2006.pdf onward. Then the database is
    // swapped for a copy taken after the second filing, for a new empty one, or for another
    // station's own file.
    void documentiCheIlDatabaseNonConosce()
    {
        QFETCH(QString, caso);
        QFETCH(int, archiviati);
        QFETCH(QString, contatore);
        QFETCH(QString, occupato);
        BancoArchiviazione banco;
        const QString database = Stato().PercorsoDatabase;
        QTemporaryDir altrove;
        const QString copia = altrove.filePath(QStringLiteral("copia.mdb"));
        {
            Connessione c(banco.stringa());
            for (int i = 1; i <= archiviati; ++i) {
                ArchiviaDocumento(c, documento(banco, banco.sorgente(QStringLiteral("doc%1.pdf").arg(i), QByteArray::number(i))));
                // A copy of the database taken right after the second filing. In the "backup" row
                // this gives counter 2/2006 and 2 rows, so the next name, 3_2006.pdf, is already
                // in the folder.
                if (i == 2)
                    QVERIFY(QFile::copy(database, copia));
            }
        }
        QString stringa = banco.stringa();
        if (caso == QLatin1String("backup")) {
            QVERIFY(QFile::remove(database) && QFile::copy(copia, database));
        } else if (caso == QLatin1String("mancante")) {
            QVERIFY(QFile::remove(database));
            // Replaces the deleted database with a new, empty one, so the counter restarts and the
            // next name is 1_2006.pdf, already taken.
            CreaDatabase(database);
        } else {
            const QString suo = altrove.filePath(QStringLiteral("dati.mdb"));
            CreaDatabase(suo);
            // Leaves the shared database alone and connects to a new one of its own, which
            // restarts at 1 just the same.
            stringa = CostruisciStringaConnessione(suo);
        }
        const QStringList prima = banco.fileArchivio();
        QCOMPARE(prima.size(), archiviati);
        Connessione c(stringa);
        DocumentoDaArchiviare d = documento(banco, banco.sorgente(QStringLiteral("nuovo.pdf"), "nuovo"));
        d.EliminaSorgente = true;
        QString descrizione;
        QCOMPARE(numeroErrore(c, d, &descrizione), ErroriArchiviazione::FileSenzaRigaNellArchivio);
        QVERIFY2(descrizione.contains(QLatin1Char('"') + occupato + QLatin1Char('"')), qPrintable(descrizione));
        QVERIFY(!c.InTransazione());
        QCOMPARE(banco.fileArchivio(), prima);
        // Every document filed before the swap keeps its own content: the refusal touched nothing.
        for (int i = 1; i <= archiviati; ++i)
            QCOMPARE(LeggiFile(banco.archivio() + QStringLiteral("/%1_2006.pdf").arg(i)), QByteArray::number(i));
        QVERIFY(QFileInfo::exists(d.Sorgente));
        // The number was not used.
        QSqlQuery q = c.Esegui(QStringLiteral("SELECT (SELECT Numero || '/' || anno FROM Protocollo), "
                                              "(SELECT COUNT(*) FROM Posta)"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).isNull() ? QString() : q.value(0).toString(), contatore);
        // The backup keeps its 2 rows and counter 2/2006; the other two cases show 0 rows and an
        // empty counter, so no number was used.
        QCOMPARE(q.value(1).toInt(), contatore.isEmpty() ? 0 : 2);
    }

    // The first filing of a run, under the write lock, sweeps only what is
    // provably the program's and abandoned: the temporary copies no filing
    // holds, the copy folders of earlier builds whose lock no one holds.
    // Nothing else in the folder is touched, whatever its name: the date and
    // time names of phones and scanners, a number not given yet, a stray
    // copy of an earlier build, which no record says the program made.
    void avanziDiArchiviazioniInterrotte()
    {
        BancoArchiviazione banco;
        const QDir archivio(banco.archivio());
        // Writes into the archive through ScriviFile, which the test relies on to create the
        // intermediate folders in names like ".copia-cartella-0123abcd/copia/a.pdf".
        auto scrivi = [&archivio](const QString &nome, const QByteArray &byte) {
            ScriviFile(archivio.filePath(nome), byte);
        };
        // These three entries are the ones expected to go: a temporary copy in the work folder
        // that no filing holds, and an old-style copy folder together with its lock file. None of
        // them is in attesi below.
        scrivi(QStringLiteral(".archiviazione-in-corso/.archivia-0123456789abcdef.tmp"), "copia a metà");
        scrivi(QStringLiteral(".copia-cartella-0123abcd/copia/a.pdf"), "copia di una versione precedente");
        scrivi(QStringLiteral(".copia-cartella-0123abcd.lock"), QByteArray());
        // Names that look like the program's but come with no record of having been made by it:
        // camera date names, a later number, the next number in another extension, a name ending
        // in a bare dot, old-style temporary names at the top level. All must survive with their
        // content.
        const QStringList dellUtente = {QStringLiteral("20240115_143022.jpg"), QStringLiteral("20261217_093000.pdf"),
                                        QStringLiteral("123_45678.csv"),       QStringLiteral("3_2027.odt"),
                                        QStringLiteral("5_2006.pdf"),          QStringLiteral("1_2006.jpg"),
                                        QStringLiteral("1_2006."),             QStringLiteral(".archivia-00000000000000ab.tmp"),
                                        QStringLiteral(".archivia-mio.tmp"),   QStringLiteral("nota.tmp"),
                                        QStringLiteral("1_2006.jpg.bak")};
        for (const QString &nome : dellUtente)
            scrivi(nome, nome.toUtf8());
        scrivi(QStringLiteral("9_2005.pdf"), "archiviato");
        banco.esegui(QStringLiteral("INSERT INTO Posta (Stampa, DataArchivio, Protocollo) VALUES ('9_2005.pdf', '2005-12-30', '9/2005')"));
        scrivi(QStringLiteral("1_2006.d/dentro"), "una cartella");

        Connessione c(banco.stringa());
        // The filing still takes 1_2006.pdf even though 1_2006.jpg, "1_2006." and the folder
        // 1_2006.d exist: only the exact name blocks a number.
        QCOMPARE(ArchiviaDocumento(c, documento(banco, banco.sorgente(QStringLiteral("offerta.pdf"), "nuovo"))).Stampa,
                 QStringLiteral("1_2006.pdf"));
        QStringList attesi = dellUtente + QStringList{QStringLiteral("1_2006.d"), QStringLiteral("1_2006.pdf"),
                                                      QStringLiteral("9_2005.pdf")};
        attesi.sort();
        QCOMPARE(banco.fileArchivio(), attesi);
        for (const QString &nome : dellUtente)
            QCOMPARE(LeggiFile(archivio.filePath(nome)), nome.toUtf8());
        QCOMPARE(LeggiFile(archivio.filePath(QStringLiteral("1_2006.pdf"))), QByteArray("nuovo"));
        QCOMPARE(LeggiFile(archivio.filePath(QStringLiteral("9_2005.pdf"))), QByteArray("archiviato"));

        // The name of the next number taken by a file no row names: refused, nothing changes.
        scrivi(QStringLiteral("2_2006.pdf"), "avanzo");
        attesi.append(QStringLiteral("2_2006.pdf"));
        attesi.sort();
        QCOMPARE(numeroErrore(c, documento(banco, banco.sorgente(QStringLiteral("altra.pdf"), "altra"))),
                 ErroriArchiviazione::FileSenzaRigaNellArchivio);
        QCOMPARE(banco.fileArchivio(), attesi);
        QCOMPARE(LeggiFile(archivio.filePath(QStringLiteral("2_2006.pdf"))), QByteArray("avanzo"));
        QCOMPARE(banco.contatore(), QStringLiteral("1/2006"));
        // Taken by a file a row names: refused as well.
        banco.esegui(QStringLiteral("INSERT INTO Posta (Stampa, DataArchivio, Protocollo) VALUES ('2_2006.pdf', '2006-01-02', '8/2005')"));
        QCOMPARE(numeroErrore(c, documento(banco, banco.sorgente(QStringLiteral("altra.pdf"), "altra"))),
                 ErroriArchiviazione::FileArchivioOccupato);
        QCOMPARE(LeggiFile(archivio.filePath(QStringLiteral("2_2006.pdf"))), QByteArray("avanzo"));
        QCOMPARE(banco.contatore(), QStringLiteral("1/2006"));
    }

    // Every kind of filing, holding the write lock, sweeps what killed filings
    // of every kind left: only entries of the program's own shape that are
    // provably abandoned. Files no row names stay, whatever their names.
    void avanziRimossiDaOgniArchiviazione_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("archiviato");
        QTest::newRow("documento") << "documento" << "2_2006.pdf";
        QTest::newRow("cartella") << "cartella" << "Contratti";
        QTest::newRow("posta") << "posta" << "2_2006.pdf";
        QTest::newRow("trasporti") << "trasporti" << "2_2006.pdf";
        QTest::newRow("importazione") << "importazione" << "nuovo.pdf";
    }

    // For each kind of filing, the abandoned work entries are removed and everything else stays.
    // archiviato is what the tested filing puts in the folder: 2_2006.pdf, the folder Contratti,
    // or nuovo.pdf for an import, which keeps its own name.
    void avanziRimossiDaOgniArchiviazione()
    {
        QFETCH(QString, tipo);
        QFETCH(QString, archiviato);
        BancoArchiviazione banco;
        Connessione c(banco.stringa());
        // Not the first filing of this run: what follows is found by the marks killed filings leave.
        ArchiviaDocumento(c, documento(banco, banco.sorgente(QStringLiteral("prima.pdf"), "prima")));
        const QString archivio = banco.archivio() + QLatin1Char('/');
        const QString copie = archivio + QStringLiteral(".copie-in-corso/");
        // Abandoned: a folder copy and a lock file whose stations are gone,
        // a filing killed with the write lock held (its mark).
        ScriviFile(copie + QStringLiteral("0123abcd/copia/a.pdf"), "a");
        ScriviFile(copie + QStringLiteral("0123abcd.lock"), QByteArray());
        ScriviFile(copie + QStringLiteral("ff.lock"), QByteArray());
        ScriviFile(archivio + QStringLiteral(".archiviazione-in-corso/.archivia-0123456789abcdef.tmp"), QByteArray());
        // Not provably abandoned, or not the program's: a copy in progress, a
        // folder without a lock file, a filed folder of a work-like name, a
        // referenced file of the number, files no record says the program
        // made (of a number not given, of one given, of a past year, a copy
        // of an earlier build's shape), a folder.
        ScriviFile(archivio + QStringLiteral(".archivia-00000000000000ab.tmp"), "vecchia versione");
        ScriviFile(archivio + QStringLiteral("2_2006.jpg"), "senza riga");
        ScriviFile(archivio + QStringLiteral("3_2006."), "senza riga");
        // A live work copy in the same place. Its root folder and lock file must survive, and so
        // must c.pdf inside it.
        const CartellaDiCopia viva(banco.archivio());
        ScriviFile(viva.copia() + QStringLiteral("/c.pdf"), "c");
        // The copy folder cafe has no lock file, so it cannot be shown abandoned and stays, and
        // the same holds for the old-style folder beside it.
        ScriviFile(copie + QStringLiteral("cafe/copia/b.pdf"), "b");
        ScriviFile(archivio + QStringLiteral(".copia-cartella-cafe/copia/b.pdf"), "b");
        // An old-style copy-folder name that a row names as a filed folder is a document and stays
        // with its content.
        ScriviFile(archivio + QStringLiteral(".copia-cartella-clienti/contratto.pdf"), "archiviata");
        banco.esegui(QStringLiteral("INSERT INTO Posta (Stampa, Argomento, DataArchivio, Protocollo) VALUES "
                                    "('.copia-cartella-clienti', '.copia-cartella-clienti', '2005-12-30', '8/2005')"));
        // A number-like name in another extension that a row does name; it stays, and the new
        // 2_2006.pdf lands beside it.
        ScriviFile(archivio + QStringLiteral("2_2006.txt"), "importato con questo nome");
        banco.esegui(QStringLiteral("INSERT INTO Posta (Stampa, DataArchivio, Protocollo) VALUES "
                                    "('2_2006.txt', '2005-12-30', '9/2005')"));
        ScriviFile(archivio + QStringLiteral("1_2006.jpg"), "di un numero dato");
        ScriviFile(archivio + QStringLiteral("7_2005.jpg"), "dell'anno scorso");
        ScriviFile(archivio + QStringLiteral("2_2006.d/dentro"), "una cartella");
        QStringList attesi = {archiviato,
                              QStringLiteral(".archivia-00000000000000ab.tmp"),
                              QStringLiteral("2_2006.jpg"),
                              QStringLiteral("3_2006."),
                              QStringLiteral(".copia-cartella-cafe"),
                              QStringLiteral(".copia-cartella-clienti"),
                              QStringLiteral(".copie-in-corso"),
                              QStringLiteral("1_2006.jpg"),
                              QStringLiteral("1_2006.pdf"),
                              QStringLiteral("2_2006.d"),
                              QStringLiteral("2_2006.txt"),
                              QStringLiteral("7_2005.jpg")};
        attesi.sort();
        // viva.copia() is <root>/copia, so the root's own name is its parent folder's name, and
        // its lock file is that name plus ".lock".
        const QString radiceViva = QFileInfo(viva.copia()).dir().dirName();
        QStringList copieAttese = {QStringLiteral("cafe"), radiceViva, radiceViva + QStringLiteral(".lock")};
        copieAttese.sort();

        // With no killed folder filing left to undo, the sweep itself reports no warning.
        QCOMPARE(ArchiviaDiOgniTipo(tipo, banco, c), QStringList());
        QCOMPARE(banco.valore(QStringLiteral("SELECT Stampa FROM Posta WHERE Protocollo = '2/2006'")), archiviato);
        QCOMPARE(banco.fileArchivio(), attesi);
        QCOMPARE(QDir(copie).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name), copieAttese);
        QCOMPARE(LeggiFile(viva.copia() + QStringLiteral("/c.pdf")), QByteArray("c"));
        QCOMPARE(LeggiFile(archivio + QStringLiteral(".copia-cartella-clienti/contratto.pdf")), QByteArray("archiviata"));
    }

    // Stations killed at any point of a filing (documents of two kinds and
    // folders): after the next filing the archive folder holds the documents
    // and folders the rows name, each whole, and no work entry or document
    // that no row names.
    void archiviazioniUccise()
    {
        BancoArchiviazione banco;
        // 24 MiB (25165824 bytes) per document, large enough that the random 30 to 350 ms kill
        // usually lands during the copy rather than after it.
        const QByteArray grande(24 << 20, 'x');
        QTemporaryDir cartelle;
        QMap<QString, QByteArray> albero;
        // Three 8 MiB parts, each ending in its own digit byte; every filed folder must match this
        // exact tree.
        for (int i = 0; i < 3; ++i)
            albero.insert(QStringLiteral("parte%1.bin").arg(i), grande.left(8 << 20) + char('0' + i));
        Connessione c(banco.stringa());
        // Not the first filing of this run: what the children leave is found by the marks they leave.
        ArchiviaDocumento(c, documento(banco, banco.sorgente(QStringLiteral("primo.pdf"), grande + 'p')));
        // A fixed seed, so each run kills at the same sequence of delays.
        QRandomGenerator casuale(20061);
        for (int giro = 0; giro < 12; ++giro) {
            QString sorgente;
            // Rounds 2, 5, 8 and 11 file folders. The others file documents: .pdf when the round
            // leaves remainder 0 by 3, .jpg when it leaves 1, each ending in its own byte 'a' +
            // round.
            if (giro % 3 == 2) {
                sorgente = cartelle.filePath(QStringLiteral("cartella%1").arg(giro));
                for (auto i = albero.cbegin(); i != albero.cend(); ++i)
                    ScriviFile(sorgente + QLatin1Char('/') + i.key(), i.value());
            } else {
                sorgente = banco.sorgente(QStringLiteral("grande%1.%2").arg(giro).arg(giro % 3 ? "jpg" : "pdf"),
                                          grande + char('a' + giro));
            }
            QProcess figlio;
            figlio.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            figlio.start(QCoreApplication::applicationFilePath(),
                         {QStringLiteral("--archivia"), banco.stringa(), banco.archivio(), sorgente});
            QVERIFY(figlio.waitForStarted());
            QTest::qWait(int(casuale.bounded(30, 350)));
            // A child already done has no pid: kill(0) would end the whole group.
            if (figlio.processId() > 0)
                ::kill(pid_t(figlio.processId()), SIGKILL);
            QVERIFY(figlio.state() == QProcess::NotRunning || figlio.waitForFinished());
        }
        // The next filing sweeps what the twelve kills left and then completes, and its own file
        // reads back whole.
        const EsitoArchiviazione esito =
            ArchiviaDocumento(c, documento(banco, banco.sorgente(QStringLiteral("ultimo.pdf"), "ultimo")));
        QCOMPARE(LeggiFile(banco.archivio() + QLatin1Char('/') + esito.Stampa), QByteArray("ultimo"));
        QStringList righe;
        QSqlQuery q = c.Esegui(QStringLiteral("SELECT Stampa FROM Posta ORDER BY Stampa"));
        while (q.next())
            righe.append(q.value(0).toString());
        righe.sort();
        // After the sweep the folder holds exactly the names the rows give: no work entry, and no
        // copy whose filing never committed.
        QCOMPARE(banco.fileArchivio(), righe);
        for (const QString &nome : std::as_const(righe)) {
            const QString percorso = banco.archivio() + QLatin1Char('/') + nome;
            if (QFileInfo(percorso).isDir())
                QCOMPARE(Albero(percorso), albero);
            else if (nome != esito.Stampa)
                QCOMPARE(QFileInfo(percorso).size(), qint64(grande.size() + 1));
        }
    }

    // A run of filings keeps one mark from its first placement to its end:
    // another station's filing between two of the run's leaves it alone, and
    // the run leaves no work entry behind.
    void segnoDiUnaSerieInVita()
    {
        BancoArchiviazione banco;
        Connessione c(banco.stringa());
        Connessione altra(banco.stringa());
        const QString provvisori = banco.archivio() + QStringLiteral("/.archiviazione-in-corso");
        // Lists the files in the work folder, hidden ones included; each is taken as one mark.
        const auto segni = [&provvisori] { return QDir(provvisori).entryList(QDir::Files | QDir::Hidden); };
        {
            CartellaDiCopia lavoro(banco.archivio());
            SegnoDiSerie serie;
            QStringList primo;
            for (int i = 0; i < 2; ++i) {
                const QString nome = QStringLiteral("serie%1.pdf").arg(i);
                const QString copia = UnisciPercorso(lavoro.copia(), nome);
                ScriviFile(copia, "della serie");
                // Each filing of the run builds its own transaction but passes the same serie.
                TransazioneArchiviazione transazione(c, banco.archivio(), &serie);
                transazione.Colloca(copia, banco.archivio(), nome, lavoro.sostituiti());
                c.Esegui(QStringLiteral("INSERT INTO Posta (Stampa, DataArchivio, Protocollo) VALUES (?, '2006-03-01', ?)"),
                         {nome, QStringLiteral("9%1/2005").arg(i)});
                transazione.Conferma();
                if (i == 0)
                    primo = segni();
                // After each commit of the run there is still exactly one mark, the one made at
                // the first placement.
                QCOMPARE(segni().size(), 1);
                QCOMPARE(segni(), primo);
                // A filing on another connection between two of the run's filings sweeps abandoned
                // entries, yet leaves the run's live mark alone.
                ArchiviaDocumento(altra, documento(banco, banco.sorgente(QStringLiteral("altra%1.pdf").arg(i), "altra")));
                QCOMPARE(segni(), primo);
            }
        }
        // Once lavoro and serie go out of scope, the folder holds only the four filed documents.
        // The run leaves neither its mark nor its copy folder, and altra's two filings took
        // 1_2006.pdf and 2_2006.pdf.
        QCOMPARE(banco.fileArchivio(), (QStringList{QStringLiteral("1_2006.pdf"), QStringLiteral("2_2006.pdf"),
                                                    QStringLiteral("serie0.pdf"), QStringLiteral("serie1.pdf")}));
    }

    // A folder filing killed after merging its copy into an unreferenced
    // folder of the same name: the next filing puts that folder back as it
    // was, unless the killed filing had committed. An entry changed since is
    // not the filing's any more and stays, and the user's own entry it had
    // moved aside comes back beside it, told. The same for a filing of a
    // run, whose mark an earlier filing of the run has already used.
    void collocazioniDiArchiviazioniUccise_data()
    {
        QTest::addColumn<bool>("confermata");
        QTest::addColumn<QString>("cambio");
        QTest::addColumn<bool>("inSerie");
        QTest::newRow("prima della conferma") << false << "" << false;
        QTest::newRow("dopo la conferma") << true << "" << false;
        QTest::newRow("cartella messa sostituita dall'utente") << false << "sostituita" << false;
        QTest::newRow("file messo modificato dall'utente") << false << "modificato" << false;
        QTest::newRow("in una serie, prima della conferma") << false << "" << true;
        QTest::newRow("in una serie, dopo la conferma") << true << "" << true;
    }

    // The folder Contratti exists before the killed filing and no row names it, so the kill leaves
    // a merge that the next filing must reverse. The only exceptions are a commit in the child, or
    // entries the user changed in the meantime.
    void collocazioniDiArchiviazioniUccise()
    {
        QFETCH(bool, confermata);
        QFETCH(QString, cambio);
        QFETCH(bool, inSerie);
        BancoArchiviazione banco;
        const QString cartellaArchiviata = banco.archivio() + QStringLiteral("/Contratti");
        // Replaced by a file and by a folder of the copy, merged into, left alone.
        ScriviFile(cartellaArchiviata + QStringLiteral("/contratto.pdf"), "vecchio");
        ScriviFile(cartellaArchiviata + QStringLiteral("/vuota"), "un file dove va una cartella");
        ScriviFile(cartellaArchiviata + QStringLiteral("/2006/aprile.txt"), "aprile");
        ScriviFile(cartellaArchiviata + QStringLiteral("/solo qui.txt"), "resta");
        // prima is the tree before the kill. unita is the merged tree: the source's entries plus
        // the two entries found only in the old folder.
        auto prima = Albero(cartellaArchiviata);
        QTemporaryDir altrove;
        const QString sorgente = CreaAlbero(altrove.filePath(QStringLiteral("Contratti")));
        auto unita = Albero(sorgente);
        unita.insert(QStringLiteral("2006/aprile.txt"), "aprile");
        unita.insert(QStringLiteral("solo qui.txt"), "resta");

        // The mode is "conferma", "serie", both or neither, separated by a space. The child looks
        // for each word by substring.
        UccidiCollocazione(banco, sorgente,
                           QStringLiteral("%1 %2").arg(confermata ? "conferma" : "", inSerie ? "serie" : ""));
        QCOMPARE(Albero(cartellaArchiviata), unita);
        QStringList avvisi;
        // The user's changed entry keeps its name and content, and the placed filing's original
        // comes back beside it under a "(originale ripristinato)" name. Two warnings result, one
        // for each fact.
        const auto cambiataDallUtente = [&](const QString &nome, const QString &ripristinato) {
            prima.insert(ripristinato, prima.take(nome));
            prima.insert(nome, "dell'utente");
            avvisi = QStringList{
                QStringLiteral("Il contenuto di Contratti/%1, collocato da un'archiviazione interrotta, è cambiato in "
                               "seguito: resta nella cartella dei documenti.")
                    .arg(nome),
                QStringLiteral("L'originale di Contratti/%1, tolto da un'archiviazione interrotta, è stato ripristinato "
                               "accanto come Contratti/%2.")
                    .arg(nome, ripristinato)};
        };
        if (cambio == QLatin1String("sostituita")) {
            // The copy turned vuota into a folder; the user replaces it with a file. The old file
            // then returns as "vuota (originale ripristinato)", since the name has no extension to
            // put the suffix before.
            QVERIFY(QDir(cartellaArchiviata + QStringLiteral("/vuota")).removeRecursively());
            ScriviFile(cartellaArchiviata + QStringLiteral("/vuota"), "dell'utente");
            cambiataDallUtente(QStringLiteral("vuota"), QStringLiteral("vuota (originale ripristinato)"));
        } else if (cambio == QLatin1String("modificato")) {
            ScriviFile(cartellaArchiviata + QStringLiteral("/contratto.pdf"), "dell'utente");
            // The suffix goes before the extension: contratto.pdf comes back as "contratto
            // (originale ripristinato).pdf".
            cambiataDallUtente(QStringLiteral("contratto.pdf"), QStringLiteral("contratto (originale ripristinato).pdf"));
        }

        Connessione c(banco.stringa());
        // The next filing on its own undoes the killed one, and its closing warnings are exactly
        // the ones prepared above.
        QCOMPARE(ArchiviaDocumento(c, documento(banco, banco.sorgente(QStringLiteral("offerta.pdf"), "nuovo"))).Avvisi,
                 avvisi);
        // After a commit in the child, the merged tree was a real filing and stays. Otherwise the
        // folder returns to prima, with any user change applied.
        QCOMPARE(Albero(cartellaArchiviata), confermata ? unita : prima);
        // Each warning is also logged once, with the " - Archiviazione - Annullamento - " tag
        // before its text.
        QCOMPARE(RigheDelLog().size(), avvisi.size());
        for (int i = 0; i < avvisi.size(); ++i)
            QVERIFY2(RigheDelLog().at(i).endsWith(QStringLiteral(" - Archiviazione - Annullamento - ") + avvisi.at(i)),
                     qPrintable(RigheDelLog().at(i)));
        // The new document, as 1_2006.pdf, and the folder. In run mode primo.pdf also stays, since
        // its filing committed before the kill.
        QStringList attesi{QStringLiteral("1_2006.pdf"), QStringLiteral("Contratti")};
        if (inSerie)
            attesi.append(QStringLiteral("primo.pdf"));
        QCOMPARE(banco.fileArchivio(), attesi);
    }

    // A document filing killed once its copy has its archive name: the next
    // filing takes the copy out (its number is given again), unless the
    // killed filing had committed; a file under that name that is not the
    // copy any more (replaced or rewritten since) is not the program's to
    // remove, and the filing is refused instead.
    void archiviazioneUccisaDopoLaCopia_data()
    {
        QTest::addColumn<bool>("confermata");
        QTest::addColumn<QString>("cambiata");
        QTest::newRow("prima della conferma") << false << "";
        QTest::newRow("dopo la conferma") << true << "";
        QTest::newRow("sostituita dall'utente") << false << "sostituita";
        QTest::newRow("riscritta sul posto") << false << "riscritta";
    }

    // The child dies after its copy 1_2006.pdf is in place. The next filing removes that copy and
    // reuses the number, unless the child committed or the file has changed since.
    void archiviazioneUccisaDopoLaCopia()
    {
        QFETCH(bool, confermata);
        QFETCH(QString, cambiata);
        BancoArchiviazione banco;
        const QString archiviato = banco.archivio() + QStringLiteral("/1_2006.pdf");
        QProcess figlio;
        figlio.setProcessChannelMode(QProcess::ForwardedChannels);
        figlio.start(QCoreApplication::applicationFilePath(),
                     {QStringLiteral("--copia"), banco.stringa(), banco.archivio(),
                      banco.sorgente(QStringLiteral("uccisa.pdf"), "uccisa"),
                      confermata ? QStringLiteral("conferma") : QStringLiteral("-")});
        QVERIFY(figlio.waitForFinished(-1));
        QCOMPARE(figlio.exitStatus(), QProcess::CrashExit);
        QCOMPARE(LeggiFile(archiviato), QByteArray("uccisa"));
        if (cambiata == QLatin1String("sostituita")) {
            ScriviFile(archiviato + QStringLiteral(".nuovo"), "dell'utente");
            // rename() puts a different file under the same name in one step, so the name is the
            // copy's but the file is not.
            QVERIFY(::rename(QFile::encodeName(archiviato + QStringLiteral(".nuovo")).constData(),
                             QFile::encodeName(archiviato).constData())
                    == 0);
        } else if (cambiata == QLatin1String("riscritta")) {
            QFile f(archiviato);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write("dell'utente");
            // Another time than the copy's, whatever the clock's grain.
            QVERIFY(f.setFileTime(QDateTime(QDate(2005, 7, 1), QTime(9, 0)), QFileDevice::FileModificationTime));
        }

        Connessione c(banco.stringa());
        QString descrizione;
        const DocumentoDaArchiviare d = documento(banco, banco.sorgente(QStringLiteral("offerta.pdf"), "nuovo"));
        // A changed file is not the program's to remove. The filing is refused naming it, and the
        // counter, left empty by the uncommitted child, stays empty.
        if (!cambiata.isEmpty()) {
            QCOMPARE(numeroErrore(c, d, &descrizione), ErroriArchiviazione::FileSenzaRigaNellArchivio);
            QVERIFY2(descrizione.contains(QStringLiteral("\"1_2006.pdf\"")), qPrintable(descrizione));
            QCOMPARE(LeggiFile(archiviato), QByteArray("dell'utente"));
            QCOMPARE(banco.fileArchivio(), QStringList{QStringLiteral("1_2006.pdf")});
            QCOMPARE(banco.contatore(), QString());
            return;
        }
        const EsitoArchiviazione esito = ArchiviaDocumento(c, d);
        // Uncommitted: the copy is removed and 1/2006 is given to the new document. Committed: the
        // child's file is a real filing and the new document takes 2_2006.pdf.
        QCOMPARE(esito.Stampa, confermata ? QStringLiteral("2_2006.pdf") : QStringLiteral("1_2006.pdf"));
        QCOMPARE(LeggiFile(banco.archivio() + QLatin1Char('/') + esito.Stampa), QByteArray("nuovo"));
        QStringList attesi{QStringLiteral("1_2006.pdf")};
        if (confermata) {
            attesi.append(QStringLiteral("2_2006.pdf"));
            QCOMPARE(LeggiFile(archiviato), QByteArray("uccisa"));
        }
        QCOMPARE(banco.fileArchivio(), attesi);
    }

    // A folder filing killed after putting its whole copy in place, before
    // its commit; then the user works in the placed folder at some depth,
    // where its top entry shows nothing. The next filing takes the folder
    // away only while it is, to its last entry, as it was put; otherwise it
    // stays whole and the user is told once.
    void alberoCambiatoDopoUnArchiviazioneUccisa_data()
    {
        QTest::addColumn<QString>("cambio");
        QTest::newRow("nessuno") << "";
        QTest::newRow("file aggiunto in una sottocartella") << "aggiunto";
        QTest::newRow("file riscritto sul posto, stessa dimensione e ora") << "riscritto";
        QTest::newRow("cp -r di un'altra versione sopra") << "cp";
        QTest::newRow("cartella tolta dall'utente") << "tolta";
    }

    // The child places the whole Progetti tree and dies uncommitted. Each row then changes the
    // tree so that nothing shows at its top, and the next filing must tell an untouched tree from
    // a changed one.
    void alberoCambiatoDopoUnArchiviazioneUccisa()
    {
        QFETCH(QString, cambio);
        BancoArchiviazione banco;
        QTemporaryDir altrove;
        const QString sorgente = CreaAlbero(altrove.filePath(QStringLiteral("Progetti")));
        UccidiCollocazione(banco, sorgente);
        const QString messa = banco.archivio() + QStringLiteral("/Progetti");
        QCOMPARE(Albero(messa), Albero(sorgente));
        // The top folder's inode and modification time, compared below to show that the deep
        // changes left them alone.
        struct stat cima {};
        QCOMPARE(::lstat(QFile::encodeName(messa).constData(), &cima), 0);
        if (cambio == QLatin1String("aggiunto")) {
            ScriviFile(messa + QStringLiteral("/2006/marzo/aprile.txt"), "dell'utente");
        } else if (cambio == QLatin1String("riscritto")) {
            // Rewrites the start of the file in place without truncating, then puts its access and
            // modification times back as they were. A check based on sizes and times alone would
            // see no change here.
            const QByteArray dati = QFile::encodeName(messa + QStringLiteral("/2006/marzo/dati.bin"));
            struct stat prima {};
            QCOMPARE(::stat(dati.constData(), &prima), 0);
            QFile f(QFile::decodeName(dati));
            QVERIFY(f.open(QIODevice::ReadWrite));
            QCOMPARE(f.write("dell'utente"), qint64(11));
            f.close();
            const timespec tempi[2] = {prima.st_atim, prima.st_mtim};
            QCOMPARE(::utimensat(AT_FDCWD, dati.constData(), tempi, 0), 0);
        } else if (cambio == QLatin1String("cp")) {
            const QString versione = CreaAlbero(altrove.filePath(QStringLiteral("nuova/Progetti")));
            ScriviFile(versione + QStringLiteral("/l'allegato.txt"), "seconda versione\r\n");
            // cp -r into the archive, where Progetti exists, copies the other version over the
            // placed tree. The check below asserts that this left the top folder's own entry
            // unchanged.
            QCOMPARE(QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-r"), versione, banco.archivio()}), 0);
        } else if (cambio == QLatin1String("tolta")) {
            QVERIFY(QDir(messa).removeRecursively());
        }
        // The tree as the user left it: a changed tree must come out of the next filing exactly
        // like this.
        const auto lasciata = Albero(messa);
        if (cambio == QLatin1String("riscritto") || cambio == QLatin1String("cp")) {
            // Nothing shows at the top.
            struct stat dopo {};
            QCOMPARE(::lstat(QFile::encodeName(messa).constData(), &dopo), 0);
            QCOMPARE(dopo.st_ino, cima.st_ino);
            QCOMPARE(dopo.st_mtim.tv_sec, cima.st_mtim.tv_sec);
            QCOMPARE(dopo.st_mtim.tv_nsec, cima.st_mtim.tv_nsec);
        }

        Connessione c(banco.stringa());
        const QStringList avvisi =
            ArchiviaDocumento(c, documento(banco, banco.sorgente(QStringLiteral("offerta.pdf"), "nuovo"))).Avvisi;
        // Untouched or already removed, the placed folder leaves no trace and no warning. Changed
        // anywhere, it stays whole and the user gets one warning, which is also logged once.
        if (cambio.isEmpty() || cambio == QLatin1String("tolta")) {
            QCOMPARE(avvisi, QStringList());
            QCOMPARE(banco.fileArchivio(), QStringList{QStringLiteral("1_2006.pdf")});
        } else {
            QCOMPARE(avvisi, QStringList{QStringLiteral("Il contenuto di Progetti, collocato da un'archiviazione "
                                                        "interrotta, è cambiato in seguito: resta nella cartella dei "
                                                        "documenti.")});
            QCOMPARE(Albero(messa), lasciata);
            QCOMPARE(banco.fileArchivio(), (QStringList{QStringLiteral("1_2006.pdf"), QStringLiteral("Progetti")}));
        }
        QCOMPARE(RigheDelLog().size(), avvisi.size());
        // Only the new document's row exists, since the killed filing never committed.
        QCOMPARE(banco.valore(QStringLiteral("SELECT COUNT(*) FROM Posta")), QStringLiteral("1"));
    }

    // While the rows cannot be read it is not known whether the killed
    // filing had committed: nothing is moved or removed, its work folder
    // with what it moved aside stays, and the next filing that reads them
    // undoes it.
    void annullamentoInAttesaDelleRighe()
    {
        // A killed, uncommitted folder filing merged into Contratti, then an undo attempted while
        // the rows cannot be read.
        BancoArchiviazione banco;
        const QString cartellaArchiviata = banco.archivio() + QStringLiteral("/Contratti");
        ScriviFile(cartellaArchiviata + QStringLiteral("/contratto.pdf"), "vecchio");
        ScriviFile(cartellaArchiviata + QStringLiteral("/solo qui.txt"), "resta");
        const auto prima = Albero(cartellaArchiviata);
        QTemporaryDir altrove;
        UccidiCollocazione(banco, CreaAlbero(altrove.filePath(QStringLiteral("Contratti"))));
        const auto uccisa = Albero(banco.archivio());
        const QString database = Stato().PercorsoDatabase;
        {
            Connessione c(banco.stringa());
            // The database file is moved aside while c is open. The transaction made and dropped
            // inside this window reports a single warning, and the folder stays exactly as the
            // kill left it.
            QVERIFY(QFile::rename(database, database + QStringLiteral(".altrove")));
            QStringList avvisi;
            {
                // Never confirmed; it ends at this block's end. Its warnings are read before that.
                const TransazioneArchiviazione transazione(c, banco.archivio());
                avvisi = transazione.Avvisi();
            }
            QVERIFY(QFile::rename(database + QStringLiteral(".altrove"), database));
            QCOMPARE(avvisi.size(), 1);
            QVERIFY2(avvisi.at(0).startsWith(QStringLiteral("Impossibile leggere l'archivio per annullare "
                                                            "un'archiviazione interrotta (")),
                     qPrintable(avvisi.at(0)));
            QVERIFY2(avvisi.at(0).endsWith(QStringLiteral("): sarà annullata dalla prossima archiviazione.")),
                     qPrintable(avvisi.at(0)));
        }
        QCOMPARE(Albero(banco.archivio()), uccisa);

        // With the database back, the next filing finds the pending undo, restores Contratti to
        // prima, and reports nothing.
        Connessione c(banco.stringa());
        QCOMPARE(ArchiviaDocumento(c, documento(banco, banco.sorgente(QStringLiteral("offerta.pdf"), "nuovo"))).Avvisi,
                 QStringList());
        QCOMPARE(Albero(cartellaArchiviata), prima);
        QCOMPARE(banco.fileArchivio(), (QStringList{QStringLiteral("1_2006.pdf"), QStringLiteral("Contratti")}));
    }

    // Whatever kind of filing finds a killed folder filing's placed folder
    // changed since, its user reads so in its closing message (the list, for
    // an import), once, and the program's log keeps it.
    void avvisiDaOgniArchiviazione_data()
    {
        // Same five kinds of filing as avanziRimossiDaOgniArchiviazione.
        avanziRimossiDaOgniArchiviazione_data();
    }

    void avvisiDaOgniArchiviazione()
    {
        QFETCH(QString, tipo);
        BancoArchiviazione banco;
        QTemporaryDir altrove;
        // Uncommitted placement of Progetti, then a file added two levels down, so the undo must
        // leave the folder and warn.
        UccidiCollocazione(banco, CreaAlbero(altrove.filePath(QStringLiteral("Progetti"))));
        ScriviFile(banco.archivio() + QStringLiteral("/Progetti/2006/nuovo.txt"), "dell'utente");
        const QString avviso = QStringLiteral("Il contenuto di Progetti, collocato da un'archiviazione interrotta, è "
                                              "cambiato in seguito: resta nella cartella dei documenti.");
        Connessione c(banco.stringa());
        QCOMPARE(ArchiviaDiOgniTipo(tipo, banco, c), QStringList{avviso});
        QCOMPARE(RigheDelLog().size(), 1);
        // The log line starts with the date and time of the pinned clock, followed by the undo tag
        // and the warning.
        QVERIFY2(RigheDelLog().at(0).startsWith(QStringLiteral("01/03/2006 - 10:00:00 - Archiviazione - Annullamento - ")),
                 qPrintable(RigheDelLog().at(0)));
        QVERIFY(RigheDelLog().at(0).endsWith(avviso));
        // A second filing finds nothing left to undo. It neither repeats the warning nor adds a
        // log line.
        QCOMPARE(ArchiviaDocumento(c, documento(banco, banco.sorgente(QStringLiteral("altro.pdf"), "altro"))).Avvisi,
                 QStringList());
        QCOMPARE(RigheDelLog().size(), 1);
    }

    // A row may name the archive folder itself in Percorso, in any spelling:
    // its file is archived all the same.
    void fileRiferitoConPercorsoDellArchivioMaiSovrascritto_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::newRow("stessa cartella") << "stessa";
        QTest::newRow("barra finale") << "barra";
        QTest::newRow("collegamento alla cartella") << "collegamento";
    }

    // Percorso written as the archive path itself, with a trailing slash, or as a symlink to it,
    // is treated as the archive folder. The file is then refused as occupied whatever the
    // spelling.
    void fileRiferitoConPercorsoDellArchivioMaiSovrascritto()
    {
        QFETCH(QString, caso);
        BancoArchiviazione banco;
        QString percorso = banco.archivio();
        if (caso == QLatin1String("barra")) {
            percorso += QLatin1Char('/');
        } else if (caso == QLatin1String("collegamento")) {
            // The symlink sits beside the archive, so it names the same folder by another path.
            percorso = QFileInfo(banco.archivio()).absolutePath() + QStringLiteral("/collegamento");
            QVERIFY(QFile::link(banco.archivio(), percorso));
        }
        banco.esegui(QStringLiteral("INSERT INTO Posta (Stampa, Percorso, DataArchivio, Protocollo) "
                                    "VALUES ('1_2006.pdf', ?, '2006-01-02', '7/2005')"),
                     {percorso});
        const QString archiviato = banco.archivio() + QStringLiteral("/1_2006.pdf");
        {
            QFile f(archiviato);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("originale");
        }
        DocumentoDaArchiviare d = documento(banco, banco.sorgente(QStringLiteral("nuovo.pdf"), "nuovo"));
        d.EliminaSorgente = true;
        Connessione c(banco.stringa());
        QCOMPARE(numeroErrore(c, d), ErroriArchiviazione::FileArchivioOccupato);
        QCOMPARE(LeggiFile(archiviato), QByteArray("originale"));
        QCOMPARE(banco.fileArchivio(), QStringList{QStringLiteral("1_2006.pdf")});
        QCOMPARE(banco.contatore(), QString());
        QCOMPARE(banco.valore(QStringLiteral("SELECT COUNT(*) FROM Posta")), QStringLiteral("1"));
        // With EliminaSorgente set, the refused filing still leaves the source in place with its
        // content.
        QCOMPARE(LeggiFile(d.Sorgente), QByteArray("nuovo"));
    }

    // The archive folder mounted a second time elsewhere: a file picked
    // there is a file of the archive, and moving it would lose it.
    void sorgenteNellArchivioMontatoAltrove()
    {
        // The same file reached through a bind mount of the archive. The path differs, but the
        // file is the archive's own, so moving it would lose a filed document.
        BancoArchiviazione banco;
        banco.esegui(QStringLiteral("INSERT INTO Protocollo VALUES (1, 2006)"));
        banco.esegui(QStringLiteral("INSERT INTO Posta (Stampa, DataArchivio, Protocollo) VALUES ('1_2006.pdf', '2006-01-02', '1/2006')"));
        const QString archiviato = banco.archivio() + QStringLiteral("/1_2006.pdf");
        {
            QFile f(archiviato);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("originale");
        }
        QTemporaryDir montaggio;
        // Bind mounts need privileges, so the test is skipped where mount() fails.
        if (::mount(QFile::encodeName(banco.archivio()).constData(), QFile::encodeName(montaggio.path()).constData(),
                    nullptr, MS_BIND, nullptr)
            != 0)
            QSKIP("no bind mount here (root only)");
        // Detaches the mount on scope exit, including when a failing check returns from the test
        // early.
        struct Smonta
        {
            QString percorso;
            ~Smonta() { ::umount2(QFile::encodeName(percorso).constData(), MNT_DETACH); }
        } smonta{montaggio.path()};
        DocumentoDaArchiviare d = documento(banco, montaggio.path() + QStringLiteral("/1_2006.pdf"));
        d.NomeDocumento = QStringLiteral("altro.pdf");
        d.EliminaSorgente = true;
        Connessione c(banco.stringa());
        // Recognised as inside the archive despite the different path and typed name; the counter
        // stays at its preset 1/2006.
        QCOMPARE(numeroErrore(c, d), ErroriArchiviazione::DocumentoNellArchivio);
        QCOMPARE(LeggiFile(archiviato), QByteArray("originale"));
        QCOMPARE(banco.fileArchivio(), QStringList{QStringLiteral("1_2006.pdf")});
        QCOMPARE(banco.contatore(), QStringLiteral("1/2006"));
    }

    // Names and values reach the database and the folder exactly as typed;
    // "%" and "_" are no wildcards in the duplicate check.
    void valoriInsolitiConservati_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("valore");
        QTest::newRow("apici e percentuale") << "l'offerta 100%.pdf" << "d'Amico \"100%\" _x_";
        QTest::newRow("a capo e tabulazione") << "riga\nnuova\t.pdf" << "prima\nseconda\r\nterza";
        QTest::newRow("carattere nullo nel valore") << "nullo.pdf" << QStringLiteral("a") + QChar(0) + QStringLiteral("b");
        QTest::newRow("unicode") << QStringLiteral("fattura €ñ 日本.pdf") << QStringLiteral("Società Ωmega 🙂");
    }

    // The values are stored in Nota, Argomento and the contact's RagSoc and read back unchanged.
    // The file content is the value's UTF-8 bytes.
    void valoriInsolitiConservati()
    {
        QFETCH(QString, nome);
        QFETCH(QString, valore);
        BancoArchiviazione banco;
        // A filed name that would match as a LIKE pattern.
        banco.esegui(QStringLiteral("INSERT INTO Posta (Stampa, Protocollo) VALUES ('%', '1/2005'), ('_%', '2/2005')"));
        DocumentoDaArchiviare d = documento(banco, banco.sorgente(nome, valore.toUtf8()));
        d.Dati.Nota = valore;
        d.Dati.Argomento = valore;
        // A non-empty code makes the filing insert a contact, so RagSoc can be checked too.
        d.Dati.DatiAnagrafica = QStringList{valore, valore, "", "", "", "", "", ""};
        Connessione c(banco.stringa());
        const EsitoArchiviazione esito = ArchiviaDocumento(c, d);
        QCOMPARE(banco.valore(QStringLiteral("SELECT Nota FROM Posta WHERE Protocollo = ?"), {esito.Protocollo}), valore);
        QCOMPARE(banco.valore(QStringLiteral("SELECT Argomento FROM Posta WHERE Protocollo = ?"), {esito.Protocollo}), valore);
        QCOMPARE(banco.valore(QStringLiteral("SELECT RagSoc FROM anagrafica WHERE id = ?"), {esito.IdContatto.toLongLong()}),
                 valore);
        QCOMPARE(LeggiFile(banco.archivio() + QLatin1Char('/') + esito.Stampa), valore.toUtf8());
    }

    void sorgenteONomeNonAmmessi_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<qint64>("numero");
        QTest::newRow("sorgente nell'archivio") << "archivio" << ErroriArchiviazione::DocumentoNellArchivio;
        QTest::newRow("nome con una barra") << "barra" << ErroriArchiviazione::NomeDocumentoNonValido;
        QTest::newRow("nome con una barra rovescia") << "rovescia" << ErroriArchiviazione::NomeDocumentoNonValido;
        QTest::newRow("sorgente sparita") << "sparita" << ErroriArchiviazione::FileNonTrovato;
    }

    // Each request is refused before any number is taken, so the counter stays empty. Only the
    // "archivio" row leaves a file: the empty source it created in the archive itself.
    void sorgenteONomeNonAmmessi()
    {
        QFETCH(QString, caso);
        QFETCH(qint64, numero);
        BancoArchiviazione banco;
        DocumentoDaArchiviare d = documento(banco, banco.sorgente(QStringLiteral("offerta.pdf")));
        d.EliminaSorgente = true;
        if (caso == QLatin1String("archivio")) {
            d.Sorgente = banco.archivio() + QStringLiteral("/offerta.pdf");
            QFile f(d.Sorgente);
            QVERIFY(f.open(QIODevice::WriteOnly));
        } else if (caso == QLatin1String("barra")) {
            // A relative name that would climb out of the archive is rejected, as is a backslash
            // in the name below.
            d.NomeDocumento = QStringLiteral("../offerta.pdf");
        } else if (caso == QLatin1String("rovescia")) {
            d.NomeDocumento = QStringLiteral("a\\offerta.pdf");
        } else {
            QFile::remove(d.Sorgente);
        }
        Connessione c(banco.stringa());
        QCOMPARE(numeroErrore(c, d), numero);
        QCOMPARE(banco.contatore(), QString());
        if (caso == QLatin1String("archivio"))
            QCOMPARE(banco.fileArchivio(), QStringList{QStringLiteral("offerta.pdf")});
        else
            QVERIFY(banco.fileArchivio().isEmpty());
    }

    // Two threads, each with its own connection, file at the same time. Both must succeed with
    // different numbers, and either thread may get 1/2006.
    void dueConnessioniNumeriDistinti()
    {
        BancoArchiviazione banco;
        const QString stringa = banco.stringa();
        const DocumentoDaArchiviare a = documento(banco, banco.sorgente(QStringLiteral("a.pdf"), "a"));
        const DocumentoDaArchiviare b = documento(banco, banco.sorgente(QStringLiteral("b.txt"), "b"));
        QString protocolloA, protocolloB, erroreA, erroreB;
        auto archivia = [&stringa](const DocumentoDaArchiviare &d, QString &protocollo, QString &errore) {
            try {
                Connessione c(stringa);
                protocollo = ArchiviaDocumento(c, d).Protocollo;
            } catch (const Errore &e) {
                errore = e.Testo();
            }
        };
        std::thread primo(archivia, std::cref(a), std::ref(protocolloA), std::ref(erroreA));
        std::thread secondo(archivia, std::cref(b), std::ref(protocolloB), std::ref(erroreB));
        primo.join();
        secondo.join();
        QCOMPARE(erroreA, QString());
        QCOMPARE(erroreB, QString());
        // Compared as a set, since the order the two filings commit in is not fixed.
        QCOMPARE(QSet<QString>({protocolloA, protocolloB}), QSet<QString>({"1/2006", "2/2006"}));
        QCOMPARE(banco.fileArchivio().size(), 2);
        QCOMPARE(banco.valore(QStringLiteral("SELECT COUNT(DISTINCT Protocollo) FROM Posta")), QStringLiteral("2"));
        QCOMPARE(banco.contatore(), QStringLiteral("2/2006"));
    }

    // A contact is added only when the code, first in DatiAnagrafica, is non-empty. An IdContatto
    // that matches no anagrafica row, such as 41 here, does not stop a new one being made.
    void contatto_data()
    {
        QTest::addColumn<QStringList>("dati");
        QTest::addColumn<bool>("idCancellato");
        QTest::addColumn<bool>("inserito");
        const QStringList completo{"C7", "Rossi Srl", "Mario", "m@r.it", "", "", "", ""};
        const QStringList senzaCodice{"", "Rossi Srl", "", "", "", "", "", ""};
        QTest::newRow("scritto a mano") << completo << false << true;
        QTest::newRow("senza codice") << senzaCodice << false << false;
        QTest::newRow("cercato e poi cancellato") << completo << true << true;
    }

    // Posta.Codice always gets the typed code, and IdAnagrafica the id the filing reports, empty
    // when no contact was inserted.
    void contatto()
    {
        QFETCH(QStringList, dati);
        QFETCH(bool, idCancellato);
        QFETCH(bool, inserito);
        BancoArchiviazione banco;
        DocumentoDaArchiviare d = documento(banco, banco.sorgente(QStringLiteral("offerta.pdf")));
        d.Dati.DatiAnagrafica = dati;
        if (idCancellato)
            d.Dati.IdContatto = QStringLiteral("41");
        Connessione c(banco.stringa());
        const EsitoArchiviazione esito = ArchiviaDocumento(c, d);
        QCOMPARE(banco.valore(QStringLiteral("SELECT COUNT(*) FROM anagrafica")), inserito ? QStringLiteral("1") : QStringLiteral("0"));
        QCOMPARE(banco.valore(QStringLiteral("SELECT IdAnagrafica FROM Posta")), esito.IdContatto);
        QCOMPARE(banco.valore(QStringLiteral("SELECT Codice FROM Posta")), dati.at(0));
        if (inserito) {
            QVERIFY(!esito.IdContatto.isEmpty());
            QVERIFY(esito.IdContatto != QLatin1String("41"));
            QCOMPARE(banco.valore(QStringLiteral("SELECT RagSoc FROM anagrafica WHERE id = ?"), {esito.IdContatto}),
                     QStringLiteral("Rossi Srl"));
        }
    }

    // A filing that names existing contact 9 links it but does not rewrite its RagSoc with the
    // typed one.
    void contattoEsistenteNonRiscritto()
    {
        BancoArchiviazione banco;
        banco.esegui(QStringLiteral("INSERT INTO anagrafica (id, Codice, RagSoc) VALUES (9, 'C9', 'Bianchi')"));
        DocumentoDaArchiviare d = documento(banco, banco.sorgente(QStringLiteral("offerta.pdf")));
        d.Dati.DatiAnagrafica = QStringList{"C9", "Bianchi modificato", "", "", "", "", "", ""};
        d.Dati.IdContatto = QStringLiteral("9");
        Connessione c(banco.stringa());
        QCOMPARE(ArchiviaDocumento(c, d).IdContatto, QStringLiteral("9"));
        QCOMPARE(banco.valore(QStringLiteral("SELECT RagSoc FROM anagrafica WHERE id = 9")), QStringLiteral("Bianchi"));
        QCOMPARE(banco.valore(QStringLiteral("SELECT IdAnagrafica FROM Posta")), QStringLiteral("9"));
    }

    // The empty string means the request is accepted. An impossible date such as 31/02/2006 counts
    // as a missing date. Type and archive date alone are not enough: a number, a document date or
    // a topic is also needed.
    void controlliDeiCampi_data()
    {
        QTest::addColumn<QString>("dataArchivio");
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("numero");
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("argomento");
        QTest::addColumn<QString>("rifiuto");
        QTest::newRow("senza data di archiviazione") << "" << "Fattura" << "1" << "" << "" << "Manca la data di archiviazione del documento.";
        QTest::newRow("data di archiviazione impossibile") << "31/02/2006" << "Fattura" << "1" << "" << "" << "Manca la data di archiviazione del documento.";
        QTest::newRow("senza tipo") << "01/03/2006" << "" << "1" << "" << "" << "Manca la tipologia di documento da archiviare.";
        QTest::newRow("nient'altro") << "01/03/2006" << "Fattura" << "" << "" << ""
                                     << "Specificare almeno un altro parametro per l'archiviazione del documento.";
        QTest::newRow("solo la data documento") << "01/03/2006" << "Fattura" << "" << "05/02/2006" << "" << "";
        QTest::newRow("solo l'argomento") << "01/03/2006" << "Fattura" << "" << "" << "Contratti" << "";
    }

    void controlliDeiCampi()
    {
        QFETCH(QString, dataArchivio);
        QFETCH(QString, tipo);
        QFETCH(QString, numero);
        QFETCH(QString, data);
        QFETCH(QString, argomento);
        QFETCH(QString, rifiuto);
        DatiArchiviazione d;
        d.DataArchivio = dataArchivio;
        d.tipo = tipo;
        d.NumDoc = numero;
        d.data = data;
        d.Argomento = argomento;
        QCOMPARE(ControllaDati(d), rifiuto);
    }

    // Two rows share protocol 5/2006, and only the one whose Stampa also matches StampaOriginale
    // is edited.
    void modificaTrovaLaRigaPerProtocolloEStampa()
    {
        BancoArchiviazione banco;
        for (const char *stampa : {"5_2006.pdf", "vecchio.pdf"})
            banco.esegui(QStringLiteral("INSERT INTO Posta (Stampa, Protocollo, tipo, DataArchivio) VALUES (?, '5/2006', 'Vecchio', '2006-02-01')"),
                         {QString::fromLatin1(stampa)});
        ArchiviazioneDaModificare m;
        m.Protocollo = QStringLiteral("5/2006");
        m.StampaOriginale = m.Stampa = QStringLiteral("vecchio.pdf");
        m.Dati.tipo = QStringLiteral("Nuovo");
        m.Dati.DataArchivio = QStringLiteral("01/02/2006");
        m.Dati.data = QStringLiteral("");
        Connessione c(banco.stringa());
        QVERIFY(ModificaArchiviazione(c, m).Trovata);
        QCOMPARE(banco.valore(QStringLiteral("SELECT tipo FROM Posta WHERE Stampa = '5_2006.pdf'")), QStringLiteral("Vecchio"));
        QCOMPARE(banco.valore(QStringLiteral("SELECT tipo FROM Posta WHERE Stampa = 'vecchio.pdf'")), QStringLiteral("Nuovo"));

        // A row without a protocol is not found by an empty one.
        banco.esegui(QStringLiteral("INSERT INTO Posta (Stampa, tipo) VALUES ('senza.pdf', 'Vecchio')"));
        m.Protocollo.clear();
        m.StampaOriginale = m.Stampa = QStringLiteral("senza.pdf");
        QVERIFY(!ModificaArchiviazione(c, m).Trovata);
        QCOMPARE(banco.valore(QStringLiteral("SELECT tipo FROM Posta WHERE Stampa = 'senza.pdf'")), QStringLiteral("Vecchio"));
    }

    // When no row is found, the contact rewrite is rolled back with the rest, and no transaction
    // stays open.
    void modificaSenzaRigaAnnullaAncheIlContatto()
    {
        BancoArchiviazione banco;
        banco.esegui(QStringLiteral("INSERT INTO anagrafica (id, Codice, RagSoc) VALUES (3, 'C3', 'Verdi')"));
        ArchiviazioneDaModificare m;
        m.Protocollo = QStringLiteral("99/2006");
        m.StampaOriginale = m.Stampa = QStringLiteral("99_2006.pdf");
        m.Dati.DatiAnagrafica = QStringList{"C3", "Verdi cambiato", "", "", "", "", "", ""};
        m.Dati.IdContatto = QStringLiteral("3");
        Connessione c(banco.stringa());
        QVERIFY(!ModificaArchiviazione(c, m).Trovata);
        QVERIFY(!c.InTransazione());
        QCOMPARE(banco.valore(QStringLiteral("SELECT RagSoc FROM anagrafica WHERE id = 3")), QStringLiteral("Verdi"));
    }

    // A trigger makes the row update fail. The error is thrown, and the contact rewrite done in
    // the same edit is undone too.
    void modificaRifiutataAnnullaAncheIlContatto()
    {
        BancoArchiviazione banco;
        banco.esegui(QStringLiteral("INSERT INTO anagrafica (id, Codice, RagSoc) VALUES (3, 'C3', 'Verdi')"));
        banco.esegui(QStringLiteral("INSERT INTO Posta (Protocollo, Stampa, Nota, IdAnagrafica) "
                                    "VALUES ('5/2006', '5_2006.pdf', 'prima', 3)"));
        banco.esegui(QStringLiteral("CREATE TRIGGER rifiuta BEFORE UPDATE ON Posta "
                                    "BEGIN SELECT RAISE(ABORT, 'riga bloccata'); END"));
        ArchiviazioneDaModificare m;
        m.Protocollo = QStringLiteral("5/2006");
        m.StampaOriginale = m.Stampa = QStringLiteral("5_2006.pdf");
        m.Dati.Nota = QStringLiteral("dopo");
        m.Dati.DatiAnagrafica = QStringList{"C3", "Verdi cambiato", "", "", "", "", "", ""};
        m.Dati.IdContatto = QStringLiteral("3");
        Connessione c(banco.stringa());
        QVERIFY_THROWS_EXCEPTION(Errore, ModificaArchiviazione(c, m));
        QVERIFY(!c.InTransazione());
        QCOMPARE(banco.valore(QStringLiteral("SELECT RagSoc FROM anagrafica WHERE id = 3")), QStringLiteral("Verdi"));
        QCOMPARE(banco.valore(QStringLiteral("SELECT Nota FROM Posta")), QStringLiteral("prima"));
    }

    // Three edits on one row, each building on the one before: contact fields emptied, then
    // filled, then a new contact without an id.
    void modificaDelContatto()
    {
        BancoArchiviazione banco;
        banco.esegui(QStringLiteral("INSERT INTO anagrafica (id, Codice, RagSoc) VALUES (3, 'C3', 'Verdi')"));
        banco.esegui(QStringLiteral("INSERT INTO Posta (Stampa, Protocollo, Codice, IdAnagrafica) VALUES ('1_2006.pdf', '1/2006', 'C3', 3)"));
        ArchiviazioneDaModificare m;
        m.Protocollo = QStringLiteral("1/2006");
        m.StampaOriginale = m.Stampa = QStringLiteral("1_2006.pdf");
        m.Dati.DataArchivio = QStringLiteral("01/03/2006");
        m.Dati.IdContatto = QStringLiteral("3");
        Connessione c(banco.stringa());
        // Code and company name emptied: the contact stays linked, the row's code is emptied.
        m.Dati.DatiAnagrafica = QStringList{"", "", "", "", "", "", "", ""};
        QCOMPARE(ModificaArchiviazione(c, m).IdContatto, QStringLiteral("3"));
        QCOMPARE(banco.valore(QStringLiteral("SELECT IdAnagrafica FROM Posta")), QStringLiteral("3"));
        QCOMPARE(banco.valore(QStringLiteral("SELECT Codice FROM Posta")), QString(QLatin1String("")));
        QCOMPARE(banco.valore(QStringLiteral("SELECT RagSoc FROM anagrafica WHERE id = 3")), QStringLiteral("Verdi"));
        // Filled in: the linked contact is rewritten.
        m.Dati.DatiAnagrafica = QStringList{"C3", "Verdi Spa", "", "", "", "", "", ""};
        ModificaArchiviazione(c, m);
        QCOMPARE(banco.valore(QStringLiteral("SELECT RagSoc FROM anagrafica WHERE id = 3")), QStringLiteral("Verdi Spa"));
        // No contact yet: added and linked.
        m.Dati.IdContatto.clear();
        m.Dati.DatiAnagrafica = QStringList{"N1", "Nuovo", "", "", "", "", "", ""};
        // Without an IdContatto the typed contact is inserted as a new anagrafica row and linked
        // in place of 3.
        const QString nuovo = ModificaArchiviazione(c, m).IdContatto;
        QVERIFY(!nuovo.isEmpty() && nuovo != QLatin1String("3"));
        QCOMPARE(banco.valore(QStringLiteral("SELECT IdAnagrafica FROM Posta")), nuovo);
    }
};

// The argument counts include the program name: --archivia takes three values (5 in all), --copia
// and --colloca four (6). Any other command line runs the tests, so the usual QTest options still
// work.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 5 && qstrcmp(argv[1], "--archivia") == 0)
        return ArchiviaDaFiglio(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                                QString::fromLocal8Bit(argv[4]));
    if (argc == 6 && qstrcmp(argv[1], "--copia") == 0)
        return CopiaDaFiglio(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                             QString::fromLocal8Bit(argv[4]), qstrcmp(argv[5], "conferma") == 0);
    // The fifth argument is looked at by substring, so "conferma serie" turns on both flags and a
    // single space turns on neither.
    if (argc == 6 && qstrcmp(argv[1], "--colloca") == 0)
        return CollocaDaFiglio(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                               QString::fromLocal8Bit(argv[4]), strstr(argv[5], "conferma") != nullptr,
                               strstr(argv[5], "serie") != nullptr);
    TestArchiviazione prova;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&prova, argc, argv);
}
#include "test_archiviazione.moc"
