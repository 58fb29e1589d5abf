/*
 * Base widget of the two document windows. The constructor builds the mode buttons, the period
 * box, the type, year, number and code boxes, an area each window fills itself, and the search
 * buttons. Carica then checks the database path and loads the types. ImpostaZoziror enables the
 * boxes of the chosen mode, and Criteri reads them back for the window's Cerca. Enter in any
 * criterion box calls Cerca through eventFilter. The year box is checked when it loses the focus
 * and again through AnnoAccettato. AvviaLookup hands a query to the lookup and passes a row that
 * was not cancelled to ValoreDiRitorno.
 */
#include "RicercaDocumenti.h"

#include "AreaScorrevole.h"
#include "ControlliRicerca.h"
#include "Errore.h"
#include "Messaggi.h"
#include "OrdineTabulazione.h"
#include "Orologio.h"
#include "RegistroFinestre.h"
#include "RiquadroPeriodo.h"
#include "StatoCondiviso.h"
#include "StringaConnessione.h"
#include "ZozirorFinestra.h"

#include <QComboBox>
#include <QFileInfo>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QVBoxLayout>

namespace
{
// The title of both failure messages of Carica.
constexpr char TitoloImpostazioniAssenti[] = "Seleziona Documenti";

// setMaxLength caps what can be typed.
QLineEdit *casella(const char *nome, int lunghezza, QWidget *parent)
{
    auto *c = new QLineEdit(parent);
    c->setObjectName(QLatin1String(nome));
    c->setMaxLength(lunghezza);
    return c;
}

// The label's name comes from the field's: "txtAnno" gives "lblAnno". The accessible name is
// trimmed, so "Anno Doc. : " becomes "Anno Doc. :".
void rigaConEtichetta(QFormLayout *form, const QString &testo, QWidget *campo)
{
    auto *etichetta = new QLabel(testo, campo->parentWidget());
    etichetta->setObjectName(QStringLiteral("lbl") + campo->objectName().mid(3));
    etichetta->setBuddy(campo);
    campo->setAccessibleName(testo.trimmed());
    form->addRow(etichetta, campo);
}
} // namespace

RicercaDocumenti::RicercaDocumenti(FinestraDocumenti finestra, QWidget *parent)
    : QWidget(parent)
    , m_finestra(finestra)
    , Trova(new ZozirorFinestra(this))
{
    // Only the SelStampe window gets the fourth mode button and its own texts.
    const bool selezione = finestra == FinestraDocumenti::SelStampe;
    // On a low screen the criteria scroll above the buttons.
    auto *criteri = new QWidget(this);
    auto *colonna = new QVBoxLayout(criteri);
    colonna->setContentsMargins(0, 0, 0, 0);

    auto *tipoZoziror = new QGroupBox(QStringLiteral("Tipo di zoziror"), this);
    tipoZoziror->setObjectName(QStringLiteral("fraTipoZoziror"));
    auto *righeZoziror = new QVBoxLayout(tipoZoziror);
    const QString testi[] = {selezione ? QStringLiteral("Zoziror per data documento") : QStringLiteral("Zoziror per data"),
                             QStringLiteral("Zoziror Num. Documento"), QStringLiteral("Zoziror Cod.Cliente/fornitore"),
                             QStringLiteral("Zoziror per data archiviazione")};
    // The other window builds three buttons, leaving m_zoziror[3] null. Button index i asks for
    // mode i+1.
    for (int i = 0; i < (selezione ? 4 : 3); ++i) {
        m_zoziror[i] = new QRadioButton(testi[i], tipoZoziror);
        m_zoziror[i]->setObjectName(QStringLiteral("optZoziror_%1").arg(i));
        righeZoziror->addWidget(m_zoziror[i]);
        connect(m_zoziror[i], &QRadioButton::clicked, this, [this, i] { ImpostaZoziror(qint16(i + 1)); });
    }
    m_zoziror[0]->setChecked(true);
    colonna->addWidget(tipoZoziror);

    m_periodo = new RiquadroPeriodo(this, QStringLiteral("Seleziona Periodo di zoziror"));
    colonna->addWidget(m_periodo);

    auto *altri = new QGroupBox(QStringLiteral("Altri parametri"), this);
    altri->setObjectName(QStringLiteral("fraAltri"));
    auto *form = new QFormLayout(altri);
    m_tipo = new QComboBox(altri);
    m_tipo->setObjectName(QStringLiteral("cmbTipo"));
    m_tipo->setEditable(true);
    // NoInsert keeps typed text out of the list.
    m_tipo->setInsertPolicy(QComboBox::NoInsert);
    // Not capped: a shared database may hold types longer than our column.
    m_tipo->setMinimumContentsLength(20);
    // "Tutti" in the box means no filter on the type.
    m_tipo->setEditText(QLatin1String(ValoreTutti));
    rigaConEtichetta(form, selezione ? QStringLiteral("Tipo  doc./casa rapp :") : QStringLiteral("Tipo di documento :"),
                     m_tipo);
    m_anno = casella("txtAnno", 4, altri);
    // Up to four digits are accepted while typing, so a part-typed year is allowed. Exactly four
    // digits are enforced later by AnnoValido.
    m_anno->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,4}")), m_anno));
    m_anno->setText(QString::number(Oggi().year()));
    rigaConEtichetta(form, QStringLiteral("Anno Doc. : "), m_anno);
    m_doc = casella("txtDoc", 50, altri);
    rigaConEtichetta(form, QStringLiteral("Num. Documento :    "), m_doc);
    m_codice = casella("txtCodice", 15, altri);
    rigaConEtichetta(form, QStringLiteral("Cod. Cliente / Fornitore :"), m_codice);
    colonna->addWidget(altri);

    m_zonaPropria = new QVBoxLayout;
    colonna->addLayout(m_zonaPropria);

    // The close button's text depends on the window. The search button calls the window's Cerca.
    auto *pulsanti = PulsantiRicerca(this, selezione ? QStringLiteral("Esci") : QStringLiteral("&Chiudi"),
                                     [this] { Cerca(); });
    colonna->addStretch();
    auto *esterna = new QVBoxLayout(this);
    // The scroll area takes the spare height, and the buttons stay fixed below it.
    esterna->addWidget(new AreaScorrevole(criteri, this), 1);
    esterna->addLayout(pulsanti);

    // Enter in a criterion box searches, as the default button of a dialog would.
    for (QWidget *w : {static_cast<QWidget *>(m_tipo->lineEdit()), static_cast<QWidget *>(m_anno),
                       static_cast<QWidget *>(m_doc), static_cast<QWidget *>(m_codice)})
        w->installEventFilter(this);
    // Applies the starting mode so the boxes' enabled state matches the checked first button.
    ImpostaZoziror(ModoPerData);
}

RicercaDocumenti::~RicercaDocumenti() = default;

bool RicercaDocumenti::Carica()
{
    UltimiNellaTabulazione(this, {QStringLiteral("cmdCerca"), QStringLiteral("cmdAnnulla")});
    const QString database = Stato().PercorsoDatabase;
    // An empty path or a folder fails here, before any connection is tried. The flag makes
    // showEvent close the window.
    if (database.isEmpty() || !QFileInfo(database).isFile()) {
        MostraMessaggio(QStringLiteral("Una o più impostazioni del programma assenti, controllare le impostazioni del "
                                       "programma."),
                        Icona::Critica, Pulsanti::Ok, QLatin1String(TitoloImpostazioniAssenti));
        m_impostazioniAssenti = true;
        return false;
    }
    try {
        const QVariantList tipi = LeggiTipi(CostruisciStringaConnessioneSicura(database));
        // The mode is applied before the box is filled. ModoSenzaTipi disables the number and code
        // buttons.
        ImpostaZoziror(ModoDaTipi(tipi));
        CaricaCmbTipo(tipi);
    } catch (const Errore &e) {
        MostraMessaggio(e.Testo(), Icona::Critica, Pulsanti::Ok, QLatin1String(TitoloImpostazioniAssenti));
        m_impostazioniAssenti = true;
        return false;
    }
    // The window is positioned only when loading succeeds.
    RegistroFinestre::InAltoASinistraAllaPrimaApertura(this);
    return true;
}

void RicercaDocumenti::CaricaCmbTipo(const QVariantList &tipi)
{
    m_tipo->addItems(VociTipo(tipi));
    // Adding items to an empty editable box selects the first of them and shows it, so "Tutti" is
    // written back.
    m_tipo->setEditText(QLatin1String(ValoreTutti));
}

void RicercaDocumenti::coloraCasella(QLineEdit *c, bool accesa)
{
    c->setEnabled(accesa);
    QPalette p = c->palette();
    // A disabled box takes the window's background colour, and an enabled one is white.
    p.setColor(QPalette::Base, accesa ? QColor(255, 255, 255) : palette().color(QPalette::Window));
    c->setPalette(p);
}

void RicercaDocumenti::ImpostaZoziror(qint16 modo)
{
    const bool selezione = m_finestra == FinestraDocumenti::SelStampe;
    // An out-of-range mode, or the archiving mode outside the selection window, returns before
    // m_modo changes.
    if (modo < ModoPerData || modo > ModoSenzaTipi || (modo == ModoPerArchiviazione && !selezione))
        return;
    // ModoSenzaTipi leaves the period box as it was.
    if (modo != ModoSenzaTipi)
        m_periodo->abilita(modo != ModoPerNumero);
    coloraCasella(m_doc, modo == ModoPerNumero);
    // Only the number mode enables the year, and this box is not recoloured. Example: the number
    // mode turns the period off and the number and year on.
    m_anno->setEnabled(modo == ModoPerNumero);
    coloraCasella(m_codice, modo == ModoPerCodice);
    if (modo == ModoSenzaTipi) {
        m_zoziror[1]->setEnabled(false);
        m_zoziror[2]->setEnabled(false);
    }
    m_modo = modo;
}

CriteriDocumenti RicercaDocumenti::Criteri() const
{
    // Raw texts with no checks: tipo may still be "Tutti".
    CriteriDocumenti c;
    c.modo = m_modo;
    c.inizio = m_periodo->inizio();
    c.fine = m_periodo->fine();
    c.tipo = m_tipo->currentText();
    c.anno = m_anno->text();
    c.numero = m_doc->text();
    c.codice = m_codice->text();
    return c;
}

bool RicercaDocumenti::AnnoAccettato()
{
    // The year matters only in the number mode.
    if (m_modo != ModoPerNumero || AnnoValido(m_anno->text()))
        return true;
    rifiutaAnno();
    return false;
}

void RicercaDocumenti::rifiutaAnno()
{
    QPointer<RicercaDocumenti> guardia(this);
    // Set before the modal message, so that the focus loss the message causes does not queue a
    // second refusal.
    m_annoInControllo = true;
    MostraMessaggio(QLatin1String(MessaggioAnnoDocumento), Icona::Nessuna);
    // The modal loop may destroy the window; the guard stops the code from touching it afterwards.
    if (!guardia)
        return;
    m_annoInControllo = false;
    m_anno->setFocus();
    // The whole year is selected, ready to be typed over.
    m_anno->setSelection(0, int(m_anno->text().size()));
}

bool RicercaDocumenti::eventFilter(QObject *oggetto, QEvent *evento)
{
    if (evento->type() == QEvent::KeyPress) {
        const int tasto = static_cast<QKeyEvent *>(evento)->key();
        if (tasto == Qt::Key_Return || tasto == Qt::Key_Enter) {
            Cerca();
            // The key is consumed, so it does not also reach the box.
            return true;
        }
    }
    // Leaving the year box for another control of the window checks it;
    // the box keeps the focus while its year is not four digits.
    if (oggetto == m_anno && evento->type() == QEvent::FocusOut && !m_annoInControllo && m_anno->isEnabled()) {
        const Qt::FocusReason motivo = static_cast<QFocusEvent *>(evento)->reason();
        // A focus lost because the window was deactivated or a popup opened does not count.
        if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason && !AnnoValido(m_anno->text())) {
            // The flag is raised at once and the refusal deferred, so the message appears after
            // the focus change has finished.
            m_annoInControllo = true;
            QTimer::singleShot(0, this, &RicercaDocumenti::rifiutaAnno);
        }
    }
    return QWidget::eventFilter(oggetto, evento);
}

void RicercaDocumenti::AvviaLookup(const Interrogazione &query)
{
    Trova->Avvia(query.sql, QStringLiteral("Seleziona Documento"),
                 [this](const QStringList &riga) {
                     // A cancel answers two empty texts.
                     if (!riga.isEmpty() && !riga.constFirst().isEmpty())
                         ValoreDiRitorno(riga);
                 },
                 query.parametri);
}

void RicercaDocumenti::showEvent(QShowEvent *evento)
{
    QWidget::showEvent(evento);
    // Closing is deferred until the show has finished.
    if (m_impostazioniAssenti)
        QTimer::singleShot(0, this, &QWidget::close);
}
