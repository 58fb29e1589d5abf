/*
 * Puts the three property pages for one control in tabs above OK, Cancel and Apply buttons. Each
 * page's modificata signal re-checks whether Apply should be enabled. Applica writes the changed
 * pages in tab order, stops at the first that refuses, and otherwise refills every page from the
 * control. OK runs Applica and closes only if the dialog still exists afterwards.
 */
#include "dlgProprieta.h"

#include "MenuItemObjects.h"
#include "MenuObjects.h"
#include "Menues.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

dlgProprieta::dlgProprieta(VerticalMenu *controllo, QWidget *parent)
    : QDialog(parent)
    , m_schede(new QTabWidget)
{
    setObjectName(QStringLiteral("dlgProprieta"));
    setWindowTitle(QStringLiteral("Pagine proprietà"));
    m_schede->setObjectName(QStringLiteral("schede"));
    // This order sets both the tab order and the order in which Applica writes the pages.
    m_pagine = {new Menues, new MenuObjects, new MenuItemObjects};
    for (PaginaProprieta *pagina : m_pagine) {
        // Each tab's text is its page's window title.
        m_schede->addTab(pagina, pagina->windowTitle());
        pagina->impostaControllo(controllo);
        connect(pagina, &PaginaProprieta::modificata, this, &dlgProprieta::aggiornaPulsanti);
    }
    auto *pulsanti = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply);
    pulsanti->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("cmdOK"));
    pulsanti->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cmdAnnulla"));
    // The library may run where the standard buttons are not translated.
    pulsanti->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    pulsanti->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Annulla"));
    m_applica = pulsanti->button(QDialogButtonBox::Apply);
    m_applica->setObjectName(QStringLiteral("cmdApplica"));
    m_applica->setText(QStringLiteral("&Applica"));
    connect(pulsanti, &QDialogButtonBox::accepted, this, &dlgProprieta::accept);
    connect(pulsanti, &QDialogButtonBox::rejected, this, &dlgProprieta::reject);
    connect(m_applica, &QPushButton::clicked, this, &dlgProprieta::Applica);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_schede);
    layout->addWidget(pulsanti);
    // At first Apply stays disabled unless a page already reports a change.
    aggiornaPulsanti();
}

void dlgProprieta::aggiornaPulsanti()
{
    // True as soon as any one page reports a change.
    bool cambiata = false;
    for (const PaginaProprieta *pagina : m_pagine)
        cambiata = cambiata || pagina->cambiata();
    m_applica->setEnabled(cambiata);
}

void dlgProprieta::Applica()
{
    // A warning's box may close this dialog: look again after each page.
    const QPointer<dlgProprieta> vivo(this);
    const QList<PaginaProprieta *> pagine = m_pagine;
    for (PaginaProprieta *pagina : pagine)
        if (pagina->cambiata() && !pagina->applica())
            return;
    if (!vivo)
        return;
    // Every page is reloaded from the control, not only those just written, and then Apply is
    // re-checked.
    for (PaginaProprieta *pagina : m_pagine)
        pagina->carica();
    aggiornaPulsanti();
}

void dlgProprieta::accept()
{
    // QDialog::accept is called only if the dialog survived Applica.
    const QPointer<dlgProprieta> vivo(this);
    Applica();
    if (vivo)
        QDialog::accept();
}
