#include "ApriDocumentoConAvviso.h"

#include "ApriDocumento.h"
#include "Messaggi.h"

void ApriDocumentoConAvviso(const QString &percorso, QObject *finestra)
{
    const auto avvisa = [percorso](const QString &errore) {
        MostraMessaggio(errore + QStringLiteral(": ") + percorso, Icona::Critica);
    };
    const QString errore = ApriDocumento(percorso, finestra, avvisa);
    if (!errore.isEmpty())
        avvisa(errore);
}
