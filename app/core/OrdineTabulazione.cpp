/*
 * Chains the named controls after the window's last focusable widget, putting them last in the tab
 * order.
 */
#include "OrdineTabulazione.h"

#include <QWidget>

void UltimiNellaTabulazione(QWidget *finestra, const QStringList &nomi)
{
    QWidget *precedente = finestra->previousInFocusChain();
    while (precedente != finestra && precedente->focusPolicy() == Qt::NoFocus) // Qt orders focusable controls only
        precedente = precedente->previousInFocusChain();
    for (const QString &nome : nomi) {
        QWidget *controllo = finestra->findChild<QWidget *>(nome);
        // Missing names are skipped, and a control that is already last is not chained to itself.
        if (!controllo || controllo == precedente)
            continue;
        QWidget::setTabOrder(precedente, controllo);
        precedente = controllo;
    }
}
