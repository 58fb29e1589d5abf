#pragma once

#include "Rettangolo.h"

#include <QPalette>

class QPainter;

// The Windows edge drawing on palette roles: an outer and an inner ring of
// one pixel each, light on the top and left, dark on the bottom and right.
namespace Bordo
{
enum : unsigned {
    RaisedOuter = 0x1,
    SunkenOuter = 0x2,
    RaisedInner = 0x4,
    SunkenInner = 0x8,
    Raised = RaisedOuter | RaisedInner,
    Sunken = SunkenOuter | SunkenInner,
};
}

namespace Lati
{
enum : unsigned {
    Left = 0x1,
    Top = 0x2,
    Right = 0x4,
    Bottom = 0x8,
    Rect = Left | Top | Right | Bottom,
    Middle = 0x800,
};
}

void DrawEdge(QPainter &p, const Rettangolo &r, unsigned bordo, unsigned lati, const QPalette &colori);

// The button-shadow colour: background of the menu and of the icon cache.
QColor ColoreOmbra(const QPalette &colori);
