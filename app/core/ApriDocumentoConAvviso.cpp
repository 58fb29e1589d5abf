/*
 * Opens a document and shows any failure as a critical message followed by coda. One lambda
 * handles both an error returned at once and one the launcher reports later.
 */
#include "ApriDocumentoConAvviso.h"

#include "ApriDocumento.h"
#include "Messaggi.h"

void ApriDocumentoConAvviso(const QString &percorso, QObject *finestra, const QString &coda)
{
    const auto avvisa = [coda](const QString &errore) { MostraMessaggio(errore + coda, Icona::Critica); };
    const QString errore = ApriDocumento(percorso, finestra, avvisa);
    if (!errore.isEmpty())
        avvisa(errore);
}

void ApriDocumentoConAvviso(const QString &percorso, QObject *finestra)
{
    ApriDocumentoConAvviso(percorso, finestra, QStringLiteral(": ") + percorso);
}
