#pragma once

#include "LanveroExport.h"

#include <QDialog>
#include <QList>
#include <QPointer>

class PaginaProprieta;
class QPushButton;
class QTabWidget;
class VerticalMenu;

// The control's three property pages in one dialog: "Generali ", "Menù",
// "Voci Menù". "Applica" writes the changed pages to the control in that
// order and fills every page again from it.
class LANVERO_EXPORT dlgProprieta : public QDialog
{
    Q_OBJECT
public:
    explicit dlgProprieta(VerticalMenu *controllo, QWidget *parent = nullptr);

    void Applica();

public slots:
    void accept() override;

private:
    void aggiornaPulsanti();

    QTabWidget *m_schede;
    QList<PaginaProprieta *> m_pagine;
    QPushButton *m_applica;
};
