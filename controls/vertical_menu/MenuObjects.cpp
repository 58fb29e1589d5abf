/*
 * Property page for the addressed group. carica shows its caption, its addressed item and its item
 * count as text, and applica writes them back through the control.
 */
#include "MenuObjects.h"

#include "VerticalMenu.h"

#include <QLineEdit>

MenuObjects::MenuObjects(QWidget *parent)
    : PaginaProprieta(QStringLiteral(" Impostazione del menù selezionato "), parent)
{
    setObjectName(QStringLiteral("MenuObjects"));
    setWindowTitle(QStringLiteral("Menù"));
    txtMenuCaption = casella("txtMenuCaption", QStringLiteral("Caption: "), 20);
    txtMenuItemCur = casella("txtMenuItemCur", QStringLiteral("Voce Selezionata: "), 2);
    txtMenuItemsMax = casella("txtMenuItemsMax", QStringLiteral("Numero Voci: "), 2);
}

void MenuObjects::carica()
{
    if (!controllo())
        return;
    txtMenuCaption->setText(controllo()->MenuCaption());
    txtMenuItemCur->setText(QString::number(controllo()->MenuItemCurrent()));
    txtMenuItemsMax->setText(QString::number(controllo()->MenuItemsMax()));
    azzera();
}

bool MenuObjects::applica()
{
    // Both numbers are read from their fields before any write.
    const qint32 voci = numero(txtMenuItemsMax);
    const qint32 voce = numero(txtMenuItemCur);
    const QString testo = txtMenuCaption->text();
    // Writes go count, then item, then caption, stopping at the first refused one; azzera runs
    // only when all three succeed.
    if (!scrivi([=](VerticalMenu &c) { c.setMenuItemsMax(voci); })
        || !scrivi([=](VerticalMenu &c) { c.setMenuItemCurrent(voce); })
        || !scrivi([=](VerticalMenu &c) { c.setMenuCaption(testo); }))
        return false;
    azzera();
    return true;
}
