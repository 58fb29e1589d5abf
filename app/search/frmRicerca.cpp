/*
 * Builds one search window from the variant row that VarianteDi gives for the Ricerca: the
 * criterion type decides which controls exist, and every control the criterion does not use stays
 * null. When the search button is pressed, avviaRicerca reads the controls through Criteri and
 * checks them with ControllaCriteri. It then hands the query built by CostruisciQuery to the
 * lookup window with a callback. That callback, Cerca_ValoreDiRitorno, opens or mails the chosen
 * document depending on the operation radio button. CaricaCmbTipo fills the combo once, at
 * construction, and only for the list criteria.
 */
#include "frmRicerca.h"

#include "AperturaDocumento.h"
#include "ControlliRicerca.h"
#include "Errore.h"
#include "GuidaContestuale.h"
#include "Messaggi.h"
#include "RegistroFinestre.h"
#include "RiquadroPeriodo.h"
#include "StatoCondiviso.h"
#include "StringaConnessione.h"
#include "ZozirorFinestra.h"
#include "frmMenuZoziror.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QVBoxLayout>

namespace
{
// The object name joins the base name and the index, so index 2 of "optZoziror" becomes
// "optZoziror_2".
QRadioButton *opzione(const QString &nome, int indice, const QString &testo, QWidget *parent)
{
    auto *o = new QRadioButton(testo, parent);
    o->setObjectName(nome + QLatin1Char('_') + QString::number(indice));
    return o;
}
} // namespace

// m_variante is initialised from m_ricerca, so it relies on m_ricerca being declared before it in
// the class, which the header does.
frmRicerca::frmRicerca(Ricerca ricerca, QWidget *parent)
    : QWidget(parent)
    , m_ricerca(ricerca)
    , m_variante(VarianteDi(ricerca))
    , Cerca(new ZozirorFinestra(this))
{
    setObjectName(QLatin1String(m_variante.nome));
    setWindowTitle(QLatin1String(m_variante.titolo));
    ImpostaContestoGuida(this, m_variante.guida);
    RegistroFinestre::InAltoASinistraAllaPrimaApertura(this);

    // The leading space sets the heading text off from the edge of the heading.
    auto *intestazione = IntestazioneRicerca(QLatin1Char(' ') + QLatin1String(m_variante.intestazione), this);

    auto *colonna = new QVBoxLayout(this);
    colonna->addWidget(intestazione);
    costruisciCriteri(colonna);

    // Only the first button of the group is kept; Cerca_ValoreDiRitorno reads its checked state to
    // choose between viewing and mailing.
    m_visualizzazione = GruppoOperazioni(colonna, this, QStringLiteral("Seleziona Operazione"),
                                         {QStringLiteral("Visualizzazione"), QStringLiteral("Invio Mail")})
                            .constFirst();

    auto *pulsanti = PulsantiRicerca(this, QStringLiteral("Esci"), [this] { avviaRicerca(); });
    colonna->addStretch();
    colonna->addLayout(pulsanti);

    frmMenuZoziror::Accompagna(this, frmMenuZoziror::MenuDurante::Nascosto);
    // CaricaCmbTipo dereferences m_elenco without checking it, so it may only run for the two list
    // criteria that build the combo.
    if (m_elenco)
        CaricaCmbTipo();
}

frmRicerca::~frmRicerca() = default;

void frmRicerca::costruisciCriteri(QVBoxLayout *colonna)
{
    const TipoCriterio criterio = m_variante.criterio;
    auto *form = new QFormLayout;
    colonna->addLayout(form);

    // The combo is editable so a value outside the list can be typed; NoInsert keeps typed text
    // out of the items, and the length limit comes from the variant.
    if (criterio == TipoCriterio::ElencoPeriodo || criterio == TipoCriterio::ElencoPeriodoScelto) {
        m_elenco = new QComboBox(this);
        m_elenco->setObjectName(QStringLiteral("cmbTipo"));
        m_elenco->setEditable(true);
        m_elenco->setInsertPolicy(QComboBox::NoInsert);
        m_elenco->lineEdit()->setMaxLength(m_variante.lunghezza);
        m_elenco->setMinimumContentsLength(24);
        m_elenco->setEditText(QLatin1String(ValoreTutti));
        form->addRow(QLatin1String(m_variante.etichetta), m_elenco);
    }
    // Both the protocol and the text criteria take a text plus a year; the object name is the only
    // thing that differs between them.
    if (criterio == TipoCriterio::Protocollo || criterio == TipoCriterio::Testo) {
        m_testo = new QLineEdit(this);
        m_testo->setObjectName(criterio == TipoCriterio::Protocollo ? QStringLiteral("txtProtocollo")
                                                                     : QStringLiteral("txtDescrizione"));
        m_testo->setMaxLength(m_variante.lunghezza);
        form->addRow(QLatin1String(m_variante.etichetta), m_testo);

        m_anno = CasellaAnno(this);
        QHBoxLayout *rigaAnno = RigaAnno(m_anno, this);
        form->addRow(QLatin1String(m_variante.etichettaAnno), rigaAnno);
        // addRow with a string creates the QLabel that labelForField returns; making the year box
        // its buddy sends the label's shortcut to the box rather than to the row layout.
        static_cast<QLabel *>(form->labelForField(rigaAnno))->setBuddy(m_anno);
    }
    if (criterio == TipoCriterio::Testo) {
        auto *tipo = new QGroupBox(QStringLiteral("Tipo Zoziror"), this);
        tipo->setObjectName(QStringLiteral("fraZoziror"));
        auto *righe = new QHBoxLayout(tipo);
        const QString testi[] = {QStringLiteral("Frase esatta"), QStringLiteral("Inizia con"),
                                 QStringLiteral("Contiene la frase")};
        // The index of each button is the value Criteri converts with Corrispondenza(i).
        for (int i = 0; i < 3; ++i) {
            m_corrispondenza[i] = opzione(QStringLiteral("optZoziror"), i, testi[i], tipo);
            righe->addWidget(m_corrispondenza[i]);
        }
        // Checking the first button means one match kind is always selected.
        m_corrispondenza[0]->setChecked(true);
        colonna->addWidget(tipo);
    }
    if (criterio == TipoCriterio::ElencoPeriodoScelto) {
        m_periodoAttivo = new QCheckBox(QStringLiteral("Attiva Periodo Archiviazione"), this);
        m_periodoAttivo->setObjectName(QStringLiteral("chkPeriodo"));
        m_periodoAttivo->setChecked(true);
        colonna->addWidget(m_periodoAttivo);
    }
    // Both list criteria also get the period box; for ElencoPeriodoScelto the checkbox built just
    // above switches it.
    if (criterio == TipoCriterio::Periodo || criterio == TipoCriterio::ElencoPeriodo
        || criterio == TipoCriterio::ElencoPeriodoScelto) {
        m_periodo = new RiquadroPeriodo(this);
        colonna->addWidget(m_periodo);
    }
    // Only ElencoPeriodoScelto creates the checkbox, and that criterion always creates m_periodo
    // too, so the connection never gets a null receiver.
    if (m_periodoAttivo)
        connect(m_periodoAttivo, &QCheckBox::toggled, m_periodo, &RiquadroPeriodo::abilita);
}

void frmRicerca::CaricaCmbTipo()
{
    QStringList valori;
    // When loading fails the message is shown and valori stays empty, so the combo gets no items
    // and keeps only the edit text.
    try {
        valori = CaricaElenco(m_ricerca, CostruisciStringaConnessioneSicura(Stato().PercorsoDatabase));
    } catch (const Errore &e) {
        // Only the constructor gets here: nothing can close the window yet.
        MostraMessaggio(e.Testo(), Icona::Critica);
    }
    // With values, the "all" item comes first, followed by the loaded values in their order.
    if (!valori.isEmpty()) {
        m_elenco->addItem(QLatin1String(ValoreTutti));
        m_elenco->addItems(valori);
    }
    m_elenco->setEditText(QLatin1String(ValoreTutti));
}

CriteriRicerca frmRicerca::Criteri() const
{
    CriteriRicerca c;
    if (m_periodo) {
        c.inizio = m_periodo->inizio();
        c.fine = m_periodo->fine();
    }
    // The period counts when its checkbox is ticked; without a checkbox it counts whenever a
    // period box exists, for example true for Periodo and false for Protocollo.
    c.periodo = m_periodoAttivo ? m_periodoAttivo->isChecked() : m_periodo != nullptr;
    // The list criteria and the text criteria never share a window, so at most one of these two
    // assignments sets valore.
    if (m_elenco)
        c.valore = m_elenco->currentText();
    if (m_testo)
        c.valore = m_testo->text();
    if (m_anno)
        c.anno = m_anno->text();
    // The three buttons share one group box, so at most one is checked; with no buttons the
    // criteria keep their default match.
    for (int i = 0; i < 3; ++i) {
        if (m_corrispondenza[i] && m_corrispondenza[i]->isChecked())
            c.corrispondenza = Corrispondenza(i);
    }
    return c;
}

void frmRicerca::avviaRicerca()
{
    const CriteriRicerca criteri = Criteri();
    const QString rifiuto = ControllaCriteri(m_ricerca, criteri);
    if (!rifiuto.isEmpty()) {
        // The message box runs its own event loop, during which the window can be closed; the
        // guard stops any use of the deleted widget after it.
        const QPointer<frmRicerca> viva(this);
        MostraMessaggio(rifiuto, Icona::Esclamativa);
        if (!viva)
            return;
        // Focus goes back to the main field, or to the year box when the rejection is the
        // invalid-year message, and its text is selected so it can be retyped.
        QLineEdit *campo = m_elenco ? m_elenco->lineEdit() : m_testo;
        if (rifiuto == QString::fromUtf8(MessaggioAnnoNonValido))
            campo = m_anno;
        campo->setFocus();
        campo->selectAll();
        return;
    }
    const Interrogazione q = CostruisciQuery(m_ricerca, criteri);

    // The values travel apart from the SQL in q.parametri, to be bound to the query's
    // placeholders.
    Cerca->Avvia(q.sql, QLatin1String(m_variante.titoloLookup),
                 [this](const QStringList &riga) { Cerca_ValoreDiRitorno(riga); }, q.parametri);
}

void frmRicerca::Cerca_ValoreDiRitorno(const QStringList &riga)
{
    // A cancelled lookup answers two empty texts; a chosen row has every
    // column, whatever its first one holds (a note may be empty).
    if (riga.size() != NumeroColonneArchivio)
        return;
    // The column that holds the print name depends on the search, while the path column is the
    // same for all of them.
    const QString stampa = riga.at(PosizioneStampa(m_ricerca));
    const QString percorso = riga.at(PosizionePercorso);
    ApriOInviaDocumento(stampa, percorso,
                        m_visualizzazione->isChecked() ? OperazioneDocumento::Visualizza
                                                       : OperazioneDocumento::InviaMail,
                        this);
}
