#pragma once

#include <QFile>
#include <QString>

// Writes a file under a temporary name beside its destination and puts it in
// place only once it is whole and on disk, so nobody ever finds a
// half-written file under the real name. Destroyed without Conferma (an
// error, an exception) it removes what it wrote.
class FileProvvisorio
{
public:
    explicit FileProvvisorio(const QString &destinazione);
    ~FileProvvisorio();
    FileProvvisorio(const FileProvvisorio &) = delete;
    FileProvvisorio &operator=(const FileProvvisorio &) = delete;

    // Creates the temporary file; false with MotivoErrore() set.
    bool Apri();
    QFile &File() { return m_file; }
    // Flushes, syncs, closes and renames over the destination (replacing it
    // in one step); false with MotivoErrore() set, the destination untouched.
    bool Conferma();
    const QString &MotivoErrore() const { return m_errore; }

    // A fresh path in cartella: prefisso, 16 random hex digits, ".tmp".
    static QString NomeTemporaneo(const QString &cartella, const QString &prefisso);
    // A name NomeTemporaneo could have given with prefisso.
    static bool NomeTemporaneoDi(const QString &nome, const QString &prefisso);
    // Removes the temporary files that killed attempts left in the folder:
    // only names NomeTemporaneo could have given, so a user's look-alike
    // stays. Call it only while no other writer can be at work there.
    static void EliminaAvanzi(const QString &cartella);

    // For folders that other stations write in too: prefisso followed by this
    // station and this process's id, so a sweep can tell whose a temporary is.
    static QString PrefissoDiProcesso(const QString &prefisso);
    // This station: the host's name and what tells apart the machines and
    // containers that share it (their process ids are not comparable).
    static QString Stazione();
    // Removes the temporaries named from PrefissoDiProcesso(prefisso) that are
    // provably abandoned: this station's, of a process that no longer runs, or
    // anyone's untouched for a day. A copy at work elsewhere keeps its file.
    static void EliminaAvanziAbbandonati(const QString &cartella, const QString &prefisso);

private:
    QString m_destinazione;
    QFile m_file;
    QString m_errore;
    bool m_confermato = false;
};
