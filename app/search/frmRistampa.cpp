/*
 * The reprint variant of the document search: it adds a view-or-mail choice to its own area, loads
 * the base controls, and after the year check runs the shared document query as a lookup. The
 * chosen row's print name and path are then opened or mailed.
 */
#include "frmRistampa.h"

#include "AperturaDocumento.h"
#include "ControlliRicerca.h"
#include "GuidaContestuale.h"
#include "frmMenuZoziror.h"

#include <QRadioButton>
#include <QVBoxLayout>

frmRistampa::frmRistampa(QWidget *parent)
    : RicercaDocumenti(FinestraDocumenti::Ristampa, parent)
{
    setObjectName(QStringLiteral("frmRistampa"));
    setWindowTitle(QStringLiteral("Visualizza Documenti Contabili"));
    ImpostaContestoGuida(this, 2200);
    frmMenuZoziror::Accompagna(this, frmMenuZoziror::MenuDurante::Visibile);

    m_visualizzazione = GruppoOperazioni(ZonaPropria(), this, QStringLiteral("Seleziona Operazione"),
                                         {QStringLiteral("Visualizzazione"), QStringLiteral("Invio Mail")})
                            .constFirst();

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
