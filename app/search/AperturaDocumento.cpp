#include "AperturaDocumento.h"

#include "ApriDocumento.h"
#include "InviaMail.h"
#include "Messaggi.h"
#include "Percorsi.h"
#include "QueryRicerca.h"
#include "StatoCondiviso.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

void ApriOInviaDocumento(const QString &stampa, const QString &cartella, OperazioneDocumento operazione,
                         QObject *finestra)
{
    if (!NomeSemplice(stampa)) {
        MostraMessaggio(QStringLiteral("Nome del documento non valido: ") + stampa, Icona::Critica);
        return;
    }
    const QString percorso = PercorsoFileArchiviato(stampa, cartella, Stato().CartellaDocumenti);
    if (percorso.isEmpty()) {
        MostraMessaggio(QStringLiteral("Una o più impostazioni del programma assenti, controllare le impostazioni del "
                                       "programma."),
                        Icona::Critica);
        return;
    }
    const auto avvisa = [stampa](const QString &errore) {
        MostraMessaggio(errore + QStringLiteral(", controllare il percorso della cartella di\narchiviazione del file: ")
                            + stampa,
                        Icona::Critica);
    };
    if (operazione == OperazioneDocumento::Visualizza) {
        const QString errore = ApriDocumento(percorso, finestra, avvisa);
        if (!errore.isEmpty())
            avvisa(errore);
        return;
    }
    if (!QFileInfo(percorso).isFile()) {
        avvisa(TestoErroreShell(QFileInfo(percorso).dir().exists() ? 2 : 3));
        return;
    }
    QStringList dati(8);
    dati[7] = percorso;
    InviaMail(dati);
}
