#pragma once

#include "PaginaProprieta.h"

// Page "Generali ": the group shown, the number of groups, the start-up group.
class Menues : public PaginaProprieta
{
    Q_OBJECT
public:
    explicit Menues(QWidget *parent = nullptr);
    void carica() override;
    bool applica() override;

private:
    QLineEdit *txtMenuCur;
    QLineEdit *txtMenusMax;
    QLineEdit *txtMenuStartup;
};
