#pragma once

#include <QString>

// The start of the program: the program folder under the system drive and
// the settings file with its three defaults when it is missing. False, with
// the text to show ("number - description"), when they cannot be made.
bool PreparaProgramma(QString *errore);
