/*
 * Keeps a help context number as a widget's dynamic property, read back from the nearest widget up
 * the parent chain.
 */
#include "GuidaContestuale.h"

#include <QVariant>
#include <QWidget>

namespace
{
constexpr char Proprieta[] = "contestoGuida";
}

void ImpostaContestoGuida(QWidget *finestra, int contesto)
{
    finestra->setProperty(Proprieta, contesto);
}

int ContestoGuida(const QWidget *finestra)
{
    for (const QWidget *w = finestra; w; w = w->parentWidget()) {
        const QVariant v = w->property(Proprieta);
        if (v.isValid())
            return v.toInt();
    }
    // Neither the widget nor any ancestor sets one, or finestra is null.
    return 0;
}

bool HaContestoGuida(const QWidget *finestra)
{
    return finestra->property(Proprieta).isValid();
}
