/*
 * Draws the command icons and the program logo with QPainter, without loading image files. Each
 * picture is laid out on a fixed grid of units (32 for icons, 64 for the logo), and the painter is
 * scaled to the target size, so the same coordinates serve every resolution. Shared helpers draw a
 * page with a folded corner, a folder, a downward arrow and a gear. disegna picks the composition
 * by key and draws nothing for a key it does not know.
 */
#include "IconeComandi.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace
{
// Side of the icon grid in units; IconaComando draws it at scale 1 and 2.
constexpr int Lato = 32;
const QColor Contorno(60, 60, 60);
const QColor Verde(46, 139, 87);
// Darker than the splash window's key colour, which must not appear in a picture.
const QColor Oliva(105, 105, 0);

// The top-right corner is cut by a fold 30% of the width. Text lines run every 4 units from 3
// units below the fold, inset 3 units from each side. Example: an 18-wide page has a 5.4 fold, so
// its lines start at top + 8.4 and stop before bottom - 3.
void pagina(QPainter &p, const QRectF &r, const QColor &fondo = Qt::white)
{
    const qreal piega = r.width() * 0.3;
    QPainterPath f;
    f.moveTo(r.topLeft());
    f.lineTo(r.right() - piega, r.top());
    f.lineTo(r.right(), r.top() + piega);
    f.lineTo(r.bottomRight());
    f.lineTo(r.bottomLeft());
    f.closeSubpath();
    p.setPen(QPen(Contorno, 1.2));
    p.setBrush(fondo);
    p.drawPath(f);
    // The crease is an open polyline, so it is drawn apart from the closed outline and takes the
    // same pen.
    p.drawPolyline(QPolygonF({QPointF(r.right() - piega, r.top()), QPointF(r.right() - piega, r.top() + piega),
                              QPointF(r.right(), r.top() + piega)}));
    p.setPen(QPen(QColor(150, 150, 150), 1));
    for (qreal y = r.top() + piega + 3; y < r.bottom() - 3; y += 4)
        p.drawLine(QPointF(r.left() + 3, y), QPointF(r.right() - 3, y));
}

// The tab covers the left 40%, then slopes down to the back edge at 8 units. A lighter front panel
// from 12 units down covers the lower part.
void cartella(QPainter &p, const QRectF &r)
{
    QPainterPath f;
    f.moveTo(r.left(), r.top() + 4);
    f.lineTo(r.left() + r.width() * 0.4, r.top() + 4);
    f.lineTo(r.left() + r.width() * 0.5, r.top() + 8);
    f.lineTo(r.right(), r.top() + 8);
    f.lineTo(r.bottomRight());
    f.lineTo(r.bottomLeft());
    f.closeSubpath();
    p.setPen(QPen(QColor(150, 110, 20), 1.2));
    p.setBrush(QColor(240, 200, 80));
    p.drawPath(f);
    p.setBrush(QColor(250, 220, 120));
    p.drawRect(QRectF(r.left(), r.top() + 12, r.width(), r.height() - 12));
}

// The shaft runs from lunghezza above the tip down to 4 above it and overlaps the 12-wide head,
// whose base lies 6 above the tip. No outline is drawn.
void freccia(QPainter &p, QPointF punta, const QColor &colore, qreal lunghezza = 10)
{
    p.setPen(Qt::NoPen);
    p.setBrush(colore);
    p.drawRect(QRectF(punta.x() - 2, punta.y() - lunghezza, 4, lunghezza - 4));
    p.drawPolygon(QPolygonF({QPointF(punta.x() - 6, punta.y() - 6), QPointF(punta.x() + 6, punta.y() - 6), punta}));
}

// Eight 5x6 teeth, turned in steps of 45 degrees about c, each span from 3 units outside the rim
// to 3 units inside it, so they join the disc.
void ingranaggio(QPainter &p, QPointF c, qreal raggio)
{
    QPainterPath denti;
    for (int i = 0; i < 8; ++i) {
        const qreal a = i * M_PI / 4;
        QTransform t;
        t.translate(c.x(), c.y());
        t.rotateRadians(a);
        denti.addPolygon(t.map(QPolygonF(QRectF(-2.5, -raggio - 3, 5, 6))));
    }
    denti.addEllipse(c, raggio, raggio);
    QPainterPath foro;
    foro.addEllipse(c, raggio * 0.4, raggio * 0.4);
    p.setPen(QPen(Contorno, 1));
    p.setBrush(QColor(120, 130, 150));
    // simplified() unites the overlapping teeth and disc, so the outline follows only the outer
    // shape. The hole is 40% of the radius.
    p.drawPath(denti.simplified().subtracted(foro));
}

// Keys are compared exactly, case included, so "Email" draws nothing.
void disegna(QPainter &p, const QString &k)
{
    if (k == QLatin1String("Archivia")) {
        pagina(p, QRectF(5, 2, 18, 24));
        freccia(p, QPointF(24, 30), Verde);
    } else if (k == QLatin1String("ArchiviaFolder")) {
        cartella(p, QRectF(2, 6, 24, 20));
        freccia(p, QPointF(25, 31), Verde);
    } else if (k == QLatin1String("ArchiviaOttico")) {
        p.setPen(QPen(Contorno, 1.2));
        p.setBrush(QColor(200, 205, 215));
        p.drawRoundedRect(QRectF(2, 14, 28, 12), 3, 3);
        p.setBrush(QColor(90, 180, 240));
        p.drawRect(QRectF(5, 17, 22, 3));
        pagina(p, QRectF(9, 2, 14, 12));
    } else if (k == QLatin1String("ModArch")) {
        pagina(p, QRectF(3, 2, 18, 24));
        // FlatCap keeps the ends of the thick orange stroke square, and the short dark line
        // continues past its lower end.
        p.setPen(QPen(QColor(230, 140, 20), 5, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(QPointF(14, 28), QPointF(28, 12));
        p.setPen(QPen(Contorno, 2));
        p.drawLine(QPointF(12, 30), QPointF(14, 28));
    } else if (k == QLatin1String("email")) {
        p.setPen(QPen(Contorno, 1.2));
        p.setBrush(QColor(250, 250, 235));
        p.drawRect(QRectF(2, 7, 28, 19));
        p.drawPolyline(QPolygonF({QPointF(2, 7), QPointF(16, 18), QPointF(30, 7)}));
    } else if (k == QLatin1String("trasporti")) {
        p.setPen(QPen(Contorno, 1.2));
        p.setBrush(QColor(70, 110, 180));
        p.drawRect(QRectF(1, 8, 19, 14));
        p.setBrush(QColor(200, 60, 50));
        // The second shape sits against the first one's right side at x 20. The two circles
        // straddle their shared bottom edge at y 22.
        p.drawPolygon(QPolygonF({QPointF(20, 12), QPointF(26, 12), QPointF(31, 17), QPointF(31, 22), QPointF(20, 22)}));
        p.setBrush(QColor(40, 40, 40));
        p.drawEllipse(QPointF(7, 24), 3, 3);
        p.drawEllipse(QPointF(25, 24), 3, 3);
    } else if (k == QLatin1String("Ristampa")) {
        pagina(p, QRectF(3, 2, 18, 24));
        p.setPen(QPen(Contorno, 2));
        // Alpha 180 lets the page lines show through the circle.
        p.setBrush(QColor(200, 230, 255, 180));
        p.drawEllipse(QPointF(19, 17), 7, 7);
        p.setPen(QPen(Contorno, 4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(24, 22), QPointF(29, 28));
    } else if (k == QLatin1String("SelStampe")) {
        // The grey back page is drawn first, so the front page covers it.
        pagina(p, QRectF(10, 2, 17, 22), QColor(235, 235, 235));
        pagina(p, QRectF(5, 7, 17, 22));
        p.setPen(QPen(Verde, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({QPointF(8, 19), QPointF(12, 24), QPointF(20, 13)}));
    } else if (k == QLatin1String("Anagrafica")) {
        p.setPen(QPen(Contorno, 1.2));
        p.setBrush(QColor(245, 235, 200));
        p.drawRoundedRect(QRectF(2, 5, 28, 22), 3, 3);
        p.setBrush(Oliva);
        p.drawEllipse(QPointF(11, 13), 4, 4);
        // drawChord takes angles in sixteenths of a degree: 0 to 180*16 is the upper half of the
        // 14x12 ellipse.
        p.drawChord(QRectF(4, 17, 14, 12), 0, 180 * 16);
        p.setPen(QPen(QColor(120, 120, 120), 1.5));
        for (int y : {11, 16, 21})
            p.drawLine(20, y, 27, y);
    } else if (k == QLatin1String("Impostazioni")) {
        // Radius 9 plus the 3-unit teeth spans 4 to 28, inside the 32 grid.
        ingranaggio(p, QPointF(16, 16), 9);
    } else if (k == QLatin1String("Uscita")) {
        p.setPen(QPen(Contorno, 1.2));
        p.setBrush(QColor(150, 100, 60));
        p.drawRect(QRectF(4, 2, 15, 28));
        p.setBrush(QColor(230, 200, 80));
        p.drawEllipse(QPointF(16, 17), 1.5, 1.5);
        // The red shape is drawn with no outline.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(200, 40, 40));
        p.drawRect(QRectF(18, 14, 8, 5));
        p.drawPolygon(QPolygonF({QPointF(25, 10), QPointF(31, 16.5), QPointF(25, 23)}));
    }
}
} // namespace

QIcon IconaComando(const QString &chiave)
{
    // Pixmaps of 32 and 64 pixels are drawn with the painter scaled by the same factor, so
    // disegna's coordinates do not change. QIcon picks the better-fitting size when one is asked
    // for.
    QIcon icona;
    for (int scala : {1, 2}) {
        QPixmap pm(Lato * scala, Lato * scala);
        // The pixmap is filled first because a new QPixmap's contents are undefined.
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(scala, scala);
        disegna(p, chiave);
        // The painter is ended before the pixmap is copied into the icon.
        p.end();
        icona.addPixmap(pm);
    }
    return icona;
}

// Scales the 64-unit design to lato pixels; for example, lato 32 halves every coordinate.
QPixmap LogoDossarin(int lato)
{
    QPixmap pm(lato, lato);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(lato / 64.0, lato / 64.0);
    // Three pages are drawn back to front, each 8 units left and 6 lower than the one behind it,
    // and the front page is white.
    pagina(p, QRectF(22, 4, 32, 42), QColor(235, 235, 225));
    pagina(p, QRectF(14, 10, 32, 42), QColor(245, 245, 238));
    pagina(p, QRectF(6, 16, 32, 42));
    p.setPen(Qt::NoPen);
    p.setBrush(Oliva);
    // The badge overlaps the front page's lower right corner, and the white tick is drawn over it.
    p.drawEllipse(QPointF(46, 48), 13, 13);
    p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({QPointF(40, 48), QPointF(45, 53), QPointF(53, 43)}));
    return pm;
}
