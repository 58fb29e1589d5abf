#pragma once

#include <QString>

// Opens a document with the program the desktop associates with it
// (xdg-open, never a shell). "" on success, else the error text.
QString ApriDocumento(const QString &percorso);

// The error text for a shell error code below 33.
QString TestoErroreShell(int codice);
