#pragma once

#include <QString>

// The name an attachment is saved under: one file name whatever the message
// says. The last part after "/" or "\", without NUL and control characters,
// runs of dots or leading dots and blanks; "allegato" when nothing is left.
// It fits a file name (NAME_MAX bytes), and so does the archive name built
// from its extension: an extension longer than that allows is dropped.
QString NomeAllegato(const QString &nome);
