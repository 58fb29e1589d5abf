#pragma once

#include <QString>

// Deletes the files directly in a folder that are more than giorni day
// boundaries old; a file that cannot be deleted is skipped.
void EliminaFileVecchi(const QString &cartella, int giorni);

// The archive-date rule: a new archiving date may equal the latest one of
// the archive but may not be earlier. On False, data holds the latest date
// as "dd/mm/yyyy". Throws Errore when the database cannot be read.
bool ControllaDataArchivio(QString &data);

// Copies a folder with its contents into the document folder under its own
// name, replacing files of the same name. False, after telling the user,
// when the folder cannot be copied there; throws Errore when the copy fails
// part way.
bool CopiaCartella(const QString &cartella);
