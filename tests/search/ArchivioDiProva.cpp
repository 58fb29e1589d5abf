/*
 * Writes a single contact and eight filings into an existing empty archive database within one
 * transaction. The filings are bound in the column order given by the comment before the list.
 */
#include "ArchivioDiProva.h"

#include "Connessione.h"
#include "StringaConnessione.h"

#include <QVariant>

void RiempiArchivioDiProva(const QString &percorsoDatabase)
{
    // The connection string is built from the database file path.
    Connessione c(CostruisciStringaConnessione(percorsoDatabase));
    // All rows are committed together by the ConfermaTransazione call at the end.
    c.IniziaTransazione();
    c.Esegui(QStringLiteral("INSERT INTO anagrafica (id, Codice, RagSoc, Contatto, email, TelCasa, TelUfficio, "
                            "Cellulare, fax, CLFR) VALUES (1, 'C001', 'Alfa Srl', 'Mario', 'alfa@example.com', "
                            "'011', '012', '333', '014', 'C')"));
    // A default QVariant is bound as SQL NULL, for example for a filing with no contact, no folder
    // or no document date.
    const QVariant nulla;
    // Protocollo, DataArchivio, tipo, Argomento, Nota, Stampa, Mittente, Dest, IdAnagrafica, Codice, Percorso, data
    const QList<QVariantList> righe = {
        {"1/2024", "2024-01-01", "Fattura", "Contratti", "Rinnovo contratto", "1_2024.pdf", "Rossi", "Bianchi", 1,
         "C001", nulla, "2023-12-28"},
        {"2/2024", "2024-01-31", "DDT", "Forniture", "O'Brien 100% pagato", "2_2024.pdf", "O'Brien", "Verdi", nulla,
         "X9", "/srv/documenti", nulla},
        {"3/2024", "2024-02-01", "Fattura", "Contratti", "100 pagato", "3_2024.pdf", "Rossi", "Verdi", 1, "C001",
         nulla, nulla},
        {"4/2023", "2023-12-01", "Fattura", "Varie", "rinnovo_contratto", "4_2023.pdf", "Rossi", "Neri", nulla, "",
         nulla, nulla},
        {"5/2024", "2024-12-01", "Tutti", "Varie", "", "a_b.pdf", "Gialli", "Neri", nulla, "", nulla, nulla},
        {"7/2024", "2024-12-31", "Verbale", "Varie", "Fine anno", "7_2024.pdf", "Gialli", "Neri", nulla, "", nulla,
         nulla},
        {"8/2025", "2025-01-01", "Verbale", "Varie", "Fine anno", "8_2025.pdf", "Gialli", "Neri", nulla, "", nulla,
         nulla},
        {"12/2024", "2024-01-15", "DDT", "Forniture", "Rinnovo contratto annuale", "12_2024.pdf", "Rossi%",
         "Bianchi", nulla, "", nulla, nulla},
    };
    // Each row's twelve values fill the placeholders in order. NumDoc is the same literal 'N1' for
    // every row, so it is not part of the list.
    for (const QVariantList &r : righe)
        c.Esegui(QStringLiteral("INSERT INTO Posta (Protocollo, DataArchivio, tipo, Argomento, Nota, Stampa, "
                                "Mittente, Dest, IdAnagrafica, Codice, Percorso, data, NumDoc) "
                                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'N1')"),
                 r);
    c.ConfermaTransazione();
}
