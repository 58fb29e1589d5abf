#include "CopiaArchivio.h"

#include "CopiaDati.h"
#include "FileProvvisorio.h"
#include "Percorsi.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace
{
constexpr qint64 Blocco = 1 << 20;

QString canonico(const QString &percorso)
{
    const QFileInfo fi(percorso);
    const QString c = fi.canonicalFilePath();
    return c.isEmpty() ? QDir::cleanPath(fi.absoluteFilePath()) : c;
}

// Named with the host and the process, as other stations may be copying
// into the same folder.
const QString &prefissoProvvisori()
{
    static const QString prefisso = FileProvvisorio::PrefissoDiProcesso(QStringLiteral(".dossarin-copia-"));
    return prefisso;
}

// Writes the source into the open destination. "" or the reason it failed.
QString scrivi(const QFile &sorgente, const QFile &destinazione)
{
    if (const EsitoCopiaDati esito = CopiaDati(sorgente.handle(), destinazione.handle()); !esito)
        return esito.Motivo();
    if (::fsync(destinazione.handle()) != 0)
        return QStringLiteral("scrittura su disco non riuscita");
    return {};
}

// Reads both files back and compares them. "" when they are equal.
QString verifica(const QString &sorgente, const QString &copia)
{
    QFile a(sorgente);
    QFile b(copia);
    if (!a.open(QIODevice::ReadOnly))
        return a.errorString();
    if (!b.open(QIODevice::ReadOnly))
        return b.errorString();
    if (a.size() != b.size())
        return QStringLiteral("la copia è incompleta");
    while (!a.atEnd()) {
        if (a.read(Blocco) != b.read(Blocco))
            return QStringLiteral("la copia non corrisponde all'originale");
    }
    return {};
}

// Copies one file under a temporary name, checks it and names it.
QString copiaFile(const QFileInfo &voce, const QString &nuova, const QString &arrivo)
{
    QFile sorgente(voce.absoluteFilePath());
    if (!sorgente.open(QIODevice::ReadOnly))
        return sorgente.errorString();
    // A new file of our own in the folder, never one that was there.
    QFile temporaneo(FileProvvisorio::NomeTemporaneo(nuova, prefissoProvvisori()));
    if (!temporaneo.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return temporaneo.errorString();
    QString errore = scrivi(sorgente, temporaneo);
    if (errore.isEmpty()) {
        temporaneo.setPermissions(voce.permissions());
        temporaneo.setFileTime(voce.lastModified(), QFileDevice::FileModificationTime);
    }
    temporaneo.close();
    if (errore.isEmpty())
        errore = verifica(voce.absoluteFilePath(), temporaneo.fileName());
    // rename() refuses an existing name, so a file that appeared meanwhile stays.
    if (errore.isEmpty() && !QFile::rename(temporaneo.fileName(), arrivo))
        errore = QStringLiteral("impossibile assegnare il nome al file copiato");
    if (!errore.isEmpty())
        QFile::remove(temporaneo.fileName());
    return errore;
}
} // namespace

bool StessaCartella(const QString &a, const QString &b)
{
    if (a.isEmpty() || b.isEmpty())
        return a.isEmpty() && b.isEmpty();
    return canonico(a) == canonico(b);
}

QString PreparaCopiaArchivio(const QString &vecchia, const QString &nuova)
{
    if (nuova.isEmpty())
        return QStringLiteral("Indicare la cartella di archiviazione documenti.");
    if (DentroCartella(nuova, vecchia))
        return QStringLiteral("La nuova cartella di archiviazione documenti non può trovarsi dentro la cartella attuale:\n%1")
            .arg(QDir::toNativeSeparators(vecchia));
    if (!QFileInfo(nuova).isDir() && !QDir().mkpath(nuova))
        return QStringLiteral("Impossibile creare la cartella di archiviazione documenti:\n%1")
            .arg(QDir::toNativeSeparators(nuova));
    return {};
}

EsitoCopiaArchivio CopiaArchivio(const QString &vecchia, const QString &nuova, const ProgressoCopia &progresso)
{
    EsitoCopiaArchivio esito;
    const QFileInfo cartella(vecchia);
    if (!cartella.exists())
        return esito;
    if (!cartella.isDir() || !cartella.isReadable()) {
        esito.Errore = QStringLiteral("Impossibile leggere la cartella %1").arg(QDir::toNativeSeparators(vecchia));
        return esito;
    }
    const QFileInfoList voci = QDir(vecchia).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDir::Name);
    int fatti = 0;
    for (const QFileInfo &voce : voci) {
        const QString arrivo = UnisciPercorso(nuova, voce.fileName());
        const QFileInfo presente(arrivo);
        if (!presente.exists() && !presente.isSymLink()) {
            const QString errore = copiaFile(voce, nuova, arrivo);
            if (errore.isEmpty())
                ++esito.Copiati;
            else
                esito.Falliti.append(voce.fileName() + QStringLiteral(": ") + errore);
        }
        if (progresso)
            progresso(++fatti, voci.size());
    }
    return esito;
}
