/*
 * Writes a small fixed mail archive into the database at the given path, through one Connessione
 * and inside one transaction. It inserts six rows into email, then seven documents into Posta that
 * refer to those rows through IdEmail, and commits at the end.
 */
#include "ArchivioPosta.h"

#include "Connessione.h"
#include "StringaConnessione.h"

#include <QVariant>

void RiempiArchivioPosta(const QString &percorsoDatabase)
{
    Connessione c(CostruisciStringaConnessione(percorsoDatabase));
    c.IniziaTransazione();
    // A null QVariant, used for every column a row leaves empty: message rows leave the transport
    // fields empty, and transport rows leave the message fields empty.
    const QVariant n;
    // Id, Mittente, Oggetto, Data, Testo, NrBD, DataBD, NrLDV, DataLDV, RifMitt, DataRifMitt
    const QList<QVariantList> email = {
        {1, "Rossi <r@example.com>", "Fattura marzo", "2024-03-01", "in allegato la fattura", n, n, n, n, n, n},
        {2, "Bianchi", "Saluti", "2025-05-01", "il codice è 100% sicuro", n, n, n, n, n, n},
        {3, "<b>Verdi</b>", "Ordine", "2023-01-10", "ordine n. 5", n, n, n, n, n, n},
        {4, n, n, n, n, "12A", "2024-02-01", "L-77", "2024-02-02", "RIF 500 X", "2024-01-30"},
        {5, n, n, n, n, "120", n, "L-78", "2023-06-01", "ABC500", n},
        {6, n, n, n, n, "99", "2025-01-01", "M-1", "2025-01-02", "x", n},
    };
    for (const QVariantList &r : email)
        c.Esegui(QStringLiteral("INSERT INTO email (Id, Mittente, Oggetto, Data, Testo, NrBD, DataBD, NrLDV, DataLDV, "
                                "RifMitt, DataRifMitt) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 r);
    // Stampa, tipo, IdEmail: two documents for message 1, one for message 3, and one each for
    // batches 4 and 5. IdEmail 0 and null point at no email row, so those two documents belong to
    // no message.
    const QList<QVariantList> posta = {
        {"m1a.pdf", "email", 1}, {"m1b.pdf", "email", 1}, {"m3.pdf", "email", 3}, {"t4.pdf", "LDV", 4},
        {"t5.pdf", "LDV", 5},    {"altro.pdf", "Fattura", 0}, {"x.pdf", "Fattura", n},
    };
    for (const QVariantList &r : posta)
        c.Esegui(QStringLiteral("INSERT INTO Posta (Stampa, tipo, IdEmail, Mittente, data) VALUES (?, ?, ?, 'P', "
                                "'2024-01-01')"),
                 r);
    // The inserts become lasting only at this commit, so a throw from any Esegui above stops
    // before it.
    c.ConfermaTransazione();
}
