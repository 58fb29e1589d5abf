/*
 * Closes a set of windows in two passes. Every window is first asked whether it may close, and
 * only when none refuses are their frames closed, in list order. QPointer guards skip any window
 * deleted in between.
 */
#include "ChiusuraFinestre.h"

#include "FinestraChiudibile.h"
#include "RegistroFinestre.h"

#include <QPointer>
#include <QWidget>

bool PuoChiudere(QWidget *finestra)
{
    auto *chiudibile = dynamic_cast<FinestraChiudibile *>(finestra);
    return !chiudibile || chiudibile->PuoChiudere();
}

bool ChiudiFinestre(const QList<QWidget *> &finestre)
{
    QList<QPointer<QWidget>> elenco;
    for (QWidget *f : finestre)
        elenco.append(f);
    for (const QPointer<QWidget> &f : elenco)
        if (f && !PuoChiudere(f))
            return false;
    // A window may close others while it closes: each is looked at again.
    for (const QPointer<QWidget> &f : elenco) {
        if (!f)
            continue;
        // The frame registered for the window is closed, not the widget itself.
        if (!RegistroFinestre::Cornice(f)->close())
            return false;
    }
    return true;
}
