#pragma once

#include <QString>

// Joins a folder and a name with "/". An empty folder gives an empty text,
// never "/name".
QString UnisciPercorso(const QString &cartella, const QString &nome);

// True for a single file name: not empty, no "/", "\", NUL, and not "." or "..".
bool NomeSemplice(const QString &nome);

// SystemDrive when set, else the user's home folder.
QString CartellaSistema();

// The path itself when it exists, "" otherwise (no 8.3 names here).
QString PercorsoCorto(const QString &percorso);

// A folder itself, not a link to one.
bool CartellaVera(const QString &percorso);

// Both names lead to one file or folder (links, "." parts, a trailing "/"
// and the letter case of a case-insensitive share included).
bool StessoFile(const QString &a, const QString &b);

// True when percorso is cartella itself or lies inside it (canonical paths;
// the same folder mounted under another name counts as well).
bool DentroCartella(const QString &percorso, const QString &cartella);
