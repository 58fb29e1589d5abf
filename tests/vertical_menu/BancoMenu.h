#pragma once

#include "VerticalMenu.h"

#include <QEvent>
#include <QImage>
#include <QList>
#include <QPair>
#include <QPoint>
#include <QPointer>

// Drives a vertical menu as a user would and records what it raises.
class BancoMenu
{
public:
    // A shown control of that size with the given item count per group.
    BancoMenu(int larghezza, int altezza, const QList<int> &vociPerGruppo);
    ~BancoMenu();

    VerticalMenu &menu() { return *m_menu; }
    VerticalMenu *puntatore() { return m_menu; }
    const QList<QPair<int, int>> &clic() const { return m_clic; }

    void premi(QPoint p, Qt::MouseButton tasto = Qt::LeftButton);
    void rilascia(QPoint p, Qt::MouseButton tasto = Qt::LeftButton);
    void doppio(QPoint p);
    void muovi(QPoint p);
    void clicca(QPoint p)
    {
        premi(p);
        rilascia(p);
    }

    // Centre of item i of the group shown, counting from the first visible one.
    QPoint voce(int i) const;
    QPoint tasto(int gruppo) const;
    QPoint frecciaSu() const;
    QPoint frecciaGiu() const;

    // The picture of the end state painted afresh on a cleared surface.
    QImage dipintoDaCapo();

private:
    void invia(QEvent::Type tipo, QPoint p, Qt::MouseButton tasto, Qt::MouseButtons premuti);

    // A handler may delete the control.
    QPointer<VerticalMenu> m_menu;
    QList<QPair<int, int>> m_clic;
};
