/*
 * Property page for the addressed menu item. carica fills the caption, key and tag fields and a 32
 * × 32 preview from the control. sfoglia replaces the held icon from an .ico file, and applica
 * writes the four values back. The icon stays in m_icona between loading and applying, so the
 * preview and the stored value are the same image.
 */
#include "MenuItemObjects.h"

#include "Messaggi.h"
#include "Selettori.h"
#include "VerticalMenu.h"

#include <QFrame>
#include <QGridLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>

MenuItemObjects::MenuItemObjects(QWidget *parent)
    : PaginaProprieta(QStringLiteral(" Impostazioni voce del menù selezionato "), parent)
{
    setObjectName(QStringLiteral("MenuItemObjects"));
    setWindowTitle(QStringLiteral("Voci Menù"));
    txtMenuItemCaption = casella("txtMenuItemCaption", QStringLiteral("Caption:"), 20);

    auto *lblImmagine = new QLabel(QStringLiteral("Immagine:"));
    lblImmagine->setObjectName(QStringLiteral("lblImmagine"));
    auto *cornice = new QFrame;
    cornice->setObjectName(QStringLiteral("picFrame"));
    cornice->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    cornice->setFixedSize(40, 40);
    imgPicture = new QLabel(cornice);
    imgPicture->setObjectName(QStringLiteral("imgPicture"));
    imgPicture->setAccessibleName(QStringLiteral("Immagine"));
    imgPicture->setGeometry(4, 4, 32, 32);
    lblImmagine->setBuddy(imgPicture);
    auto *cmdBrowse = new QPushButton(QStringLiteral("Immagine"));
    cmdBrowse->setObjectName(QStringLiteral("cmdBrowse"));
    connect(cmdBrowse, &QPushButton::clicked, this, &MenuItemObjects::sfoglia);
    // The picture row goes on the next free grid row, after the caption field and before key and
    // tag.
    const int riga = griglia()->rowCount();
    griglia()->addWidget(lblImmagine, riga, 0);
    griglia()->addWidget(cornice, riga, 1, Qt::AlignLeft);
    griglia()->addWidget(cmdBrowse, riga, 2);

    txtMenuItemKey = casella("txtMenuItemKey", QStringLiteral("Chiave:"), 20);
    txtMenuItemTag = casella("txtMenuItemTag", QStringLiteral("Tag:"), 20);
}

void MenuItemObjects::mostraImmagine()
{
    // A null icon clears the preview; any other icon is stretched to 32 × 32 without keeping its
    // proportions.
    imgPicture->setPixmap(m_icona.isNull() ? QPixmap() : QPixmap::fromImage(m_icona.scaled(32, 32)));
}

void MenuItemObjects::carica()
{
    if (!controllo())
        return;
    txtMenuItemCaption->setText(controllo()->MenuItemCaption());
    m_icona = controllo()->MenuItemIcon();
    mostraImmagine();
    txtMenuItemKey->setText(controllo()->MenuItemKey());
    txtMenuItemTag->setText(controllo()->MenuItemTag());
    azzera();
}

bool MenuItemObjects::applica()
{
    const QString testo = txtMenuItemCaption->text();
    // Values are read before writing. The writes run in order and stop at the first refused one,
    // and azzera runs only when all four succeed.
    const QImage icona = m_icona;
    const QString chiave = txtMenuItemKey->text();
    const QString tag = txtMenuItemTag->text();
    if (!scrivi([=](VerticalMenu &c) { c.setMenuItemCaption(testo); })
        || !scrivi([=](VerticalMenu &c) { c.setMenuItemIcon(icona); })
        || !scrivi([=](VerticalMenu &c) { c.setMenuItemKey(chiave); })
        || !scrivi([=](VerticalMenu &c) { c.setMenuItemTag(tag); }))
        return false;
    azzera();
    return true;
}

void MenuItemObjects::sfoglia()
{
    // If the page is destroyed while the file selector is open, this guard ends the call.
    const QPointer<MenuItemObjects> vivo(this);
    const QString file = SelezionaFile(this, QStringLiteral("Carica icona"), QStringLiteral("Icone (*.ico)"),
                                       QStringLiteral("*.ico"));
    if (!vivo || file.isEmpty())
        return;
    QImageReader lettore(file);
    const QImage icona = lettore.read();
    // An unreadable file leaves the held icon and the preview unchanged.
    if (icona.isNull()) {
        MostraMessaggio(QStringLiteral("Impossibile caricare l'icona \"%1\": il file non contiene un'immagine leggibile.").arg(file),
                        Icona::Esclamativa, Pulsanti::Ok, QStringLiteral("Carica icona"));
        return;
    }
    m_icona = icona;
    mostraImmagine();
    // The page is flagged changed only after a readable image is loaded.
    segnaCambiata();
}
