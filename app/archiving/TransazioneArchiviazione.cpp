#include "TransazioneArchiviazione.h"

#include "CartellaDiCopia.h"
#include "Connessione.h"
#include "CopiaDati.h"
#include "ErroriArchiviazione.h"
#include "FileArchiviati.h"
#include "FileProvvisorio.h"
#include "MotivoDiSistema.h"
#include "Orologio.h"
#include "Percorsi.h"
#include "RegistroCollocazioni.h"
#include "StatoCondiviso.h"
#include "VociDiLavoro.h"
#include "cLogProgramma.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSet>

#include <cerrno>
#include <climits>
#include <cstdio>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace ErroriArchiviazione;

namespace
{
// Copies are written in this folder and renamed into the archive folder; only
// a filing holding the write lock writes there, so the next one finds any leftover.
const QString &CartellaProvvisori = VociDiLavoro::CartellaProvvisori;
const QString &PrefissoProvvisori = VociDiLavoro::PrefissoProvvisori;
// The program's log, in its folder beside its lists.
const QString FileLog = QStringLiteral("LogArchiviazione.txt");

// The first filing of a run into an archive folder looks through all of it
// for the copy folders of earlier builds. A large shared folder costs, so only once.
bool PrimaVolta(const QString &cartellaArchivio)
{
    static QMutex mutex;
    static QSet<QString> viste;
    const QMutexLocker blocco(&mutex);
    if (viste.contains(cartellaArchivio))
        return false;
    viste.insert(cartellaArchivio);
    return true;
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
                                     .arg(MotivoDiSistema()));
}

// A mark whose lock a living run of filings holds.
bool Tenuto(const QString &segno)
{
    const int fd = ::open(QFile::encodeName(segno).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return false;
    const bool tenuto = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return tenuto;
}

// The files of the folder of temporary copies that no living run holds: the
// marks and copies of filings that are no longer at work (only a filing that
// holds the write lock writes there).
QStringList Abbandonati(const QDir &provvisori)
{
    QStringList abbandonati;
    if (!CartellaVera(provvisori.path()))
        return abbandonati;
    for (const QString &nome : provvisori.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (FileProvvisorio::NomeTemporaneoDi(nome, PrefissoProvvisori) && !Tenuto(provvisori.filePath(nome)))
            abbandonati.append(nome);
    }
    return abbandonati;
}
} // namespace

SegnoDiSerie::~SegnoDiSerie()
{
    if (m_fd < 0)
        return;
    // Empty between filings: it goes without the write lock, and no sweep takes it while held.
    if (alSuoPosto())
        ::unlink(QFile::encodeName(m_percorso).constData());
    const QString cartella = QFileInfo(m_percorso).path();
    lascia();
    QDir().rmdir(cartella);
}

bool SegnoDiSerie::alSuoPosto() const
{
    struct stat aperto {};
    struct stat qui {};
    return m_fd >= 0 && ::fstat(m_fd, &aperto) == 0 && ::lstat(QFile::encodeName(m_percorso).constData(), &qui) == 0
        && aperto.st_ino == qui.st_ino && aperto.st_dev == qui.st_dev;
}

void SegnoDiSerie::lascia()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_percorso.clear();
}

TransazioneArchiviazione::TransazioneArchiviazione(Connessione &connessione, const QString &cartellaArchivio,
                                                   SegnoDiSerie *serie)
    : m_connessione(connessione)
    , m_cartellaArchivio(cartellaArchivio)
    , m_serie(serie)
{
    try {
        m_connessione.IniziaTransazione();
    } catch (const Errore &e) {
        throw Errore(e.Numero(), QStringLiteral("Impossibile avviare l'archiviazione, l'archivio potrebbe essere in uso "
                                                "da un'altra postazione (%1).")
                                     .arg(e.Descrizione()));
    }
    m_aperta = true;
    if (!m_cartellaArchivio.isEmpty())
        eliminaAvanzi();
}

void TransazioneArchiviazione::eliminaAvanzi()
{
    // A filing's mark found here, with the write lock held, is a killed one's
    // (or one that has just committed and not yet removed it: no harm), unless
    // a living run holds it (empty between its filings).
    const QDir provvisori(UnisciPercorso(m_cartellaArchivio, CartellaProvvisori));
    const QStringList segni = Abbandonati(provvisori);
    // Before the work folders go: they hold what the killed filings replaced.
    const auto confermata = [this](const QString &nome) {
        return RiferitoDaUnaRiga(m_connessione.percorso(), m_cartellaArchivio, nome,
                                 UnisciPercorso(m_cartellaArchivio, nome));
    };
    QStringList finiti;
    QSet<QString> inAttesa;
    for (const QString &nome : segni) {
        const RegistroCollocazioni::Esito esito =
            RegistroCollocazioni::Annulla(provvisori.filePath(nome), m_cartellaArchivio, confermata);
        for (const QString &avviso : esito.avvisi)
            avvisa(avviso);
        if (esito.completo)
            finiti.append(nome);
        else
            inAttesa.unite(esito.cartelleDiLavoro);
    }
    CartellaDiCopia::EliminaAbbandonate(m_cartellaArchivio, inAttesa);
    if (PrimaVolta(m_cartellaArchivio))
        eliminaCopieDiVersioniPrecedenti();
    // The copies, those the undoing has just put back included, then the
    // marks: a filing killed while it sweeps leaves the sweep to the next,
    // and a mark whose undo waits stays for the next.
    for (const QString &nome : Abbandonati(provvisori)) {
        if (!segni.contains(nome))
            QFile::remove(provvisori.filePath(nome));
    }
    for (const QString &nome : std::as_const(finiti))
        QFile::remove(provvisori.filePath(nome));
    QDir().rmdir(provvisori.path());
}

void TransazioneArchiviazione::avvisa(const QString &avviso)
{
    m_avvisi.append(avviso);
    cLogProgramma riga;
    const QDateTime adesso = Adesso();
    riga.Data = adesso.toString(QStringLiteral("dd/MM/yyyy"));
    riga.Ora = adesso.toString(QStringLiteral("hh:mm:ss"));
    riga.Procedura = QStringLiteral("Archiviazione");
    riga.TipoOperazione = QStringLiteral("Annullamento");
    riga.Descrizione = avviso;
    // A log that cannot be written does not stop the filing: its user still reads the notice.
    riga.ScriviInFile(UnisciPercorso(Stato().CartellaProgramma, FileLog), true);
}

void TransazioneArchiviazione::eliminaCopieDiVersioniPrecedenti()
{
    const QDir archivio(m_cartellaArchivio);
    const QStringList voci =
        archivio.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QString &voce : voci)
        CartellaDiCopia::EliminaSeAbbandonataVecchia(m_cartellaArchivio, voce);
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
    // What killed filings of the program left there has gone with their
    // marks: whatever stands there now is someone else's, and stays.
    if (infoFinale.exists() || infoFinale.isSymLink()) {
        if (RiferitoDaUnaRiga(m_connessione.percorso(), cartellaArchivio, nome, finale))
            throw Errore(FileArchivioOccupato,
                         QStringLiteral("Nella cartella dei documenti esiste già il file %1 di un documento archiviato: "
                                        "il documento non è stato archiviato. Controllare il contatore del protocollo.")
                             .arg(nome));
        throw Errore(FileSenzaRigaNellArchivio,
                     QStringLiteral("Il file \"%1\" esiste già nella cartella dei documenti e nessun documento "
                                    "archiviato lo indica: il documento non è stato archiviato. Controllare il "
                                    "contatore del protocollo o la cartella dei documenti.")
                         .arg(nome));
    }

    QFile da(sorgente);
    if (!da.open(QIODevice::ReadOnly))
        throw Errore(AccessoNegato, QStringLiteral("Impossibile leggere il documento %1: %2")
                                        .arg(QDir::toNativeSeparators(sorgente), da.errorString()));
    const QString temporaneo =
        FileProvvisorio::NomeTemporaneo(preparaProvvisori(cartellaArchivio), PrefissoProvvisori);
    QFile a(temporaneo);
    if (!a.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        throw Errore(AccessoNegato, QStringLiteral("Impossibile scrivere nella cartella dei documenti %1: %2")
                                        .arg(QDir::toNativeSeparators(cartellaArchivio), a.errorString()));
    m_fileCreati.append(temporaneo);
    CopiaContenuto(da, a);
    a.close();

    // Recorded as it is before it moves, so a filing killed from here on has
    // its copy taken out by the next, as long as it is still that file.
    struct stat copia {};
    if (::lstat(QFile::encodeName(temporaneo).constData(), &copia) != 0)
        throw Errore(ErroreAccessoFile, QStringLiteral("Impossibile leggere la copia del documento %1: %2")
                                            .arg(QDir::toNativeSeparators(temporaneo), MotivoDiSistema()));
    RegistroCollocazioni::Annota(m_segno, {QDir(cartellaArchivio).relativeFilePath(temporaneo), nome,
                                           RegistroCollocazioni::VoceDi(copia), QString(),
                                           RegistroCollocazioni::Voce(), RegistroCollocazioni::Albero()});
    // Never over a file put there meanwhile.
    if (!QFile::rename(temporaneo, finale))
        throw Errore(ErroreAccessoFile, QStringLiteral("Impossibile rinominare il documento in %1 nella cartella dei documenti.")
                                            .arg(nome));
    m_fileCreati.removeOne(temporaneo);
    m_fileCreati.append(finale);
    return finale;
}

QString TransazioneArchiviazione::preparaProvvisori(const QString &cartellaArchivio)
{
    const QString provvisori = UnisciPercorso(cartellaArchivio, CartellaProvvisori);
    if (m_serie && m_segno.isEmpty()) {
        // A sweep of an earlier build may have taken it between two filings.
        if (m_serie->alSuoPosto() && QFileInfo(m_serie->m_percorso).path() == provvisori)
            m_segno = m_serie->m_percorso;
        else
            m_serie->lascia();
    }
    // A filing that has just committed may remove the folder while it is
    // empty: then it is made again. Anything else under that name is not ours.
    for (int prova = 0; prova < 4 && m_segno.isEmpty(); ++prova) {
        if (!CartellaVera(provvisori) && !QDir().mkdir(provvisori) && !CartellaVera(provvisori))
            break;
        QFile segno(FileProvvisorio::NomeTemporaneo(provvisori, PrefissoProvvisori));
        if (segno.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            m_segno = segno.fileName();
    }
    // Made with the write lock held, so no sweep sees it before it is held.
    if (m_serie && m_serie->m_fd < 0 && !m_segno.isEmpty()) {
        const int fd = ::open(QFile::encodeName(m_segno).constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
        if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            m_serie->m_fd = fd;
            m_serie->m_percorso = m_segno;
        } else if (fd >= 0) {
            ::close(fd);
        }
    }
    if (m_segno.isEmpty())
        throw Errore(AccessoNegato, QStringLiteral("Impossibile creare la cartella di lavoro %1 nella cartella dei "
                                                   "documenti %2.")
                                        .arg(CartellaProvvisori, QDir::toNativeSeparators(cartellaArchivio)));
    return provvisori;
}

void TransazioneArchiviazione::eliminaSegno()
{
    if (m_segno.isEmpty())
        return;
    if (m_serie && m_serie->m_percorso == m_segno && ::ftruncate(m_serie->m_fd, 0) == 0) {
        m_segno.clear();
        return;
    }
    QFile::remove(m_segno);
    QDir().rmdir(QFileInfo(m_segno).path());
    m_segno.clear();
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
    preparaProvvisori(cartellaArchivio);
    unisci(copia, cartellaArchivio, nome, sostituiti);
    return finale;
}

void TransazioneArchiviazione::unisci(const QString &da, const QString &cartellaArchivio, const QString &relativo,
                                      const QString &sostituiti)
{
    const QString a = UnisciPercorso(cartellaArchivio, relativo);
    const QByteArray arrivo = QFile::encodeName(a);
    struct stat st {};
    const bool esiste = ::lstat(arrivo.constData(), &st) == 0;
    if (esiste && S_ISDIR(st.st_mode) && CartellaVera(da)) {
        const QStringList voci = QDir(da).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QString &voce : voci)
            unisci(UnisciPercorso(da, voce), cartellaArchivio, relativo + QLatin1Char('/') + voce, sostituiti);
        return;
    }
    struct stat copia {};
    if (::lstat(QFile::encodeName(da).constData(), &copia) != 0)
        throw Errore(ErroreAccessoFile, QStringLiteral("Impossibile spostare %1 nella cartella dei documenti: %2")
                                            .arg(QDir::toNativeSeparators(a), MotivoDiSistema()));
    Collocazione c{a, QString()};
    if (esiste)
        c.sostituito = UnisciPercorso(sostituiti, QString::number(m_collocazioni.size()));
    // Recorded before anything moves, with everything under a folder, so a
    // filing killed from here on is undone by the next, and only what is
    // still as it was put.
    const QDir archivio(cartellaArchivio);
    RegistroCollocazioni::Annota(m_segno, {archivio.relativeFilePath(da), relativo, RegistroCollocazioni::VoceDi(copia),
                                           esiste ? archivio.relativeFilePath(c.sostituito) : QString(),
                                           esiste ? RegistroCollocazioni::VoceDi(st) : RegistroCollocazioni::Voce(),
                                           S_ISDIR(copia.st_mode) ? RegistroCollocazioni::AlberoDi(da)
                                                                  : RegistroCollocazioni::Albero()});
    if (esiste) {
        if (std::rename(arrivo.constData(), QFile::encodeName(c.sostituito).constData()) != 0)
            throw Errore(AccessoNegato, QStringLiteral("Impossibile sostituire %1 nella cartella dei documenti: %2")
                                            .arg(QDir::toNativeSeparators(a), MotivoDiSistema()));
    }
    m_collocazioni.append(c);
    if (std::rename(QFile::encodeName(da).constData(), arrivo.constData()) != 0)
        throw Errore(ErroreAccessoFile, QStringLiteral("Impossibile spostare %1 nella cartella dei documenti: %2")
                                            .arg(QDir::toNativeSeparators(a), MotivoDiSistema()));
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
    eliminaSegno();
    // What the filing replaced is no one's any more.
    for (const Collocazione &c : std::as_const(m_collocazioni)) {
        if (CartellaVera(c.sostituito))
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

// The files go while the write lock is held: the next filing, taking the
// lock, would take the mark left for a killed filing's.
void TransazioneArchiviazione::Annulla()
{
    for (const QString &percorso : std::as_const(m_fileCreati))
        QFile::remove(percorso);
    m_fileCreati.clear();
    // Latest first, so what an entry replaced gets its place back.
    while (!m_collocazioni.isEmpty()) {
        const Collocazione c = m_collocazioni.takeLast();
        if (CartellaVera(c.posto))
            QDir(c.posto).removeRecursively();
        else
            QFile::remove(c.posto);
        if (!c.sostituito.isEmpty())
            std::rename(QFile::encodeName(c.sostituito).constData(), QFile::encodeName(c.posto).constData());
    }
    m_daEliminare.clear();
    eliminaSegno();
    if (m_aperta) {
        m_connessione.AnnullaTransazione();
        m_aperta = false;
    }
}
