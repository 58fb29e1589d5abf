#pragma once

#include <QStringList>

// Sends a document through the mail service in its calling sequence.
// DatiCollegamento: 4 recipient, 5 subject, 6 text, 7 attachment path;
// 0 to 3 are not used. Failures are reported to the user, not returned.
void InviaMail(const QStringList &DatiCollegamento);
