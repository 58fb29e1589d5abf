#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// What a carry-over of the archive did. Nothing is ever removed from the old
// folder, so a file listed in Falliti is still there.
struct EsitoCopiaArchivio
{
    int Copiati = 0;
    // "name: reason" for every file that could not be copied.
    QStringList Falliti;
    // Set when the old folder could not be read at all.
    QString Errore;

    bool Riuscito() const { return Falliti.isEmpty() && Errore.isEmpty(); }
};

// Called after each file or folder with those done and the total.
using ProgressoCopia = std::function<void(int fatti, int totale)>;

// True when a row names the subfolder nome of the old folder as a filed
// folder; throws Errore when the rows cannot be read.
using CartellaArchiviata = std::function<bool(const QString &nome)>;

// True when both texts name the same folder (canonical paths, so a trailing
// "/", "." parts or a link to the folder do not count as a change).
bool StessaCartella(const QString &a, const QString &b);

// Makes the new archive folder ready before anything is written: refuses a
// destination inside the old folder and creates it when missing. Returns ""
// when the carry-over may go ahead, otherwise the reason for the user.
QString PreparaCopiaArchivio(const QString &vecchia, const QString &nuova);

// Copies every file directly in the old folder into the new one under the
// same name, and every subfolder that archiviata says is a filed folder,
// whole; names already present there are left alone, other subfolders and
// links are not visited. Each copy is written under a temporary name (a
// folder: the whole tree), compared with its source and only then given its
// name. A link or anything but a file inside a filed folder is not carried
// and is named in Falliti, as is a subfolder whose rows could not be read.
EsitoCopiaArchivio CopiaArchivio(const QString &vecchia, const QString &nuova,
                                 const ProgressoCopia &progresso = {},
                                 const CartellaArchiviata &archiviata = {});
