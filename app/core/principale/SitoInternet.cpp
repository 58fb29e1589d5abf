/*
 * Turns the site text from the settings into a checked web address and hands it to xdg-open.
 */
#include "SitoInternet.h"

#include "Impostazioni.h"

#include <QProcess>

QString TestoSito()
{
    const QString configurato = LeggiIni(QStringLiteral("Settaggio"), QStringLiteral("Sito")).trimmed();
    return configurato.isEmpty() ? QStringLiteral("www.dossarin.it") : configurato;
}

QUrl IndirizzoSito(const QString &testo)
{
    QString t = testo.trimmed();
    if (t.isEmpty())
        return {};
    if (!t.contains(QLatin1String("://")))
        t.prepend(QLatin1String("http://"));
    const QUrl url(t, QUrl::StrictMode);
    const QString schema = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (schema != QLatin1String("http") && schema != QLatin1String("https")))
        return {};
    return url;
}

bool ApriSito(const QString &testo)
{
    const QUrl url = IndirizzoSito(testo);
    if (url.isEmpty())
        return false;
    // FullyEncoded passes no raw spaces or non-ASCII characters. The result only says whether
    // xdg-open could be started.
    return QProcess::startDetached(QStringLiteral("xdg-open"), {url.toString(QUrl::FullyEncoded)});
}
