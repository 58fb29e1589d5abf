// The stored properties of the vertical menu: a new control, reading and
// writing them through the container's property bag.
#include "VerticalMenu.h"

#include "Immagini.h"
#include "PropertyBag.h"

namespace
{
// Appends the group number to the name, e.g. chiave("MenuCaption", 2) gives "MenuCaption2".
QString chiave(const char *nome, qint32 m)
{
    return QLatin1String(nome) + QString::number(m);
}

// Appends group and item with no separator, e.g. chiave("MenuItemKey", 2, 10) gives
// "MenuItemKey210".
QString chiave(const char *nome, qint32 m, qint32 i)
{
    return QLatin1String(nome) + QString::number(m) + QString::number(i);
}
} // namespace

void VerticalMenu::InitProperties()
{
    // The loading flag stays set for the whole sequence and is cleared only after SetupCache.
    m_caricamento = true;
    m_conGenitore = parentWidget() != nullptr;
    m_toolTipText.clear();
    m_whatsThisHelpID = 0;
    caricaIconaPredefinita();
    m_menuStartup = 1;
    // The order matters: the group count comes first, then group 1 is made current, and only then
    // is its item count set, because the item setters act on the current group.
    setMenusMax(1);
    setMenuCurrent(1);
    setMenuItemsMax(1);
    // The caption goes to group 1 directly through m_menus rather than through setMenuCaption.
    m_menus.setCaption(1, QStringLiteral("Menu1"));
    setMenuItemCaption(QStringLiteral("Voce"));
    // A new item shows the default icon that was loaded a few lines above.
    setMenuItemIcon(m_iconaPredefinita);
    m_mousePointer = 0;
    m_autoRedraw = false;
    m_clipControls = false;
    setEnabled(true);
    SetupCache();
    m_caricamento = false;
    m_daRidisegnare = true;
    update();
}

void VerticalMenu::ReadProperties(const PropertyBag &PropBag)
{
    m_caricamento = true;
    m_conGenitore = parentWidget() != nullptr;
    m_toolTipText = PropBag.ReadProperty(QStringLiteral("ToolTipText"), QString()).toString();
    m_whatsThisHelpID = PropBag.ReadProperty(QStringLiteral("WhatsThisHelpID"), 0).toInt();
    m_menuItemCurrent = 1;
    m_menuStartup = 1;

    // The stored default icon is read before any item, so items loaded below can fall back to it.
    m_iconaPredefinita = PropBag.ReadProperty(QStringLiteral("MenuItemIcon0"), QImage()).value<QImage>();
    caricaIconaPredefinita();

    // A stored value the setter refuses keeps the group there is.
    setMenusMax(PropBag.ReadProperty(QStringLiteral("MenusMax"), 1).toInt());
    // The bound is re-read from m_menus, so the loop covers the groups the setter actually kept,
    // not the stored number.
    for (qint32 m = 1; m <= MenusMax(); ++m) {
        setMenuCurrent(m);
        setMenuCaption(PropBag.ReadProperty(chiave("MenuCaption", m), QStringLiteral("Menu")).toString());
        setMenuItemsMax(PropBag.ReadProperty(chiave("MenuItemsMax", m), 1).toInt());
        // The bound is likewise the item count the current group actually has.
        for (qint32 i = 1; i <= MenuItemsMax(); ++i) {
            // Set directly rather than through setMenuItemCurrent, so each item setter below
            // addresses item i of group m.
            m_menuItemCurrent = i;
            // With a parent, the stored icon is used, and a missing or null one becomes the
            // default. Without a parent, every item gets the default, whatever the bag holds.
            if (m_conGenitore) {
                const QImage icona = PropBag.ReadProperty(chiave("MenuItemIcon", m, i), m_iconaPredefinita).value<QImage>();
                setMenuItemIcon(icona.isNull() ? m_iconaPredefinita : icona);
            } else {
                setMenuItemIcon(m_iconaPredefinita);
            }
            setMenuItemCaption(PropBag.ReadProperty(chiave("MenuItemCaption", m, i), QStringLiteral("Voce")).toString());
            setMenuItemKey(PropBag.ReadProperty(chiave("MenuItemKey", m, i), QString()).toString());
            setMenuItemTag(PropBag.ReadProperty(chiave("MenuItemTag", m, i), QString()).toString());
        }
    }

    // The control always opens on its start-up group, whatever group was
    // shown when it was saved.
    setMenuStartup(PropBag.ReadProperty(QStringLiteral("MenuStartup"), 1).toInt());
    setMenuCurrent(m_menuStartup);

    m_whatsThisHelpID = PropBag.ReadProperty(QStringLiteral("WhatsThisHelpID"), 0).toInt();
    m_toolTipText = PropBag.ReadProperty(QStringLiteral("ToolTipText"), QString()).toString();
    // The pointer kind is stored as a qint16 variant, the same type WriteProperties uses.
    m_mousePointer = PropBag.ReadProperty(QStringLiteral("MousePointer"), QVariant::fromValue<qint16>(0)).value<qint16>();
    m_autoRedraw = PropBag.ReadProperty(QStringLiteral("AutoRedraw"), false).toBool();
    m_clipControls = PropBag.ReadProperty(QStringLiteral("ClipControls"), false).toBool();
    setEnabled(PropBag.ReadProperty(QStringLiteral("Enabled"), true).toBool());

    // The cache is built only once every group, item and flag has been read.
    SetupCache();
    m_caricamento = false;
    m_daRidisegnare = true;
    update();
}

void VerticalMenu::WriteProperties(PropertyBag &PropBag) const
{
    // The third arguments match the defaults ReadProperties passes for the same keys, e.g. "Menu"
    // for captions and 1 for the counts.
    PropBag.WriteProperty(QStringLiteral("Enabled"), isEnabled(), true);
    PropBag.WriteProperty(QStringLiteral("ToolTipText"), m_toolTipText, QString());
    PropBag.WriteProperty(QStringLiteral("WhatsThisHelpID"), m_whatsThisHelpID, 0);
    PropBag.WriteProperty(QStringLiteral("MenusMax"), MenusMax(), 1);
    // ReadProperties never reads this key back; a loaded control opens on MenuStartup instead.
    PropBag.WriteProperty(QStringLiteral("MenuCurrent"), m_menuCurrent, 1);
    PropBag.WriteProperty(QStringLiteral("MenuStartup"), m_menuStartup, 1);
    for (qint32 m = 1; m <= MenusMax(); ++m) {
        const VMenu *g = m_menus.Item(m);
        PropBag.WriteProperty(chiave("MenuCaption", m), g->Caption, QStringLiteral("Menu"));
        PropBag.WriteProperty(chiave("MenuItemsMax", m), g->MenuItemCount(), 1);
        for (qint32 i = 1; i <= g->MenuItemCount(); ++i) {
            const MenuItem *voce = g->MenuItemItem(i);
            // Icons are written only with a parent, the same condition under which ReadProperties
            // reads them.
            if (m_conGenitore)
                PropBag.WriteProperty(chiave("MenuItemIcon", m, i), voce->Button, QImage());
            PropBag.WriteProperty(chiave("MenuItemCaption", m, i), voce->Caption, QStringLiteral("Voce"));
            PropBag.WriteProperty(chiave("MenuItemKey", m, i), voce->Key, QString());
            PropBag.WriteProperty(chiave("MenuItemTag", m, i), voce->Tag, QString());
        }
    }
    // Stored only when it is not the control's own picture.
    PropBag.WriteProperty(QStringLiteral("MenuItemIcon0"), m_iconaPredefinita, ImmaginiLanvero::IconaPredefinita());
    PropBag.WriteProperty(QStringLiteral("WhatsThisHelpID"), m_whatsThisHelpID, 0);
    PropBag.WriteProperty(QStringLiteral("ToolTipText"), m_toolTipText, QString());
    PropBag.WriteProperty(QStringLiteral("MousePointer"), QVariant::fromValue<qint16>(m_mousePointer), QVariant::fromValue<qint16>(0));
    PropBag.WriteProperty(QStringLiteral("AutoRedraw"), m_autoRedraw, false);
    PropBag.WriteProperty(QStringLiteral("ClipControls"), m_clipControls, false);
}
