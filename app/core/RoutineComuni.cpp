#include "RoutineComuni.h"

#include "Connessione.h"
#include "DateDb.h"
#include "Messaggi.h"
#include "Orologio.h"
#include "Percorsi.h"
#include "StatoCondiviso.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cstdio>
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

class Copia
{
public:
    Copia(const AvanzamentoCopia &avanzamento, qint64 totale)
        : m_avanzamento(avanzamento)
        , m_totale(totale)
    {
    }

    // Copies the tree; symbolic links to folders are not followed, on either side.
    void albero(const QString &sorgente, const QString &destinazione)
    {
        if (QFileInfo(destinazione).isSymLink())
            throw Errore(1000, QStringLiteral("Impossibile copiare nella cartella %1: è un collegamento").arg(destinazione));
        if (!QDir().mkpath(destinazione))
            throw Errore(1000, QStringLiteral("Impossibile creare la cartella %1").arg(destinazione));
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

    // Writes the file under a temporary name beside its destination and then
    // gives it its name: a file being replaced keeps its old content until the
    // new one is whole, and a failed copy leaves nothing behind.
    void file(const QFileInfo &voce, const QString &arrivo)
    {
        const QString nome = voce.absoluteFilePath();
        segnala(nome);
        // Reading a pipe or a device would never end.
        if (!voce.isFile())
            throw Errore(1000, QStringLiteral("Impossibile copiare %1: non è un file").arg(nome));
        QFile sorgente(nome);
        QTemporaryFile copia(UnisciPercorso(QFileInfo(arrivo).path(),
                                            QLatin1String(PrefissoCopiaTemporanea) + QStringLiteral("XXXXXX")));
        if (!sorgente.open(QIODevice::ReadOnly))
            throw Errore(1000, QStringLiteral("Impossibile leggere il file %1: %2").arg(nome, sorgente.errorString()));
        if (!copia.open())
            throw Errore(1000, QStringLiteral("Impossibile scrivere il file %1: %2").arg(arrivo, copia.errorString()));
        QByteArray blocco(1 << 20, Qt::Uninitialized);
        for (;;) {
            const qint64 letti = sorgente.read(blocco.data(), blocco.size());
            if (letti < 0)
                throw Errore(1000, QStringLiteral("Impossibile leggere il file %1: %2").arg(nome, sorgente.errorString()));
            if (letti == 0)
                break;
            // QFile writes the rest of a short write, so a failure here is the real reason.
            if (copia.write(blocco.constData(), letti) != letti || !copia.flush())
                throw Errore(1000, QStringLiteral("Impossibile scrivere il file %1: %2").arg(arrivo, copia.errorString()));
            m_fatti += letti;
            segnala(nome);
        }
        if (::fsync(copia.handle()) != 0 || !copia.setPermissions(voce.permissions()))
            throw Errore(1000, QStringLiteral("Impossibile scrivere il file %1: %2").arg(arrivo, copia.errorString()));
        // rename() replaces a file of that name in one step.
        if (std::rename(QFile::encodeName(copia.fileName()).constData(), QFile::encodeName(arrivo).constData()) != 0)
            throw Errore(1000, QStringLiteral("Impossibile copiare il file %1").arg(nome));
        copia.setAutoRemove(false);
    }

private:
    void segnala(const QString &file)
    {
        if (m_avanzamento && !m_avanzamento(m_fatti, m_totale, file))
            throw CopiaInterrotta();
    }

    const AvanzamentoCopia &m_avanzamento;
    qint64 m_totale;
    qint64 m_fatti = 0;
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
    Copia(avanzamento, avanzamento ? Dimensione(fi.absoluteFilePath()) : 0).albero(fi.absoluteFilePath(), destinazione);
    return true;
}

void CopiaFile(const QString &origine, const QString &arrivo)
{
    Copia({}, 0).file(QFileInfo(origine), arrivo);
}

void CopiaAlbero(const QString &sorgente, const QString &destinazione)
{
    Copia({}, 0).albero(sorgente, destinazione);
}
