/*
 * Runs the modification search. Pressing search turns the two dates of the period frame into
 * QueryModifica and hands its text and parameters to the ZozirorFinestra lookup. The lookup
 * answers through Cerca_ValoreDiRitorno, where a full row opens the archiving window in
 * modification mode and closes this one.
 */
#include "frmRicArchiviazione.h"

#include "ControlliRicerca.h"
#include "GuidaContestuale.h"
#include "Messaggi.h"
#include "QueryRicerca.h"
#include "RegistroFinestre.h"
#include "RiquadroPeriodo.h"
#include "ZozirorFinestra.h"
#include "frmArchivia.h"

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

    auto *intestazione = IntestazioneRicerca(QStringLiteral(" Modifica Archiviazione"), this);

    auto *pulsanti = PulsantiRicerca(this, QStringLiteral("Esci"), [this] { avviaRicerca(); });

    auto *colonna = new QVBoxLayout(this);
    colonna->addWidget(intestazione);
    colonna->addWidget(m_periodo);
    colonna->addStretch();
    colonna->addLayout(pulsanti);
}

frmRicArchiviazione::~frmRicArchiviazione() = default;

void frmRicArchiviazione::avviaRicerca()
{
    // The SQL text and its bound parameters travel together into the lookup, which calls back with
    // the chosen row.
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
    // This window closes only after the archiving window has received the row. If that window
    // fails to open, this one stays.
    close();
}
