#pragma once

#include <QAbstractButton>
#include <QLabel>
#include <QStringList>
#include <QWidget>

#include <algorithm>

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

// The controls Tab reaches that a screen reader could not name: no text of
// their own, no accessible name and no label pointing at them (a control
// that hands its focus to an inner one, as a tab widget, is named by it).
inline QStringList senzaNome(QWidget *finestra)
{
    QStringList anonimi;
    const QList<QLabel *> etichette = finestra->findChildren<QLabel *>();
    for (const QString &nome : ordineTabulazione(finestra)) {
        QWidget *w = finestra->findChild<QWidget *>(nome);
        if (w->focusProxy())
            continue;
        const auto *pulsante = qobject_cast<QAbstractButton *>(w);
        const bool conEtichetta =
            std::any_of(etichette.cbegin(), etichette.cend(), [w](const QLabel *l) { return l->buddy() == w; });
        if (!(pulsante && !pulsante->text().isEmpty()) && w->accessibleName().isEmpty() && !conEtichetta)
            anonimi.append(nome);
    }
    return anonimi;
}
