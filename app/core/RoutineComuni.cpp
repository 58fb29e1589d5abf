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

// Writes the file under a temporary name beside its destination and then
// gives it its name: a file being replaced keeps its old content until the
// new one is whole, and a failed copy leaves nothing behind.
void copiaFile(const QFileInfo &voce, const QString &arrivo)
{
    QFile sorgente(voce.absoluteFilePath());
    QTemporaryFile copia(UnisciPercorso(QFileInfo(arrivo).path(), QStringLiteral(".dossarin-cartella-XXXXXX")));
    bool scritto = sorgente.open(QIODevice::ReadOnly) && copia.open();
    while (scritto && !sorgente.atEnd()) {
        const QByteArray dati = sorgente.read(1 << 20);
        scritto = !(dati.isEmpty() && sorgente.error() != QFileDevice::NoError) && copia.write(dati) == dati.size();
    }
    scritto = scritto && copia.flush() && ::fsync(copia.handle()) == 0 && copia.setPermissions(voce.permissions());
    // rename() replaces a file of that name in one step.
    if (!scritto
        || std::rename(QFile::encodeName(copia.fileName()).constData(), QFile::encodeName(arrivo).constData()) != 0)
        throw Errore(1000, QStringLiteral("Impossibile copiare il file %1").arg(voce.absoluteFilePath()));
    copia.setAutoRemove(false);
}

// Copies the tree; symbolic links to folders are not followed, on either side.
void copiaAlbero(const QString &sorgente, const QString &destinazione)
{
    if (QFileInfo(destinazione).isSymLink())
        throw Errore(1000, QStringLiteral("Impossibile copiare nella cartella %1: è un collegamento").arg(destinazione));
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
        copiaFile(voce, arrivo);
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
