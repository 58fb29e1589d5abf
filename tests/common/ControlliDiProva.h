#pragma once

#include <QAbstractButton>
#include <QWidget>

// The control of a window by its object name (UTF-8); a missing one ends the test run.
template<typename T>
T *figlio(QWidget *finestra, const char *nome)
{
    T *c = finestra->findChild<T *>(QString::fromUtf8(nome));
    if (!c)
        qFatal("control %s missing", nome);
    return c;
}

// Presses a button of the window as a click would, wherever the layout put it.
inline void clic(QWidget *finestra, const char *nome)
{
    figlio<QAbstractButton>(finestra, nome)->click();
}
