/*
 * Draws a rectangle's edges as up to two one-pixel rings in the palette's light and dark colours,
 * outer ring first. Each drawn ring shrinks the rectangle by one pixel on its chosen sides. The
 * Middle flag then fills what is left with the Button colour.
 */
#include "DrawEdge.h"

#include <QPainter>

namespace
{
// One ring: the given colours on the chosen sides of r.
void anello(QPainter &p, const Rettangolo &r, unsigned lati, const QColor &chiaro, const QColor &scuro)
{
    // Right and bottom are exclusive: the bottom line is drawn at bottom - 1, so {0,0,16,16} is 16
    // x 16.
    const int w = r.right - r.left;
    const int h = r.bottom - r.top;
    if (w <= 0 || h <= 0)
        return;
    if (lati & Lati::Top)
        p.fillRect(r.left, r.top, w, 1, chiaro);
    if (lati & Lati::Left)
        p.fillRect(r.left, r.top, 1, h, chiaro);
    if (lati & Lati::Bottom)
        p.fillRect(r.left, r.bottom - 1, w, 1, scuro);
    if (lati & Lati::Right)
        p.fillRect(r.right - 1, r.top, 1, h, scuro);
}

// The rectangle inside a ring drawn on those sides.
void restringi(Rettangolo &r, unsigned lati)
{
    if (lati & Lati::Left)
        ++r.left;
    if (lati & Lati::Top)
        ++r.top;
    if (lati & Lati::Right)
        --r.right;
    if (lati & Lati::Bottom)
        --r.bottom;
}
} // namespace

QColor ColoreOmbra(const QPalette &colori)
{
    // Shared with Arrow::Hide, so an erased arrow matches the shadow of the edges.
    return colori.color(QPalette::Active, QPalette::Dark);
}

void DrawEdge(QPainter &p, const Rettangolo &r, unsigned bordo, unsigned lati, const QPalette &colori)
{
    const QColor luce = colori.color(QPalette::Active, QPalette::Light);
    const QColor mezzaLuce = colori.color(QPalette::Active, QPalette::Midlight);
    const QColor ombra = ColoreOmbra(colori);
    const QColor ombraScura = colori.color(QPalette::Active, QPalette::Shadow);

    Rettangolo dentro = r;
    // The RaisedOuter flag wins if both it and SunkenOuter are set.
    if (bordo & (Bordo::RaisedOuter | Bordo::SunkenOuter)) {
        if (bordo & Bordo::RaisedOuter)
            anello(p, dentro, lati, mezzaLuce, ombraScura);
        else
            anello(p, dentro, lati, ombra, luce);
        // Only the drawn sides shrink. On all four sides, {0,0,16,16} becomes {1,1,15,15}.
        restringi(dentro, lati);
    }
    if (bordo & (Bordo::RaisedInner | Bordo::SunkenInner)) {
        if (bordo & Bordo::RaisedInner)
            anello(p, dentro, lati, luce, ombra);
        else
            anello(p, dentro, lati, ombraScura, mezzaLuce);
        restringi(dentro, lati);
    }
    // After two rings on all four sides, {0,0,16,16} fills {2,2,14,14}. A rectangle with no space
    // left gets no fill.
    if ((lati & Lati::Middle) && dentro.right > dentro.left && dentro.bottom > dentro.top)
        p.fillRect(dentro.comeQRect(), colori.color(QPalette::Active, QPalette::Button));
}
