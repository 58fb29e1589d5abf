#include "RoutineComuni.h"

#include "Connessione.h"
#include "CopiaDati.h"
#include "DateDb.h"
#include "FileProvvisorio.h"
#include "Messaggi.h"
#include "MotivoDiSistema.h"
#include "Orologio.h"
#include "Percorsi.h"
#include "StatoCondiviso.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

void EliminaFileVecchi(const QString &cartella, int giorni)
{
    QDir dir(cartella);
    if (cartella.isEmpty() || !dir.exists())
        return;
    const QDate oggi = Oggi();
    const QFileInfoList files = dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo &fi : files) {
        // A read-only file is not forced (Linux would remove it all the same).
        if (!(fi.permissions() & QFileDevice::WriteOwner))
            continue;
        QDateTime creato = fi.birthTime();
        if (!creato.isValid())
            creato = fi.lastModified();
        if (creato.date().daysTo(oggi) > giorni)
            QFile::remove(fi.absoluteFilePath());
    }
}

bool ControllaDataArchivio(QString &data)
{
    Connessione c(Stato().StringaConnessione, Connessione::Accesso::SolaLettura);
    QSqlQuery q = c.Esegui(QStringLiteral("SELECT MAX(DataArchivio) AS data FROM Posta"));
    if (!q.next() || q.value(0).isNull())
        return true;
    const QDate ultima = DaIso(q.value(0).toString());
    if (!ultima.isValid())
        return true;
    const QDate data_ = DaTesto(data);
    if (data_.isValid() && ultima <= data_)
        return true;
    data = DataTesto(ultima);
    return false;
}

namespace
{
void rifiuta(const QString &testo)
{
    MostraMessaggio(testo, Icona::Critica);
}

const QDir::Filters TutteLeVoci = QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System;

// A link would bring in what lies outside the folder, and reading a pipe or
// a device would never end: the copies take plain files and folders only.
bool DaCopiare(const QFileInfo &voce)
{
    return !voce.isSymLink() && (voce.isFile() || voce.isDir());
}

// The bytes a copy will write, so that its progress has a total.
qint64 Dimensione(const QString &cartella)
{
    qint64 totale = 0;
    for (const QFileInfo &voce : QDir(cartella).entryInfoList(TutteLeVoci)) {
        if (DaCopiare(voce))
            totale += voce.isDir() ? Dimensione(voce.absoluteFilePath()) : voce.size();
    }
    return totale;
}

// Opens what was listed as a file only if it still is one: an entry
// replaced by a link or a pipe since is not followed.
void ApriFileDaCopiare(QFile &file, const QString &nome)
{
    const QByteArray percorso = QFile::encodeName(nome);
    int fd = ::open(percorso.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    // Only a plain file under a lease (a file server's) refuses so: it is waited for as before.
    if (fd < 0 && errno == EWOULDBLOCK)
        fd = ::open(percorso.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0 && errno == ELOOP)
        throw Errore(1000, QStringLiteral("Impossibile copiare %1: è un collegamento").arg(nome));
    if (fd < 0)
        throw Errore(1000, QStringLiteral("Impossibile leggere il file %1: %2").arg(nome, MotivoDiSistema()));
    struct stat dati {};
    if (::fstat(fd, &dati) != 0 || !S_ISREG(dati.st_mode)) {
        ::close(fd);
        throw Errore(1000, QStringLiteral("Impossibile copiare %1: non è un file").arg(nome));
    }
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        throw Errore(1000, QStringLiteral("Impossibile leggere il file %1: %2").arg(nome, file.errorString()));
}

// The user is told the source: the copy may be a hidden work file.
Errore copiaFallita(const QString &sorgente, const QString &motivo)
{
    return Errore(1000, QStringLiteral("Impossibile copiare il file %1: %2").arg(sorgente, motivo));
}

Errore cartellaNonScritta(const QString &cartella, const QString &motivo)
{
    return Errore(1000, QStringLiteral("Impossibile scrivere nella cartella %1: %2").arg(cartella, motivo));
}

// Syncs a file or a folder; "" or the reason it failed. Any descriptor will
// do: the data of a file written and closed before is synced all the same.
QString sincronizza(const QString &percorso, int modo)
{
    const int fd = ::open(QFile::encodeName(percorso).constData(), modo | O_CLOEXEC);
    if (fd < 0)
        return MotivoDiSistema();
    QString motivo;
    if (::fsync(fd) != 0)
        motivo = MotivoDiSistema();
    if (::close(fd) != 0 && motivo.isEmpty())
        motivo = MotivoDiSistema();
    return motivo;
}

class Copia
{
public:
    // nomiSuDisco: the names given are synced too, so the copies are there
    // after a crash (a work folder's names need not be).
    Copia(const AvanzamentoCopia &avanzamento, qint64 totale, bool nomiSuDisco = false)
        : m_avanzamento(avanzamento)
        , m_totale(totale)
        , m_nomiSuDisco(nomiSuDisco)
    {
    }
    ~Copia() { scarta(); }
    Copia(const Copia &) = delete;
    Copia &operator=(const Copia &) = delete;

    // Copies the tree; no symbolic link is followed, on either side. What is
    // not a plain file or folder is left out and named in esclusi() by its
    // path inside the tree; relativo is sorgente's ("" or ending in "/").
    void albero(const QString &sorgente, const QString &destinazione, const QString &relativo = QString())
    {
        if (QFileInfo(destinazione).isSymLink())
            throw Errore(1000, QStringLiteral("Impossibile copiare nella cartella %1: è un collegamento").arg(destinazione));
        if (!QDir().mkpath(destinazione))
            throw Errore(1000, QStringLiteral("Impossibile creare la cartella %1").arg(destinazione));
        m_cartelle.insert(QFileInfo(destinazione).path());
        for (const QFileInfo &voce : QDir(sorgente).entryInfoList(TutteLeVoci, QDir::Name)) {
            const QString arrivo = UnisciPercorso(destinazione, voce.fileName());
            if (!DaCopiare(voce))
                m_esclusi.append(relativo + voce.fileName());
            else if (voce.isDir())
                albero(voce.absoluteFilePath(), arrivo, relativo + voce.fileName() + QLatin1Char('/'));
            else
                file(voce, arrivo);
        }
    }

    // Writes the file under a temporary name beside its destination; it gets
    // its name in conferma(), once it is whole and on disk. Until then a file
    // being replaced keeps its old content; a failure leaves nothing.
    void file(const QFileInfo &voce, const QString &arrivo)
    {
        const QString nome = voce.absoluteFilePath();
        segnala(nome);
        QFile sorgente;
        ApriFileDaCopiare(sorgente, nome);
        const QString cartella = QFileInfo(arrivo).path();
        QFile copia(FileProvvisorio::NomeTemporaneo(cartella, prefissoProvvisori()));
        if (!copia.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            throw copiaFallita(nome, copia.errorString());
        try {
            segnaFileSystem(copia.handle(), cartella, nome);
            const EsitoCopiaDati esito = CopiaDati(sorgente.handle(), copia.handle(), [&](qint64 byte) {
                m_fatti += byte;
                segnala(nome);
            });
            if (esito.inLettura)
                throw Errore(1000, QStringLiteral("Impossibile leggere il file %1: %2").arg(nome, esito.Motivo()));
            if (!esito)
                throw copiaFallita(nome, esito.Motivo());
            if (!copia.setPermissions(voce.permissions()))
                throw copiaFallita(nome, copia.errorString());
            // Writing back starts now and nothing of the file changes after:
            // the sync at the end waits for what is on its way, and the file
            // system commits once for all the files.
            ::sync_file_range(copia.handle(), 0, 0, SYNC_FILE_RANGE_WRITE);
            copia.close();
            if (copia.error() != QFileDevice::NoError)
                throw copiaFallita(nome, copia.errorString());
        } catch (...) {
            copia.close();
            QFile::remove(copia.fileName());
            throw;
        }
        m_inSospeso.append({copia.fileName(), arrivo, nome});
    }

    // Syncs every file written, then gives each its name (replacing a file of
    // that name in one step), then syncs the names when asked to. On failure
    // the files not yet named are removed.
    void conferma()
    {
        if (m_inSospeso.size() == 1) {
            const InSospeso &f = m_inSospeso.first();
            const QString motivo = sincronizza(f.provvisorio, O_RDONLY);
            if (!motivo.isEmpty())
                rifiuta(f.sorgente, nonNominata(f, motivo));
        } else {
            // One sync of each file system: after it an fsync per file would
            // still flush the disk's cache once for every file. It reports
            // what failed to be written since its folder was opened, before
            // the first file.
            for (const FileSystem &fs : std::as_const(m_fileSystem)) {
                if (::syncfs(fs.cartella) != 0)
                    rifiuta(fs.nome, cartellaNonScritta(fs.nome, MotivoDiSistema()));
            }
        }
        chiudiFileSystem();
        while (!m_inSospeso.isEmpty()) {
            const InSospeso f = m_inSospeso.takeFirst();
            if (std::rename(QFile::encodeName(f.provvisorio).constData(), QFile::encodeName(f.arrivo).constData()) != 0) {
                m_inSospeso.prepend(f);
                rifiuta(f.sorgente, nonNominata(f, MotivoDiSistema()));
            }
            m_cartelle.insert(QFileInfo(f.arrivo).path());
        }
        if (m_nomiSuDisco) {
            for (const QString &cartella : std::as_const(m_cartelle)) {
                const QString motivo = sincronizza(cartella, O_RDONLY | O_DIRECTORY);
                if (!motivo.isEmpty())
                    rifiuta(cartella, cartellaNonScritta(cartella, motivo));
            }
        }
        m_cartelle.clear();
    }

    // What conferma() could not put in place: a file's source or a folder.
    const QString &inErrore() const { return m_inErrore; }
    const QStringList &esclusi() const { return m_esclusi; }

private:
    struct InSospeso
    {
        QString provvisorio;
        QString arrivo;
        QString sorgente;
    };
    // A folder open on each file system written to, from before its first file.
    struct FileSystem
    {
        dev_t dispositivo;
        int cartella;
        QString nome;
    };

    // A temporary gone before its naming was taken away by someone else (a
    // sweep that took it for abandoned): the source is not to blame.
    static Errore nonNominata(const InSospeso &f, const QString &motivo)
    {
        struct stat st {};
        if (::lstat(QFile::encodeName(f.provvisorio).constData(), &st) != 0 && errno == ENOENT)
            return Errore(1000, QStringLiteral("Impossibile copiare il file %1: la sua copia provvisoria %2 è stata "
                                               "rimossa da un altro programma prima di essere completata.")
                                    .arg(f.sorgente, f.provvisorio));
        return copiaFallita(f.sorgente, motivo);
    }

    static const QString &prefissoProvvisori()
    {
        static const QString prefisso = FileProvvisorio::PrefissoDiProcesso(QLatin1String(PrefissoCopiaTemporanea));
        return prefisso;
    }

    void segnaFileSystem(int file, const QString &cartella, const QString &sorgente)
    {
        struct stat st {};
        if (::fstat(file, &st) != 0)
            throw copiaFallita(sorgente, MotivoDiSistema());
        for (const FileSystem &fs : std::as_const(m_fileSystem)) {
            if (fs.dispositivo == st.st_dev)
                return;
        }
        const int fd = ::open(QFile::encodeName(cartella).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            throw copiaFallita(sorgente, MotivoDiSistema());
        m_fileSystem.append({st.st_dev, fd, cartella});
    }

    void chiudiFileSystem()
    {
        for (const FileSystem &fs : std::as_const(m_fileSystem))
            ::close(fs.cartella);
        m_fileSystem.clear();
    }

    void scarta()
    {
        for (const InSospeso &f : std::as_const(m_inSospeso))
            QFile::remove(f.provvisorio);
        m_inSospeso.clear();
        m_cartelle.clear();
        chiudiFileSystem();
    }

    // Ends the confirmation: what is not named yet is removed.
    [[noreturn]] void rifiuta(const QString &inErrore, const Errore &errore)
    {
        m_inErrore = inErrore;
        scarta();
        throw errore;
    }

    void segnala(const QString &file)
    {
        if (m_avanzamento && !m_avanzamento(m_fatti, m_totale, file))
            throw CopiaInterrotta();
    }

    AvanzamentoCopia m_avanzamento;
    qint64 m_totale;
    qint64 m_fatti = 0;
    bool m_nomiSuDisco;
    QList<InSospeso> m_inSospeso;
    QList<FileSystem> m_fileSystem;
    // The folders whose entries changed.
    QSet<QString> m_cartelle;
    QString m_inErrore;
    QStringList m_esclusi;
};
} // namespace

bool CopiaCartella(const QString &cartella, const QString &destinazione, const AvanzamentoCopia &avanzamento,
                   QStringList *esclusi)
{
    const QString documenti = Stato().CartellaDocumenti;
    const QFileInfo fi(QDir::cleanPath(cartella));
    if (cartella.isEmpty() || !fi.isDir()) {
        rifiuta(QStringLiteral("Percorso cartella da salvare inesistente."));
        return false;
    }
    if (DentroCartella(fi.absoluteFilePath(), documenti)) {
        rifiuta(QStringLiteral("La cartella da salvare si trova già nella cartella dei documenti."));
        return false;
    }
    if (destinazione.isEmpty() || DentroCartella(destinazione, fi.absoluteFilePath())) {
        rifiuta(QStringLiteral("La cartella dei documenti si trova dentro la cartella da salvare."));
        return false;
    }
    Copia copia(avanzamento, avanzamento ? Dimensione(fi.absoluteFilePath()) : 0);
    copia.albero(fi.absoluteFilePath(), destinazione);
    copia.conferma();
    if (esclusi)
        *esclusi = copia.esclusi();
    return true;
}

void CopiaFile(const QString &origine, const QString &arrivo, const AvanzamentoCopia &avanzamento)
{
    const QFileInfo voce(origine);
    Copia copia(avanzamento, avanzamento ? voce.size() : 0);
    copia.file(voce, arrivo);
    copia.conferma();
}

struct GruppoDiCopie::Dati
{
    Copia copia{{}, 0, true};
};

GruppoDiCopie::GruppoDiCopie()
    : m_dati(std::make_unique<Dati>())
{
}

GruppoDiCopie::~GruppoDiCopie() = default;

void GruppoDiCopie::Aggiungi(const QString &origine, const QString &arrivo)
{
    const QFileInfo voce(origine);
    if (voce.isDir() && !voce.isSymLink())
        m_dati->copia.albero(origine, arrivo);
    else if (voce.isSymLink() && voce.exists())
        // A file named by the caller is taken through a link (one moved and
        // linked by hand); inside a tree no link is followed.
        m_dati->copia.file(QFileInfo(voce.canonicalFilePath()), arrivo);
    else
        m_dati->copia.file(voce, arrivo);
}

void GruppoDiCopie::Conferma()
{
    m_dati->copia.conferma();
}

const QString &GruppoDiCopie::InErrore() const
{
    return m_dati->copia.inErrore();
}
