#pragma once

#include "MenuItem.h"

#include <memory>
#include <vector>

// The items of one group in position order.
class MenuItems
{
public:
    MenuItem *Add(const QString &sCaption, qint32 lIndex, qint32 lButtonHeight, const QImage &picIcon);
    void Delete(qint32 lIndex);
    // The item at that position, or nothing.
    MenuItem *Item(qint32 lIndex) const;
    qint32 Count() const { return qint32(m_voci.size()); }

    // Paints every item; true when the last one is wholly visible.
    bool Paint(qint32 lTopMenuItemDisplayed, qint32 lIconStart, qint32 lMenuCurrent, qint32 lClipY);
    // The number of the item concerned by the mouse, or 0. A release names
    // an item only when the press was on the same item.
    qint32 MouseProcess(int iMousePosition, qint32 x, qint32 y);
    // A press elsewhere or a change of group: the next release names nothing.
    void DimenticaPremuta() { m_ultimaPremuta = 0; }

private:
    std::vector<std::unique_ptr<MenuItem>> m_voci;
    qint32 m_ultimaPremuta = 0;
};
