#include "TransazioneArchiviazione.h"

#include "Connessione.h"
#include "CopiaDati.h"
#include "ErroriArchiviazione.h"
#include "FileArchiviati.h"
#include "FileProvvisorio.h"
#include "Percorsi.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSet>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

using namespace ErroriArchiviazione;

namespace
{
// Copies are written here and renamed into the archive folder; only a filing
// holding the write lock writes here, so the next one finds any leftover.
const QString CartellaProvvisori = QStringLiteral(".archiviazione-in-corso");
// The copies' prefix; earlier builds wrote them straight into the archive folder.
const QString PrefissoProvvisori = QStringLiteral(".archivia-");

void Rimuovi(const QFileInfo &voce)
{
    if (voce.isDir() && !voce.isSymLink())
        QDir(voce.filePath()).removeRecursively();
    else
        QFile::remove(voce.filePath());
}

// The copies earlier builds left in the archive folder. Looking through a
// large shared folder costs, so this is done once per run.
void EliminaVecchiProvvisori(const QString &cartellaArchivio)
{
    static QMutex mutex;
    static QSet<QString> fatte;
    const QMutexLocker blocco(&mutex);
    if (fatte.contains(cartellaArchivio))
        return;
    FileProvvisorio::EliminaAvanzi(cartellaArchivio, PrefissoProvvisori);
    fatte.insert(cartellaArchivio);
}

// Copies the bytes and forces them to disk, so a committed row never
// points at a half-written file.
void CopiaContenuto(QFile &da, QFile &a)
{
    const EsitoCopiaDati esito = CopiaDati(da.handle(), a.handle());
    if (esito.inLettura)
        throw Errore(ErroreAccessoFile, QStringLiteral("Impossibile leggere il documento %1: %2")
                                            .arg(QDir::toNativeSeparators(da.fileName()), esito.Motivo()));
    if (!esito)
        throw Errore(esito.errore == ENOSPC ? DiscoPieno : ErroreAccessoFile,
                     QStringLiteral("Impossibile scrivere nella cartella dei documenti: %1").arg(esito.Motivo()));
    if (::fsync(a.handle()) != 0)
        throw Errore(DiscoPieno, QStringLiteral("Impossibile scrivere nella cartella dei documenti: %1")
                                     .arg(QString::fromLocal8Bit(std::strerror(errno))));
}
} // namespace

TransazioneArchiviazione::TransazioneArchiviazione(Connessione &connessione)
    : m_connessione(connessione)
{
    try {
        m_connessione.IniziaTransazione();
    } catch (const Errore &e) {
        throw Errore(e.Numero(), QStringLiteral("Impossibile avviare l'archiviazione, l'archivio potrebbe essere in uso "
                                                "da un'altra postazione (%1).")
                                     .arg(e.Descrizione()));
    }
    m_aperta = true;
}

TransazioneArchiviazione::~TransazioneArchiviazione()
{
    Annulla();
}

QString TransazioneArchiviazione::CopiaNellArchivio(const QString &sorgente, const QString &cartellaArchivio,
                                                    const QString &nome)
{
    if (!NomeSemplice(nome))
        throw Errore(NomeDocumentoNonValido, QStringLiteral("Nome del documento non valido: %1").arg(nome));
    if (QFile::encodeName(nome).size() > NAME_MAX)
        throw Errore(NomeDocumentoNonValido, QStringLiteral("Il nome del documento nella cartella dei documenti sarebbe "
                                                            "troppo lungo: %1").arg(nome));
    const QFileInfo infoSorgente(sorgente);
    if (sorgente.isEmpty() || !infoSorgente.isFile())
        throw Errore(FileNonTrovato, QStringLiteral("Impossibile trovare il documento %1.")
                                         .arg(QDir::toNativeSeparators(sorgente)));
    if (cartellaArchivio.isEmpty() || !QFileInfo(cartellaArchivio).isDir())
        throw Errore(PercorsoNonTrovato, QStringLiteral("Impossibile trovare la cartella dei documenti %1.")
                                             .arg(QDir::toNativeSeparators(cartellaArchivio)));

    const QString finale = UnisciPercorso(cartellaArchivio, nome);
    const QFileInfo infoFinale(finale);
    if (infoFinale.exists() || infoFinale.isSymLink()) {
        if (!infoFinale.isFile() || infoFinale.isSymLink()
            || RiferitoDaUnaRiga(m_connessione.percorso(), cartellaArchivio, nome, finale))
            throw Errore(FileArchivioOccupato,
                         QStringLiteral("Nella cartella dei documenti esiste già il file %1 di un documento archiviato: "
                                        "il documento non è stato archiviato. Controllare il contatore del protocollo.")
                             .arg(nome));
    }

    QFile da(sorgente);
    if (!da.open(QIODevice::ReadOnly))
        throw Errore(AccessoNegato, QStringLiteral("Impossibile leggere il documento %1: %2")
                                        .arg(QDir::toNativeSeparators(sorgente), da.errorString()));
    // What is left under the final name is a file no row refers to: a filing
    // killed before its commit. It goes before the copy needs its space.
    if (infoFinale.exists() && !QFile::remove(finale))
        throw Errore(AccessoNegato, QStringLiteral("Impossibile sostituire il file %1 nella cartella dei documenti.").arg(nome));
    const QString temporaneo =
        FileProvvisorio::NomeTemporaneo(preparaProvvisori(cartellaArchivio), PrefissoProvvisori);
    QFile a(temporaneo);
    if (!a.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        throw Errore(AccessoNegato, QStringLiteral("Impossibile scrivere nella cartella dei documenti %1: %2")
                                        .arg(QDir::toNativeSeparators(cartellaArchivio), a.errorString()));
    m_fileCreati.append(temporaneo);
    CopiaContenuto(da, a);
    a.close();

    if (!QFile::rename(temporaneo, finale))
        throw Errore(ErroreAccessoFile, QStringLiteral("Impossibile rinominare il documento in %1 nella cartella dei documenti.")
                                            .arg(nome));
    m_fileCreati.removeOne(temporaneo);
    m_fileCreati.append(finale);
    QDir().rmdir(m_provvisori);
    return finale;
}

QString TransazioneArchiviazione::preparaProvvisori(const QString &cartellaArchivio)
{
    m_provvisori = UnisciPercorso(cartellaArchivio, CartellaProvvisori);
    const QFileInfo info(m_provvisori);
    if (info.isDir() && !info.isSymLink()) {
        const QFileInfoList voci =
            QDir(m_provvisori).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QFileInfo &voce : voci)
            Rimuovi(voce);
    } else {
        if (info.exists() || info.isSymLink())
            Rimuovi(info);
        if (!QDir().mkdir(m_provvisori))
            throw Errore(AccessoNegato, QStringLiteral("Impossibile creare una cartella di lavoro nella cartella dei "
                                                       "documenti %1.")
                                            .arg(QDir::toNativeSeparators(cartellaArchivio)));
    }
    EliminaVecchiProvvisori(cartellaArchivio);
    return m_provvisori;
}

QString TransazioneArchiviazione::Colloca(const QString &copia, const QString &cartellaArchivio, const QString &nome,
                                          const QString &sostituiti)
{
    if (!NomeSemplice(nome) || QFile::encodeName(nome).size() > NAME_MAX)
        throw Errore(NomeDocumentoNonValido, QStringLiteral("Nome della cartella non valido: %1").arg(nome));
    const QString finale = UnisciPercorso(cartellaArchivio, nome);
    const QFileInfo infoFinale(finale);
    if ((infoFinale.exists() || infoFinale.isSymLink())
        && ((infoFinale.isDir() && !QFileInfo(copia).isDir())
            || RiferitoDaUnaRiga(m_connessione.percorso(), cartellaArchivio, nome, finale)))
        throw Errore(FileArchivioOccupato,
                     QStringLiteral("Nella cartella dei documenti esiste già %1 di un documento archiviato: "
                                    "non è stato archiviato.")
                         .arg(nome));
    unisci(copia, finale, sostituiti);
    return finale;
}

void TransazioneArchiviazione::unisci(const QString &da, const QString &a, const QString &sostituiti)
{
    const QByteArray arrivo = QFile::encodeName(a);
    struct stat st {};
    const bool esiste = ::lstat(arrivo.constData(), &st) == 0;
    if (esiste && S_ISDIR(st.st_mode) && QFileInfo(da).isDir() && !QFileInfo(da).isSymLink()) {
        const QStringList voci = QDir(da).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QString &voce : voci)
            unisci(UnisciPercorso(da, voce), UnisciPercorso(a, voce), sostituiti);
        return;
    }
    Collocazione c{a, QString()};
    if (esiste) {
        c.sostituito = UnisciPercorso(sostituiti, QString::number(m_collocazioni.size()));
        if (std::rename(arrivo.constData(), QFile::encodeName(c.sostituito).constData()) != 0)
            throw Errore(AccessoNegato, QStringLiteral("Impossibile sostituire %1 nella cartella dei documenti: %2")
                                            .arg(QDir::toNativeSeparators(a), QString::fromLocal8Bit(strerror(errno))));
    }
    m_collocazioni.append(c);
    if (std::rename(QFile::encodeName(da).constData(), arrivo.constData()) != 0)
        throw Errore(ErroreAccessoFile, QStringLiteral("Impossibile spostare %1 nella cartella dei documenti: %2")
                                            .arg(QDir::toNativeSeparators(a), QString::fromLocal8Bit(strerror(errno))));
}

void TransazioneArchiviazione::EliminaDopoConferma(const QString &percorso)
{
    m_daEliminare.append(percorso);
}

QStringList TransazioneArchiviazione::Conferma()
{
    try {
        m_connessione.ConfermaTransazione();
    } catch (const Errore &e) {
        throw Errore(e.Numero(), QStringLiteral("Impossibile confermare l'archiviazione, l'archivio potrebbe essere in "
                                                "uso da un'altra postazione (%1).")
                                     .arg(e.Descrizione()));
    }
    m_aperta = false;
    m_fileCreati.clear();
    // What the filing replaced is no one's any more.
    for (const Collocazione &c : std::as_const(m_collocazioni)) {
        const QFileInfo sostituito(c.sostituito);
        if (sostituito.isDir() && !sostituito.isSymLink())
            QDir(c.sostituito).removeRecursively();
        else if (!c.sostituito.isEmpty())
            QFile::remove(c.sostituito);
    }
    m_collocazioni.clear();
    QStringList nonEliminati;
    for (const QString &percorso : std::as_const(m_daEliminare)) {
        if (!QFile::remove(percorso))
            nonEliminati.append(percorso);
    }
    m_daEliminare.clear();
    return nonEliminati;
}

void TransazioneArchiviazione::Annulla()
{
    if (m_aperta) {
        m_connessione.AnnullaTransazione();
        m_aperta = false;
    }
    for (const QString &percorso : std::as_const(m_fileCreati))
        QFile::remove(percorso);
    m_fileCreati.clear();
    if (!m_provvisori.isEmpty())
        QDir().rmdir(m_provvisori);
    // Latest first, so what an entry replaced gets its place back.
    while (!m_collocazioni.isEmpty()) {
        const Collocazione c = m_collocazioni.takeLast();
        const QFileInfo posto(c.posto);
        if (posto.isDir() && !posto.isSymLink())
            QDir(c.posto).removeRecursively();
        else
            QFile::remove(c.posto);
        if (!c.sostituito.isEmpty())
            std::rename(QFile::encodeName(c.sostituito).constData(), QFile::encodeName(c.posto).constData());
    }
    m_daEliminare.clear();
}
