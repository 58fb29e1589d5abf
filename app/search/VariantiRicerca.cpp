/*
 * Keeps one static table with one row per Ricerca. Each row holds the window name, captions, help
 * context, criterion kind, labels, criterion column, output column order, empty-box message and
 * box length. VarianteDi walks the table linearly and returns a reference into it that lives as
 * long as the program. TutteLeRicerche lists the searches in table order. PosizioneStampa finds
 * where "Stampa" falls in a variant's column list.
 */
#include "VariantiRicerca.h"

#include "SchemaDatabase.h"

#include <QList>

namespace
{
// This is a function-local static, built once on the first call.
const QList<VarianteRicerca> &tabella()
{
    using L = QStringList;
    // Fields follow VarianteRicerca in order. Each of the eight rows lists twelve output names,
    // and every list includes "Stampa". The period-only row leaves the labels and column empty and
    // has length 0. The Protocollo row takes five less than its column width.
    static const QList<VarianteRicerca> t = {
        {Ricerca::DataArch, "frmRicDataArch", "Zoziror Data Archiviazione...", "Zoziror per data archiviazione",
         "Zoziror per data archiviazione", 2400, TipoCriterio::Periodo, "", "", "",
         L{"Stampa", "Data_Archiviazione", "Descrizione", "Protocollo", "TipoDoc", "Argomento", "NumDoc",
           "Data_Doc", "Mittente", "Destinatario", "Data_Sped", "Data_Ric"},
         "", 0},
        {Ricerca::Protocollo, "frmRicProtocollo", "Zoziror per Protocollo...", "Zoziror per Protocollo",
         "Zoziror per Protocollo", 2300, TipoCriterio::Protocollo, "Protocollo : ", "Anno : ", "Protocollo",
         L{"Protocollo", "Data_Archiviazione", "Stampa", "Descrizione", "TipoDoc", "Argomento", "NumDoc",
           "Data_Doc", "Mittente", "Destinatario", "Data_Sped", "Data_Ric"},
         "Inserire il numero di protocollo da cercare", LarghezzaColonna::Protocollo - 5},
        {Ricerca::TipoDoc, "frmRicTipoDoc", "Zoziror Tipo Documento...", "Zoziror per tipo documento",
         "Zoziror per Tipo Documento", 2500, TipoCriterio::ElencoPeriodoScelto, "Tipo di documento :", "", "tipo",
         L{"Stampa", "TipoDoc", "Protocollo", "Data_Archiviazione", "Descrizione", "Argomento", "NumDoc",
           "Data_Doc", "Mittente", "Destinatario", "Data_Sped", "Data_Ric"},
         "Selezionare il tipo di documento da cercare", LarghezzaColonna::Tipo},
        {Ricerca::Argomento, "frmRicArgomento", "Zoziror per Argomento...", "Zoziror per Argomento",
         "Zoziror per Argomento", 2600, TipoCriterio::ElencoPeriodoScelto, "Argomento :", "", "Argomento",
         L{"Stampa", "Argomento", "Protocollo", "Data_Archiviazione", "TipoDoc", "Descrizione", "NumDoc",
           "Data_Doc", "Mittente", "Destinatario", "Data_Sped", "Data_Ric"},
         "Selezionare l'argomento da cercare", LarghezzaColonna::Argomento},
        {Ricerca::Descrizione, "frmRicDescrizione", "Zoziror per Descrizione...", "Zoziror per Descrizione",
         "Zoziror per Descrizione", 2800, TipoCriterio::Testo, "Stringa da cercare :", "Anno Archiviazione :",
         "Nota",
         L{"Descrizione", "Protocollo", "Data_Archiviazione", "Stampa", "TipoDoc", "Argomento", "NumDoc",
           "Data_Doc", "Mittente", "Destinatario", "Data_Sped", "Data_Ric"},
         "Inserire la stringa da cercare", LarghezzaColonna::Nota},
        {Ricerca::Mitt, "frmRicMitt", "Zoziror per Mittente", "Zoziror per Mittente", "Zoziror per Mittente", 2850,
         TipoCriterio::ElencoPeriodo, "Mittente :", "", "Mittente",
         L{"Stampa", "Mittente", "TipoDoc", "Protocollo", "Data_Archiviazione", "Descrizione", "Argomento",
           "NumDoc", "Data_Doc", "Destinatario", "Data_Sped", "Data_Ric"},
         "Selezionare il mittente da cercare", LarghezzaColonna::Mittente},
        {Ricerca::Dest, "frmRicDest", "Zoziror per destinatario...", "Zoziror per Destinatario",
         "Zoziror per Destinatario", 2900, TipoCriterio::ElencoPeriodo, "Destinatario :", "", "Dest",
         L{"Stampa", "Destinatario", "TipoDoc", "Protocollo", "Data_Archiviazione", "Descrizione", "Argomento",
           "NumDoc", "Data_Doc", "Mittente", "Data_Sped", "Data_Ric"},
         "Selezionare il destinatario da cercare", LarghezzaColonna::Dest},
        {Ricerca::NomeDoc, "frmRicNomeDoc", "Zoziror Nome Documento...", "Zoziror per Nome Documento",
         "Zoziror per Nome Documento", 2700, TipoCriterio::Testo, "Stringa da cercare :", "Anno Archiviazione :",
         "Stampa",
         L{"Stampa", "Protocollo", "Data_Archiviazione", "Descrizione", "TipoDoc", "Argomento", "NumDoc",
           "Data_Doc", "Mittente", "Destinatario", "Data_Sped", "Data_Ric"},
         "Inserire la stringa da cercare", LarghezzaColonna::Stampa},
    };
    return t;
}
} // namespace

// Every enumerator has a row, so the loop always returns. A new Ricerca value needs a row here
// before anything calls this.
const VarianteRicerca &VarianteDi(Ricerca ricerca)
{
    for (const VarianteRicerca &v : tabella()) {
        if (v.ricerca == ricerca)
            return v;
    }
    Q_UNREACHABLE();
}

const QList<Ricerca> &TutteLeRicerche()
{
    // This is built once from the table, so it lists the eight searches in the table's order.
    static const QList<Ricerca> tutte = [] {
        QList<Ricerca> l;
        for (const VarianteRicerca &v : tabella())
            l.append(v.ricerca);
        return l;
    }();
    return tutte;
}

int PosizioneStampa(Ricerca ricerca)
{
    // For example, DataArch gives 0, Protocollo gives 2, and Descrizione gives 3. No row lacks
    // "Stampa", so -1 never comes back.
    return int(VarianteDi(ricerca).colonne.indexOf(QStringLiteral("Stampa")));
}
