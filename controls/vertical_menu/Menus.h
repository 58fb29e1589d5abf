#pragma once

#include "VMenu.h"

#include <memory>
#include <vector>

class Superficie;

// The groups of the menu: places the caption buttons, paints the group shown,
// animates a change of group and the scrolling of items, routes the mouse.
class Menus
{
public:
    Superficie *Menu = nullptr;
    Superficie *Cache = nullptr;
    qint32 ButtonHeight = 18;

    qint32 MenuCurrent() const { return m_corrente; }
    void setMenuCurrent(qint32 v);
    // The next full repaint clears the surface first.
    bool NumberOfMenusChanged = false;
    qint32 ultimoMostrato() const { return m_ultimo; }
    // The surface was made anew: nothing of the old picture is on it.
    void superficieRifatta();

    VMenu *Add(const QString &sCaption, qint32 lIndex, Superficie *picMenu);
    void Delete(qint32 lIndex);
    // The group of that number, or nothing for 0, a negative number or one past the last.
    VMenu *Item(qint32 lIndex) const;
    qint32 Count() const { return qint32(m_gruppi.size()); }
    QString Caption(qint32 lIndex) const;
    void setCaption(qint32 lIndex, const QString &testo);
    qint32 TotalMenuItems() const;

    void Paint();
    // lHitType: 1 caption button pressed (result: group), 2 item clicked
    // (result: item), 3 up arrow clicked, 4 down arrow clicked.
    qint32 MouseProcess(int iMousePosition, qint32 x, qint32 y, qint32 &lHitType);
    qint32 IsMenuButtonClicked(qint32 x, qint32 y) const;

    // Where the lower caption buttons begin when group k is shown.
    qint32 lineaTaglio(qint32 k) const;
    // Cache place of the first visible icon of group k.
    qint32 inizioIcone(qint32 k) const;

private:
    void dipingiTasti();
    void dipingiVociEdisponi();
    void scivolaSu(qint32 ultimo);
    void scivolaGiu(qint32 ultimo);
    // The surface no longer shows arrows or item frames (cleared, or the
    // items were moved away).
    void dimenticaDisegno();
    void scorriVociSu();
    void scorriVociGiu();
    void riempi(int y, int righe);
    void mostraFascia(int da, int a);

    std::vector<std::unique_ptr<VMenu>> m_gruppi;
    qint32 m_corrente = 0;
    qint32 m_ultimo = 0;
};
