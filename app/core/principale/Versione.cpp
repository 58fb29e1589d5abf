/*
 * Formats the build-time DOSSARIN_VERSION as three numbers; a missing part reads as 0.
 */
#include "Versione.h"

#include <QVersionNumber>

QString TestoVersione()
{
    const QVersionNumber v = QVersionNumber::fromString(QStringLiteral(DOSSARIN_VERSION));
    return QStringLiteral("Versione %1.%2.%3").arg(v.majorVersion()).arg(v.minorVersion()).arg(v.microVersion());
}
