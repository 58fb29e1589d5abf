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
    // A path that does not exist yet (a copy's destination) is resolved
    // through its nearest existing folder, so a link on the way is seen.
    auto canonico = [](const QString &p) {
        QString resto;
        QString attuale = QDir::cleanPath(QFileInfo(p).absoluteFilePath());
        while (true) {
            const QString c = QFileInfo(attuale).canonicalFilePath();
            if (!c.isEmpty())
                return resto.isEmpty() ? c : QDir::cleanPath(c + QLatin1Char('/') + resto);
            const int barra = attuale.lastIndexOf(QLatin1Char('/'));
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
    return p == c || p.startsWith(c.endsWith(QLatin1Char('/')) ? c : c + QLatin1Char('/'));
}
