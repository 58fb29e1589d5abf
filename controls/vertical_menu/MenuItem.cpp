/*
 * Places, draws and frames one menu item on its parent surface. PaintButton derives the icon
 * rectangle, hit area and frame from the item's visible slot, copies the icon from the cache and
 * draws the caption. HitTest and DrawBorder use those rectangles and do nothing for an item that
 * was not painted.
 */
#include "MenuItem.h"

#include "DrawEdge.h"
#include "Superficie.h"

#include <QFontMetrics>
#include <QPainter>

bool MenuItem::PaintButton(qint32 lTopMenuItemDisplayed, qint32 lIconStart, qint32 lMenuCurrent, qint32 lClipY)
{
    if (!Parent || !Cache)
        return false;
    // Scrolled away above: not drawn, yet reported as complete.
    if (Index < lTopMenuItemDisplayed) {
        m_dipinta = false;
        return true;
    }
    const qint32 posto = Index - lTopMenuItemDisplayed + 1;
    const qint32 w = Parent->larghezza();
    // Slots are 64 pixels apart below the group's caption buttons. With ButtonHeight 18, slot 1 of
    // group 2 gets Top = 64 + 18 - 32 = 50.
    setTop(posto * 64 + (lMenuCurrent - 1) * ButtonHeight - 32);
    setLeft(w / 2 - 16);
    if (lClipY < Top()) {
        m_dipinta = false;
        return false;
    }
    // The icon is cut when the lower caption buttons start inside it. Its frame and its copy then
    // stop at that line.
    m_tagliata = lClipY < Bottom();
    const qint32 fondo = m_tagliata ? lClipY : Bottom();
    m_dipinta = true;

    const QFontMetrics metrica(Parent->carattere());
    const int altezzaTesto = metrica.height();
    CaptionX = w / 2 - metrica.horizontalAdvance(Caption) / 2;
    CaptionY = Top() + 36;

    // The hit area never reaches over the lower caption buttons.
    m_zona = {Left() - 6, Top() - 6, Right() + 6, m_tagliata ? lClipY : qMin(fondo + altezzaTesto + 5, lClipY)};
    m_cornice = {Left() - 2, Top() - 2, Right() + 2, m_tagliata ? lClipY : Bottom() + 2};

    // Icons sit in the cache below 2 × ButtonHeight rows, one 32-pixel row per place; slot plus
    // lIconStart picks the row.
    const int sorgenteY = 2 * ButtonHeight + (posto + lIconStart) * 32;
    Parent->copiaDa(*Cache, 0, sorgenteY, 32, m_tagliata ? lClipY - Top() : 32, Left(), Top());
    if (m_tagliata)
        return false;

    QPainter p(&Parent->immagine());
    p.setFont(Parent->carattere());
    p.setPen(QColor(255, 255, 255));
    // A caption reaching the clip line is drawn clipped, and the item is reported incomplete.
    const bool tagliaTesto = CaptionY + altezzaTesto >= lClipY;
    if (tagliaTesto)
        p.setClipRect(QRect(0, CaptionY, w, lClipY - CaptionY));
    p.drawText(CaptionX, CaptionY + metrica.ascent(), Caption);
    return !tagliaTesto;
}

bool MenuItem::HitTest(int iMousePosition, qint32 x, qint32 y)
{
    if (!m_dipinta)
        return false;
    if (m_zona.contiene(x, y)) {
        // Release: raise the frame unless it is already raised; the pending press ends either way.
        if (iMousePosition == 1) {
            if (State == -1 || State == 0)
                DrawBorder(1);
            m_premuta = false;
        } else if (iMousePosition == -1) {
            if (State != -1) {
                DrawBorder(-1);
                m_premuta = true;
            }
        } else if (State == 0) {
            // Moving over an unframed item: sunken while a press made here is held, raised
            // otherwise.
            DrawBorder(m_premuta ? -1 : 1);
        }
        return true;
    }
    // A press or release off the item ends any pending press; being off the item erases the frame.
    if (iMousePosition != 0)
        m_premuta = false;
    if (State != 0)
        DrawBorder(0);
    return false;
}

void MenuItem::DrawBorder(int iDirection)
{
    if (!m_dipinta || !Parent)
        return;
    State = iDirection;
    // A cut item has no bottom edge to draw.
    const unsigned lati = m_tagliata ? (Lati::Left | Lati::Top | Lati::Right) : Lati::Rect;
    {
        QPainter p(&Parent->immagine());
        if (iDirection == 1) {
            DrawEdge(p, m_cornice, Bordo::RaisedOuter, lati, Parent->colori());
        } else if (iDirection == -1) {
            DrawEdge(p, m_cornice, Bordo::SunkenInner, lati, Parent->colori());
        } else {
            // The outline in the background colour.
            const Rettangolo &contorno = m_cornice;
            const QColor ombra = ColoreOmbra(Parent->colori());
            const int w = contorno.right - contorno.left;
            const int h = contorno.bottom - contorno.top;
            p.fillRect(contorno.left, contorno.top, w, 1, ombra);
            p.fillRect(contorno.left, contorno.top, 1, h, ombra);
            p.fillRect(contorno.right - 1, contorno.top, 1, h, ombra);
            if (!m_tagliata)
                p.fillRect(contorno.left, contorno.bottom - 1, w, 1, ombra);
        }
    }
    Parent->mostra(m_cornice.comeQRect());
}
