#pragma once

#include "VariantiRicerca.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>

// How a typed text is compared with the column.
enum class Corrispondenza { Esatta = 0, IniziaCon = 1, Contiene = 2 };

// What the search window collected from its controls.
struct CriteriRicerca
{
    QDate inizio;
    QDate fine;
    bool periodo = true;  // chkPeriodo; the other variants ignore it
    QString valore;       // box text, protocol number or search text, as typed
    QString anno;         // year box, as typed
    Corrispondenza corrispondenza = Corrispondenza::Esatta;
};

// A statement with "?" placeholders and the values bound to them in order.
struct Interrogazione
{
    QString sql;
    QVariantList parametri;
};

// Every chosen row of an archive search has this many texts.
inline constexpr int NumeroColonneArchivio = 22;
inline constexpr int PosizionePercorso = 20;

// The box word that stands for "no filter on this column".
inline constexpr char ValoreTutti[] = "Tutti";

inline constexpr char MessaggioAnnoNonValido[] = "Anno non valido, inserire l'anno con quattro cifre";

// "" when the criteria can be searched, else the message to show.
QString ControllaCriteri(Ricerca ricerca, const CriteriRicerca &criteri);
// Four digits exactly, nothing else.
bool AnnoValido(const QString &anno);

Interrogazione CostruisciQuery(Ricerca ricerca, const CriteriRicerca &criteri);
// The filings of an archiving period for the modification search; its 22
// columns are the row the archiving window reads back by position.
Interrogazione QueryModifica(const QDate &inizio, const QDate &fine);

// The distinct values that fill the drop-down box of the variant, read through
// the given connection string. Throws Errore.
QStringList CaricaElenco(Ricerca ricerca, const QString &stringaConnessione);

// The file of a chosen row: Percorso/Stampa, or CartellaDocumenti/Stampa when
// Percorso is empty. "" when Stampa is not a plain file name or no folder is known.
QString PercorsoFileArchiviato(const QString &stampa, const QString &percorso, const QString &cartellaDocumenti);
