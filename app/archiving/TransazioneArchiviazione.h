#pragma once

#include <QString>
#include <QStringList>

class Connessione;

// The mark of a run of filings, one after the other (a folder import): made
// by the first that places anything, emptied by each commit or rollback
// instead of removed, and removed when the run ends. A lock held on it while
// the run lives tells the sweeps it is no killed filing's.
class SegnoDiSerie
{
public:
    SegnoDiSerie() = default;
    ~SegnoDiSerie();
    SegnoDiSerie(const SegnoDiSerie &) = delete;
    SegnoDiSerie &operator=(const SegnoDiSerie &) = delete;

private:
    friend class TransazioneArchiviazione;
    // The mark still at its place, held by this run.
    bool alSuoPosto() const;
    void lascia();

    QString m_percorso;
    int m_fd = -1;
};

// The frame of every filing: one write transaction on the caller's connection
// plus the files this attempt put into the archive folder. Until Conferma()
// succeeds, destroying it (an exception included) rolls the database back and
// removes those files, so a failed filing leaves neither a row nor a file.
// Sources to delete in move mode are only touched after the commit.
class TransazioneArchiviazione
{
public:
    // BEGIN IMMEDIATE: the write lock is held from the start, so two stations
    // never take the same protocol number. Given the archive folder the
    // filing writes into, it then removes what killed filings left there, by
    // one rule: the program deletes or moves only what its own record proves
    // it made and what is still exactly as it made it; anything else stays
    // where it is, and where something cannot go back the user is told.
    // So: what a filing killed while it held the lock recorded in its mark
    // (each entry it put into the archive folder, with its identity) is
    // undone as its rollback would have, entry by entry while each is still
    // the one it put there (a folder to its last entry) and no committed row
    // names it; what is not stays, what it had replaced comes back beside it,
    // and while the rows cannot be read the undo waits (see Avvisi()); then the work
    // folders whose lock no station holds, the temporary copies that no
    // living filing holds and, on the first filing of a run, the copy
    // folders of earlier builds in the same exact shape. Nothing is taken by
    // the look of its name: a file named like a document stays, and a filing
    // whose name it holds is refused (see CopiaNellArchivio).
    // With serie, the mark is the run's (see SegnoDiSerie).
    explicit TransazioneArchiviazione(Connessione &connessione, const QString &cartellaArchivio = QString(),
                                      SegnoDiSerie *serie = nullptr);
    ~TransazioneArchiviazione();
    TransazioneArchiviazione(const TransazioneArchiviazione &) = delete;
    TransazioneArchiviazione &operator=(const TransazioneArchiviazione &) = delete;

    Connessione &connessione() { return m_connessione; }

    // What the undo of killed filings kept or put back aside, or could not
    // put back, one line each for the user of this filing (also in the
    // program's log).
    const QStringList &Avvisi() const { return m_avvisi; }

    // Copies sorgente into the archive folder as nome: first under a
    // temporary name, recorded in the mark, then renamed. Anything already
    // there is never replaced: a file that a committed row references is
    // refused with error 1006, any other entry with error 1011 (a database
    // restored from an older backup, another station's archive, a user's
    // file), before the row is committed, so the number is not used.
    // Returns the archived path.
    QString CopiaNellArchivio(const QString &sorgente, const QString &cartellaArchivio, const QString &nome);

    // Puts a file or folder copied beforehand into the archive folder (on
    // the same file system) as nome. What stands there already, unreferenced
    // by any committed row, is merged into: each entry it had under a name
    // the copy brings moves to sostituiti, and is removed by the commit. A
    // rollback takes out what was put in and moves those entries back; each
    // move is recorded in the mark first, so a killed filing's are undone by
    // the next filing. A referenced item, or a folder where a file goes, is
    // refused (error 1006).
    QString Colloca(const QString &copia, const QString &cartellaArchivio, const QString &nome,
                    const QString &sostituiti);

    // The file is deleted once the transaction has been committed.
    void EliminaDopoConferma(const QString &percorso);

    // Commits. Returns the sources that could not be deleted afterwards
    // (the filing stands; the caller tells the user).
    QStringList Conferma();

    // Rolls back and removes the files of this attempt; never throws.
    void Annulla();

private:
    // One entry put into the archive, with what it replaced ("" for nothing).
    struct Collocazione
    {
        QString posto;
        QString sostituito;
    };
    // Puts da at relativo in the archive folder, entry by entry where both are folders.
    void unisci(const QString &da, const QString &cartellaArchivio, const QString &relativo, const QString &sostituiti);
    void eliminaAvanzi();
    void avvisa(const QString &avviso);
    // Looks through the whole archive folder.
    void eliminaCopieDiVersioniPrecedenti();
    // The folder of this filing's temporary copies, with its mark in it.
    QString preparaProvvisori(const QString &cartellaArchivio);
    void eliminaSegno();

    Connessione &m_connessione;
    QString m_cartellaArchivio;
    QList<Collocazione> m_collocazioni;
    QStringList m_fileCreati;
    // A file of this filing in the folder of temporary copies from its first
    // copy until it has committed or rolled back.
    QString m_segno;
    SegnoDiSerie *m_serie = nullptr;
    QStringList m_daEliminare;
    QStringList m_avvisi;
    bool m_aperta = false;
};
