/*
 * Turns an archive row's document name into a file path, then either opens the file for viewing or
 * hands it to the mail sender. Every refusal is shown through MostraMessaggio and ends the call.
 * The name check comes first, then the path lookup. Only mailing runs ControllaDocumento, since
 * viewing reports its own failures through ApriDocumentoConAvviso with the same message tail.
 */
#include "AperturaDocumento.h"

#include "ApriDocumento.h"
#include "ApriDocumentoConAvviso.h"
#include "InviaMail.h"
#include "Messaggi.h"
#include "Percorsi.h"
#include "QueryRicerca.h"
#include "StatoCondiviso.h"

#include <QStringList>

void ApriOInviaDocumento(const QString &stampa, const QString &cartella, OperazioneDocumento operazione,
                         QObject *finestra)
{
    if (!NomeSemplice(stampa)) {
        MostraMessaggio(QStringLiteral("Nome del documento non valido: ") + stampa, Icona::Critica);
        return;
    }
    // An empty path means a needed setting is missing.
    const QString percorso = PercorsoFileArchiviato(stampa, cartella, Stato().CartellaDocumenti);
    if (percorso.isEmpty()) {
        MostraMessaggio(QStringLiteral("Una o più impostazioni del programma assenti, controllare le impostazioni del "
                                       "programma."),
                        Icona::Critica);
        return;
    }
    const QString coda =
        QStringLiteral(", controllare il percorso della cartella di\narchiviazione del file: ") + stampa;
    if (operazione == OperazioneDocumento::Visualizza) {
        ApriDocumentoConAvviso(percorso, finestra, coda);
        return;
    }
    const QString rifiuto = ControllaDocumento(percorso, true);
    if (!rifiuto.isEmpty()) {
        MostraMessaggio(rifiuto + coda, Icona::Critica);
        return;
    }
    // Eight empty fields, with only the last holding the path, are what InviaMail receives here.
    QStringList dati(8);
    dati[7] = percorso;
    InviaMail(dati);
}
