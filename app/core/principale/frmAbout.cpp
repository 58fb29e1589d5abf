/*
 * Builds the About dialog in code: the logo, with title, version and description beside it; a
 * wrapped label between two rules; and the OK and System Info buttons at the bottom right. The
 * grid's SetFixedSize constraint keeps the dialog at its layout's size, and on Windows the hint
 * asks for a frame that cannot be resized. System Info shows a message only when no program is
 * available.
 */
#include "frmAbout.h"

#include "IconeComandi.h"
#include "InformazioniSistema.h"
#include "Messaggi.h"
#include "StatoCondiviso.h"
#include "Versione.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{
QFrame *linea()
{
    auto *l = new QFrame;
    l->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    return l;
}
} // namespace

frmAbout::frmAbout(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    // Object names let each part be found with findChild under these names.
    setObjectName(QStringLiteral("frmAbout"));
    const QString titolo = QString::fromLatin1(TitoloApplicazione);
    setWindowTitle(QStringLiteral("Informazioni su ") + titolo);

    auto *Picture1 = new QLabel;
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setPixmap(LogoDossarin(64));
    Picture1->setAlignment(Qt::AlignTop);
    auto *lblTitle = new QLabel(titolo);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    QFont grande = lblTitle->font();
    grande.setPointSizeF(grande.pointSizeF() * 1.6);
    grande.setBold(true);
    lblTitle->setFont(grande);
    auto *lblVersion = new QLabel(TestoVersione());
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    auto *lblDescription = new QLabel(QStringLiteral("Archiviazione e zoziror documenti"));
    lblDescription->setObjectName(QStringLiteral("lblDescription"));
    auto *lblDisclaimer = new QLabel;
    lblDisclaimer->setObjectName(QStringLiteral("lblDisclaimer"));
    lblDisclaimer->setWordWrap(true);

    auto *cmdOK = new QPushButton(QStringLiteral("OK"));
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    // As the default button, OK is pressed by Enter.
    cmdOK->setDefault(true);
    auto *cmdSysInfo = new QPushButton(QStringLiteral("&System Info..."));
    cmdSysInfo->setObjectName(QStringLiteral("cmdSysInfo"));
    // close() on a QDialog rejects it, so a dialog run with exec returns Rejected.
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::close);
    connect(cmdSysInfo, &QPushButton::clicked, this, &frmAbout::StartSysInfo);

    auto *testi = new QVBoxLayout;
    testi->addWidget(lblTitle);
    testi->addWidget(lblVersion);
    testi->addSpacing(8);
    testi->addWidget(lblDescription);
    auto *pulsanti = new QVBoxLayout;
    pulsanti->addWidget(cmdOK);
    pulsanti->addWidget(cmdSysInfo);

    // The grid is installed on the dialog, so every widget added to it becomes the dialog's child
    // and is deleted with it.
    auto *griglia = new QGridLayout(this);
    griglia->setSizeConstraint(QLayout::SetFixedSize);
    griglia->addWidget(Picture1, 0, 0);
    griglia->addLayout(testi, 0, 1);
    // Each row gets its own rule from linea, because a widget can sit in only one place.
    griglia->addWidget(linea(), 1, 0, 1, 2);
    griglia->addWidget(lblDisclaimer, 2, 0, 1, 2);
    griglia->addWidget(linea(), 3, 0, 1, 2);
    auto *basso = new QHBoxLayout;
    // The stretch pushes the button column to the right edge.
    basso->addStretch(1);
    basso->addLayout(pulsanti);
    griglia->addLayout(basso, 4, 0, 1, 2);
    // At least 300 pixels for the text column give the wrapped label room.
    griglia->setColumnMinimumWidth(1, 300);
}

void frmAbout::StartSysInfo()
{
    // When no program is found, the user is told in a box with no icon.
    if (!AvviaInformazioniSistema())
        MostraMessaggio(QStringLiteral("Le informazioni sul sistema non sono attualmente disponibili."),
                        Icona::Nessuna, Pulsanti::Ok);
}
