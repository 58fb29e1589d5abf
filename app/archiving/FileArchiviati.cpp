#include "FileArchiviati.h"

#include "Connessione.h"
#include "Errore.h"
#include "Percorsi.h"
#include "StringaConnessione.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace
{
// Both names lead to one file (links, "." parts, a trailing "/" and the
// letter case of a case-insensitive share included).
bool StessoFile(const QString &a, const QString &b)
{
    struct stat sa {};
    struct stat sb {};
    return ::stat(QFile::encodeName(a).constData(), &sa) == 0 && ::stat(QFile::encodeName(b).constData(), &sb) == 0
           && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}
} // namespace

bool RiferitoDaUnaRiga(const QString &percorsoDatabase, const QString &cartellaArchivio, const QString &nome,
                       const QString &percorsoFile)
{
    Connessione lettura(CostruisciStringaConnessione(percorsoDatabase), Connessione::Accesso::SolaLettura);
    QSqlQuery q = lettura.Esegui(QStringLiteral("SELECT Percorso, Stampa FROM Posta WHERE Stampa = ?"), {nome});
    while (q.next()) {
        const QString cartella = q.value(0).toString();
        if (StessoFile(UnisciPercorso(cartella.isEmpty() ? cartellaArchivio : cartella, q.value(1).toString()),
                       percorsoFile))
            return true;
    }
    return false;
}

void EliminaNonArchiviati(const QStringList &file, const QString &percorsoDatabase, const QString &cartellaArchivio)
{
    for (const QString &percorso : file) {
        try {
            if (RiferitoDaUnaRiga(percorsoDatabase, cartellaArchivio, QFileInfo(percorso).fileName(), percorso))
                continue;
        } catch (const Errore &) {
            continue;
        }
        QFile::remove(percorso);
    }
}
