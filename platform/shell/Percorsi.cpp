/*
 * Path helpers over Qt and Unix calls: joining paths, checking names and links, telling files
 * apart by device and inode, and testing whether a path lies inside a folder.
 */
#include "Percorsi.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>

#include <sys/stat.h>

QString UnisciPercorso(const QString &cartella, const QString &nome)
{
    if (cartella.isEmpty())
        return {};
    // This avoids a double slash: "/" joined with "a" gives "/a".
    if (cartella.endsWith(QLatin1Char('/')))
        return cartella + nome;
    return cartella + QLatin1Char('/') + nome;
}

bool NomeSemplice(const QString &nome)
{
    if (nome.isEmpty() || nome == QLatin1String(".") || nome == QLatin1String(".."))
        return false;
    return !nome.contains(QLatin1Char('/')) && !nome.contains(QLatin1Char('\\'))
           && !nome.contains(QChar(0));
}

QString CartellaSistema()
{
    // When the variable is unset or empty, the home folder is used.
    const QString drive = qEnvironmentVariable("SystemDrive");
    return drive.isEmpty() ? QDir::homePath() : drive;
}

QString PercorsoCorto(const QString &percorso)
{
    // No short form is made: an existing path comes back unchanged.
    return !percorso.isEmpty() && QFileInfo::exists(percorso) ? percorso : QString();
}

bool CartellaVera(const QString &percorso)
{
    struct stat st {};
    // lstat does not follow links, so a link to a folder gives false.
    return ::lstat(QFile::encodeName(percorso).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool StessoFile(const QString &a, const QString &b)
{
    struct stat sa {};
    struct stat sb {};
    // stat follows links; two names are the same file when both device and inode match.
    return ::stat(QFile::encodeName(a).constData(), &sa) == 0 && ::stat(QFile::encodeName(b).constData(), &sb) == 0
           && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool DentroCartella(const QString &percorso, const QString &cartella)
{
    // A path that does not exist yet (a copy's destination) is resolved
    // through its nearest existing folder, so a link on the way is seen.
    auto canonico = [](const QString &p) {
        // Walks up to the nearest existing folder, canonicalises it and puts back the missing
        // tail. If /d/l links to /m/x and new/f does not exist yet, "/d/l/new/f" gives
        // "/m/x/new/f".
        QString resto;
        QString attuale = QDir::cleanPath(QFileInfo(p).absoluteFilePath());
        while (true) {
            const QString c = QFileInfo(attuale).canonicalFilePath();
            if (!c.isEmpty())
                return resto.isEmpty() ? c : QDir::cleanPath(c + QLatin1Char('/') + resto);
            const int barra = attuale.lastIndexOf(QLatin1Char('/'));
            // With no existing part left above the root, the cleaned absolute path is used as it
            // is.
            if (barra <= 0)
                return QDir::cleanPath(QFileInfo(p).absoluteFilePath());
            const QString nome = attuale.mid(barra + 1);
            resto = resto.isEmpty() ? nome : nome + QLatin1Char('/') + resto;
            attuale = attuale.left(barra);
        }
    };
    if (percorso.isEmpty() || cartella.isEmpty())
        return false;
    const QString p = canonico(percorso);
    const QString c = canonico(cartella);
    // The "/" is added so that "/a/bc" is not taken as inside "/a/b".
    if (p == c || p.startsWith(c.endsWith(QLatin1Char('/')) ? c : c + QLatin1Char('/')))
        return true;
    // The same folder mounted a second time has another name but the same
    // device and node: look for it among the path's folders.
    for (QString a = p; !a.isEmpty();) {
        if (StessoFile(a, c))
            return true;
        const int barra = a.lastIndexOf(QLatin1Char('/'));
        // The walk goes "/m/a/b", then "/m/a", then "/m", then ends: the root itself is never
        // compared.
        a = barra > 0 ? a.left(barra) : QString();
    }
    return false;
}
