#pragma once

#include "Archiviazione.h"

#include <QString>

class Connessione;

// A filing as changed in the archiving window.
struct ArchiviazioneDaModificare
{
    // Together these find the row: protocol texts can repeat.
    QString Protocollo;
    QString StampaOriginale;
    QString Stampa; // written back as shown
    DatiArchiviazione Dati;
};

struct EsitoModifica
{
    bool Trovata = false; // false: no such row, nothing changed
    QString IdContatto;
};

// Updates the linked contact from the boxes, or adds it when the row had
// none; with code or company name empty the contact is left as it is.
// Returns the contact id the row links to.
QString AggiornaContatto(Connessione &connessione, const QString &idContatto, const QStringList &datiAnagrafica);

// Updates the contact and the row in one transaction. Protocollo, Percorso,
// email and IdEmail are never changed. Throws Errore after the rollback.
EsitoModifica ModificaArchiviazione(Connessione &connessione, const ArchiviazioneDaModificare &modifica);
