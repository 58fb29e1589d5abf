#pragma once

#include <QString>
#include <QUrl>

// The web address of the main window's label: Settaggio/Sito, or the
// program's own site.
QString TestoSito();

// The address as a web address to open: http or https with a host; an
// empty QUrl for anything else. A text without scheme is taken as http.
QUrl IndirizzoSito(const QString &testo);

// Opens a web address with the desktop's browser; nothing for an address
// that IndirizzoSito refuses.
bool ApriSito(const QString &testo);
