/*
 * Property page for the whole menu. carica shows the shown group, the group count and the start-up
 * group as numbers, and applica writes them back through the control.
 */
#include "Menues.h"

#include "VerticalMenu.h"

#include <QLineEdit>

Menues::Menues(QWidget *parent)
    : PaginaProprieta(QStringLiteral(" Impostazioni generali  menù verticale "), parent)
{
    setObjectName(QStringLiteral("Menues"));
    setWindowTitle(QStringLiteral("Generali "));
    txtMenuCur = casella("txtMenuCur", QStringLiteral("Selezionato: "), 2);
    txtMenusMax = casella("txtMenusMax", QStringLiteral("Presenti: "), 2);
    txtMenuStartup = casella("txtMenuStartup", QStringLiteral("Iniziale: "), 2);
}

void Menues::carica()
{
    if (!controllo())
        return;
    txtMenuCur->setText(QString::number(controllo()->MenuCurrent()));
    txtMenusMax->setText(QString::number(controllo()->MenusMax()));
    txtMenuStartup->setText(QString::number(controllo()->MenuStartup()));
    azzera();
}

bool Menues::applica()
{
    // All three fields are read before the first write.
    const qint32 iniziale = numero(txtMenuStartup);
    const qint32 presenti = numero(txtMenusMax);
    const qint32 selezionato = numero(txtMenuCur);
    // Writes go start-up group, group count, then shown group, stopping at the first refused one;
    // azzera runs only when all three succeed.
    if (!scrivi([=](VerticalMenu &c) { c.setMenuStartup(iniziale); })
        || !scrivi([=](VerticalMenu &c) { c.setMenusMax(presenti); })
        || !scrivi([=](VerticalMenu &c) { c.setMenuCurrent(selezionato); }))
        return false;
    azzera();
    return true;
}
