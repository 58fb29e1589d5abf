#pragma once

#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>

#include <sys/stat.h>
#include <sys/types.h>

// What a filing puts into the archive folder in place of what stood there,
// written in its mark before each move. A filing killed before it removes
// its mark leaves a record of what it did (each entry is written before the
// moves it names, so the record never names a move that did not start), and
// the next filing, holding the write lock, undoes it.
namespace RegistroCollocazioni
{
// An entry as it was moved: a later one under the same path (a reused
// inode number, a file written again in place) is another. The device is
// the archive folder's as the reader sees it: a share's device number
// differs from one station to the next, and the rename proved the entry
// was on it. Inode 0: none. Size -1: not recorded (an earlier build's
// record), which matches nothing.
struct Voce
{
    ino_t inode = 0;
    mode_t tipo = 0;
    qint64 dimensione = -1;
    qint64 secondi = 0;
    qint64 nanosecondi = 0;
    // Of the status change: kept by every write, link or mode change,
    // changed by the rename of the entry itself.
    qint64 secondiStato = 0;
    qint64 nanosecondiStato = 0;
};

// What lies under a folder, as paths inside it, each with its entry.
using Albero = QList<QPair<QString, Voce>>;

// One entry put into the archive. The paths are relative to the archive
// folder, so any station reads them: where the copy came from, where it went,
// where what it replaced was moved, and for a folder everything under it.
struct Collocazione
{
    QString origine;
    QString posto;
    Voce messa;
    QString sostituito;
    Voce tolta;
    Albero sotto;
};

// The entry as lstat finds it.
Voce VoceDi(const struct stat &st);

// Everything under the folder percorso at any depth, in one pass; links
// are entries, never followed. Empty for a file.
Albero AlberoDi(const QString &percorso);

// Appends c to the mark segno; throws Errore when it cannot be written
// (then nothing must be moved).
void Annota(const QString &segno, const Collocazione &c);

struct Esito
{
    // False: the record could not be undone whole (the rows could not be
    // read, or something could not go back); the mark and the work folders
    // it names stay for the next filing.
    bool completo = true;
    // What the user is told: what was kept, put back aside, or could not go back.
    QStringList avvisi;
    // The work folders (see CartellaDiCopia::RadiceDi) the record names.
    QSet<QString> cartelleDiLavoro;
};

// Undoes, latest first, the entries recorded in the mark segno of a filing
// that is no longer at work, as its rollback would: what it put in place
// goes back to its work folder and what it replaced comes back. When a
// committed row names the folder-level entry (confermata), the filing had
// committed: the entry stays and what it replaced goes. When a row cannot
// be read nothing is touched. A placed entry goes only while it is, to its
// last entry at any depth, as it was moved; otherwise it stays and what it
// replaced comes back beside it under a name that says so. What the user
// moved aside is never removed before a commit. Each step is one rename, so
// a kill between two leaves a state the next run finishes. Links are never
// followed.
Esito Annulla(const QString &segno, const QString &cartellaArchivio,
              const std::function<bool(const QString &nome)> &confermata);

// The name under which an original comes back beside what took its place:
// "Progetti (originale ripristinato)", "a (originale ripristinato).txt",
// numbered from the second on.
QString NomeRipristinato(const QString &nome, int numero);
} // namespace RegistroCollocazioni
