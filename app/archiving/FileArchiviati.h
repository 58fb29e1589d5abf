#pragma once

#include <QString>

// A committed archive row whose document is the file at percorsoFile: the
// row's own Percorso + Stampa, or the archive folder + Stampa when Percorso
// is empty (links, "." parts and another mount of the folder included).
// Opens a read-only connection of its own, so a filing in progress is not
// seen; throws Errore when the database cannot be read.
bool RiferitoDaUnaRiga(const QString &percorsoDatabase, const QString &cartellaArchivio, const QString &nome,
                       const QString &percorsoFile);
