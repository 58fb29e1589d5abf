/*
 * Holds the single shared state, and resets it to a known start for a given program folder.
 */
#include "StatoCondiviso.h"

#include "Connessione.h"
#include "Percorsi.h"

StatoCondiviso &Stato()
{
    // Built on the first call and shared by every caller until exit.
    static StatoCondiviso stato;
    return stato;
}

void InizializzaStato(const QString &cartellaProgramma)
{
    StatoCondiviso &s = Stato();
    s.CartellaProgramma = cartellaProgramma;
    s.FileImpostazioni = UnisciPercorso(cartellaProgramma, QLatin1String(NomeFileImpostazioni));
    s.TipoCollegamento = 0;
    s.PercorsoDatabase.clear();
    s.CartellaDocumenti.clear();
    s.CopiaDocumento = false;
    s.StringaConnessione.clear();
    // Resetting destroys any connection still held; Guida is left as it was.
    s.ConnessioneDB.reset();
}
