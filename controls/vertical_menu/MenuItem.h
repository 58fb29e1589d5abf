#pragma once

#include "Rettangolo.h"

#include <QImage>
#include <QString>

class Superficie;

// One icon of a group with its caption, its hit area and its frame.
class MenuItem
{
public:
    QString Caption;
    qint32 Index = 0;
    QImage Button;
    QString Key;
    QString Tag;
    qint32 ButtonHeight = 18;
    Superficie *Parent = nullptr;
    Superficie *Cache = nullptr;

    qint32 Left() const { return m_icona.left; }
    qint32 Top() const { return m_icona.top; }
    qint32 Right() const { return m_icona.right; }
    qint32 Bottom() const { return m_icona.bottom; }
    void setLeft(qint32 v) { m_icona.left = v; m_icona.right = v + 32; }
    void setTop(qint32 v) { m_icona.top = v; m_icona.bottom = v + 32; }
    qint32 CaptionX = 0;
    qint32 CaptionY = 0;
    // Frame now drawn: 1 raised, -1 sunken, 0 none.
    qint32 State = 0;

    bool dipinta() const { return m_dipinta; }
    bool premuta() const { return m_premuta; }
    const Rettangolo &zonaSensibile() const { return m_zona; }
    const Rettangolo &cornice() const { return m_cornice; }

    // Draws the item for the group's first visible item, the cache place of
    // that item, the group's number and the line where the lower caption
    // buttons begin. True when the item is wholly visible with its caption
    // (or scrolled away above).
    bool PaintButton(qint32 lTopMenuItemDisplayed, qint32 lIconStart, qint32 lMenuCurrent, qint32 lClipY);
    // Mouse phase -1 pressed, 0 moved, 1 released; true when the point is on the item.
    bool HitTest(int iMousePosition, qint32 x, qint32 y);
    // 1 raised, -1 sunken, 0 erased.
    void DrawBorder(int iDirection);

private:
    Rettangolo m_icona;
    Rettangolo m_zona;
    Rettangolo m_cornice;
    bool m_dipinta = false;
    bool m_premuta = false;
    bool m_tagliata = false;
};
