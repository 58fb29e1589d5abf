/*
 * A Qt widget that draws a menu of caption buttons over columns of icons and exposes the menu as
 * properties. Each group and item property goes through the group held at MenuCurrent and the item
 * held at MenuItemCurrent, so a caller selects those two first and then reads or writes the rest.
 * The host calls InitProperties for a new control or ReadProperties for a stored one; each fills
 * the groups with loading flagged and ends with SetupCache and a repaint. WriteProperties saves
 * the same keys back. Property changes are reported through PropertyChanged so the container can
 * persist them.
 */
#pragma once

#include "LanveroExport.h"
#include "Menus.h"
#include "Superficie.h"

#include <QImage>
#include <QWidget>

class PropertyBag;

// The vertical menu: up to six groups, each a caption button over a column
// of up to ten 32 x 32 icons with captions. A left press and release on the
// same item of the group shown raises MenuItemClick. The group and item
// properties address group MenuCurrent and its item MenuItemCurrent.
class LANVERO_EXPORT VerticalMenu : public QWidget
{
    Q_OBJECT
    Q_CLASSINFO("ClassId", "{EBC80333-39C7-11D3-B806-009027365154}")
    Q_CLASSINFO("TypeLibrary", "Lanvero")
    Q_CLASSINFO("Version", "1.1")
    Q_CLASSINFO("PropertyPages", "Menues,MenuObjects,MenuItemObjects")
    Q_CLASSINFO("MenusMax", "Restituisce o imposta il numero massimo di menù verticali.")
    Q_CLASSINFO("MenuCurrent", "Restituisce o imposta il numero del menù verticale selezionato.")
    Q_CLASSINFO("MenuStartup", "Restituisce o imposta il menù verticale visualizzato all'avvio.")
    Q_CLASSINFO("MenuCaption", "Restituisce o imposta il testo visualizzato sulla barra del titolo del menù verticale selezionato.")
    Q_CLASSINFO("MenuItemCaption", "Restituisce o imposta il testo visualizzato sulla voce di menù verticale selezionato.")
    Q_CLASSINFO("MenuItemIcon", "Restituisce o imposta l'icona visualizzata sulla voce del menù verticale selezionato.")
    Q_CLASSINFO("MenuItemKey", "Restituisce o imposta una stringa che identifica in modo univoco un membro del menù verticale.")
    Q_CLASSINFO("MenuItemTag", "Memorizza i dati aggiuntivi necessari per il programma.")
    Q_CLASSINFO("MenuItemsMax", "Restituisce o imposta il numero massimo di voci del menù verticale selezionato.")
    Q_CLASSINFO("MenuItemCurrent", "Restituisce o imposta il numero della voce del menù verticale selezionato.")
    Q_CLASSINFO("WhatsThisHelpID", "Restituisce o imposta il numero di contesto associato ad un oggetto.")
    Q_CLASSINFO("ToolTipText", "Restituisce o imposta il testo visualizzato quando il mouse viene posizionato per un breve intervallo di tempo sul controllo.")
    Q_CLASSINFO("MousePointer", "Restituisce o imposta il tipo di puntatore del mouse visualizzato quando il puntatore si trova sopra l'oggetto.")
    Q_CLASSINFO("Enabled", "Restituisce o imposta un valore che determina se un oggetto è in grado di rispondere agli eventi generati dall'utente.")
    Q_CLASSINFO("ClipControls", "Determina se i metodi grafici per gli eventi Paint ridisegnano un intero oggetto o le aree appena esposte.")
    Q_PROPERTY(qint32 MenusMax READ MenusMax WRITE setMenusMax)
    Q_PROPERTY(qint32 MenuCurrent READ MenuCurrent WRITE setMenuCurrent)
    Q_PROPERTY(qint32 MenuStartup READ MenuStartup WRITE setMenuStartup)
    Q_PROPERTY(QString MenuCaption READ MenuCaption WRITE setMenuCaption)
    Q_PROPERTY(QString MenuItemCaption READ MenuItemCaption WRITE setMenuItemCaption)
    Q_PROPERTY(QImage MenuItemIcon READ MenuItemIcon WRITE setMenuItemIcon)
    Q_PROPERTY(QString MenuItemKey READ MenuItemKey WRITE setMenuItemKey)
    Q_PROPERTY(QString MenuItemTag READ MenuItemTag WRITE setMenuItemTag)
    Q_PROPERTY(qint32 MenuItemsMax READ MenuItemsMax WRITE setMenuItemsMax)
    Q_PROPERTY(qint32 MenuItemCurrent READ MenuItemCurrent WRITE setMenuItemCurrent)
    Q_PROPERTY(qint32 WhatsThisHelpID READ WhatsThisHelpID WRITE setWhatsThisHelpID)
    Q_PROPERTY(QString ToolTipText READ ToolTipText WRITE setToolTipText)
    Q_PROPERTY(qint16 MousePointer READ MousePointer WRITE setMousePointer)
    Q_PROPERTY(bool Enabled READ Enabled WRITE setEnabled)
    Q_PROPERTY(bool ClipControls READ ClipControls WRITE setClipControls)

public:
    explicit VerticalMenu(QWidget *parent = nullptr);
    ~VerticalMenu() override;

    // The count of groups actually held in m_menus, not a separately stored limit, so it reports
    // whatever number setMenusMax accepted.
    qint32 MenusMax() const { return m_menus.Count(); }
    void setMenusMax(qint32 v);
    qint32 MenuCurrent() const { return m_menuCurrent; }
    void setMenuCurrent(qint32 v);
    qint32 MenuStartup() const { return m_menuStartup; }
    void setMenuStartup(qint32 v);
    QString MenuCaption() const;
    void setMenuCaption(const QString &v);
    qint32 MenuItemsMax() const;
    void setMenuItemsMax(qint32 v);
    qint32 MenuItemCurrent() const { return m_menuItemCurrent; }
    void setMenuItemCurrent(qint32 v);
    QString MenuItemCaption() const;
    void setMenuItemCaption(const QString &v);
    QImage MenuItemIcon() const;
    void setMenuItemIcon(const QImage &v);
    QString MenuItemKey() const;
    void setMenuItemKey(const QString &v);
    QString MenuItemTag() const;
    void setMenuItemTag(const QString &v);

    qint32 WhatsThisHelpID() const { return m_whatsThisHelpID; }
    void setWhatsThisHelpID(qint32 v);
    QString ToolTipText() const { return m_toolTipText; }
    void setToolTipText(const QString &v);
    qint16 MousePointer() const { return m_mousePointer; }
    void setMousePointer(qint16 v);
    // There is no own setter: the property's WRITE resolves to QWidget::setEnabled, so the state
    // lives in the widget itself.
    bool Enabled() const { return isEnabled(); }
    bool ClipControls() const { return m_clipControls; }
    void setClipControls(bool v);
    // Not a Q_PROPERTY, but ReadProperties and WriteProperties store it under "AutoRedraw".
    bool AutoRedraw() const { return m_autoRedraw; }
    // Only stores the flag and requests no repaint.
    void setAutoRedraw(bool v) { m_autoRedraw = v; }

    // The icon new items get; stored as MenuItemIcon0.
    QImage IconaPredefinita() const { return m_iconaPredefinita; }

    // InitProperties and ReadProperties call it last, once every group and item is in place and
    // before loading is cleared.
    void SetupCache();
    void Refresh();
    void ShowAboutBox();

    // The container's three notifications (a new control, a stored one
    // created, the host saved).
    void InitProperties();
    void ReadProperties(const PropertyBag &PropBag);
    void WriteProperties(PropertyBag &PropBag) const;

    // What tests and the benchmark look at.
    const QImage &picMenu() const { return m_superficie.immagine(); }
    const QImage &picCache() const { return m_cache.immagine(); }
    const Menus &gruppi() const { return m_menus; }

signals:
    // The arguments are non-const references, in the style of the host's events, so a connected
    // handler may assign to them.
    void MenuItemClick(qint32 &MenuNumber, qint32 &MenuItem);
    // The container persists the property of that name.
    void PropertyChanged(const QString &nome);
    // Declared for the host; the control never raises them.
    void Click();
    void DblClick();
    void KeyDown(qint16 &KeyCode, qint16 &Shift);
    void KeyPress(qint16 &KeyAscii);
    void KeyUp(qint16 &KeyCode, qint16 &Shift);
    void MouseDown(qint16 Button, qint16 Shift, float X, float Y);
    void MouseMove(qint16 Button, qint16 Shift, float X, float Y);
    void MouseUp(qint16 Button, qint16 Shift, float X, float Y);
    void Resize();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // Group numbers are 1-based, matching the loops in ReadProperties and WriteProperties that run
    // from 1 to MenusMax().
    VMenu *gruppoCorrente() const { return m_menus.Item(m_menuCurrent); }
    MenuItem *voceCorrente() const;
    void aggiungiGruppo(qint32 k);
    void caricaIconaPredefinita();
    void disegnaFacciaCache();
    void ridisegna();
    void premi(const QPoint &punto);
    void muovi(const QPoint &punto);
    // The name is taken as Latin-1, so it is meant to be a plain property-name literal such as
    // "MenuCaption".
    void cambiata(const char *nome) { emit PropertyChanged(QLatin1String(nome)); }

    // The painted menu that picMenu() exposes.
    Superficie m_superficie;
    // The second surface, exposed as picCache() and prepared by SetupCache.
    Superficie m_cache;
    Menus m_menus;
    QImage m_imgUp;
    QImage m_imgDown;
    // Written as MenuItemIcon0 and used as the fallback for any item whose stored icon is missing
    // or null.
    QImage m_iconaPredefinita;
    // The three indexes start at 1, the first group and item, which is also what a new control
    // uses.
    qint32 m_menuCurrent = 1;
    qint32 m_menuStartup = 1;
    qint32 m_menuItemCurrent = 1;
    qint32 m_whatsThisHelpID = 0;
    QString m_toolTipText;
    qint16 m_mousePointer = 0;
    bool m_clipControls = false;
    bool m_autoRedraw = false;
    // True only while InitProperties or ReadProperties is running.
    bool m_caricamento = false;
    // Taken from parentWidget() when properties are loaded; it decides whether per-item icons are
    // read and written at all.
    bool m_conGenitore = false;
    // A repaint was skipped (loading or hidden): the next paint notice does it.
    bool m_daRidisegnare = true;
};
