/*
 * Builds what the user sees when a filing ends: the closing message with the notices appended
 * after a blank line, or an error report whose wording and icon depend on the error number.
 */
#include "RapportoArchiviazione.h"

#include "Errore.h"
#include "Messaggi.h"

QString ConAvvisi(const QString &messaggio, const QStringList &avvisi)
{
    if (avvisi.isEmpty())
        return messaggio;
    return messaggio + QStringLiteral("\n\n") + avvisi.join(QLatin1Char('\n'));
}

void MostraErroreArchiviazione(const Errore &errore)
{
    if (errore.Numero() == ErroreVincolo)
        MostraMessaggio(QString::number(errore.Numero())
                            + QStringLiteral(" - Il documento che si intende archiviare, risulta essere già archiviato."),
                        Icona::Esclamativa);
    else
        MostraMessaggio(errore.Testo(), Icona::Critica);
}
