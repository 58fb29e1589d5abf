#include "RoutineComuni.h"

#include "Connessione.h"
#include "DateDb.h"
#include "Messaggi.h"
#include "Orologio.h"
#include "Percorsi.h"
#include "StatoCondiviso.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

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

// Copies the tree; symbolic links to folders are not followed.
void copiaAlbero(const QString &sorgente, const QString &destinazione)
{
    if (!QDir().mkpath(destinazione))
        throw Errore(1000, QStringLiteral("Impossibile creare la cartella %1").arg(destinazione));
    const QFileInfoList voci = QDir(sorgente).entryInfoList(
        QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QFileInfo &voce : voci) {
        const QString arrivo = UnisciPercorso(destinazione, voce.fileName());
        if (voce.isDir()) {
            if (!voce.isSymLink())
                copiaAlbero(voce.absoluteFilePath(), arrivo);
            continue;
        }
        if (QFileInfo::exists(arrivo) && !QFile::remove(arrivo))
            throw Errore(1000, QStringLiteral("Impossibile sostituire il file %1").arg(arrivo));
        if (!QFile::copy(voce.absoluteFilePath(), arrivo))
            throw Errore(1000, QStringLiteral("Impossibile copiare il file %1").arg(voce.absoluteFilePath()));
    }
}
} // namespace

bool CopiaCartella(const QString &cartella)
{
    const QString documenti = Stato().CartellaDocumenti;
    const QFileInfo fi(QDir::cleanPath(cartella));
    if (cartella.isEmpty() || !fi.isDir()) {
        rifiuta(QStringLiteral("Percorso cartella da salvare inesistente."));
        return false;
    }
    const QString nome = fi.fileName();
    if (!NomeSemplice(nome) || documenti.isEmpty()) {
        rifiuta(QStringLiteral("Nome della cartella da salvare non valido."));
        return false;
    }
    if (DentroCartella(fi.absoluteFilePath(), documenti)) {
        rifiuta(QStringLiteral("La cartella da salvare si trova già nella cartella dei documenti."));
        return false;
    }
    const QString destinazione = UnisciPercorso(documenti, nome);
    if (DentroCartella(destinazione, fi.absoluteFilePath())) {
        rifiuta(QStringLiteral("La cartella dei documenti si trova dentro la cartella da salvare."));
        return false;
    }
    copiaAlbero(fi.absoluteFilePath(), destinazione);
    return true;
}
