#pragma once

#include <QString>
#include <QStringList>

// The eight searches by one criterion over the archive. They share one window
// and one query shape; what differs is in the table of VarianteDi().
enum class Ricerca { DataArch, Protocollo, TipoDoc, Argomento, Descrizione, Mitt, Dest, NomeDoc };

// What the user fills in to search.
enum class TipoCriterio {
    Periodo,             // archiving period only
    Protocollo,          // protocol number and year
    ElencoPeriodoScelto, // drop-down box, period switched by chkPeriodo
    ElencoPeriodo,       // drop-down box and period
    Testo,               // text with match kind, archiving year
};

struct VarianteRicerca
{
    Ricerca ricerca;
    const char *nome;         // window name, as the search menu opens it
    const char *titolo;       // window caption
    const char *intestazione; // heading banner (shown after one blank)
    const char *titoloLookup;
    int guida;
    TipoCriterio criterio;
    const char *etichetta;    // label of the box or of the text
    const char *etichettaAnno;
    // Posta column the criterion reads; "" for the period-only search.
    const char *colonna;
    // Output names of columns 0-11; the ten contact/folder columns follow.
    QStringList colonne;
    // Message when the box or text is empty.
    const char *messaggioVuoto;
    // Maximum length of the box or text, the width of its column.
    int lunghezza;
};

const VarianteRicerca &VarianteDi(Ricerca ricerca);
const QList<Ricerca> &TutteLeRicerche();

// Where Stampa stands in a chosen row of the variant.
int PosizioneStampa(Ricerca ricerca);
