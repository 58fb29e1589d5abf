/*
 * Hands a message to the desktop mail client through xdg-email and does not wait for it.
 * ComponiMessaggio checks the recipient with IndirizzoSemplice, builds the arguments with
 * ArgomentiXdgEmail and starts the program detached. When the program exits, EsitoXdgEmail turns
 * its exit code into an EsitoPosta for the caller's callback. Outcomes known at once, a refused
 * address or a program that could not start, are returned directly.
 */
#include "ClientePosta.h"

#include "ProcessoStaccato.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace
{
const QString Programma = QStringLiteral("xdg-email");

// Builds an outcome from a UTF-8 literal, since the Italian texts hold accented letters such as è.
EsitoPosta esito(qint64 numero, const char *descrizione)
{
    return EsitoPosta{numero, QString::fromUtf8(descrizione)};
}
} // namespace

bool IndirizzoSemplice(const QString &indirizzo)
{
    // Local part and domain of letters, digits and . _ + -; the domain made
    // of dot-separated labels. Anything else could become part of the
    // mailto: URL that xdg-email builds.
    static const QRegularExpression forma(QStringLiteral(
        "^[A-Za-z0-9._+][A-Za-z0-9._+-]*@[A-Za-z0-9](?:[A-Za-z0-9-]*[A-Za-z0-9])?"
        "(?:\\.[A-Za-z0-9](?:[A-Za-z0-9-]*[A-Za-z0-9])?)*$"));
    return forma.match(indirizzo).hasMatch();
}

QStringList ArgomentiXdgEmail(const MessaggioPosta &m)
{
    QStringList argomenti;
    if (!m.oggetto.isEmpty())
        argomenti << QStringLiteral("--subject") << m.oggetto;
    if (!m.testo.isEmpty())
        argomenti << QStringLiteral("--body") << m.testo;
    if (!m.allegato.isEmpty())
        argomenti << QStringLiteral("--attach") << QFileInfo(m.allegato).absoluteFilePath();
    // The address goes in unchecked and after every option; ComponiMessaggio has already refused
    // any address that IndirizzoSemplice rejects.
    if (!m.destinatario.isEmpty())
        argomenti << m.destinatario;
    return argomenti;
}

EsitoPosta EsitoXdgEmail(int codiceUscita)
{
    switch (codiceUscita) {
    case -1: return esito(ErrorePosta::Generico, "Il programma di posta si è chiuso in modo anomalo.");
    case 0: return {};
    case 1: return esito(ErrorePosta::Generico, "Richiesta non valida per il programma di posta.");
    case 2: return esito(ErrorePosta::AllegatoMancante, "Allegato non trovato.");
    case 3: return esito(ErrorePosta::ClienteAssente, "Nessun programma di posta disponibile.");
    case 4: return esito(ErrorePosta::Generico, "Il programma di posta non ha potuto comporre il messaggio.");
    case 5: return esito(ErrorePosta::AllegatoIlleggibile, "Impossibile leggere l'allegato.");
    // Any code not listed, such as 6, falls back to a generic error.
    default: return esito(ErrorePosta::Generico, "Errore sconosciuto del programma di posta.");
    }
}

EsitoPosta ComponiMessaggio(const MessaggioPosta &messaggio,
                            std::function<void(const EsitoPosta &)> alTermine)
{
    // An empty recipient skips the check and is then left out of the arguments.
    if (!messaggio.destinatario.isEmpty() && !IndirizzoSemplice(messaggio.destinatario))
        return esito(ErrorePosta::DestinatarioNonValido, "Indirizzo e-mail del destinatario non valido.");

    // The client runs in a session of its own: the end of this program
    // never closes a message the user is still writing.
    const bool avviato = AvviaStaccato(Programma, ArgomentiXdgEmail(messaggio), [alTermine](int codice) {
        // With no callback the exit code is dropped.
        if (alTermine)
            alTermine(EsitoXdgEmail(codice));
    });
    if (!avviato)
        return esito(ErrorePosta::ClienteAssente, "Impossibile avviare il programma di posta (xdg-email).");
    return {};
}
