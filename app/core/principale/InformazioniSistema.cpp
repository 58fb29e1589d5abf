/*
 * Finds the first of a fixed list of system information programs on the search path and starts it
 * detached from this process.
 */
#include "InformazioniSistema.h"

#include <QProcess>
#include <QStandardPaths>

QString ProgrammaInformazioniSistema()
{
    // The order sets the preference: the first name found wins.
    static const char *const noti[] = {"hardinfo", "kinfocenter", "cpu-x", "lshw-gtk", "sysinfo"};
    for (const char *nome : noti) {
        const QString percorso = QStandardPaths::findExecutable(QLatin1String(nome));
        if (!percorso.isEmpty())
            return percorso;
    }
    return {};
}

bool AvviaInformazioniSistema()
{
    const QString programma = ProgrammaInformazioniSistema();
    if (programma.isEmpty())
        return false;
    // Its own failure to start is not reported.
    QProcess::startDetached(programma, {});
    return true;
}
