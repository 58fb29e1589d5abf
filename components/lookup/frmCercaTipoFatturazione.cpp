#include "frmCercaTipoFatturazione.h"

#include "CZozirorTabelle.h"
#include "DelegatoLista.h"
#include "LarghezzeZoziror.h"
#include "ModelloZoziror.h"
#include "SulloSchermo.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QStyle>
#include <QTimer>
#include <QTreeView>

frmCercaTipoFatturazione::frmCercaTipoFatturazione(RecordsetZoziror recordset, CZozirorTabelle *caricatoDa)
    : QDialog(nullptr, Qt::Dialog | Qt::WindowStaysOnTopHint)
    , m_recordset(std::move(recordset))
    , m_caricatoDa(caricatoDa)
{
    setObjectName(QStringLiteral("frmCercaTipoFatturazione"));
    setWindowTitle(QStringLiteral("Seleziona il tipo di fatturazione..."));
    setModal(false);

    m_modello = new ModelloZoziror(this);
    Lista = new QTreeView(this);
    Lista->setObjectName(QStringLiteral("Lista"));
    Lista->setModel(m_modello);
    Lista->setItemDelegate(new DelegatoLista(Lista));
    Lista->setRootIsDecorated(false);
    Lista->setItemsExpandable(false);
    Lista->setUniformRowHeights(true);
    Lista->setAllColumnsShowFocus(true);
    Lista->setSelectionBehavior(QAbstractItemView::SelectRows);
    Lista->setSelectionMode(QAbstractItemView::SingleSelection);
    Lista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Lista->setExpandsOnDoubleClick(false);
    Lista->header()->setStretchLastSection(false);
    Lista->header()->setSectionsMovable(false);

    lblMessaggio = new QLabel(QStringLiteral("Non ci sono record nella tabella"), this);
    lblMessaggio->setObjectName(QStringLiteral("lblMessaggio"));
    QFont grande = lblMessaggio->font();
    grande.setPointSize(24);
    lblMessaggio->setFont(grande);
    lblMessaggio->setAlignment(Qt::AlignCenter);
    lblMessaggio->setWordWrap(true);
    lblMessaggio->hide();

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setEnabled(false);
    CancelButton = new QPushButton(QStringLiteral("Annulla"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    const QSize pulsante(TwipsZoziror(1215, this), TwipsZoziror(375, this));
    OKButton->setFixedSize(pulsante);
    CancelButton->setFixedSize(pulsante);

    auto *griglia = new QGridLayout(this);
    const int margine = TwipsZoziror(120, this);
    griglia->setContentsMargins(margine, margine, margine, margine);
    griglia->setSpacing(margine);
    griglia->addWidget(Lista, 0, 0, 3, 1);
    // The message lies over the list, which is hidden when it shows.
    griglia->addWidget(lblMessaggio, 0, 0, 3, 1);
    griglia->addWidget(OKButton, 0, 1);
    griglia->addWidget(CancelButton, 1, 1);
    griglia->setRowStretch(2, 1);
    griglia->setColumnStretch(0, 1);
    resize(TwipsZoziror(7785, this), TwipsZoziror(3105, this));
    TieniNelloSchermo(this);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(500);
    // 500 ms exactly: a coarse timer may fire up to 5% early or late.
    Timer1->setTimerType(Qt::PreciseTimer);

    connect(Timer1, &QTimer::timeout, this, &frmCercaTipoFatturazione::Timer1_Timer);
    connect(Lista, &QAbstractItemView::clicked, this, &frmCercaTipoFatturazione::Lista_Click);
    connect(OKButton, &QPushButton::clicked, this, &frmCercaTipoFatturazione::OKButton_Click);
    connect(CancelButton, &QPushButton::clicked, this, &frmCercaTipoFatturazione::CancelButton_Click);
}

frmCercaTipoFatturazione::~frmCercaTipoFatturazione() = default;

bool frmCercaTipoFatturazione::event(QEvent *e)
{
    if (e->type() == QEvent::WindowActivate && !m_scaricato) {
        // The dialog is drawn first; the rows follow.
        Timer1->start();
        setCursor(Qt::WaitCursor);
        // The columns are fitted while the timer runs, once the dialog is
        // drawn, so the rows need only be listed when it fires.
        QTimer::singleShot(0, this, [this] {
            if (!m_scaricato && !colonneAdattate())
                adattaColonne();
        });
    }
    return QDialog::event(e);
}

void frmCercaTipoFatturazione::closeEvent(QCloseEvent *e)
{
    // Only OK or Annulla end a lookup; the program quitting still closes it,
    // and then it unloads without an answer.
    if (!m_scaricato && e->spontaneous())
        e->ignore();
    else
        Scarica();
}

void frmCercaTipoFatturazione::reject()
{
    // Escape, like the close command, does not end the lookup.
}

void frmCercaTipoFatturazione::Timer1_Timer()
{
    Timer1->stop();
    if (m_modello->Riempi(&m_recordset)) {
        if (!colonneAdattate())
            adattaColonne();
        m_modello->ImpostaLarghezzeTesti(m_piuLarghi);
        {
            // The list answers each resized column on a zero timer, after
            // the first paint, with a relayout and a second paint of its rows.
            // The widths go in quietly, and the list is laid out once for
            // them: by the dialog growing, else here.
            const QSignalBlocker quieta(Lista->header());
            for (int c = 0; c < m_larghezze.size(); ++c)
                Lista->header()->resizeSection(c, m_larghezze.at(c));
        }
        if (!allargaPerLeRighe())
            Lista->doItemsLayout();
        if (m_rigaRicordata >= 0 && m_rigaRicordata < m_modello->rowCount()) {
            const QModelIndex scelta = m_modello->index(m_rigaRicordata, 0);
            Lista->selectionModel()->setCurrentIndex(scelta, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            Lista->scrollTo(scelta);
        }
        lblMessaggio->hide();
        Lista->show();
    } else {
        Lista->hide();
        lblMessaggio->show();
    }
    unsetCursor();
}

// The dialog grows, never shrinks, to show its columns side by side and up
// to RigheInVista rows, as far as the free part of the screen allows; false
// when it keeps its size.
bool frmCercaTipoFatturazione::allargaPerLeRighe()
{
    constexpr int RigheInVista = 25;
    const QRect schermo = SchermoPrincipale()->availableGeometry();
    const QSize bordi = frameGeometry().size() - size();
    const int barra = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, Lista);
    const int righe = qMin(m_modello->rowCount(), RigheInVista);
    const int altezzaRiga = qMax(1, Lista->sizeHintForRow(0));
    const QSize intorno = size() - Lista->viewport()->size();
    const QSize voluta =
        QSize(Lista->header()->length() + barra, righe * altezzaRiga + Lista->header()->height()) + intorno;
    const QSize nuova = voluta.boundedTo(schermo.size() - bordi).expandedTo(size());
    if (nuova == size())
        return false;
    // Kept on the screen when it grows past its edge; moved only then, as
    // each change of the window's geometry is drawn again.
    QRect cornice(frameGeometry().topLeft(), nuova + bordi);
    cornice.moveRight(qMin(cornice.right(), schermo.right()));
    cornice.moveBottom(qMin(cornice.bottom(), schermo.bottom()));
    const QPoint angolo(qMax(cornice.left(), schermo.left()), qMax(cornice.top(), schermo.top()));
    if (angolo != frameGeometry().topLeft())
        move(angolo);
    resize(nuova);
    return true;
}

bool frmCercaTipoFatturazione::colonneAdattate() const
{
    return m_dpiLarghezze != 0 && Lista->font() == m_carattereLarghezze && logicalDpiX() == m_dpiLarghezze;
}

void frmCercaTipoFatturazione::adattaColonne()
{
    m_carattereLarghezze = Lista->font();
    m_dpiLarghezze = logicalDpiX();
    m_piuLarghi.clear();
    m_larghezze = LarghezzeAdattate(m_recordset, m_carattereLarghezze, this, &m_piuLarghi);
}

void frmCercaTipoFatturazione::Lista_Click(const QModelIndex &indice)
{
    if (!indice.isValid())
        return;
    OKButton->setEnabled(true);
    m_rigaRicordata = indice.row();
    m_testoRicordato = m_recordset.cella(m_rigaRicordata, 0);
}

void frmCercaTipoFatturazione::OKButton_Click()
{
    if (m_rigaRicordata < 0)
        return;
    QStringList risposta;
    for (int i = 0; i < m_recordset.numeroCampi(); ++i)
        risposta.append(QString());
    const QStringList riga = m_recordset.riga(m_rigaRicordata);
    risposta[0] = m_testoRicordato;
    for (int i = 1; i < riga.size(); ++i)
        risposta[i] = riga.at(i);
    rispondi(risposta);
}

void frmCercaTipoFatturazione::CancelButton_Click()
{
    rispondi({QString(), QString()});
}

void frmCercaTipoFatturazione::rispondi(const QStringList &risposta)
{
    if (m_scaricato)
        return;
    // Unloaded before the answer goes out, so a handler that starts the next
    // lookup loads a dialog of its own.
    Scarica();
    emit ValoreGenerato(risposta);
}

void frmCercaTipoFatturazione::Scarica()
{
    if (m_scaricato)
        return;
    m_scaricato = true;
    Timer1->stop();
    // Closed, not only hidden: when it was the program's last window, the
    // program ends with it.
    close();
    m_modello->Svuota();
    m_recordset.Rilascia();
    m_testoRicordato.clear();
    deleteLater();
}
