#pragma once

#include "Rettangolo.h"

#include <QImage>

class Superficie;

// One 16 x 16 scroll arrow of a group.
class Arrow
{
public:
    // 1 up arrow, -1 down arrow.
    qint16 ArrowType = 1;
    QImage Bitmap;
    Superficie *Parent = nullptr;
    qint32 ButtonHeight = 18;
    bool IsDisplayed = false;

    const Rettangolo &rettangolo() const { return m_zona; }
    bool premuta() const { return m_premuta; }
    qint16 statoCornice() const { return m_cornice; }

    void Show(int iDirection, qint32 MenusAtTop, qint32 MenusAtBottom, qint32 TotalMenus);
    void Hide();
    bool HitTest(int iMousePosition, qint32 x, qint32 y);
    void DrawBorder(int iDirection);
    // Forgets the arrow without drawing: its old place may now hold buttons.
    void Reset();

private:
    Rettangolo m_zona;
    qint16 m_cornice = 1;
    bool m_premuta = false;
};
