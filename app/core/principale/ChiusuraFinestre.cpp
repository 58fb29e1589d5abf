#include "ChiusuraFinestre.h"

#include <QMdiSubWindow>
#include <QMetaObject>
#include <QPointer>
#include <QWidget>

bool PuoChiudere(QWidget *finestra)
{
    if (!finestra || finestra->metaObject()->indexOfMethod("PuoChiudere()") < 0)
        return true;
    bool risposta = true;
    QMetaObject::invokeMethod(finestra, "PuoChiudere", Qt::DirectConnection, Q_RETURN_ARG(bool, risposta));
    return risposta;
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
        auto *cornice = qobject_cast<QMdiSubWindow *>(f->parentWidget());
        if (!(cornice ? cornice->close() : f->close()))
            return false;
    }
    return true;
}
