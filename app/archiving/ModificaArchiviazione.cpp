/*
 * Updates one archived Posta row, and optionally its contact, inside a single transaction that is
 * committed only after the row update.
 */
#include "ModificaArchiviazione.h"

#include "Connessione.h"
#include "DateDb.h"
#include "RoutineAnagrafica.h"
#include "TransazioneArchiviazione.h"

QString AggiornaContatto(Connessione &connessione, const QString &idContatto, const QStringList &datiAnagrafica)
{
    // Without the first two contact fields, no contact change is made and the id comes back
    // unchanged.
    if (datiAnagrafica.value(0).isEmpty() || datiAnagrafica.value(1).isEmpty())
        return idContatto;
    // With no id yet, VerificaContatto produces the id that is returned.
    if (idContatto.isEmpty())
        return VerificaContatto(connessione, idContatto, datiAnagrafica);
    // Exactly eight fields, padded with empty texts, are followed by the id as the ninth. For
    // example, five fields get three empties, making nine values.
    QStringList dati = datiAnagrafica.mid(0, 8);
    while (dati.size() < 8)
        dati.append(QString());
    dati.append(idContatto);
    AggiornaAnagrafica(connessione, dati);
    return idContatto;
}

EsitoModifica ModificaArchiviazione(Connessione &connessione, const ArchiviazioneDaModificare &modifica)
{
    TransazioneArchiviazione transazione(connessione);
    EsitoModifica esito;
    esito.IdContatto = AggiornaContatto(connessione, modifica.Dati.IdContatto, modifica.Dati.DatiAnagrafica);

    // The row must match protocol and original Stampa byte for byte. If several match, the lowest
    // rowid is taken.
    QSqlQuery trova = connessione.Esegui(
        QStringLiteral("SELECT rowid FROM Posta WHERE Protocollo = ? COLLATE BINARY "
                       "AND Stampa = ? COLLATE BINARY ORDER BY rowid LIMIT 1"),
        {modifica.Protocollo, modifica.StampaOriginale});
    if (!trova.next())
        return esito; // the transaction rolls back the contact change too
    const qint64 riga = trova.value(0).toLongLong();

    const DatiArchiviazione &d = modifica.Dati;
    QString sql = QStringLiteral("UPDATE Posta SET Stampa = ?, data = ?, Codice = ?, tipo = ?, NumDoc = ?, "
                                 "DataArchivio = ?, Argomento = ?, ");
    QVariantList valori = {modifica.Stampa, TestoAIso(d.data), d.DatiAnagrafica.value(0), d.tipo, d.NumDoc,
                           TestoAIso(d.DataArchivio), d.Argomento};
    // IdAnagrafica is written only when the trimmed id is an integer (" 42 " gives 42); otherwise
    // that column is left as it was.
    bool numerico = false;
    const qint64 id = esito.IdContatto.trimmed().toLongLong(&numerico);
    if (numerico) {
        sql += QStringLiteral("IdAnagrafica = ?, ");
        valori.append(id);
    }
    sql += QStringLiteral("Mittente = ?, Dest = ?, DataSped = ?, DataRic = ?, Nota = ? WHERE rowid = ?");
    valori << d.Mittente << d.Dest << TestoAIso(d.DataSped) << TestoAIso(d.DataRic) << d.Nota << riga;
    connessione.Esegui(sql, valori);
    transazione.Conferma();
    // Trovata is set only after the commit succeeds.
    esito.Trovata = true;
    return esito;
}
