/*
 * Places, draws and tracks the state of one scroll arrow on its Superficie's image. Show computes
 * the arrow's 16 x 16 zone from the button counts and draws it. HitTest turns mouse events into
 * raised or sunken redraws. Hide paints the zone over in the shadow colour. Each drawing step ends
 * with Parent->mostra on the zone, which must follow any painting.
 */
#include "Arrow.h"

#include "DrawEdge.h"
#include "Superficie.h"

#include <QPainter>

void Arrow::Show(int iDirection, qint32 MenusAtTop, qint32 MenusAtBottom, qint32 TotalMenus)
{
    Q_UNUSED(TotalMenus);
    if (!Parent || !Parent->visibile())
        return;
    // The arrow sits 6 px from the right edge: a parent 200 px wide gives a left edge of 178.
    const qint32 sinistra = Parent->larghezza() - 6 - 16;
    qint32 alto = 0;
    if (ArrowType == 1) {
        if (MenusAtTop == 0)
            return;
        // The up arrow sits below the top buttons. With 2 top menus and 18 px buttons, its top is
        // 2 * 18 + 6 = 42. With none, nothing is shown and the old zone is kept.
        alto = MenusAtTop * ButtonHeight + 6;
    } else {
        // The down arrow sits above the bottom buttons. With a height of 300 and 3 bottom menus,
        // its top is 294 - 54 = 240.
        alto = (Parent->altezza() - 6) - ButtonHeight * MenusAtBottom;
    }
    m_zona = {sinistra, alto, sinistra + 16, alto + 16};
    // The zone is stored even when there is no room, but the arrow is not marked displayed.
    if (sinistra <= 0)
        return;
    IsDisplayed = true;
    DrawBorder(iDirection);
}

void Arrow::Hide()
{
    if (!IsDisplayed || !Parent)
        return;
    {
        QPainter p(&Parent->immagine());
        // Uses the same colour as the Dark ring of DrawEdge.
        p.fillRect(m_zona.comeQRect(), ColoreOmbra(Parent->colori()));
    }
    IsDisplayed = false;
    Parent->mostra(m_zona.comeQRect());
}

void Arrow::DrawBorder(int iDirection)
{
    if (!IsDisplayed || !Parent)
        return;
    {
        QPainter p(&Parent->immagine());
        if (iDirection == 1) {
            p.drawImage(m_zona.left, m_zona.top, Bitmap);
            DrawEdge(p, m_zona, Bordo::Raised, Lati::Rect, Parent->colori());
            m_cornice = 1;
        } else if (iDirection == -1) {
            // The sunken look shifts the bitmap 1 px right and down, into a 15 x 15 rectangle.
            p.drawImage(QRect(m_zona.left + 1, m_zona.top + 1, 15, 15), Bitmap);
            DrawEdge(p, m_zona, Bordo::Sunken, Lati::Rect, Parent->colori());
            m_cornice = -1;
        }
    }
    Parent->mostra(m_zona.comeQRect());
}

bool Arrow::HitTest(int iMousePosition, qint32 x, qint32 y)
{
    if (!IsDisplayed)
        return false;
    // Inside the zone: 1 raises the arrow and clears m_premuta. -1 sinks it and sets m_premuta.
    // Any other value sinks it again only while it is still marked pressed.
    if (m_zona.contiene(x, y)) {
        if (iMousePosition == 1) {
            if (m_cornice == -1)
                DrawBorder(1);
            m_premuta = false;
        } else if (iMousePosition == -1) {
            if (m_cornice != -1)
                DrawBorder(-1);
            m_premuta = true;
        } else if (m_cornice == 1 && m_premuta) {
            DrawBorder(-1);
        }
        return true;
    }
    // Outside the zone: a sunken arrow is raised. On a move, m_premuta is kept, so coming back in
    // sinks the arrow again.
    if (iMousePosition == 1) {
        m_premuta = false;
    } else if (iMousePosition == -1) {
        if (m_cornice == -1)
            DrawBorder(1);
        m_premuta = false;
    } else if (m_cornice == -1) {
        DrawBorder(1);
    }
    return false;
}

void Arrow::Reset()
{
    IsDisplayed = false;
    m_premuta = false;
}
