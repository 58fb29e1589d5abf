/*
 * Declares one group's state. Its caption, number and image cache are public fields, while its
 * surface, button height, caption-button rectangle, first visible item, items, arrows and the
 * press phase of each arrow are private. setControl and setButtonHeight also update both arrows.
 * The first visible item is always read as at least 1.
 */
#pragma once

#include "Arrow.h"
#include "MenuItems.h"
#include "Rettangolo.h"

#include <QImage>
#include <QString>

class Superficie;

// One menu group: its caption button, its items and its two scroll arrows.
class VMenu
{
public:
    VMenu();

    QString Caption;
    qint32 Index = 0;

    Superficie *Control() const { return m_control; }
    void setControl(Superficie *s);
    // This pointer is copied into each item only when it is added, so changing it later does not
    // reach existing items.
    Superficie *ImageCache = nullptr;
    qint32 ButtonHeight() const { return m_altezzaTasto; }
    void setButtonHeight(qint32 v);
    void setUpBitmap(const QImage &immagine) { m_su.Bitmap = immagine; }
    void setDownBitmap(const QImage &immagine) { m_giu.Bitmap = immagine; }

    qint32 ButtonTop() const { return m_tasto.top; }
    void setButtonTop(qint32 v);
    // Values below 1 read as 1.
    qint32 TopMenuItem() const { return m_primaVisibile < 1 ? 1 : m_primaVisibile; }
    void setTopMenuItem(qint32 v)
    {
        // 0 is ignored; a negative value is stored but still reads as 1.
        if (v != 0)
            m_primaVisibile = v;
    }

    MenuItems &items() { return m_voci; }
    Arrow &frecciaSu() { return m_su; }
    Arrow &frecciaGiu() { return m_giu; }
    const Arrow &frecciaSu() const { return m_su; }
    const Arrow &frecciaGiu() const { return m_giu; }

    MenuItem *AddMenuItem(const QString &sCaption, qint32 lMenuItemlIndex, const QImage &picIcon);
    void DeleteMenuItem(qint32 lMenuItemlIndex) { m_voci.Delete(lMenuItemlIndex); }
    MenuItem *MenuItemItem(qint32 lMenuItemlIndex) const { return m_voci.Item(lMenuItemlIndex); }
    qint32 MenuItemCount() const { return m_voci.Count(); }

    void PaintItems(qint32 lIconStart, qint32 lMenuCurrent, qint32 lClipY, qint32 lMax);
    void HideButton(int iThisButton, qint32 lOffset);
    // The button's right and bottom edges lie outside it, so a button at top 0 of height 18 covers
    // rows 0 to 17.
    bool IsMenuSelected(qint32 x, qint32 y) const { return m_tasto.contiene(x, y); }
    // 100 up arrow clicked, -100 down arrow clicked, else 0.
    qint32 MouseProcessForArrows(int iMousePosition, qint32 x, qint32 y);

private:
    Superficie *m_control = nullptr;
    qint32 m_altezzaTasto = 18;
    Rettangolo m_tasto;
    qint32 m_primaVisibile = 1;
    MenuItems m_voci;
    Arrow m_su;
    Arrow m_giu;
    // Both phases start at 1, with no press pending, so a release alone can never count as a
    // click.
    int m_faseGiu = 1;
    int m_faseSu = 1;
};
