#pragma once

#include "PaginaProprieta.h"

#include <QImage>

class QLabel;

// Page "Voci Menù": caption, icon, key and tag of the item addressed.
class MenuItemObjects : public PaginaProprieta
{
    Q_OBJECT
public:
    explicit MenuItemObjects(QWidget *parent = nullptr);
    void carica() override;
    bool applica() override;

private:
    void sfoglia();
    void mostraImmagine();

    QLineEdit *txtMenuItemCaption;
    QLabel *imgPicture;
    QLineEdit *txtMenuItemKey;
    QLineEdit *txtMenuItemTag;
    QImage m_icona;
};
