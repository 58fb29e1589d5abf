#include "frmRistampa.h"

#include "AperturaDocumento.h"
#include "ControlliRicerca.h"
#include "GuidaContestuale.h"
#include "frmMenuZoziror.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

frmRistampa::frmRistampa(QWidget *parent)
    : RicercaDocumenti(FinestraDocumenti::Ristampa, parent)
{
    setObjectName(QStringLiteral("frmRistampa"));
    setWindowTitle(QStringLiteral("Visualizza Documenti Contabili"));
    ImpostaContestoGuida(this, 2200);
    frmMenuZoziror::Accompagna(this, frmMenuZoziror::MenuDurante::Visibile);

    auto *operazione = new QGroupBox(QStringLiteral("Seleziona Operazione"), this);
    operazione->setObjectName(QStringLiteral("fraOperazione"));
    m_visualizzazione = new QRadioButton(QStringLiteral("Visualizzazione"), operazione);
    m_visualizzazione->setObjectName(QStringLiteral("optOperazione_0"));
    auto *invio = new QRadioButton(QStringLiteral("Invio Mail"), operazione);
    invio->setObjectName(QStringLiteral("optOperazione_1"));
    m_visualizzazione->setChecked(true);
    auto *righe = new QHBoxLayout(operazione);
    righe->addWidget(m_visualizzazione);
    righe->addWidget(invio);
    ZonaPropria()->addWidget(operazione);

    Carica();
}

void frmRistampa::Cerca()
{
    if (!AnnoAccettato())
        return;
    AvviaLookup(QueryDocumenti(FinestraDocumenti::Ristampa, Criteri()));
}

void frmRistampa::ValoreDiRitorno(const QStringList &riga)
{
    // Stampa comes first and Percorso just before the last column.
    ApriOInviaDocumento(riga.constFirst(), riga.size() >= 2 ? riga.at(riga.size() - 2) : QString(),
                        m_visualizzazione->isChecked() ? OperazioneDocumento::Visualizza
                                                       : OperazioneDocumento::InviaMail,
                        this);
}
