#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// One message handed to the desktop's mail client, which shows its own
// compose window. Empty fields are left out.
struct MessaggioPosta
{
    QString destinatario;
    QString oggetto;
    QString testo;
    QString allegato;
};

// How a send ended: number 0 when it went well, otherwise the error number
// and text the user sees.
struct EsitoPosta
{
    qint64 numero = 0;
    QString descrizione;

    bool riuscito() const { return numero == 0; }
};

// Error numbers of the mail service: the numbers MAPI gives the same failures.
namespace ErrorePosta
{
inline constexpr qint64 Generico = 32002;
inline constexpr qint64 ClienteAssente = 32003;
inline constexpr qint64 AllegatoMancante = 32011;
inline constexpr qint64 AllegatoIlleggibile = 32012;
inline constexpr qint64 DestinatarioNonValido = 32025;
} // namespace ErrorePosta

// A single plain address (name@domain): no quotes, commas, blanks, leading
// "-", "mailto:" or URL characters that xdg-email would read as more fields.
bool IndirizzoSemplice(const QString &indirizzo);

// The argument list for xdg-email: --subject, --body, --attach FILE (made
// absolute, so it never reads as an option), then the address.
QStringList ArgomentiXdgEmail(const MessaggioPosta &messaggio);

// The outcome that xdg-email's exit code stands for; -1 when a signal ended it.
EsitoPosta EsitoXdgEmail(int codiceUscita);

// Starts xdg-email and returns at once, without waiting for it. A refused
// address, or a client that cannot be started, is returned as the outcome;
// otherwise the result is a success and alTermine is called once, on this
// thread's event loop, when the client has ended.
EsitoPosta ComponiMessaggio(const MessaggioPosta &messaggio,
                            std::function<void(const EsitoPosta &)> alTermine);
