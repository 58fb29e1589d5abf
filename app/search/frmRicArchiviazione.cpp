#include "frmRicArchiviazione.h"

#include "GuidaContestuale.h"
#include "Messaggi.h"
#include "QueryRicerca.h"
#include "RegistroFinestre.h"
#include "RiquadroPeriodo.h"
#include "ZozirorFinestra.h"
#include "frmArchivia.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

frmRicArchiviazione::frmRicArchiviazione(QWidget *parent)
    : QWidget(parent)
    , Cerca(new ZozirorFinestra(this))
    , m_periodo(new RiquadroPeriodo(this))
{
    setObjectName(QStringLiteral("frmRicArchiviazione"));
    setWindowTitle(QStringLiteral("Modifica Archiviazione"));
    // The archiving window's context in modification mode.
    ImpostaContestoGuida(this, 1600);
    RegistroFinestre::InAltoASinistraAllaPrimaApertura(this);

    auto *intestazione = new QLabel(QStringLiteral(" Modifica Archiviazione"), this);
    intestazione->setObjectName(QStringLiteral("lblIntestazione"));
    QFont f = intestazione->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    intestazione->setFont(f);

    auto *cerca = new QPushButton(QStringLiteral("&Cerca"), this);
    cerca->setObjectName(QStringLiteral("cmdCerca"));
    cerca->setDefault(true);
    auto *annulla = new QPushButton(QStringLiteral("Esci"), this);
    annulla->setObjectName(QStringLiteral("cmdAnnulla"));
    connect(cerca, &QPushButton::clicked, this, &frmRicArchiviazione::avviaRicerca);
    connect(annulla, &QPushButton::clicked, this, &QWidget::close);
    auto *pulsanti = new QHBoxLayout;
    pulsanti->addStretch();
    pulsanti->addWidget(cerca);
    pulsanti->addWidget(annulla);

    auto *colonna = new QVBoxLayout(this);
    colonna->addWidget(intestazione);
    colonna->addWidget(m_periodo);
    colonna->addStretch();
    colonna->addLayout(pulsanti);
}

frmRicArchiviazione::~frmRicArchiviazione() = default;

void frmRicArchiviazione::avviaRicerca()
{
    const Interrogazione q = QueryModifica(m_periodo->inizio(), m_periodo->fine());
    Cerca->Avvia(q.sql, QStringLiteral("Zoziror Archiviazione"),
                 [this](const QStringList &riga) { Cerca_ValoreDiRitorno(riga); }, q.parametri);
}

void frmRicArchiviazione::Cerca_ValoreDiRitorno(const QStringList &RecordArchiviazione)
{
    // Told by its shape: a cancel answers two texts, a row has all 22.
    if (RecordArchiviazione.size() != NumeroColonneArchivio)
        return;
    const QStringList riga = RecordArchiviazione;
    auto *archivia = RegistroFinestre::Apri<frmArchivia>(QStringLiteral("frmArchivia"));
    if (!archivia)
        return;
    archivia->ApriInModifica(riga);
    close();
}
