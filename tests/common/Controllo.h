#pragma once

#include <QObject>

// A control of a window by its object name; a missing one ends the test run.
template<typename T>
T *Controllo(const QObject *finestra, const char *nome)
{
    T *w = finestra->findChild<T *>(QLatin1String(nome));
    if (!w)
        qFatal("controllo %s mancante", nome);
    return w;
}
