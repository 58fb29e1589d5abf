/*
 * Holds one group's items by position and turns mouse phases into item numbers. It remembers the
 * item last pressed, so a release counts only on the item where the press began.
 */
#include "MenuItems.h"

#include "InserisciInPosizione.h"

MenuItem *MenuItems::Add(const QString &sCaption, qint32 lIndex, qint32 lButtonHeight, const QImage &picIcon)
{
    auto voce = std::make_unique<MenuItem>();
    voce->Caption = sCaption;
    voce->Index = lIndex;
    voce->ButtonHeight = lButtonHeight;
    voce->Button = picIcon;
    MenuItem *nuova = voce.get();
    // Index keeps lIndex as given, while the place follows InserisciInPosizione, so 0 or a number
    // past the end still inserts.
    InserisciInPosizione(m_voci, lIndex, std::move(voce));
    return nuova;
}

void MenuItems::Delete(qint32 lIndex)
{
    if (lIndex < 1 || lIndex > Count())
        return;
    m_voci.erase(m_voci.begin() + (lIndex - 1));
    // A deletion ends any pending press.
    m_ultimaPremuta = 0;
}

MenuItem *MenuItems::Item(qint32 lIndex) const
{
    if (lIndex < 1 || lIndex > Count())
        return nullptr;
    return m_voci[size_t(lIndex - 1)].get();
}

bool MenuItems::Paint(qint32 lTopMenuItemDisplayed, qint32 lIconStart, qint32 lMenuCurrent, qint32 lClipY)
{
    bool ultima = false;
    for (const auto &voce : m_voci)
        ultima = voce->PaintButton(lTopMenuItemDisplayed, lIconStart, lMenuCurrent, lClipY);
    return ultima;
}

qint32 MenuItems::MouseProcess(int iMousePosition, qint32 x, qint32 y)
{
    qint32 risultato = 0;
    bool colpita = false;
    for (const auto &voce : m_voci) {
        if (!voce->HitTest(iMousePosition, x, y))
            continue;
        colpita = true;
        // Example: a press on item 3 stores 3; a release on 3 returns 3, a release on 4 returns 0.
        // If hit areas overlap, the last item hit wins.
        if (iMousePosition != 1)
            risultato = voce->Index;
        else if (voce->Index == m_ultimaPremuta)
            risultato = voce->Index;
        if (iMousePosition == -1)
            m_ultimaPremuta = voce->Index;
    }
    // Every release ends the click; a press on no item starts none.
    if (iMousePosition == 1 || (iMousePosition == -1 && !colpita))
        m_ultimaPremuta = 0;
    return risultato;
}
