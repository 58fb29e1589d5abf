/*
 * The window of the mail and transport searches, set up from Testi. It holds an "all" box, a
 * filter of value and year with its Filtra button, the result list, the documents filed from the
 * chosen row, the operation buttons, an area for the window's own controls, and Esci. Avvia loads
 * the list from QueryPredefinita. Unchecking the "all" box enables the filter, and Filtra checks
 * the year before loading QueryFiltro. Clicking a row bolds it, keeps its id and lists its
 * documents. Clicking a document hands its file in the document folder to UsaDocumento.
 * PrimaDelClic runs before each of these actions.
 */
#include "RicercaPosta.h"

#include "AreaScorrevole.h"
#include "Connessione.h"
#include "ControlliRicerca.h"
#include "Errore.h"
#include "ListaReport.h"
#include "Messaggi.h"
#include "OrdineTabulazione.h"
#include "Percorsi.h"
#include "QueryPosta.h"
#include "Recordset.h"
#include "RegistroFinestre.h"
#include "StatoCondiviso.h"
#include "Twips.h"
#include "frmMenuZoziror.h"
#include "moduloListView.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace
{
// A last column up to this wide (twips) is never cut.
constexpr int ColonnaFinaleIntera = 2400;
} // namespace

RicercaPosta::RicercaPosta(const Testi &testi, QWidget *parent)
    : QWidget(parent)
    , m_colonnaId(testi.colonnaId)
{
    setObjectName(QLatin1String(testi.nome));
    // Registered at construction, unlike the document windows, which wait for a successful load.
    RegistroFinestre::InAltoASinistraAllaPrimaApertura(this);
    setWindowTitle(QString::fromUtf8(testi.titolo));
    // On a low screen the left column scrolls above Esci.
    auto *esterno = new QHBoxLayout(this);
    auto *sinistra = new QVBoxLayout;
    // The left column takes all the spare width; the side area to the right takes none.
    esterno->addLayout(sinistra, 1);
    auto *contenuto = new QWidget(this);
    m_colonna = new QVBoxLayout(contenuto);
    m_colonna->setContentsMargins(0, 0, 0, 0);
    QVBoxLayout *colonna = m_colonna;
    sinistra->addWidget(new AreaScorrevole(contenuto, this), 1);
    m_zonaLaterale = new QVBoxLayout;
    esterno->addLayout(m_zonaLaterale);

    auto *intestazione = IntestazioneRicerca(QString::fromUtf8(testi.intestazione), this);
    colonna->addWidget(intestazione);

    m_tutte = new QCheckBox(QString::fromUtf8(testi.tutte), this);
    m_tutte->setObjectName(QStringLiteral("chkTutte"));
    // Starts checked, matching Avvia, which disables the filter and loads the default list.
    m_tutte->setChecked(true);
    connect(m_tutte, &QCheckBox::clicked, this, &RicercaPosta::chkTutte_Click);
    colonna->addWidget(m_tutte);

    m_filtro = new QGroupBox(this);
    m_filtro->setObjectName(QStringLiteral("fraFiltro"));
    m_layoutFiltro = new QVBoxLayout(m_filtro);
    auto *form = new QFormLayout;
    m_valore = new QLineEdit(m_filtro);
    m_valore->setObjectName(QStringLiteral("txtDescrizione"));
    m_valore->setAccessibleName(QString::fromUtf8(testi.etichettaValore).trimmed());
    form->addRow(QString::fromUtf8(testi.etichettaValore), m_valore);
    m_anno = CasellaAnno(m_filtro);
    m_anno->setAccessibleName(QStringLiteral("Anno Archiviazione"));
    auto *rigaAnno = RigaAnno(m_anno, m_filtro);
    auto *cerca = new QPushButton(QStringLiteral("&Filtra"), m_filtro);
    cerca->setObjectName(QStringLiteral("cmdCerca"));
    cerca->setToolTip(QStringLiteral("Filtra le email in base ad un determinata stringa da zozirorre"));
    connect(cerca, &QPushButton::clicked, this, &RicercaPosta::cmdCerca_Click);
    // Enter in the value box clicks Filtra, so the year check applies there too.
    connect(m_valore, &QLineEdit::returnPressed, cerca, &QPushButton::click);
    rigaAnno->addWidget(cerca);
    form->addRow(QStringLiteral("Anno Archiviazione :"), rigaAnno);
    // The row is a layout, so QFormLayout gave its label no buddy. The label is a QLabel created
    // by addRow, and the buddy makes its shortcut focus the year.
    static_cast<QLabel *>(form->labelForField(rigaAnno))->setBuddy(m_anno);
    m_layoutFiltro->addLayout(form);
    colonna->addWidget(m_filtro);

    m_lista = new ListaReport(this);
    m_lista->setObjectName(QStringLiteral("lista"));
    m_lista->setAccessibleName(QStringLiteral("Elenco"));
    connect(m_lista, &ListaReport::rigaCliccata, this, &RicercaPosta::lista_Click);
    // The list gets twice the spare height that the documents get.
    colonna->addWidget(m_lista, 2);

    auto *titoloDocumenti = new QLabel(QString::fromUtf8(testi.documenti), this);
    titoloDocumenti->setObjectName(QStringLiteral("lblAllegati"));
    m_allegati = new QListWidget(this);
    m_allegati->setObjectName(QStringLiteral("Allegati"));
    m_allegati->setViewMode(QListView::IconMode);
    m_allegati->setFlow(QListView::LeftToRight);
    m_allegati->setWrapping(true);
    m_allegati->setResizeMode(QListView::Adjust);
    m_allegati->setMaximumHeight(120);
    titoloDocumenti->setBuddy(m_allegati);
    connect(m_allegati, &QListWidget::itemClicked, this, &RicercaPosta::Allegati_Click);
    colonna->addWidget(titoloDocumenti);
    colonna->addWidget(m_allegati, 1);

    m_operazioni = GruppoOperazioni(colonna, this, QString::fromUtf8(testi.operazione), testi.operazioni);
    for (QRadioButton *o : std::as_const(m_operazioni))
        connect(o, &QRadioButton::clicked, this, [this] { PrimaDelClic(); });

    m_zonaPropria = new QVBoxLayout;
    colonna->addLayout(m_zonaPropria);

    sinistra->addLayout(RigaEsci(this, QStringLiteral("Esci"), QStringLiteral("cmdAnnulla")));

    frmMenuZoziror::Accompagna(this, frmMenuZoziror::MenuDurante::Nascosto);
}

RicercaPosta::~RicercaPosta() = default;

QSize RicercaPosta::sizeHint() const
{
    // Wide enough for the list's columns side by side, not the narrowest the
    // filter allows. A long last column (a message body) is cut at about 780
    // pixels in all; a short one (a date) is shown whole after the others.
    QSize dimensione = QWidget::sizeHint();
    const QHeaderView *intestazione = m_lista->header();
    int ultima = intestazione->count() - 1;
    // Steps back from the last visual section past hidden ones, stopping at 0. An empty header
    // gives logicalIndex -1 and a width of 0.
    while (ultima > 0 && intestazione->isSectionHidden(intestazione->logicalIndex(ultima)))
        --ultima;
    const int logica = intestazione->logicalIndex(ultima);
    const int finoAllUltima =
        logica < 0 ? 0
                   : intestazione->sectionPosition(logica)
                         + std::min(intestazione->sectionSize(logica), Twips(ColonnaFinaleIntera, this));
    // Example: with the last column at 500, 900 wide and a cap of 160, the columns need 660. That
    // is raised to at least 11700 twips, but never past the header's length, and frames and scroll
    // bar are then added.
    const int colonne = std::min(intestazione->length(), std::max(Twips(11700, this), finoAllUltima))
                        + 2 * m_lista->frameWidth() + m_lista->verticalScrollBar()->sizeHint().width();
    // Only the excess over the column layout's own hint widens the window.
    dimensione.rwidth() += std::max(0, colonne - m_colonna->sizeHint().width());
    dimensione.setHeight(std::max(dimensione.height(), Twips(8400, this)));
    return dimensione;
}

int RicercaPosta::Operazione() const
{
    for (int i = 0; i < m_operazioni.size(); ++i) {
        if (m_operazioni.at(i)->isChecked())
            return i;
    }
    // With no button checked, the answer is the same as the first operation.
    return 0;
}

void RicercaPosta::Avvia()
{
    UltimiNellaTabulazione(this, {QStringLiteral("cmdAnnulla")});
    AbilitaFiltro(false);
    CaricaLista({});
}

void RicercaPosta::AbilitaFiltro(bool acceso)
{
    m_filtro->setEnabled(acceso);
}

void RicercaPosta::CaricaLista(const Interrogazione &query)
{
    // The chosen message goes with the rows: a refill leaves nothing chosen.
    m_idSelezionato.clear();
    m_rigaEvidenziata = 0;
    m_lista->Svuota();
    m_allegati->clear();
    // An empty statement means the default list. The list is emptied before the query, so a
    // failure leaves it empty alongside the message.
    const Interrogazione q = query.sql.isEmpty() ? QueryPredefinita() : query;
    try {
        Connessione c(Stato().StringaConnessione, Connessione::Accesso::SolaLettura);
        Recordset recordset(c, q.sql, q.parametri);
        // RiempiListView is called only when the recordset has rows.
        if (!recordset.Fine())
            RiempiListView(recordset, m_lista, m_colonnaId + 1);
    } catch (const Errore &e) {
        MostraMessaggio(e.Testo(), Icona::Critica);
    }
}

void RicercaPosta::EvidenziaRiga(int riga, bool grassetto)
{
    // Rows are 1-based here; 0 is none.
    if (riga > 0)
        m_lista->ImpostaGrassetto(riga - 1, grassetto);
}

void RicercaPosta::chkTutte_Click()
{
    PrimaDelClic();
    // Checking reloads the default list. Unchecking only enables the filter: the list stays as it
    // is until Filtra.
    if (m_tutte->isChecked()) {
        AbilitaFiltro(false);
        CaricaLista({});
    } else {
        AbilitaFiltro(true);
    }
}

void RicercaPosta::cmdCerca_Click()
{
    if (!AnnoValido(m_anno->text())) {
        // The modal message may destroy the window, so the guard is checked before refocusing.
        QPointer<RicercaPosta> guardia(this);
        MostraMessaggio(QString::fromUtf8(MessaggioAnnoNonValido), Icona::Esclamativa);
        if (!guardia)
            return;
        m_anno->setFocus();
        m_anno->selectAll();
        return;
    }
    CaricaLista(QueryFiltro());
}

void RicercaPosta::lista_Click(int riga)
{
    // Rows outside the list are ignored before PrimaDelClic runs.
    if (riga < 0 || riga >= m_lista->numeroRighe())
        return;
    PrimaDelClic();
    EvidenziaRiga(m_rigaEvidenziata, false);
    // The old row loses its bold and the new one, stored 1-based, gains it.
    m_rigaEvidenziata = riga + 1;
    EvidenziaRiga(m_rigaEvidenziata, true);
    m_idSelezionato = m_lista->testo(riga, m_colonnaId);
    AggiornaAllegati(m_idSelezionato);
}

void RicercaPosta::AggiornaAllegati(const QString &id)
{
    m_allegati->clear();
    const qint64 numero = IdDaTesto(id);
    // IdDaTesto gives -1 for empty or non-numeric text, so no query is run and the document list
    // stays empty.
    if (numero < 0)
        return;
    try {
        const Interrogazione q = QueryAllegati(numero);
        Connessione c(Stato().StringaConnessione, Connessione::Accesso::SolaLettura);
        QSqlQuery recordset = c.Esegui(q.sql, q.parametri);
        const QIcon icona = style()->standardIcon(QStyle::SP_FileIcon);
        while (recordset.next()) {
            const QString stampa = recordset.value(0).toString();
            auto *voce = new QListWidgetItem(icona, stampa, m_allegati);
            // The file name is kept in UserRole for Allegati_Click.
            voce->setData(Qt::UserRole, stampa);
        }
    } catch (const Errore &e) {
        MostraMessaggio(e.Testo(), Icona::Critica);
    }
}

void RicercaPosta::Allegati_Click(QListWidgetItem *voce)
{
    // PrimaDelClic runs even when no item came with the click.
    PrimaDelClic();
    if (!voce)
        return;
    // The document folder always: the Percorso of the row plays no part.
    const QString nome = voce->data(Qt::UserRole).toString();
    // A name rejected by NomeSemplice, or a file that is no longer there, leads to the same
    // message.
    const QString percorso = NomeSemplice(nome) ? UnisciPercorso(Stato().CartellaDocumenti, nome) : QString();
    if (percorso.isEmpty() || !QFileInfo(percorso).isFile()) {
        MostraMessaggio(QStringLiteral("il documento non esiste più."), Icona::Informazione);
        return;
    }
    UsaDocumento(percorso, nome);
}
