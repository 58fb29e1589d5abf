#include "Menus.h"

#include "InserisciInPosizione.h"

#include "Superficie.h"

#include <QFontMetrics>
#include <QPainter>

void Menus::setMenuCurrent(qint32 v)
{
    m_corrente = v;
    // A click never spans a change of group.
    for (const auto &g : m_gruppi)
        g->items().DimenticaPremuta();
}

void Menus::superficieRifatta()
{
    dimenticaDisegno();
    if (Item(m_corrente))
        m_ultimo = m_corrente;
}

void Menus::dimenticaDisegno()
{
    for (const auto &g : m_gruppi) {
        g->frecciaSu().Reset();
        g->frecciaGiu().Reset();
        for (qint32 i = 1; i <= g->MenuItemCount(); ++i)
            g->MenuItemItem(i)->State = 0;
    }
}

VMenu *Menus::Add(const QString &sCaption, qint32 lIndex, Superficie *picMenu)
{
    auto gruppo = std::make_unique<VMenu>();
    gruppo->Caption = sCaption;
    gruppo->Index = lIndex;
    gruppo->setControl(picMenu);
    gruppo->setButtonHeight(ButtonHeight);
    VMenu *nuovo = gruppo.get();
    InserisciInPosizione(m_gruppi, lIndex, std::move(gruppo));
    return nuovo;
}

void Menus::Delete(qint32 lIndex)
{
    if (lIndex < 1 || lIndex > Count())
        return;
    m_gruppi.erase(m_gruppi.begin() + (lIndex - 1));
    // Never slide from a group that is gone.
    if (m_ultimo >= lIndex)
        m_ultimo = 0;
}

VMenu *Menus::Item(qint32 lIndex) const
{
    if (lIndex < 1 || lIndex > Count())
        return nullptr;
    return m_gruppi[size_t(lIndex - 1)].get();
}

QString Menus::Caption(qint32 lIndex) const
{
    const VMenu *g = Item(lIndex);
    return g ? g->Caption : QString();
}

void Menus::setCaption(qint32 lIndex, const QString &testo)
{
    if (VMenu *g = Item(lIndex))
        g->Caption = testo;
}

qint32 Menus::TotalMenuItems() const
{
    qint32 n = 0;
    for (const auto &g : m_gruppi)
        n += g->MenuItemCount();
    return n;
}

qint32 Menus::lineaTaglio(qint32 k) const
{
    return (Menu ? Menu->altezza() : 0) - (Count() - k) * ButtonHeight;
}

qint32 Menus::inizioIcone(qint32 k) const
{
    qint32 n = 0;
    for (qint32 i = 1; i < k; ++i)
        n += Item(i)->MenuItemCount();
    const VMenu *g = Item(k);
    return n + (g ? g->TopMenuItem() : 1) - 1;
}

void Menus::Paint()
{
    if (!Menu || !Cache || Menu->immagine().isNull())
        return;
    if (!Item(m_corrente)) {
        // No group to show: the background only.
        Menu->pulisci();
        dimenticaDisegno();
        NumberOfMenusChanged = false;
        m_ultimo = 0;
        Menu->mostra(Menu->immagine().rect());
        return;
    }
    if (!Item(m_ultimo))
        m_ultimo = m_corrente;
    if (m_ultimo == m_corrente) {
        dipingiTasti();
    } else {
        // The slide moves the old group's items and frames away.
        dimenticaDisegno();
        if (m_ultimo < m_corrente)
            scivolaSu(m_ultimo);
        else
            scivolaGiu(m_ultimo);
    }
    dipingiVociEdisponi();
    m_ultimo = m_corrente;
    Menu->mostra(Menu->immagine().rect());
}

void Menus::dipingiTasti()
{
    if (NumberOfMenusChanged) {
        Menu->pulisci();
        dimenticaDisegno();
        NumberOfMenusChanged = false;
    }
    const qint32 n = Count();
    if (n == 0)
        return;
    const qint32 w = Menu->larghezza();
    const qint32 h = Menu->altezza();
    const qint32 m = m_corrente;
    const auto altoDi = [&](qint32 k) { return k <= m ? (k - 1) * ButtonHeight : h - (n - k + 1) * ButtonHeight; };
    for (qint32 k = 1; k <= n; ++k)
        Menu->copiaDa(*Cache, 0, 0, w - 1, ButtonHeight, 0, altoDi(k));
    QPainter p(&Menu->immagine());
    p.setFont(Menu->carattere());
    p.setPen(Menu->colori().color(QPalette::Active, QPalette::ButtonText));
    const QFontMetrics metrica(Menu->carattere());
    // Centred on the face in both stacks: a slide carries a button from one
    // stack to the other with its caption where it is.
    const qint32 centro = (w - 1) / 2;
    for (qint32 k = 1; k <= n; ++k) {
        const QString testo = Item(k)->Caption;
        p.drawText(centro - metrica.horizontalAdvance(testo) / 2, altoDi(k) + 2 + metrica.ascent(), testo);
    }
}

void Menus::dipingiVociEdisponi()
{
    VMenu *g = Item(m_corrente);
    if (!g)
        return;
    const qint32 n = Count();
    g->PaintItems(inizioIcone(m_corrente), m_corrente, lineaTaglio(m_corrente), n);
    const qint32 h = Menu->altezza();
    for (qint32 k = 1; k <= n; ++k)
        Item(k)->setButtonTop(k <= m_corrente ? (k - 1) * ButtonHeight : h - (n - k + 1) * ButtonHeight);
}

void Menus::riempi(int y, int righe)
{
    Menu->riempiRighe(y, righe, Menu->larghezza(), *Cache, ButtonHeight + 3);
}

void Menus::mostraFascia(int da, int a)
{
    Menu->mostra(QRect(0, da, Menu->larghezza(), a - da));
}

// The caption buttons of the groups after the last shown one travel up, one
// pixel a step, from the bottom stack to the top stack. Every step of a slide
// or scroll shows the rows it uncovered; the screen moved the rest itself.
// Strips move and fill over the whole width: a caption wider than the menu
// reaches its last column, and a column left in place would keep it there.
void Menus::scivolaSu(qint32 ultimo)
{
    const qint32 t = ultimo * ButtonHeight;
    const qint32 c = lineaTaglio(ultimo);
    const qint32 b = lineaTaglio(m_corrente);
    const qint32 w = Menu->larghezza();
    for (qint32 passo = 1; passo <= c - t; ++passo) {
        Menu->spostaRighe(t + 1, t, b - passo - t, w);
        riempi(b - passo, 1);
        mostraFascia(b - passo, b - passo + 1);
    }
}

// The caption buttons from the new group to the last shown one travel down to
// the bottom stack. The strip stops one row above the lower buttons, which
// it must not overwrite.
void Menus::scivolaGiu(qint32 ultimo)
{
    const qint32 t = m_corrente * ButtonHeight;
    const qint32 b = lineaTaglio(ultimo);
    const qint32 w = Menu->larghezza();
    for (qint32 passo = 1; passo <= b - ultimo * ButtonHeight; ++passo) {
        Menu->spostaRighe(t + passo - 1, t + passo, b - t - passo, w);
        riempi(t + passo - 1, 1);
        mostraFascia(t + passo - 1, t + passo);
    }
}

// Earlier items come into view: the items move down by one pitch.
void Menus::scorriVociSu()
{
    VMenu *g = Item(m_corrente);
    if (!g)
        return;
    g->setTopMenuItem(g->TopMenuItem() - 1);
    g->HideButton(1, 0);
    const qint32 y0 = m_corrente * ButtonHeight;
    const qint32 c = lineaTaglio(m_corrente);
    const qint32 w = Menu->larghezza();
    for (int passo = 0; passo < 32; ++passo) {
        Menu->spostaRighe(y0, y0 + 2, c - y0 - 2, w);
        riempi(y0, qMin(2, c - y0));
        mostraFascia(y0, qMin(y0 + 2, c));
    }
    dipingiVociEdisponi();
    mostraFascia(y0, c);
}

// Later items come into view: the items move up by one pitch.
void Menus::scorriVociGiu()
{
    VMenu *g = Item(m_corrente);
    if (!g)
        return;
    g->setTopMenuItem(g->TopMenuItem() + 1);
    g->HideButton(-1, 0);
    const qint32 y0 = m_corrente * ButtonHeight;
    const qint32 c = lineaTaglio(m_corrente);
    const qint32 w = Menu->larghezza();
    for (int passo = 0; passo < 32; ++passo) {
        Menu->spostaRighe(y0 + 2, y0, c - y0 - 2, w);
        const int da = qMax(y0, c - 2);
        riempi(da, c - da);
        mostraFascia(da, c);
    }
    dipingiVociEdisponi();
    mostraFascia(y0, c);
}

qint32 Menus::IsMenuButtonClicked(qint32 x, qint32 y) const
{
    for (const auto &g : m_gruppi)
        if (g->IsMenuSelected(x, y))
            return g->Index;
    return 0;
}

qint32 Menus::MouseProcess(int iMousePosition, qint32 x, qint32 y, qint32 &lHitType)
{
    qint32 risultato = 0;
    VMenu *g = Item(m_corrente);
    if (iMousePosition == -1) {
        risultato = IsMenuButtonClicked(x, y);
        if (risultato != 0) {
            lHitType = 1;
            if (g)
                g->items().DimenticaPremuta();
        }
    }
    if (!g)
        return risultato;
    if (risultato == 0) {
        const qint32 voce = g->items().MouseProcess(iMousePosition, x, y);
        if (iMousePosition == 1 && voce > 0) {
            lHitType = 2;
            risultato = voce;
        }
    }
    const qint32 freccia = g->MouseProcessForArrows(iMousePosition, x, y);
    if (freccia == 100) {
        scorriVociSu();
        lHitType = 3;
    } else if (freccia == -100) {
        scorriVociGiu();
        lHitType = 4;
    }
    return risultato;
}
