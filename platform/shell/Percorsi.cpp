#include "Percorsi.h"

#include <QDir>
#include <QFileInfo>
#include <QProcessEnvironment>

QString UnisciPercorso(const QString &cartella, const QString &nome)
{
    if (cartella.isEmpty())
        return {};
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
    const QString drive = qEnvironmentVariable("SystemDrive");
    return drive.isEmpty() ? QDir::homePath() : drive;
}

QString PercorsoCorto(const QString &percorso)
{
    return !percorso.isEmpty() && QFileInfo::exists(percorso) ? percorso : QString();
}

bool DentroCartella(const QString &percorso, const QString &cartella)
{
    auto canonico = [](const QString &p) {
        const QFileInfo fi(p);
        const QString c = fi.canonicalFilePath();
        return c.isEmpty() ? QDir::cleanPath(fi.absoluteFilePath()) : c;
    };
    if (percorso.isEmpty() || cartella.isEmpty())
        return false;
    const QString p = canonico(percorso);
    const QString c = canonico(cartella);
    return p == c || p.startsWith(c.endsWith(QLatin1Char('/')) ? c : c + QLatin1Char('/'));
}
