/*
 * Files a batch of scanned transport documents. After the batch checks, one transaction holds a
 * single email row with the transport columns and, for each document in order, a Posta row of type
 * LDV linked to it through IdEmail, written by ArchiviaNellaTransazione. Each scan is scheduled
 * for deletion, and Conferma deletes it only after the commit.
 */
#include "ArchiviazioneTrasporti.h"

#include "Archiviazione.h"
#include "Connessione.h"
#include "DateDb.h"
#include "ErroriArchiviazione.h"
#include "Orologio.h"
#include "TransazioneArchiviazione.h"

namespace
{
// An empty box is stored as an empty text, as the other filings store it.
QString Testo(const QString &testo)
{
    // Only a null text is replaced; an empty non-null text is already stored as "".
    return testo.isNull() ? QStringLiteral("") : testo;
}
} // namespace

QString ControllaDatiTrasporto(const DatiTrasporto &dati)
{
    if (dati.NrBD.isEmpty())
        return QStringLiteral("Manca il numero del borderò da archiviare.");
    if (!DaTesto(dati.DataBD).isValid())
        return QStringLiteral("Manca la data del borderò da archiviare.");
    return {};
}

EsitoTrasporti ArchiviaTrasporti(Connessione &connessione, const DatiTrasporto &dati, const QStringList &documenti,
                                 const QString &cartellaDocumenti)
{
    // The same checks a window can run beforehand are applied again here, and a refusal is thrown
    // as DatiTrasportoMancanti before any lock is taken.
    const QString rifiuto = ControllaDatiTrasporto(dati);
    if (!rifiuto.isEmpty())
        throw Errore(ErroriArchiviazione::DatiTrasportoMancanti, rifiuto);

    EsitoTrasporti esito;
    TransazioneArchiviazione transazione(connessione, cartellaDocumenti);
    esito.Avvisi = transazione.Avvisi();
    QSqlQuery inserimento = connessione.Esegui(
        QStringLiteral("INSERT INTO email (NrBD, DataBD, NrLDV, DataLDV, RifMitt, DataRifMitt) VALUES (?, ?, ?, ?, ?, ?)"),
        {Testo(dati.NrBD), TestoAIso(dati.DataBD), Testo(dati.NrLDV), TestoAIso(dati.DataLDV), Testo(dati.RifMitt),
         TestoAIso(dati.DataRifMitt)});
    esito.IdEmail = inserimento.lastInsertId().toLongLong();

    const QString oggi = DataIso(Oggi());
    for (const QString &documento : documenti) {
        const ColonnePosta colonne = {
            {QStringLiteral("tipo"), QStringLiteral("LDV")},
            {QStringLiteral("DataArchivio"), oggi},
            {QStringLiteral("IdEmail"), esito.IdEmail},
        };
        esito.Protocolli.append(ArchiviaNellaTransazione(transazione, documento, cartellaDocumenti, colonne).Protocollo);
        // Scheduled and not deleted now, so a later failure and rollback leave every scanned file
        // in place.
        transazione.EliminaDopoConferma(documento);
    }
    // Files filed but not deleted are returned for the closing message.
    esito.NonEliminati = transazione.Conferma();
    return esito;
}
