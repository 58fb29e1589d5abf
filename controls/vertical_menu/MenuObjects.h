#pragma once

#include "PaginaProprieta.h"

// Page "Menù": the caption, the item addressed and the item count of the
// group addressed.
class MenuObjects : public PaginaProprieta
{
    Q_OBJECT
public:
    explicit MenuObjects(QWidget *parent = nullptr);
    void carica() override;
    bool applica() override;

private:
    QLineEdit *txtMenuCaption;
    QLineEdit *txtMenuItemCur;
    QLineEdit *txtMenuItemsMax;
};
