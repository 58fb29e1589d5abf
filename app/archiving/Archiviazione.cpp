/*
 * Files single documents and whole folders into the archive folder and the Posta table. Each
 * filing first checks names and the source outside any lock, then opens a
 * TransazioneArchiviazione, repeats the duplicate check inside it, resolves the contact, takes a
 * new protocol, inserts the Posta row and copies or places the file before committing.
 * ColonneArchiviazione turns the window's fields into an ordered column list that
 * InserisciRigaPosta turns into one INSERT. ArchiviaNellaTransazione does the protocol, row and
 * copy inside a caller's transaction. A folder is first copied into a work folder with no
 * transaction open and is moved into place only under the lock.
 */
#include "Archiviazione.h"

#include "CartellaDiCopia.h"
#include "Connessione.h"
#include "DateDb.h"
#include "ErroriArchiviazione.h"
#include "Percorsi.h"
#include "Protocollo.h"
#include "RoutineAnagrafica.h"
#include "RoutineComuni.h"
#include "TransazioneArchiviazione.h"
#include "VociDiLavoro.h"

#include <QDir>
#include <QFileInfo>

using namespace ErroriArchiviazione;

namespace
{
// Parses the trimmed text as a 64-bit integer: " 42 " gives 42, while "" or "abc" gives an invalid
// QVariant, so callers can tell a numeric id from any other text.
QVariant IdNumerico(const QString &id)
{
    bool ok = false;
    const qint64 n = id.trimmed().toLongLong(&ok);
    return ok ? QVariant(n) : QVariant();
}

// Refuses a folder already filed, or a name whose place in the archive a
// filed document or folder holds.
void ControllaNomeCartella(Connessione &connessione, const CartellaDaArchiviare &cartella)
{
    // Two refusals: a Posta row with this Stampa and Argomento means the folder is already filed,
    // and a document row (no Percorso) whose Stampa equals the folder name holds the name the copy
    // would take in the archive folder.
    QString protocollo;
    QString data;
    if (TrovaCartellaArchiviata(connessione, cartella.NomeCartella, cartella.Dati.Argomento, protocollo, data)) {
        // A row with a Null protocol or date gives the short message, because there is nothing to
        // quote.
        if (protocollo.isEmpty() || data.isEmpty())
            throw Errore(CartellaGiaArchiviata, QStringLiteral("La cartella risulta già archiviata."));
        throw Errore(CartellaGiaArchiviata, QStringLiteral("La cartella risulta archiviata in data: ") + data
                                                + QStringLiteral(" n. protocollo: ") + protocollo);
    }
    if (connessione
            .Esegui(QStringLiteral("SELECT 1 FROM Posta WHERE Stampa = ? AND (Percorso IS NULL OR Percorso = '') LIMIT 1"),
                    {cartella.NomeCartella})
            .next())
        throw Errore(FileArchivioOccupato,
                     QStringLiteral("Nella cartella dei documenti esiste già %1 di un documento archiviato: "
                                    "la cartella non è stata archiviata.")
                         .arg(cartella.NomeCartella));
}

// Throws FileNonTrovato whenever the path is not a regular file, which includes a directory as
// well as a missing path.
void ControllaSorgente(const QString &sorgente, const QString &cartellaDocumenti)
{
    if (!QFileInfo(sorgente).isFile())
        throw Errore(FileNonTrovato, QStringLiteral("Impossibile trovare il documento %1.")
                                         .arg(QDir::toNativeSeparators(sorgente)));
    // Filing (or moving) a file of the archive itself would replace or lose it.
    if (DentroCartella(sorgente, cartellaDocumenti))
        throw Errore(DocumentoNellArchivio,
                     QStringLiteral("Il documento da archiviare si trova già nella cartella dei documenti."));
}
} // namespace

// Only the first failing check is reported, in this order. For example, a valid date and tipo with
// only Nota filled fail the third check, because NumDoc, data and Argomento are all empty.
QString ControllaDati(const DatiArchiviazione &dati)
{
    if (!DaTesto(dati.DataArchivio).isValid())
        return QStringLiteral("Manca la data di archiviazione del documento.");
    if (dati.tipo.isEmpty())
        return QStringLiteral("Manca la tipologia di documento da archiviare.");
    if (dati.NumDoc.isEmpty() && dati.data.isEmpty() && dati.Argomento.isEmpty())
        return QStringLiteral("Specificare almeno un altro parametro per l'archiviazione del documento.");
    return {};
}

// condizione is pasted into the SQL text while only valori are bound, so callers must pass fixed
// conditions with "?" placeholders; ordering by rowid picks the earliest row written.
bool TrovaRigaArchiviata(Connessione &connessione, const QString &condizione, const QVariantList &valori,
                         QString &protocollo, QString &dataArchivio)
{
    QSqlQuery q = connessione.Esegui(QStringLiteral("SELECT Protocollo, DataArchivio FROM Posta WHERE ") + condizione
                                         + QStringLiteral(" ORDER BY rowid LIMIT 1"),
                                     valori);
    if (!q.next())
        return false;
    // A Null Protocollo gives a null text, so callers that test isEmpty treat it like a missing
    // protocol.
    protocollo = q.value(0).isNull() ? QString() : q.value(0).toString();
    dataArchivio = IsoATesto(q.value(1));
    return true;
}

bool TrovaDocumentoArchiviato(Connessione &connessione, const QString &nome, const QString &cartella,
                              QString &protocollo, QString &dataArchivio)
{
    // An empty folder matches document rows whose Percorso is Null or empty; a non-empty folder
    // must match Percorso exactly.
    return cartella.isEmpty()
        ? TrovaRigaArchiviata(connessione, QStringLiteral("Stampa = ? AND (Percorso IS NULL OR Percorso = '')"), {nome},
                              protocollo, dataArchivio)
        : TrovaRigaArchiviata(connessione, QStringLiteral("Stampa = ? AND Percorso = ?"), {nome, cartella}, protocollo,
                              dataArchivio);
}

bool TrovaCartellaArchiviata(Connessione &connessione, const QString &nome, const QString &argomento,
                             QString &protocollo, QString &dataArchivio)
{
    return TrovaRigaArchiviata(connessione, QStringLiteral("Stampa = ? AND Argomento = ?"), {nome, argomento},
                               protocollo, dataArchivio);
}

// Cases: a numeric id whose anagrafica row exists is returned as given; an id that is not numeric
// or whose row is gone causes the boxes to be inserted and that result returned; with no id, both
// Codice and RagSoc must be filled before a new row is inserted; otherwise "". For example, "17"
// with no row 17 inserts a new contact.
QString VerificaContatto(Connessione &connessione, const QString &idContatto, const QStringList &datiAnagrafica)
{
    if (!idContatto.isEmpty()) {
        const QVariant id = IdNumerico(idContatto);
        if (id.isValid()
            && connessione.Esegui(QStringLiteral("SELECT Codice, RagSoc FROM anagrafica WHERE id = ?"), {id}).next())
            return idContatto;
        return InserisciAnagrafica(connessione, datiAnagrafica);
    }
    if (!datiAnagrafica.value(0).isEmpty() && !datiAnagrafica.value(1).isEmpty())
        return InserisciAnagrafica(connessione, datiAnagrafica);
    return {};
}

ColonnePosta ColonneArchiviazione(const DatiArchiviazione &dati, const QString &idContatto)
{
    // Dates go through TestoAIso. value(0) yields "" if DatiAnagrafica is shorter than one
    // element, so Codice is never left out.
    ColonnePosta colonne = {
        {QStringLiteral("data"), TestoAIso(dati.data)},
        {QStringLiteral("Codice"), dati.DatiAnagrafica.value(0)},
        {QStringLiteral("tipo"), dati.tipo},
        {QStringLiteral("NumDoc"), dati.NumDoc},
        {QStringLiteral("DataArchivio"), TestoAIso(dati.DataArchivio)},
        {QStringLiteral("Argomento"), dati.Argomento},
        {QStringLiteral("Mittente"), dati.Mittente},
        {QStringLiteral("Dest"), dati.Dest},
        {QStringLiteral("DataSped"), TestoAIso(dati.DataSped)},
        {QStringLiteral("DataRic"), TestoAIso(dati.DataRic)},
        {QStringLiteral("Nota"), dati.Nota},
    };
    // A numeric id is stored as a number; any other non-empty id is stored as its text.
    if (!idContatto.isEmpty()) {
        const QVariant id = IdNumerico(idContatto);
        colonne.append({QStringLiteral("IdAnagrafica"), id.isValid() ? id : QVariant(idContatto)});
    }
    return colonne;
}

void InserisciRigaPosta(Connessione &connessione, const ColonnePosta &colonne)
{
    QStringList nomi;
    QVariantList valori;
    for (const auto &[nome, valore] : colonne) {
        nomi.append(nome);
        valori.append(valore);
    }
    // One placeholder per column, e.g. three columns give "?, ?, ?". At least one column is
    // required: with none the placeholder list and the column list no longer agree.
    const QString segnaposto = QStringLiteral("?, ").repeated(nomi.size() - 1) + QLatin1Char('?');
    connessione.Esegui(QStringLiteral("INSERT INTO Posta (%1) VALUES (%2)").arg(nomi.join(QStringLiteral(", ")), segnaposto),
                       valori);
}

DocumentoArchiviato ArchiviaNellaTransazione(TransazioneArchiviazione &transazione, const QString &sorgente,
                                             const QString &cartellaDocumenti, ColonnePosta colonne)
{
    // The source is checked again because callers such as the mail and transport filings reach
    // this point without the outer check.
    ControllaSorgente(sorgente, cartellaDocumenti);
    DocumentoArchiviato archiviato;
    // The protocol is taken on the transaction's connection, so a rollback also returns it.
    archiviato.Protocollo = NuovoProtocollo(transazione.connessione());
    // The extension is the one of the file actually filed.
    archiviato.Stampa = NomeFileArchivio(archiviato.Protocollo, QFileInfo(sorgente).fileName());
    colonne.append({QStringLiteral("Protocollo"), archiviato.Protocollo});
    colonne.append({QStringLiteral("Stampa"), archiviato.Stampa});
    // The row is written before the copy, so a failed copy throws while the transaction is still
    // open and everything is undone together.
    InserisciRigaPosta(transazione.connessione(), colonne);
    transazione.CopiaNellArchivio(sorgente, cartellaDocumenti, archiviato.Stampa);
    return archiviato;
}

EsitoArchiviazione ArchiviaDocumento(Connessione &connessione, const DocumentoDaArchiviare &documento)
{
    // A name that NomeSemplice refuses is reported with TestoNomeConPercorso before any file or
    // table is touched.
    if (!NomeSemplice(documento.NomeDocumento))
        throw Errore(NomeDocumentoNonValido, TestoNomeConPercorso(QStringLiteral("del documento da archiviare"), documento.NomeDocumento));
    // Checked before the write lock is taken as well, so a refusal waits on nobody.
    ControllaSorgente(documento.Sorgente, documento.CartellaDocumenti);

    // The transaction is opened before the duplicate check, so the check and the insert run under
    // the same lock and no other station can file the same name between them.
    TransazioneArchiviazione transazione(connessione, documento.CartellaDocumenti);
    QString protocolloTrovato;
    QString dataTrovata;
    // The empty folder argument limits the duplicate check to document rows, the ones with no
    // Percorso.
    if (TrovaDocumentoArchiviato(connessione, documento.NomeDocumento, QString(), protocolloTrovato, dataTrovata)) {
        if (protocolloTrovato.isEmpty() || dataTrovata.isEmpty())
            throw Errore(DocumentoGiaArchiviato, QStringLiteral("Il documento risulta già archiviato."));
        throw Errore(DocumentoGiaArchiviato, QStringLiteral("Il documento risulta archiviato in data: ") + dataTrovata
                                                 + QStringLiteral(" n. protocollo: ") + protocolloTrovato);
    }

    EsitoArchiviazione esito;
    esito.Avvisi = transazione.Avvisi();
    // The contact is resolved on the same connection after the transaction began, so a new
    // anagrafica row is written in the same transaction as the Posta row.
    esito.IdContatto = VerificaContatto(connessione, documento.Dati.IdContatto, documento.Dati.DatiAnagrafica);
    ColonnePosta colonne = ColonneArchiviazione(documento.Dati, esito.IdContatto);
    // IdEmail is written only when it holds a real value; otherwise the column stays Null.
    if (documento.IdEmail.isValid() && !documento.IdEmail.isNull())
        colonne.append({QStringLiteral("IdEmail"), documento.IdEmail});
    const DocumentoArchiviato archiviato =
        ArchiviaNellaTransazione(transazione, documento.Sorgente, documento.CartellaDocumenti, colonne);
    esito.Protocollo = archiviato.Protocollo;
    esito.Stampa = archiviato.Stampa;
    // Deletion is only scheduled here and runs after the commit, so a rollback never loses the
    // original file.
    if (documento.EliminaSorgente)
        transazione.EliminaDopoConferma(documento.Sorgente);
    // Conferma commits and returns the sources it could not delete; the document is filed even
    // when its source remains.
    esito.SorgentiNonEliminate = transazione.Conferma();
    return esito;
}

std::optional<EsitoArchiviazione> ArchiviaCartella(
    Connessione &connessione, const CartellaDaArchiviare &cartella,
    const std::function<bool(qint64 fatti, qint64 totale, const QString &file)> &avanzamento)
{
    // Name checks in order: a plain name with no path, not a name reserved for the program's work
    // folders, and not a name of the kind given to protocolled documents, which a later protocol
    // could need.
    if (!NomeSemplice(cartella.NomeCartella))
        throw Errore(NomeDocumentoNonValido, TestoNomeConPercorso(QStringLiteral("della cartella da archiviare"), cartella.NomeCartella));
    if (NomeDiLavoro(cartella.NomeCartella))
        throw Errore(NomeDocumentoNonValido,
                     QStringLiteral("Il nome %1 è riservato alle cartelle di lavoro del programma: dare un altro nome "
                                    "alla cartella da archiviare.")
                         .arg(cartella.NomeCartella));
    if (NomeDiProtocolloFuturo(cartella.NomeCartella))
        throw Errore(NomeDocumentoNonValido,
                     QStringLiteral("Il nome %1 è riservato ai documenti protocollati: la cartella non è stata archiviata.")
                         .arg(cartella.NomeCartella));
    // An empty path is refused here explicitly, without being passed to QFileInfo.
    if (cartella.CartellaDocumenti.isEmpty() || !QFileInfo(cartella.CartellaDocumenti).isDir())
        throw Errore(PercorsoNonTrovato, QStringLiteral("Impossibile trovare la cartella dei documenti %1.")
                                             .arg(QDir::toNativeSeparators(cartella.CartellaDocumenti)));
    // Told before a long copy; checked again under the write lock.
    ControllaNomeCartella(connessione, cartella);

    // The work copy is made inside the archive folder with no transaction open, so a long copy
    // blocks no other station.
    CartellaDiCopia lavoro(cartella.CartellaDocumenti);
    QStringList esclusi;
    try {
        // A false result becomes CartellaNonSalvata; esclusi collects the entries left out as
        // paths inside the folder.
        if (!CopiaCartella(cartella.Sorgente, lavoro.copia(), avanzamento, &esclusi))
            throw Errore(CartellaNonSalvata, QStringLiteral("Impossibile salvare la cartella selezionata."));
    } catch (const CopiaInterrotta &) {
        return std::nullopt;
    }

    TransazioneArchiviazione transazione(connessione, cartella.CartellaDocumenti);
    // Checked again under the lock, because another station may have filed the same folder during
    // the copy.
    ControllaNomeCartella(connessione, cartella);
    // The copy is put in place under the folder's name only after the duplicate check has passed
    // inside the transaction.
    transazione.Colloca(lavoro.copia(), cartella.CartellaDocumenti, cartella.NomeCartella, lavoro.sostituiti());
    EsitoArchiviazione esito;
    esito.Avvisi = transazione.Avvisi();
    esito.IdContatto = VerificaContatto(connessione, cartella.Dati.IdContatto, cartella.Dati.DatiAnagrafica);
    esito.Protocollo = NuovoProtocollo(connessione);
    // Unlike a document, a folder keeps its own name as Stampa instead of a protocol-based file
    // name.
    esito.Stampa = cartella.NomeCartella;
    esito.Esclusi = esclusi;
    ColonnePosta colonne = ColonneArchiviazione(cartella.Dati, esito.IdContatto);
    colonne.append({QStringLiteral("Protocollo"), esito.Protocollo});
    colonne.append({QStringLiteral("Stampa"), esito.Stampa});
    InserisciRigaPosta(connessione, colonne);
    // No source is scheduled for deletion here, so the list Conferma returns is not used.
    transazione.Conferma();
    return esito;
}
