/*
 * Implements one menu group, which holds its items, its up and down arrows and the rectangle of
 * its caption button. The surface and the button height are passed on to both arrows when they are
 * set, and each new item receives the surface and ImageCache as they are at that moment.
 * PaintItems draws the visible items and then shows or hides the arrows. MouseProcessForArrows
 * follows a press and the release that ends it on each arrow.
 */
#include "VMenu.h"

#include "Superficie.h"

VMenu::VMenu()
{
    m_su.ArrowType = 1;
    m_giu.ArrowType = -1;
}

void VMenu::setControl(Superficie *s)
{
    m_control = s;
    m_su.Parent = s;
    m_giu.Parent = s;
}

void VMenu::setButtonHeight(qint32 v)
{
    m_altezzaTasto = v;
    m_su.ButtonHeight = v;
    m_giu.ButtonHeight = v;
}

void VMenu::setButtonTop(qint32 v)
{
    const qint32 w = m_control ? m_control->larghezza() : 0;
    // The button spans the surface's width at the time of this call; a later resize leaves it
    // unchanged until setButtonTop runs again.
    m_tasto = {0, v, w, v + m_altezzaTasto};
}

MenuItem *VMenu::AddMenuItem(const QString &sCaption, qint32 lMenuItemlIndex, const QImage &picIcon)
{
    MenuItem *voce = m_voci.Add(sCaption, lMenuItemlIndex, m_altezzaTasto, picIcon);
    voce->Parent = m_control;
    voce->Cache = ImageCache;
    return voce;
}

void VMenu::PaintItems(qint32 lIconStart, qint32 lMenuCurrent, qint32 lClipY, qint32 lMax)
{
    // When Paint returns true, the down arrow is hidden; otherwise it is shown.
    if (m_voci.Paint(TopMenuItem(), lIconStart, lMenuCurrent, lClipY))
        m_giu.Hide();
    else
        m_giu.Show(1, 0, lMax - lMenuCurrent + 1, lMax);
    // The up arrow shows only once the group has scrolled past its first item.
    if (TopMenuItem() < 2)
        m_su.Hide();
    else
        m_su.Show(1, lMenuCurrent, 0, lMax);
}

void VMenu::HideButton(int iThisButton, qint32 lOffset)
{
    Q_UNUSED(lOffset);
    // lOffset is ignored; 1 hides the up arrow and any other value hides the down arrow.
    if (iThisButton == 1)
        m_su.Hide();
    else
        m_giu.Hide();
}

qint32 VMenu::MouseProcessForArrows(int iMousePosition, qint32 x, qint32 y)
{
    qint32 risultato = 0;
    // A click needs a press (-1) over the arrow and then a release (1) over it. A move keeps a
    // pending press, and any release resets the phase to 1.
    const auto segui = [&](Arrow &freccia, int &fase, qint32 clic) {
        if (freccia.HitTest(iMousePosition, x, y)) {
            if (iMousePosition == 1) {
                if (fase == -1)
                    risultato = clic;
                fase = 1;
            } else if (iMousePosition == -1) {
                fase = -1;
            } else if (fase != -1) {
                fase = 0;
            }
        } else if (iMousePosition == 1) {
            fase = 1;
        }
    };
    // The down arrow is checked before the up arrow, so if both report a hit the up arrow's 100 is
    // returned.
    segui(m_giu, m_faseGiu, -100);
    segui(m_su, m_faseSu, 100);
    return risultato;
}
