#pragma once

#include <QString>
#include <QWidget>

class VerticalMenu;

// The design-time window: a stored vertical menu shown as it will look, with
// its property pages, its about box and a button that saves it.
class frmProgettoMenu : public QWidget
{
    Q_OBJECT
public:
    explicit frmProgettoMenu(const QString &percorso, QWidget *parent = nullptr);

    // Reads the file (a new control when there is none); false, after telling
    // why, when it cannot be read.
    bool Carica();
    // Writes the control with its own WriteProperties; false after telling why.
    bool Salva();
    void MostraProprieta();

    VerticalMenu *vMenu() const { return m_vMenu; }

private:
    QString m_percorso;
    VerticalMenu *m_vMenu;
};
