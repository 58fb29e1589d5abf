#pragma once

#include <QAbstractButton>
#include <QStringList>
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

// The object names of the controls that Tab reaches in the window, in order
// (enabled, shown, taking the focus by Tab; a control's inner parts left out).
inline QStringList ordineTabulazione(QWidget *finestra)
{
    QStringList nomi;
    for (QWidget *w = finestra->nextInFocusChain(); w != finestra; w = w->nextInFocusChain()) {
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(finestra)
            && !w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_")))
            nomi.append(w->objectName());
    }
    return nomi;
}
