#pragma once

#include <QRect>

// A rectangle as the drawing code counts it: right and bottom lie just
// outside, so a 32 x 32 icon at (44, 32) reaches right 76 and bottom 64.
struct Rettangolo
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool contiene(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    QRect comeQRect() const { return QRect(left, top, right - left, bottom - top); }
};
