/*
 * Sets up the mail variant of RicercaPosta. It gives the base its texts, the options
 * Visualizzazione and Invio Mail, and Id column 1, and adds a Leggi email button under the
 * documents. Its query hooks forward the value and year boxes to QueryEmailPredefinita and
 * QueryEmailFiltro.
 */
#include "frmRicEmail.h"

#include "AperturaDocumento.h"
#include "ControlliRicerca.h"
#include "GuidaContestuale.h"
#include "QueryPosta.h"
#include "frmRead.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmRicEmail::frmRicEmail(QWidget *parent)
    : RicercaPosta({"frmRicEmail", "Zoziror email", " Zoziror Email", "Visualizza tutte le email archiviate",
                    "Stringa da cercare :", "Operazione su allegati", "Allegati",
                    {QStringLiteral("Visualizzazione"), QStringLiteral("Invio Mail")}, 1},
                   parent)
{
    ImpostaContestoGuida(this, 2950);
    auto *leggi = new QPushButton(QStringLiteral("&Leggi email"), this);
    leggi->setObjectName(QStringLiteral("cmdLeggiMail"));
    leggi->setToolTip(QStringLiteral("Leggi l'email selezionata"));
    connect(leggi, &QPushButton::clicked, this, &frmRicEmail::cmdLeggiMail_Click);
    auto *riga = new QHBoxLayout;
    riga->addWidget(leggi);
    riga->addStretch();
    ZonaPropria()->addLayout(riga);

    // Avvia runs here, not in the base constructor, because it fills the list through the virtual
    // QueryPredefinita. While the base is being built, that call would not reach this override.
    Avvia();
}

Interrogazione frmRicEmail::QueryPredefinita() const
{
    return QueryEmailPredefinita();
}

Interrogazione frmRicEmail::QueryFiltro() const
{
    return QueryEmailFiltro(Valore()->text(), Anno()->text());
}

void frmRicEmail::UsaDocumento(const QString &percorso, const QString &nome)
{
    // Option 0 views the document and any other option mails it, working from the folder of the
    // document's path.
    ApriOInviaDocumento(nome, QFileInfo(percorso).path(),
                        Operazione() == 0 ? OperazioneDocumento::Visualizza : OperazioneDocumento::InviaMail, this);
}

void frmRicEmail::cmdLeggiMail_Click()
{
    // After a refill no row is chosen and the id is empty; Leggi then tells the user and opens
    // nothing.
    frmRead::Leggi(IdSelezionato());
}
