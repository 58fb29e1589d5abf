#include "RoutineComuni.h"

#include "Connessione.h"
#include "CopiaDati.h"
#include "DateDb.h"
#include "FileProvvisorio.h"
#include "Messaggi.h"
#include "Orologio.h"
#include "Percorsi.h"
#include "StatoCondiviso.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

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

// The bytes a copy will write, so that its progress has a total.
qint64 Dimensione(const QString &cartella)
{
    qint64 totale = 0;
    for (const QFileInfo &voce : QDir(cartella).entryInfoList(TutteLeVoci)) {
        if (voce.isDir())
            totale += voce.isSymLink() ? 0 : Dimensione(voce.absoluteFilePath());
        else
            totale += voce.size();
    }
    return totale;
}

QString motivoDiSistema()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Syncs a file (given its permissions first when asked) or a folder; "" or
// the reason it failed.
QString sincronizza(const QString &percorso, int modo, std::optional<mode_t> permessi = {})
{
    const int fd = ::open(QFile::encodeName(percorso).constData(), modo | O_CLOEXEC);
    if (fd < 0)
        return motivoDiSistema();
    QString motivo;
    if ((permessi && ::fchmod(fd, *permessi) != 0) || ::fsync(fd) != 0)
        motivo = motivoDiSistema();
    if (::close(fd) != 0 && motivo.isEmpty())
        motivo = motivoDiSistema();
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

    // Copies the tree; symbolic links to folders are not followed, on either side.
    void albero(const QString &sorgente, const QString &destinazione)
    {
        if (QFileInfo(destinazione).isSymLink())
            throw Errore(1000, QStringLiteral("Impossibile copiare nella cartella %1: è un collegamento").arg(destinazione));
        if (!QDir().mkpath(destinazione))
            throw Errore(1000, QStringLiteral("Impossibile creare la cartella %1").arg(destinazione));
        m_cartelle.insert(QFileInfo(destinazione).path());
        for (const QFileInfo &voce : QDir(sorgente).entryInfoList(TutteLeVoci)) {
            const QString arrivo = UnisciPercorso(destinazione, voce.fileName());
            if (voce.isDir()) {
                if (!voce.isSymLink())
                    albero(voce.absoluteFilePath(), arrivo);
                continue;
            }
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
        // Reading a pipe or a device would never end.
        if (!voce.isFile())
            throw Errore(1000, QStringLiteral("Impossibile copiare %1: non è un file").arg(nome));
        QFile sorgente(nome);
        struct stat st {};
        if (!sorgente.open(QIODevice::ReadOnly) || ::fstat(sorgente.handle(), &st) != 0)
            throw Errore(1000, QStringLiteral("Impossibile leggere il file %1: %2").arg(nome, sorgente.errorString()));
        QFile copia(FileProvvisorio::NomeTemporaneo(QFileInfo(arrivo).path(), prefissoProvvisori()));
        if (!copia.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            throw Errore(1000, QStringLiteral("Impossibile copiare il file %1: %2").arg(nome, copia.errorString()));
        try {
            const EsitoCopiaDati esito = CopiaDati(sorgente.handle(), copia.handle(), [&](qint64 byte) {
                m_fatti += byte;
                segnala(nome);
            });
            if (!esito)
                throw Errore(1000, (esito.inLettura ? QStringLiteral("Impossibile leggere il file %1: %2")
                                                    : QStringLiteral("Impossibile copiare il file %1: %2"))
                                       .arg(nome, esito.Motivo()));
            // Writing back starts now: the sync at the end mostly waits for
            // what is on its way, and the file system commits once for all.
            ::sync_file_range(copia.handle(), 0, 0, SYNC_FILE_RANGE_WRITE);
            copia.close();
            if (copia.error() != QFileDevice::NoError)
                throw Errore(1000, QStringLiteral("Impossibile copiare il file %1: %2").arg(nome, copia.errorString()));
        } catch (...) {
            copia.close();
            QFile::remove(copia.fileName());
            throw;
        }
        m_inSospeso.append({copia.fileName(), arrivo, nome, st.st_mode & 0777});
    }

    // Syncs every file written (with its source's permissions), then gives
    // each its name, replacing a file of that name in one step, then syncs
    // the names when asked to. On failure the files not yet named are removed.
    void conferma()
    {
        for (const InSospeso &f : std::as_const(m_inSospeso)) {
            const QString motivo = sincronizza(f.provvisorio, O_WRONLY, f.permessi);
            if (!motivo.isEmpty())
                rifiuta(f.sorgente, motivo);
        }
        while (!m_inSospeso.isEmpty()) {
            const InSospeso f = m_inSospeso.takeFirst();
            if (std::rename(QFile::encodeName(f.provvisorio).constData(), QFile::encodeName(f.arrivo).constData()) != 0) {
                m_inSospeso.prepend(f);
                rifiuta(f.sorgente, motivoDiSistema());
            }
            m_cartelle.insert(QFileInfo(f.arrivo).path());
        }
        if (m_nomiSuDisco) {
            for (const QString &cartella : std::as_const(m_cartelle)) {
                const QString motivo = sincronizza(cartella, O_RDONLY | O_DIRECTORY);
                if (!motivo.isEmpty()) {
                    m_inErrore = cartella;
                    throw Errore(1000, QStringLiteral("Impossibile scrivere nella cartella %1: %2").arg(cartella, motivo));
                }
            }
        }
        m_cartelle.clear();
    }

    // What conferma() could not put in place: a file's source or a folder.
    const QString &inErrore() const { return m_inErrore; }

private:
    struct InSospeso
    {
        QString provvisorio;
        QString arrivo;
        QString sorgente;
        mode_t permessi;
    };

    static const QString &prefissoProvvisori()
    {
        static const QString prefisso = FileProvvisorio::PrefissoDiProcesso(QLatin1String(PrefissoCopiaTemporanea));
        return prefisso;
    }

    void scarta()
    {
        for (const InSospeso &f : std::as_const(m_inSospeso))
            QFile::remove(f.provvisorio);
        m_inSospeso.clear();
        m_cartelle.clear();
    }

    [[noreturn]] void rifiuta(const QString &sorgente, const QString &motivo)
    {
        m_inErrore = sorgente;
        scarta();
        throw Errore(1000, QStringLiteral("Impossibile copiare il file %1: %2").arg(sorgente, motivo));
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
    // The folders whose entries changed.
    QSet<QString> m_cartelle;
    QString m_inErrore;
};
} // namespace

bool CopiaCartella(const QString &cartella, const QString &destinazione, const AvanzamentoCopia &avanzamento)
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
    return true;
}

void CopiaFile(const QString &origine, const QString &arrivo)
{
    Copia copia({}, 0);
    copia.file(QFileInfo(origine), arrivo);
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
