#pragma once

#include <QString>
#include <QStringList>

class Connessione;

// DatiAnagrafica, zero-based: 0 Codice, 1 RagSoc, 2 Contatto, 3 email,
// 4 TelCasa, 5 TelUfficio, 6 Cellulare, 7 fax, 8 id (update only).
// Both routines work inside the caller's transaction: they never open,
// commit, roll back or close, and every failure is thrown as Errore.

// Number of the refusal of an update without a valid contact id.
inline constexpr qint64 ErroreIdAnagrafica = 1010;

// Inserts one contact from elements 0 to 7 and returns the id of that row.
QString InserisciAnagrafica(Connessione &connessione, const QStringList &DatiAnagrafica);

// Rewrites the eight columns of the contact whose id is element 8. An id
// that matches no row changes nothing; an empty or non-numeric id is refused.
void AggiornaAnagrafica(Connessione &connessione, const QStringList &DatiAnagrafica);

// Saves the contact of the contacts window in a transaction of its own on
// the shared connection: an update when modifica is true, else an insert.
// On failure everything is rolled back, the connection closed and the
// Errore thrown on.
void SalvaAnagrafica(const QStringList &DatiAnagrafica, bool modifica);
