#include "CopiaArchivio.h"

#include "CopiaDati.h"
#include "Errore.h"
#include "FileProvvisorio.h"
#include "MotivoDiSistema.h"
#include "Percorsi.h"
#include "VociDiLavoro.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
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

// Opens what was listed as a file only if it still is one: a link put in
// its place since is not followed. "" or the reason.
QString apriFile(QFile &file, const QString &nome)
{
    const int fd = ::open(QFile::encodeName(nome).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return MotivoDiSistema();
    struct stat dati {};
    if (::fstat(fd, &dati) != 0 || !S_ISREG(dati.st_mode)) {
        ::close(fd);
        return QStringLiteral("non è un file");
    }
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        return file.errorString();
    return {};
}

// Syncs the names of a folder. "" or the reason.
QString sincronizzaCartella(const QString &cartella)
{
    const int fd = ::open(QFile::encodeName(cartella).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return MotivoDiSistema();
    const QString motivo = ::fsync(fd) == 0 ? QString() : MotivoDiSistema();
    ::close(fd);
    return motivo;
}

// Copies one file under a temporary name in cartella, checks it and names it.
QString copiaFile(const QFileInfo &voce, const QString &cartella, const QString &arrivo)
{
    QFile sorgente;
    if (const QString errore = apriFile(sorgente, voce.absoluteFilePath()); !errore.isEmpty())
        return errore;
    // A new file of our own in the folder, never one that was there.
    QFile temporaneo(FileProvvisorio::NomeTemporaneo(cartella, prefissoProvvisori()));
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

// What a folder copy made, in the order it made it.
struct Fatto
{
    QString percorso;
    ino_t inode;
};

void annota(QList<Fatto> &fatti, const QString &percorso)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(percorso).constData(), &st) == 0)
        fatti.append({percorso, st.st_ino});
}

// Takes back, latest first, what the copy made and is still the entry it
// made; a folder only once empty, so what someone else put there stays.
void disfa(const QList<Fatto> &fatti)
{
    for (auto f = fatti.crbegin(); f != fatti.crend(); ++f) {
        const QByteArray percorso = QFile::encodeName(f->percorso);
        struct stat st {};
        if (::lstat(percorso.constData(), &st) != 0 || st.st_ino != f->inode)
            continue;
        if (S_ISDIR(st.st_mode))
            ::rmdir(percorso.constData());
        else
            ::unlink(percorso.constData());
    }
}

// Copies the tree da into a, a folder this copy has just made, noting in
// fatti each entry it makes. What is not a file or folder is not followed:
// it goes in esclusi by its path inside the filed folder (relativo is da's:
// "" at the top). "" or "path: reason" of the entry whose copy failed.
QString copiaAlbero(const QString &da, const QString &a, const QString &relativo, QStringList &esclusi,
                    QList<Fatto> &fatti)
{
    const QFileInfoList voci =
        QDir(da).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo &voce : voci) {
        const QString nome = relativo.isEmpty() ? voce.fileName() : relativo + QLatin1Char('/') + voce.fileName();
        const QString arrivo = UnisciPercorso(a, voce.fileName());
        if (voce.isSymLink() || !(voce.isFile() || voce.isDir())) {
            esclusi.append(nome);
            continue;
        }
        if (voce.isDir()) {
            if (::mkdir(QFile::encodeName(arrivo).constData(), 0777) != 0)
                return nome + QStringLiteral(": ") + MotivoDiSistema();
            annota(fatti, arrivo);
            if (const QString errore = copiaAlbero(voce.absoluteFilePath(), arrivo, nome, esclusi, fatti);
                !errore.isEmpty())
                return errore;
        } else if (const QString errore = copiaFile(voce, a, arrivo); !errore.isEmpty()) {
            return nome + QStringLiteral(": ") + errore;
        } else {
            annota(fatti, arrivo);
        }
    }
    if (const QString errore = sincronizzaCartella(a); !errore.isEmpty())
        return (relativo.isEmpty() ? QStringLiteral(".") : relativo) + QStringLiteral(": ") + errore;
    return {};
}

// Copies a filed folder whole into a temporary folder of its own and names
// it only once every file is there and checked: a failed or killed copy
// never leaves half a folder under the document's name. What it leaves out
// goes in falliti.
QString copiaCartella(const QFileInfo &voce, const QString &nuova, const QString &arrivo, QStringList &falliti)
{
    const QString temporanea = FileProvvisorio::NomeTemporaneo(nuova, prefissoProvvisori());
    if (::mkdir(QFile::encodeName(temporanea).constData(), 0777) != 0)
        return MotivoDiSistema();
    QList<Fatto> fatti;
    annota(fatti, temporanea);
    QStringList esclusi;
    QString errore = copiaAlbero(voce.absoluteFilePath(), temporanea, QString(), esclusi, fatti);
    // A folder that appeared meanwhile under the name stays.
    if (errore.isEmpty()
        && ::renameat2(AT_FDCWD, QFile::encodeName(temporanea).constData(), AT_FDCWD,
                       QFile::encodeName(arrivo).constData(), RENAME_NOREPLACE)
               != 0)
        errore = QStringLiteral("impossibile assegnare il nome alla cartella copiata");
    if (!errore.isEmpty()) {
        disfa(fatti);
        return errore;
    }
    for (const QString &escluso : std::as_const(esclusi))
        falliti.append(voce.fileName() + QLatin1Char('/') + escluso
                       + QStringLiteral(": non è un file né una cartella, non copiato"));
    return {};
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

EsitoCopiaArchivio CopiaArchivio(const QString &vecchia, const QString &nuova, const ProgressoCopia &progresso,
                                 const CartellaArchiviata &archiviata)
{
    EsitoCopiaArchivio esito;
    const QFileInfo cartella(vecchia);
    if (!cartella.exists())
        return esito;
    if (!cartella.isDir() || !cartella.isReadable()) {
        esito.Errore = QStringLiteral("Impossibile leggere la cartella %1").arg(QDir::toNativeSeparators(vecchia));
        return esito;
    }
    QFileInfoList voci;
    const QFileInfoList trovate = QDir(vecchia).entryInfoList(
        QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks, QDir::Name);
    for (const QFileInfo &voce : trovate) {
        if (!voce.isDir()) {
            voci.append(voce);
            continue;
        }
        // The program's own work folders are no one's document.
        if (!archiviata || NomeDiLavoro(voce.fileName()))
            continue;
        try {
            if (archiviata(voce.fileName()))
                voci.append(voce);
        } catch (const Errore &e) {
            esito.Falliti.append(voce.fileName()
                                 + QStringLiteral(": impossibile sapere se è una cartella archiviata (%1)").arg(e.Descrizione()));
        }
    }
    int fatti = 0;
    for (const QFileInfo &voce : std::as_const(voci)) {
        const QString arrivo = UnisciPercorso(nuova, voce.fileName());
        const QFileInfo presente(arrivo);
        if (!presente.exists() && !presente.isSymLink()) {
            const QString errore = voce.isDir() ? copiaCartella(voce, nuova, arrivo, esito.Falliti)
                                                : copiaFile(voce, nuova, arrivo);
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
