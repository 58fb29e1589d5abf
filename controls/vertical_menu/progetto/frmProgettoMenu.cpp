/*
 * A design window that shows a VerticalMenu beside Properties, Save and About buttons. The file
 * path is made absolute once and used for loading, saving and the title. Carica is meant to run
 * before the window is shown: it reads the file into the control, or starts a new control when the
 * file is missing. Salva writes the control's WriteProperties output back to the same path and
 * reports the outcome in a message box. The properties dialog is opened without waiting, and About
 * goes straight to the control.
 */
#include "frmProgettoMenu.h"

#include "FileProprieta.h"
#include "Messaggi.h"
#include "VerticalMenu.h"
#include "dlgProprieta.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

frmProgettoMenu::frmProgettoMenu(const QString &percorso, QWidget *parent)
    : QWidget(parent)
    , m_percorso(QFileInfo(percorso).absoluteFilePath())
    , m_vMenu(new VerticalMenu(this))
{
    setObjectName(QStringLiteral("frmProgettoMenu"));
    setWindowTitle(QStringLiteral("Menù verticale - %1").arg(QFileInfo(m_percorso).fileName()));
    m_vMenu->setObjectName(QStringLiteral("vMenu"));
    m_vMenu->setAccessibleName(QStringLiteral("Menù verticale"));
    // Keeps room for the control's column of groups and items.
    m_vMenu->setMinimumSize(120, 400);

    auto *cmdProprieta = new QPushButton(QStringLiteral("&Proprietà..."));
    cmdProprieta->setObjectName(QStringLiteral("cmdProprieta"));
    auto *cmdSalva = new QPushButton(QStringLiteral("&Salva"));
    cmdSalva->setObjectName(QStringLiteral("cmdSalva"));
    auto *cmdInformazioni = new QPushButton(QStringLiteral("&Informazioni..."));
    cmdInformazioni->setObjectName(QStringLiteral("cmdInformazioni"));
    connect(cmdProprieta, &QPushButton::clicked, this, &frmProgettoMenu::MostraProprieta);
    connect(cmdSalva, &QPushButton::clicked, this, &frmProgettoMenu::Salva);
    // Connected straight to the control, with no handler in this window.
    connect(cmdInformazioni, &QPushButton::clicked, m_vMenu, &VerticalMenu::ShowAboutBox);

    auto *pulsanti = new QVBoxLayout;
    pulsanti->addWidget(cmdProprieta);
    pulsanti->addWidget(cmdSalva);
    pulsanti->addWidget(cmdInformazioni);
    pulsanti->addStretch(1);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(m_vMenu, 1);
    layout->addLayout(pulsanti);
}

bool frmProgettoMenu::Carica()
{
    // A missing file is not an error: the control gets the defaults of a new control, and Carica
    // reports success.
    if (!QFileInfo::exists(m_percorso)) {
        m_vMenu->InitProperties();
        return true;
    }
    PropertyBag proprieta;
    QString errore;
    // On a read failure the control is left untouched, the reason is shown, and false is returned.
    if (!CaricaProprieta(m_percorso, &proprieta, &errore)) {
        MostraMessaggio(QStringLiteral("Impossibile leggere \"%1\": %2").arg(m_percorso, errore), Icona::Critica,
                        Pulsanti::Ok, windowTitle());
        return false;
    }
    m_vMenu->ReadProperties(proprieta);
    return true;
}

bool frmProgettoMenu::Salva()
{
    PropertyBag bag;
    m_vMenu->WriteProperties(bag);
    QString motivo;
    const QString titolo = windowTitle();
    if (!SalvaProprieta(m_percorso, bag, &motivo)) {
        MostraMessaggio(QStringLiteral("Impossibile salvare \"%1\": %2").arg(m_percorso, motivo), Icona::Critica,
                        Pulsanti::Ok, titolo);
        return false;
    }
    // Success is confirmed with its own message that names the file.
    MostraMessaggio(QStringLiteral("Menù salvato in \"%1\".").arg(m_percorso), Icona::Informazione, Pulsanti::Ok, titolo);
    return true;
}

void frmProgettoMenu::MostraProprieta()
{
    // Not waited for: the pages close with this window.
    auto *pagine = new dlgProprieta(m_vMenu, this);
    // Qt::Window makes the parented dialog a top-level window. ApplicationModal blocks the other
    // windows, yet show() returns at once, and WA_DeleteOnClose frees the dialog when it closes.
    pagine->setWindowFlag(Qt::Window);
    pagine->setWindowModality(Qt::ApplicationModal);
    pagine->setAttribute(Qt::WA_DeleteOnClose);
    pagine->show();
}
