#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// Deletes the files directly in a folder that are more than giorni day
// boundaries old; a file that cannot be deleted is skipped.
void EliminaFileVecchi(const QString &cartella, int giorni);

// The archive-date rule: a new archiving date may equal the latest one of
// the archive but may not be earlier. On False, data holds the latest date
// as "dd/mm/yyyy". Throws Errore when the database cannot be read.
bool ControllaDataArchivio(QString &data);

// What a long copy reports as it goes: bytes copied of the total and the
// file in hand. Returning false stops the copy (CopiaInterrotta is thrown).
using AvanzamentoCopia = std::function<bool(qint64 fatti, qint64 totale, const QString &file)>;
struct CopiaInterrotta
{
};

// Copies a folder with its contents into destinazione (created when
// missing), replacing files of the same name. Symbolic links, pipes,
// sockets and devices are left out, their paths inside the folder put in
// esclusi when given. False, after telling the user, when the folder is
// gone, lies in the document folder or holds the destination; throws Errore
// when the copy fails part way.
bool CopiaCartella(const QString &cartella, const QString &destinazione, const AvanzamentoCopia &avanzamento = {},
                   QStringList *esclusi = nullptr);

// Name start of the temporary files of the copies here: with the host and the
// process (FileProvvisorio::PrefissoDiProcesso), as they are written into
// folders that other stations may be copying into too.
inline constexpr char PrefissoCopiaTemporanea[] = ".dossarin-cartella-";

// Copies one file under a temporary name beside its destination, syncs it and
// then renames it: a file being replaced keeps its old content until the new
// one is whole. A link or anything but a plain file is not copied. Throws
// Errore 1000 when the copy fails; CopiaInterrotta when avanzamento, asked
// between blocks, stops it. Either way nothing is left at arrivo.
void CopiaFile(const QString &origine, const QString &arrivo, const AvanzamentoCopia &avanzamento = {});

// Copies files and folder trees (leaving out what CopiaCartella leaves out) as
// CopiaFile does, but puts them on disk together: each file is written under
// a temporary name, and Conferma syncs them all, gives each its name and syncs
// the names, so once it returns the copies outlive a crash. Destroyed
// unconfirmed (an exception) it removes its temporaries and every name keeps
// its old content.
class GruppoDiCopie
{
public:
    GruppoDiCopie();
    ~GruppoDiCopie();
    GruppoDiCopie(const GruppoDiCopie &) = delete;
    GruppoDiCopie &operator=(const GruppoDiCopie &) = delete;

    // Throws Errore 1000 when the copy fails.
    void Aggiungi(const QString &origine, const QString &arrivo);
    // Throws Errore 1000 when a file cannot be put on disk or named.
    void Conferma();
    // The source of the file whose copy failed last.
    const QString &InErrore() const;

private:
    struct Dati;
    std::unique_ptr<Dati> m_dati;
};
