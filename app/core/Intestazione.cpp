/*
 * Builds a bold label owned by the window, its point size multiplied by scala: 1.5 turns 8 pt into
 * 12.
 */
#include "Intestazione.h"

#include <QLabel>

QLabel *Intestazione(const QString &testo, const QString &nome, QWidget *finestra, qreal scala)
{
    auto *intestazione = new QLabel(testo, finestra);
    intestazione->setObjectName(nome);
    QFont f = intestazione->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * scala);
    intestazione->setFont(f);
    return intestazione;
}
