#pragma once

#include <QtGlobal>

// Error numbers of the inbox, the numbers MAPI gives the same failures.
namespace ErroriCasella
{
inline constexpr qint64 Annullato = 32001;       // the user cancelled the log-on dialog
inline constexpr qint64 Generico = 32002;        // a message could not be read
inline constexpr qint64 AccessoFallito = 32003;  // the mailbox cannot be opened
inline constexpr qint64 MessaggioCambiato = 32017; // no longer the message the fetch listed
inline constexpr qint64 DiscoPieno = 61;         // an attachment could not be written
} // namespace ErroriCasella
