/*
 * Paints the control's built-in pictures into new images with QPainter, one fresh image per call.
 * The two arrows share one routine that differs only in the triangle's direction.
 */
#include "Immagini.h"

#include <QPainter>
#include <QPainterPath>

namespace ImmaginiLanvero
{
QImage IconaPredefinita()
{
    QImage img(32, 32, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // A sheet whose top-right corner is cut from (20,3) to (26,9); the triangle drawn next fills
    // that corner in a darker shade so it looks folded.
    QPainterPath foglio;
    foglio.moveTo(7, 3);
    foglio.lineTo(20, 3);
    foglio.lineTo(26, 9);
    foglio.lineTo(26, 29);
    foglio.lineTo(7, 29);
    foglio.closeSubpath();
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(QColor(250, 250, 245));
    p.drawPath(foglio);
    p.setBrush(QColor(210, 210, 200));
    p.drawPolygon(QPolygonF({QPointF(20, 3), QPointF(20, 9), QPointF(26, 9)}));
    p.setPen(QPen(QColor(70, 110, 170), 1.5));
    // Four text lines, at y = 13, 17, 21 and 25.
    for (int y = 13; y <= 25; y += 4)
        p.drawLine(QPointF(10, y), QPointF(23, y));
    return img;
}

namespace
{
QImage freccia(bool su)
{
    QImage img(16, 16, QImage::Format_ARGB32_Premultiplied);
    // Opaque grey background, unlike the transparent 32 × 32 pictures.
    img.fill(QColor(192, 192, 192));
    QPainter p(&img);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    // Up puts the apex at y = 5 above a base at y = 10; down puts it at y = 11 below a base at y =
    // 6.
    const QPolygon punta = su ? QPolygon({QPoint(4, 10), QPoint(12, 10), QPoint(8, 5)})
                              : QPolygon({QPoint(4, 6), QPoint(12, 6), QPoint(8, 11)});
    p.drawPolygon(punta);
    return img;
}
} // namespace

QImage FrecciaSu()
{
    return freccia(true);
}

QImage FrecciaGiu()
{
    return freccia(false);
}

QImage IconaControllo()
{
    QImage img(32, 32, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.fillRect(6, 2, 20, 28, QColor(128, 128, 128));
    p.fillRect(6, 2, 20, 5, QColor(212, 208, 200));
    p.fillRect(6, 25, 20, 5, QColor(212, 208, 200));
    p.fillRect(12, 10, 8, 8, QColor(255, 255, 255));
    p.setPen(QColor(0, 0, 0));
    // A one-pixel outline of 19 × 27 covers the same pixels as the 20 × 28 fill.
    p.drawRect(6, 2, 19, 27);
    return img;
}
} // namespace ImmaginiLanvero
