#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>

#include <sys/stat.h>
#include <sys/types.h>

// What a filing puts into the archive folder in place of what stood there,
// written in its mark before each move. A filing killed before it removes
// its mark leaves a record of what it did (each line is written before the
// moves it names, so the record never names a move that did not start), and
// the next filing, holding the write lock, undoes it.
namespace RegistroCollocazioni
{
// An entry as it was moved: a later one under the same path (a reused
// inode number included) is another. Inode 0: none.
struct Voce
{
    ino_t inode = 0;
    qint64 secondi = 0;
    qint64 nanosecondi = 0;
};

// One entry put into the archive. The paths are relative to the archive
// folder, so any station reads them: where the copy came from, where it went
// and where what it replaced was moved.
struct Collocazione
{
    QString origine;
    QString posto;
    Voce messa;
    QString sostituito;
    Voce tolta;
};

// The entry as lstat finds it.
Voce VoceDi(const struct stat &st);

// Appends c to the mark segno; throws Errore when it cannot be written
// (then nothing must be moved).
void Annota(const QString &segno, const Collocazione &c);

// Undoes, latest first, the entries recorded in the mark segno of a filing
// that is no longer at work, as its rollback would: what it put in place
// goes and what it replaced comes back. When a committed row names the
// folder-level entry (confermata), the filing had committed: the entry stays
// and what it replaced goes. Each step is one rename, so a kill between two
// leaves a state the next run finishes. Only entries still the ones the
// filing moved are touched; links are never followed.
void Annulla(const QString &segno, const QString &cartellaArchivio,
             const std::function<bool(const QString &nome)> &confermata);
} // namespace RegistroCollocazioni
