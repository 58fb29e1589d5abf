/*
 * Writes contacts to the anagrafica table with bound parameters. The insert and update run on a
 * connection they are given. SalvaAnagrafica wraps either one in a transaction on a connection
 * that it keeps in the shared state while it runs and clears afterwards.
 */
#include "RoutineAnagrafica.h"

#include "Connessione.h"
#include "StatoCondiviso.h"

#include <QSqlQuery>
#include <QVariantList>

namespace
{
// Codice through fax; element 8, the id, follows them.
constexpr int CampiContatto = 8;

// An empty text is stored as an empty text, never as Null.
QVariantList valoriContatto(const QStringList &dati)
{
    QVariantList valori;
    for (int i = 0; i < CampiContatto; ++i) {
        // value() returns a null string past the end of the list, so a short list also gives empty
        // texts: a list of three gives five empty values.
        const QString testo = dati.value(i);
        valori.append(testo.isNull() ? QStringLiteral("") : testo);
    }
    return valori;
}
} // namespace

QString InserisciAnagrafica(Connessione &connessione, const QStringList &DatiAnagrafica)
{
    // The eight placeholders are bound in order from valoriContatto.
    const QSqlQuery q = connessione.Esegui(
        QStringLiteral("INSERT INTO anagrafica (Codice, RagSoc, Contatto, email, TelCasa, TelUfficio, Cellulare, fax) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
        valoriContatto(DatiAnagrafica));
    // The row this statement inserted, whatever else the table holds.
    const QVariant id = q.lastInsertId();
    // An invalid id means the driver could not report the new row.
    if (!id.isValid())
        throw Errore(ErroreDatabase, QStringLiteral("Impossibile leggere il codice della nuova anagrafica."));
    return QString::number(id.toLongLong());
}

void AggiornaAnagrafica(Connessione &connessione, const QStringList &DatiAnagrafica)
{
    bool numerico = false;
    // Spaces around the id are dropped, so "12 " gives 12; an empty or non-numeric text sets
    // numerico false.
    const qlonglong id = DatiAnagrafica.value(CampiContatto).trimmed().toLongLong(&numerico);
    if (!numerico)
        throw Errore(ErroreIdAnagrafica,
                     QStringLiteral("Contatto da aggiornare non indicato: nessuna anagrafica modificata."));
    QVariantList valori = valoriContatto(DatiAnagrafica);
    // The id binds the ninth placeholder, the one in the WHERE clause.
    valori.append(id);
    const QSqlQuery q = connessione.Esegui(
        QStringLiteral("UPDATE anagrafica SET Codice = ?, RagSoc = ?, Contatto = ?, email = ?, TelCasa = ?, "
                       "TelUfficio = ?, Cellulare = ?, fax = ? WHERE id = ?"),
        valori);
    // Another station may have deleted it since it was loaded.
    if (q.numRowsAffected() < 1)
        throw Errore(ErroreIdAnagrafica, QStringLiteral("Il contatto non esiste più in anagrafica, forse è stato eliminato da "
                                                        "un'altra postazione: nessuna modifica salvata."));
}

void SalvaAnagrafica(const QStringList &DatiAnagrafica, bool modifica)
{
    StatoCondiviso &stato = Stato();
    try {
        // A new connection replaces any left in the shared state, destroying the old one.
        stato.ConnessioneDB = std::make_unique<Connessione>(stato.StringaConnessione);
        stato.ConnessioneDB->IniziaTransazione();
        // The id returned by the insert is dropped here.
        if (modifica)
            AggiornaAnagrafica(*stato.ConnessioneDB, DatiAnagrafica);
        else
            InserisciAnagrafica(*stato.ConnessioneDB, DatiAnagrafica);
        // Committed before the reset, so the connection is released only after the data is kept.
        stato.ConnessioneDB->ConfermaTransazione();
        stato.ConnessioneDB.reset();
    } catch (const Errore &) {
        // The pointer is null when constructing the connection threw; then there is nothing to
        // roll back.
        if (stato.ConnessioneDB)
            stato.ConnessioneDB->AnnullaTransazione();
        stato.ConnessioneDB.reset();
        throw;
    }
}
