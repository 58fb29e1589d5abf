#include "RapportoArchiviazione.h"

#include "Errore.h"
#include "Messaggi.h"

void MostraErroreArchiviazione(const Errore &errore)
{
    if (errore.Numero() == ErroreVincolo)
        MostraMessaggio(QString::number(errore.Numero())
                            + QStringLiteral(" - Il documento che si intende archiviare, risulta essere già archiviato."),
                        Icona::Esclamativa);
    else
        MostraMessaggio(errore.Testo(), Icona::Critica);
}
