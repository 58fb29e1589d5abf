#pragma once

#include <QString>
#include <QStringList>

class Connessione;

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
    // filing writes into, it then removes what killed filings left there:
    // temporary copies and the work folders of folder filings whose station
    // is gone (only the program's own names, never what a copy in progress
    // at another station holds).
    explicit TransazioneArchiviazione(Connessione &connessione, const QString &cartellaArchivio = QString());
    ~TransazioneArchiviazione();
    TransazioneArchiviazione(const TransazioneArchiviazione &) = delete;
    TransazioneArchiviazione &operator=(const TransazioneArchiviazione &) = delete;

    Connessione &connessione() { return m_connessione; }

    // The next protocol number (see NuovoProtocollo). A file of that number
    // in the archive folder (N_YYYY with any extension) that no committed row
    // references was put there by a filing killed before its commit, and is
    // removed; folders and referenced files stay.
    QString NuovoProtocollo();

    // Copies sorgente into the archive folder as nome: first under a
    // temporary name, then renamed. A file that a committed row references
    // is never replaced (error 1006); an unreferenced one is removed first.
    // Returns the archived path.
    QString CopiaNellArchivio(const QString &sorgente, const QString &cartellaArchivio, const QString &nome);

    // Puts a file or folder copied beforehand into the archive folder (on
    // the same file system) as nome. What stands there already, unreferenced
    // by any committed row, is merged into: each entry it had under a name
    // the copy brings moves to sostituiti, and is removed by the commit. A
    // rollback takes out what was put in and moves those entries back. A
    // referenced item, or a folder where a file goes, is refused (error 1006).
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
    void unisci(const QString &da, const QString &a, const QString &sostituiti);
    void eliminaAvanzi();
    // The folder of this filing's temporary copies.
    QString preparaProvvisori(const QString &cartellaArchivio);

    Connessione &m_connessione;
    QString m_cartellaArchivio;
    // Files of the archive folder named for a protocol of this year or later.
    QStringList m_numerati;
    QList<Collocazione> m_collocazioni;
    QStringList m_fileCreati;
    QString m_provvisori;
    QStringList m_daEliminare;
    bool m_aperta = false;
};
