/*
 * Builds connection strings that name a provider and a database path, and reads the path back out
 * of either form.
 */
#include "StringaConnessione.h"

#include <QStringList>

namespace
{
QString prefisso()
{
    return QStringLiteral("Provider=") + QLatin1String(ProviderDatabase) + QStringLiteral(";Data Source=");
}
} // namespace

QString CostruisciStringaConnessione(const QString &percorsoDatabase)
{
    return prefisso() + percorsoDatabase + QLatin1Char(';');
}

QString CostruisciStringaConnessioneSicura(const QString &percorsoDatabase)
{
    return prefisso() + percorsoDatabase + QStringLiteral(";Persist Security Info=False");
}

QString PercorsoDaStringaConnessione(const QString &stringaConnessione)
{
    const QStringList parti = stringaConnessione.split(QLatin1Char(';'));
    for (const QString &parte : parti) {
        const int uguale = parte.indexOf(QLatin1Char('='));
        if (uguale < 0)
            continue;
        // The key is matched without case and without the spaces around it, so "data source =
        // x.db" yields "x.db". The first matching part wins, and text with no such part returns an
        // empty string.
        if (parte.left(uguale).trimmed().compare(QLatin1String("Data Source"), Qt::CaseInsensitive) == 0)
            return parte.mid(uguale + 1).trimmed();
    }
    return {};
}
