#pragma once

#include <QString>
#include <QStringList>

// A committed archive row whose document is the file at percorsoFile: the
// row's own Percorso + Stampa, or the archive folder + Stampa when Percorso
// is empty (links, "." parts and another mount of the folder included).
// Opens a read-only connection of its own, so a filing in progress is not
// seen; throws Errore when the database cannot be read.
bool RiferitoDaUnaRiga(const QString &percorsoDatabase, const QString &cartellaArchivio, const QString &nome,
                       const QString &percorsoFile);

// Removes those of the files that no committed row references as its
// document; a file that cannot be checked stays.
void EliminaNonArchiviati(const QStringList &file, const QString &percorsoDatabase, const QString &cartellaArchivio);
