/*
 * A widget that draws its groups into a retained surface through Menus and keeps an icon cache for
 * them. The cache holds a caption-button face at the top, then one 32-pixel row of icons per item
 * across all groups, starting at row 68. Each property setter checks its range: a refused value
 * beeps, shows a warning and changes nothing, while a real change is reported through cambiata.
 * ridisegna paints at once when it can; otherwise it marks the surface so that paintEvent paints
 * it quietly and copies it to the screen. Mouse presses, moves and releases reach
 * Menus::MouseProcess as -1, 0 and 1, and a release on an item emits MenuItemClick.
 */
#include "VerticalMenu.h"

#include "DrawEdge.h"
#include "Immagini.h"
#include "Messaggi.h"
#include "dlgAbout.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

namespace
{
constexpr qint32 AltezzaTasto = 18;
// Item k of the flat list (counted from 0 across all groups) sits at row 68 + 32k, so k = 2 sits
// at row 132.
constexpr qint32 PrimaIcona = 68; // cache row of icon 0

// A refused value: a beep and the warning; nothing changes. Free of the
// control, which may be gone when the box closes.
void rifiuta(const char *testo)
{
    QApplication::beep();
    MostraMessaggio(QString::fromUtf8(testo), Icona::Esclamativa, Pulsanti::Ok, QStringLiteral("Lanvero Versione 1.1"));
}
} // namespace

VerticalMenu::VerticalMenu(QWidget *parent)
    : QWidget(parent)
    , m_imgUp(ImmaginiLanvero::FrecciaSu())
    , m_imgDown(ImmaginiLanvero::FrecciaGiu())
{
    // paintEvent fills its whole rectangle from the surface, so Qt need not clear it first. Mouse
    // tracking delivers moves with no button held, so muovi also sees hovering.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    const QColor ombra = ColoreOmbra(palette());
    for (Superficie *s : {&m_superficie, &m_cache}) {
        s->impostaSfondo(ombra);
        s->impostaColori(palette());
        s->impostaCarattere(font());
    }
    m_superficie.impostaVista(this);
    m_superficie.ricrea(width(), height());
    m_menus.Menu = &m_superficie;
    m_menus.Cache = &m_cache;
    m_menus.ButtonHeight = AltezzaTasto;
    // A control always has a group: the state of a new one until
    // InitProperties or ReadProperties runs.
    caricaIconaPredefinita();
    aggiungiGruppo(1);
    m_menus.setMenuCurrent(1);
    SetupCache();
}

VerticalMenu::~VerticalMenu() = default;

MenuItem *VerticalMenu::voceCorrente() const
{
    const VMenu *g = gruppoCorrente();
    return g ? g->MenuItemItem(m_menuItemCurrent) : nullptr;
}

void VerticalMenu::caricaIconaPredefinita()
{
    if (m_iconaPredefinita.isNull())
        m_iconaPredefinita = ImmaginiLanvero::IconaPredefinita();
}

void VerticalMenu::aggiungiGruppo(qint32 k)
{
    VMenu *g = m_menus.Add(QStringLiteral("Menu%1").arg(k), k, &m_superficie);
    g->setUpBitmap(m_imgUp);
    g->setDownBitmap(m_imgDown);
    g->ImageCache = &m_cache;
    // Each new group starts with a single item.
    g->AddMenuItem(QStringLiteral("Voce"), 1, m_iconaPredefinita);
}

void VerticalMenu::setMenusMax(qint32 v)
{
    // Allowed counts are 1 to 6, and never fewer groups than MenuStartup: with MenuStartup 3,
    // setMenusMax(2) is refused.
    if (v < 1 || v > 6)
        return rifiuta("Il numero di menù deve essere compreso tra 1 e 6.");
    if (v < m_menuStartup)
        return rifiuta("Non è possibile modificare il numero di menù.\r\n\r\nModificare prima il valore del menù iniziale.");
    const qint32 prima = m_menus.Count();
    // Groups are added or removed at the end of the list. If the current group is removed, the
    // last group kept becomes current, with its first item.
    for (qint32 k = prima + 1; k <= v; ++k)
        aggiungiGruppo(k);
    for (qint32 k = prima; k > v; --k)
        m_menus.Delete(k);
    if (m_menuCurrent > v) {
        m_menuCurrent = v;
        m_menuItemCurrent = 1;
        m_menus.setMenuCurrent(v);
    }
    // The item total changes, so the cache is rebuilt and the next full paint clears the surface.
    // The repaint runs even for an unchanged count, but the change is reported only when the count
    // differs.
    m_menus.NumberOfMenusChanged = true;
    SetupCache();
    ridisegna();
    if (v != prima)
        cambiata("MenusMax");
}

void VerticalMenu::setMenuCurrent(qint32 v)
{
    if (v < 1 || v > MenusMax())
        return rifiuta("Il menù selezionato deve essere compreso tra 1 ed il numero dei menù presenti.");
    // Choosing the current group again still resets the item to 1 and repaints, but reports no
    // change.
    const bool diverso = v != m_menuCurrent;
    m_menuCurrent = v;
    m_menuItemCurrent = 1;
    m_menus.setMenuCurrent(v);
    ridisegna();
    if (diverso)
        cambiata("MenuCurrent");
}

void VerticalMenu::setMenuStartup(qint32 v)
{
    if (v < 1 || v > MenusMax())
        return rifiuta("Il numero del menù iniziale deve essere compreso tra 1 e il numero dei menù presenti.");
    if (v == m_menuStartup)
        return;
    m_menuStartup = v;
    cambiata("MenuStartup");
}

QString VerticalMenu::MenuCaption() const
{
    return m_menus.Caption(m_menuCurrent);
}

void VerticalMenu::setMenuCaption(const QString &v)
{
    if (!gruppoCorrente())
        return;
    const bool diverso = v != MenuCaption();
    m_menus.setCaption(m_menuCurrent, v);
    ridisegna();
    if (diverso)
        cambiata("MenuCaption");
}

qint32 VerticalMenu::MenuItemsMax() const
{
    const VMenu *g = gruppoCorrente();
    return g ? g->MenuItemCount() : 0;
}

void VerticalMenu::setMenuItemsMax(qint32 v)
{
    // Allowed item counts are 1 to 10; an unchanged count returns before anything is rebuilt.
    if (v < 1 || v > 10)
        return rifiuta("MenuItemsMax deve essere compreso tra 1 e 10.");
    VMenu *g = gruppoCorrente();
    const qint32 prima = MenuItemsMax();
    if (!g || v == prima)
        return;
    for (qint32 i = prima + 1; i <= v; ++i)
        g->AddMenuItem(QStringLiteral("Voce%1").arg(i), i, m_iconaPredefinita);
    for (qint32 i = prima; i > v; --i)
        g->DeleteMenuItem(i);
    // The current item is clamped to the new count: with item 7 current and 5 items left, item 5
    // becomes current.
    if (m_menuItemCurrent > v)
        m_menuItemCurrent = v;
    // Deleted items must not stay drawn, nor the group scroll past its end.
    if (g->TopMenuItem() > v)
        g->setTopMenuItem(v);
    m_menus.NumberOfMenusChanged = true;
    SetupCache();
    ridisegna();
    // The count is known to differ here, so the change is always reported.
    cambiata("MenuItemsMax");
}

void VerticalMenu::setMenuItemCurrent(qint32 v)
{
    if (v < 1 || v > MenuItemsMax())
        return rifiuta("Il numero della voce selezionata deve essere compreso tra 1 e il numero delle voci presenti.");
    if (v == m_menuItemCurrent)
        return;
    m_menuItemCurrent = v;
    cambiata("MenuItemCurrent");
}

QString VerticalMenu::MenuItemCaption() const
{
    const MenuItem *voce = voceCorrente();
    return voce ? voce->Caption : QString();
}

void VerticalMenu::setMenuItemCaption(const QString &v)
{
    MenuItem *voce = voceCorrente();
    if (!voce)
        return;
    const bool diverso = voce->Caption != v;
    voce->Caption = v;
    // A new caption may be shorter than the old one, so the surface is cleared before repainting.
    // While loading, the repaint is skipped entirely.
    if (!m_caricamento) {
        m_menus.NumberOfMenusChanged = true;
        ridisegna();
    }
    if (diverso)
        cambiata("MenuItemCaption");
}

QImage VerticalMenu::MenuItemIcon() const
{
    const MenuItem *voce = voceCorrente();
    return voce ? voce->Button : QImage();
}

void VerticalMenu::setMenuItemIcon(const QImage &v)
{
    MenuItem *voce = voceCorrente();
    if (!voce)
        return;
    voce->Button = v;
    // While loading, the cache is not rebuilt; the new icon reaches the cache only at a later
    // SetupCache.
    if (!m_caricamento) {
        SetupCache();
        ridisegna();
    }
    // Icons are not compared, so every write is reported as a change.
    cambiata("MenuItemIcon");
}

QString VerticalMenu::MenuItemKey() const
{
    const MenuItem *voce = voceCorrente();
    return voce ? voce->Key : QString();
}

void VerticalMenu::setMenuItemKey(const QString &v)
{
    MenuItem *voce = voceCorrente();
    if (!voce || voce->Key == v)
        return;
    voce->Key = v;
    cambiata("MenuItemKey");
}

QString VerticalMenu::MenuItemTag() const
{
    const MenuItem *voce = voceCorrente();
    return voce ? voce->Tag : QString();
}

void VerticalMenu::setMenuItemTag(const QString &v)
{
    MenuItem *voce = voceCorrente();
    if (!voce || voce->Tag == v)
        return;
    voce->Tag = v;
    cambiata("MenuItemTag");
}

void VerticalMenu::setWhatsThisHelpID(qint32 v)
{
    if (v == m_whatsThisHelpID)
        return;
    m_whatsThisHelpID = v;
    cambiata("WhatsThisHelpID");
}

void VerticalMenu::setToolTipText(const QString &v)
{
    if (v == m_toolTipText)
        return;
    m_toolTipText = v;
    cambiata("ToolTipText");
}

void VerticalMenu::setMousePointer(qint16 v)
{
    if (v == m_mousePointer)
        return;
    m_mousePointer = v;
    cambiata("MousePointer");
}

void VerticalMenu::setClipControls(bool v)
{
    if (v == m_clipControls)
        return;
    m_clipControls = v;
    cambiata("ClipControls");
}

void VerticalMenu::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        cambiata("Enabled");
}

void VerticalMenu::disegnaFacciaCache()
{
    QPainter p(&m_cache.immagine());
    // The raised face fills rows 0 to 17 across the cache's whole width.
    DrawEdge(p, {0, 0, m_cache.larghezza(), AltezzaTasto}, Bordo::Raised, Lati::Rect | Lati::Middle, m_cache.colori());
}

void VerticalMenu::SetupCache()
{
    // The cache is at least 32 pixels wide for the icon column. Three groups of 4 items make it 68
    // + 32 × 12 = 452 rows high.
    m_cache.ricrea(qMax(width(), 32), PrimaIcona + 32 * m_menus.TotalMenuItems());
    disegnaFacciaCache();
    QPainter p(&m_cache.immagine());
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    qint32 k = 0;
    // k runs across the groups in order, so group 2's first icon follows group 1's last.
    for (qint32 m = 1; m <= m_menus.Count(); ++m) {
        const VMenu *g = m_menus.Item(m);
        for (qint32 i = 1; i <= g->MenuItemCount(); ++i, ++k)
            p.drawImage(QRect(0, PrimaIcona + 32 * k, 32, 32), g->MenuItemItem(i)->Button);
    }
}

void VerticalMenu::ridisegna()
{
    // Hidden or loading, the repaint is only recorded; paintEvent carries it out later.
    if (m_caricamento || !isVisible()) {
        m_daRidisegnare = true;
        return;
    }
    m_daRidisegnare = false;
    m_menus.Paint();
}

void VerticalMenu::Refresh()
{
    ridisegna();
}

void VerticalMenu::ShowAboutBox()
{
    dlgAbout::Mostra();
}

void VerticalMenu::paintEvent(QPaintEvent *event)
{
    if (m_daRidisegnare && !m_caricamento) {
        // Painting into the surface only; this paint notice shows it.
        m_daRidisegnare = false;
        m_superficie.impostaSilenzio(true);
        m_menus.Paint();
        m_superficie.impostaSilenzio(false);
    }
    QPainter p(this);
    // Only the exposed rectangle is copied from the surface.
    p.drawImage(event->rect(), m_superficie.immagine(), event->rect());
}

// The surface always covers the control and starts cleared; the cache keeps
// its icons and takes the new width for its caption-button face.
void VerticalMenu::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_superficie.ricrea(width(), height());
    // The old image is kept, the icon rows from row 18 down are copied into the new cache, and the
    // face is then drawn again at the new width.
    QImage vecchia = m_cache.immagine();
    m_cache.ricrea(qMax(width(), 32), PrimaIcona + 32 * m_menus.TotalMenuItems());
    {
        QPainter p(&m_cache.immagine());
        p.drawImage(QPoint(0, AltezzaTasto), vecchia, QRect(0, AltezzaTasto, vecchia.width(), vecchia.height() - AltezzaTasto));
    }
    disegnaFacciaCache();
    // The surface is now blank. Menus is told, and the full repaint waits for the paint event that
    // update schedules.
    m_menus.superficieRifatta();
    m_daRidisegnare = true;
    update();
}

void VerticalMenu::premi(const QPoint &punto)
{
    qint32 tipo = 0;
    const qint32 gruppo = m_menus.MouseProcess(-1, punto.x(), punto.y(), tipo);
    // Only a caption-button hit acts on a press. It goes through setMenuCurrent, so that setter's
    // checks and change notice apply.
    if (tipo == 1 && gruppo > 0)
        setMenuCurrent(gruppo);
}

void VerticalMenu::muovi(const QPoint &punto)
{
    qint32 tipo = 0;
    m_menus.MouseProcess(0, punto.x(), punto.y(), tipo);
}

void VerticalMenu::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        premi(event->position().toPoint());
}

void VerticalMenu::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The second press of a double click counts as a press.
    if (event->button() == Qt::LeftButton)
        premi(event->position().toPoint());
}

void VerticalMenu::mouseMoveEvent(QMouseEvent *event)
{
    muovi(event->position().toPoint());
}

void VerticalMenu::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint punto = event->position().toPoint();
    qint32 tipo = 0;
    const qint32 voce = m_menus.MouseProcess(1, punto.x(), punto.y(), tipo);
    // Only a release on an item (type 2, item above 0) goes on to the click.
    if (tipo != 2 || voce <= 0)
        return;
    muovi(punto);
    qint32 MenuNumber = m_menuCurrent;
    qint32 MenuItem = voce;
    // The host's handler may destroy the control (the exit item).
    const QPointer<VerticalMenu> vivo(this);
    emit MenuItemClick(MenuNumber, MenuItem);
    // The control was destroyed by the handler, so nothing more of it may be touched.
    if (!vivo)
        return;
    muovi(QPoint(0, 0));
}
