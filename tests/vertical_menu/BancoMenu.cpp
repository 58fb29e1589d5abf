/*
 * Builds a shown vertical menu with a given item count per group, then feeds it mouse events
 * through sendEvent and records each MenuItemClick as a (group, item) pair. The point helpers say
 * where items, caption buttons and arrows lie, so tests can aim events at them.
 */
#include "BancoMenu.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

BancoMenu::BancoMenu(int larghezza, int altezza, const QList<int> &vociPerGruppo)
    : m_menu(new VerticalMenu)
{
    m_menu->resize(larghezza, altezza);
    m_menu->setMenusMax(qint32(vociPerGruppo.size()));
    // Groups count from 1, and each must be made current before its item count is set.
    for (int m = 1; m <= vociPerGruppo.size(); ++m) {
        m_menu->setMenuCurrent(m);
        m_menu->setMenuItemsMax(vociPerGruppo.at(m - 1));
    }
    m_menu->setMenuCurrent(1);
    m_menu->show();
    // Lets pending show events run before Refresh paints.
    QTest::qWait(0);
    m_menu->Refresh();
    QObject::connect(m_menu, &VerticalMenu::MenuItemClick, m_menu, [this](qint32 &gruppo, qint32 &voce) {
        m_clic.append({gruppo, voce});
    });
}

BancoMenu::~BancoMenu()
{
    delete m_menu;
}

void BancoMenu::invia(QEvent::Type tipo, QPoint p, Qt::MouseButton tasto, Qt::MouseButtons premuti)
{
    QMouseEvent e(tipo, QPointF(p), QPointF(m_menu->mapToGlobal(p)), tasto, premuti, Qt::NoModifier);
    QApplication::sendEvent(m_menu, &e);
}

void BancoMenu::premi(QPoint p, Qt::MouseButton tasto)
{
    invia(QEvent::MouseButtonPress, p, tasto, tasto);
}

void BancoMenu::rilascia(QPoint p, Qt::MouseButton tasto)
{
    invia(QEvent::MouseButtonRelease, p, tasto, Qt::NoButton);
}

void BancoMenu::doppio(QPoint p)
{
    premi(p);
    rilascia(p);
    // Follows the order a real double click arrives in: press, release, double click, release.
    invia(QEvent::MouseButtonDblClick, p, Qt::LeftButton, Qt::LeftButton);
    rilascia(p);
}

void BancoMenu::muovi(QPoint p)
{
    invia(QEvent::MouseMove, p, Qt::NoButton, Qt::NoButton);
}

QPoint BancoMenu::voce(int i) const
{
    const int m = m_menu->MenuCurrent();
    // For group 1, item 1: 64 - 32 + 16 = 48, the middle of an icon whose top is 32. Each item
    // lies 64 lower, and each group above adds an 18-pixel button.
    return QPoint(m_menu->width() / 2, i * 64 + (m - 1) * 18 - 32 + 16);
}

QPoint BancoMenu::tasto(int gruppo) const
{
    const VMenu *g = m_menu->gruppi().Item(gruppo);
    // Buttons are 18 apart, so +9 lands mid-button.
    return QPoint(m_menu->width() / 2, g->ButtonTop() + 9);
}

QPoint BancoMenu::frecciaSu() const
{
    return m_menu->gruppi().Item(m_menu->MenuCurrent())->frecciaSu().rettangolo().comeQRect().center();
}

QPoint BancoMenu::frecciaGiu() const
{
    return m_menu->gruppi().Item(m_menu->MenuCurrent())->frecciaGiu().rettangolo().comeQRect().center();
}

QImage BancoMenu::dipintoDaCapo()
{
    // A caption set to itself clears the surface and paints the state anew.
    m_menu->setMenuItemCaption(m_menu->MenuItemCaption());
    return m_menu->picMenu().copy();
}
