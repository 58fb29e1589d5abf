/*
 * Builds a filing window: a banner, the document row, three frames (archive date and protocol,
 * document description, contacts) in a scrolling area, and the Archivia and Esci buttons, which
 * are then wired to the window's methods. Lookups run through Cerca: AvviaRicerca stores the kind
 * in TipoZoziror, and Cerca_ValoreDiRitorno routes the returned values by it. DateConvalidate and
 * ControllaCampi check the boxes, and DatiDellaFinestra gathers them into a DatiArchiviazione.
 * ArchiviaDocumentoDellaFinestra files that data on a fresh connection and reports any Errore
 * itself.
 */
#include "FinestraArchiviazione.h"

#include "AreaScorrevole.h"
#include "CasellaData.h"
#include "ConfrontoSenzaMaiuscole.h"
#include "Connessione.h"
#include "ControlliArchiviazione.h"
#include "DateDb.h"
#include "Errore.h"
#include "GuidaContestuale.h"
#include "InviaMail.h"
#include "Messaggi.h"
#include "OrdineTabulazione.h"
#include "Orologio.h"
#include "RapportoArchiviazione.h"
#include "RoutineComuni.h"
#include "SchemaDatabase.h"
#include "StatoCondiviso.h"
#include "ZozirorFinestra.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace
{
// The lookup buttons show only a picture; their name says what they look up.
QPushButton *pulsanteCerca(const QString &nome, const QString &nomeAccessibile, QWidget *parent)
{
    auto *p = PulsanteNominato(nome, QString(), parent);
    p->setIcon(parent->style()->standardIcon(QStyle::SP_FileDialogContentsView));
    // All three lookup buttons share the tooltip "Cerca", so only the accessible name tells them
    // apart.
    p->setToolTip(QStringLiteral("Cerca"));
    p->setAccessibleName(nomeAccessibile);
    return p;
}
} // namespace

FinestraArchiviazione::FinestraArchiviazione(const QString &nome, const QString &titolo, const QString &testoBanner,
                                             QWidget *parent)
    : QWidget(parent)
    , Cerca(new ZozirorFinestra(this))
{
    setObjectName(nome);
    setWindowTitle(titolo);
    ImpostaContestoGuida(this, 1300);

    lblBanner = new QLabel(testoBanner, this);
    lblBanner->setObjectName(QStringLiteral("lblBanner"));
    QFont grande = lblBanner->font();
    // The banner font is 1.5 times the default size and bold; for example, 9 points becomes 13.5.
    grande.setPointSizeF(grande.pointSizeF() * 1.5);
    grande.setBold(true);
    lblBanner->setFont(grande);
    lblBanner->setAutoFillBackground(true);
    QPalette tavolozza = lblBanner->palette();
    // The colours come from the palette's highlight roles, so the banner follows the current
    // theme.
    tavolozza.setColor(QPalette::Window, tavolozza.color(QPalette::Highlight));
    tavolozza.setColor(QPalette::WindowText, tavolozza.color(QPalette::HighlightedText));
    lblBanner->setPalette(tavolozza);
    // Twice its one-line height, with a fixed vertical policy, so the banner does not grow with
    // the window.
    lblBanner->setMinimumHeight(lblBanner->sizeHint().height() * 2);
    lblBanner->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    // Text boxes are capped at the lengths in LarghezzaColonna, so typed text never runs past its
    // column.
    txtPercorsoDocumento = CasellaNominata(QStringLiteral("txtPercorsoDocumento"), this, LarghezzaColonna::Stampa);
    cmdPercorsoDocumento = PulsanteNominato(QStringLiteral("cmdPercorsoDocumento"), QStringLiteral("S&foglia"), this);
    cmdVisualizza = PulsanteNominato(QStringLiteral("cmdVisualizza"), QStringLiteral("&Visualizza"), this);
    cmdArchivia = PulsanteNominato(QStringLiteral("cmdArchivia"), QStringLiteral("&Archivia"), this);
    cmdEsci = PulsanteNominato(QStringLiteral("cmdEsci"), QStringLiteral("Esci"), this);

    Frame1 = new QGroupBox(QStringLiteral("Archiviazione"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    // Each date box carries its own refusal message, shown by CasellaData when the typed date is
    // impossible.
    txtDataArch = new CasellaData(QStringLiteral("txtDataArch"),
                                  QStringLiteral("Controllare l'inserimento della data di archiviazione."), Frame1);
    // The protocol is shown in a label, not an editable box; PulisciCampi clears it.
    lblProtocollo = new QLabel(Frame1);
    lblProtocollo->setObjectName(QStringLiteral("lblProtocollo"));
    lblProtocollo->setFrameShape(QFrame::StyledPanel);
    lblProtocollo->setMinimumWidth(120);
    lblProtocollo->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *grigliaArchiviazione = new QHBoxLayout(Frame1);
    grigliaArchiviazione->addWidget(EtichettaDi(QStringLiteral("Data Archiviazione :"), txtDataArch, Frame1));
    grigliaArchiviazione->addWidget(txtDataArch);
    grigliaArchiviazione->addSpacing(24);
    // No buddy: the protocol label has no box to jump to.
    grigliaArchiviazione->addWidget(EtichettaDi(QStringLiteral("Protocollo :"), nullptr, Frame1));
    grigliaArchiviazione->addWidget(lblProtocollo);
    grigliaArchiviazione->addStretch();

    Frame2 = new QGroupBox(QStringLiteral("Descrizione Documento"), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    txtTipoDoc = CasellaNominata(QStringLiteral("txtTipoDoc"), Frame2, LarghezzaColonna::Tipo);
    cmdCercaTipo = pulsanteCerca(QStringLiteral("cmdCercaTipo"), QStringLiteral("Cerca tipo documento"), Frame2);
    txtNumDoc = CasellaNominata(QStringLiteral("txtNumDoc"), Frame2, LarghezzaColonna::NumDoc);
    txtDataDoc = new CasellaData(QStringLiteral("txtDataDoc"),
                                 QStringLiteral("Controllare l'inserimento della data documento."), Frame2);
    txtArgomento = CasellaNominata(QStringLiteral("txtArgomento"), Frame2, LarghezzaColonna::Argomento);
    cmdCercaArg = pulsanteCerca(QStringLiteral("cmdCercaArg"), QStringLiteral("Cerca argomento"), Frame2);
    txtMittente = CasellaNominata(QStringLiteral("txtMittente"), Frame2, LarghezzaColonna::Mittente);
    txtDest = CasellaNominata(QStringLiteral("txtDest"), Frame2, LarghezzaColonna::Dest);
    txtDataSped = new CasellaData(QStringLiteral("txtDataSped"),
                                  QStringLiteral("Controllare l'inserimento della data di spedizione"), Frame2);
    txtDataRic = new CasellaData(QStringLiteral("txtDataRic"),
                                 QStringLiteral("Controllare l'inserimento della data di ricezione"), Frame2);
    txtNote = CasellaNominata(QStringLiteral("txtNote"), Frame2, LarghezzaColonna::Nota);
    m_grigliaDescrizione = new QGridLayout(Frame2);
    auto *g = m_grigliaDescrizione;
    // Columns 0 to 2 hold the text boxes, with lookup buttons in column 2; columns 3 and 4 hold
    // the number and the dates. The notes span columns 1 to 4.
    g->addWidget(EtichettaDi(QStringLiteral("Tipo Documento :"), txtTipoDoc, Frame2), 0, 0);
    g->addWidget(txtTipoDoc, 0, 1);
    g->addWidget(cmdCercaTipo, 0, 2);
    g->addWidget(EtichettaDi(QStringLiteral("Numero Documento :"), txtNumDoc, Frame2), 0, 3);
    g->addWidget(txtNumDoc, 0, 4);
    g->addWidget(EtichettaDi(QStringLiteral("Data documento :"), txtDataDoc, Frame2), 1, 3);
    g->addWidget(txtDataDoc, 1, 4);
    g->addWidget(EtichettaDi(QStringLiteral("Argomento :"), txtArgomento, Frame2), 1, 0);
    g->addWidget(txtArgomento, 1, 1);
    g->addWidget(cmdCercaArg, 1, 2);
    g->addWidget(EtichettaDi(QStringLiteral("Mittente :"), txtMittente, Frame2), 2, 0);
    g->addWidget(txtMittente, 2, 1);
    g->addWidget(EtichettaDi(QStringLiteral("Data spedizione :"), txtDataSped, Frame2), 2, 3);
    g->addWidget(txtDataSped, 2, 4);
    g->addWidget(EtichettaDi(QStringLiteral("Destinatario :"), txtDest, Frame2), 3, 0);
    g->addWidget(txtDest, 3, 1);
    g->addWidget(EtichettaDi(QStringLiteral("Data ricezione :"), txtDataRic, Frame2), 3, 3);
    g->addWidget(txtDataRic, 3, 4);
    g->addWidget(EtichettaDi(QStringLiteral("Ulteriore Descrizione :"), txtNote, Frame2), 4, 0);
    g->addWidget(txtNote, 4, 1, 1, 4);
    g->setColumnStretch(1, 2);
    g->setColumnStretch(4, 1);

    fraContatti = new QGroupBox(QStringLiteral("Contatti"), this);
    fraContatti->setObjectName(QStringLiteral("fraContatti"));
    txtCodCli = CasellaNominata(QStringLiteral("txtCodCli"), fraContatti, LarghezzaColonna::Codice);
    txtRagSoc = CasellaNominata(QStringLiteral("txtRagSoc"), fraContatti, LarghezzaColonna::RagSoc);
    txtContact = CasellaNominata(QStringLiteral("txtContact"), fraContatti, LarghezzaColonna::Contatto);
    txtEmail = CasellaNominata(QStringLiteral("txtEmail"), fraContatti, LarghezzaColonna::Email);
    txtCasa = CasellaNominata(QStringLiteral("txtCasa"), fraContatti, LarghezzaColonna::Telefono);
    txtUfficio = CasellaNominata(QStringLiteral("txtUfficio"), fraContatti, LarghezzaColonna::Telefono);
    txtCell = CasellaNominata(QStringLiteral("txtCell"), fraContatti, LarghezzaColonna::Telefono);
    txtFax = CasellaNominata(QStringLiteral("txtFax"), fraContatti, LarghezzaColonna::Telefono);
    cmdCercaContatto = pulsanteCerca(QStringLiteral("cmdCercaContatto"), QStringLiteral("Cerca contatto"), fraContatti);
    cmdEmail = PulsanteNominato(QStringLiteral("cmdEmail"), QString(), fraContatti);
    cmdEmail->setIcon(QIcon::fromTheme(QStringLiteral("mail-send"), style()->standardIcon(QStyle::SP_ArrowForward)));
    cmdEmail->setToolTip(QStringLiteral("Invio e-mail"));
    cmdEmail->setAccessibleName(cmdEmail->toolTip());
    // Parallel lists: label i is bound to box i, and the labels are named lblContatti_11 to
    // lblContatti_18 in this order, so the e-mail label is lblContatti_12.
    const QStringList testiContatti = {
        QStringLiteral("Ragione Sociale :"), QStringLiteral("e-mail :"),       QStringLiteral("Cod.Cliente/Fornitore :"),
        QStringLiteral("Contatto :"),        QStringLiteral("Tel. Casa :"),    QStringLiteral("Tel. Ufficio :"),
        QStringLiteral("Tel. Cellulare :"),  QStringLiteral("Fax :")};
    const QList<QLineEdit *> caselleContatti = {txtRagSoc, txtEmail, txtCodCli, txtContact,
                                                txtCasa,   txtUfficio, txtCell, txtFax};
    for (int i = 0; i < testiContatti.size(); ++i) {
        QLabel *l = EtichettaDi(testiContatti.at(i), caselleContatti.at(i), fraContatti);
        l->setObjectName(QStringLiteral("lblContatti_%1").arg(11 + i));
        lblContatti.append(l);
    }
    // Index 2 of the parallel lists is txtCodCli, so lblCodice is the code's label.
    lblCodice = lblContatti.at(2);
    auto *gc = new QGridLayout(fraContatti);
    gc->addWidget(lblCodice, 0, 0);
    gc->addWidget(txtCodCli, 0, 1);
    gc->addWidget(cmdCercaContatto, 0, 2);
    gc->addWidget(lblContatti.at(0), 0, 3);
    gc->addWidget(txtRagSoc, 0, 4);
    gc->addWidget(lblContatti.at(3), 1, 0);
    gc->addWidget(txtContact, 1, 1);
    gc->addWidget(lblContatti.at(1), 1, 3);
    gc->addWidget(txtEmail, 1, 4);
    gc->addWidget(cmdEmail, 1, 5);
    gc->addWidget(lblContatti.at(4), 2, 0);
    gc->addWidget(txtCasa, 2, 1);
    gc->addWidget(lblContatti.at(5), 2, 3);
    gc->addWidget(txtUfficio, 2, 4);
    gc->addWidget(lblContatti.at(6), 3, 0);
    gc->addWidget(txtCell, 3, 1);
    gc->addWidget(lblContatti.at(7), 3, 3);
    gc->addWidget(txtFax, 3, 4);
    gc->setColumnStretch(1, 1);
    gc->setColumnStretch(4, 2);

    // The document row and the command row sit outside the scrolling area, so they stay visible on
    // a small screen.
    auto *rigaDocumento = new QHBoxLayout;
    auto *etichettaDocumento = new QLabel(QStringLiteral("Documento da archiviare :"), this);
    etichettaDocumento->setBuddy(txtPercorsoDocumento);
    rigaDocumento->addWidget(etichettaDocumento);
    rigaDocumento->addWidget(txtPercorsoDocumento, 1);
    rigaDocumento->addWidget(cmdPercorsoDocumento);
    rigaDocumento->addWidget(cmdVisualizza);
    auto *rigaComandi = new QHBoxLayout;
    rigaComandi->addStretch();
    rigaComandi->addWidget(cmdArchivia);
    rigaComandi->addWidget(cmdEsci);
    // On a low screen the frames scroll between the document row and the buttons.
    auto *riquadri = new QWidget(this);
    auto *colonna = new QVBoxLayout(riquadri);
    colonna->setContentsMargins(0, 0, 0, 0);
    colonna->addWidget(Frame1);
    colonna->addWidget(Frame2);
    colonna->addWidget(fraContatti);
    colonna->addStretch();
    auto *principale = new QVBoxLayout(this);
    principale->addWidget(lblBanner);
    principale->addLayout(rigaDocumento);
    principale->addWidget(new AreaScorrevole(riquadri, this), 1);
    principale->addLayout(rigaComandi);
    // Each date box is at most as wide as a sample one character longer than a date, plus 16
    // pixels.
    for (CasellaData *d : {txtDataArch, txtDataDoc, txtDataSped, txtDataRic})
        d->setMaximumWidth(d->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 16);

    connect(cmdPercorsoDocumento, &QPushButton::clicked, this, [this] { SfogliaDocumento(); });
    connect(cmdVisualizza, &QPushButton::clicked, this, [this] { VisualizzaDocumento(); });
    connect(cmdArchivia, &QPushButton::clicked, this, [this] { Archivia(); });
    // Esci only closes the window, through QWidget::close.
    connect(cmdEsci, &QPushButton::clicked, this, &QWidget::close);
    connect(cmdEmail, &QPushButton::clicked, this, &FinestraArchiviazione::Email);
    connect(cmdCercaTipo, &QPushButton::clicked, this, [this] {
        // Each lookup passes its own query and title; AvviaRicerca records which one it is, for
        // the reply.
        AvviaRicerca(RicercaTipo, ElencoSenzaMaiuscole(QStringLiteral("Posta"), QStringLiteral("Tipo"), QStringLiteral("Tipo_Documento")),
                     QStringLiteral("Seleziona Tipo Documento"));
    });
    connect(cmdCercaArg, &QPushButton::clicked, this, [this] {
        AvviaRicerca(RicercaArgomento, ElencoSenzaMaiuscole(QStringLiteral("Posta"), QStringLiteral("Argomento"), QStringLiteral("Argomento")),
                     QStringLiteral("Seleziona l'argomento del documento"));
    });
    connect(cmdCercaContatto, &QPushButton::clicked, this,
            [this] { AvviaRicerca(RicercaContatto, QueryContatti(), QStringLiteral("Seleziona Contatto")); });

    // The archive-date rule: a date before the latest filing is refused.
    txtDataArch->ControlloData = [this] {
        // ultima starts as the typed text and is passed to ControllaDataArchivio; whatever it
        // holds afterwards is appended to the refusal.
        QString ultima = txtDataArch->Testo();
        try {
            if (ControllaDataArchivio(ultima))
                return true;
        } catch (const Errore &e) {
            MostraMessaggio(e.Testo(), Icona::Critica);
            // When the check itself fails, the error is shown and the date accepted: a false here
            // would make CasellaData keep the focus in the box.
            return true;
        }
        MostraMessaggio(QStringLiteral("Data di archiviazione inferiore, alla data archiviazione ultimo documento archiviato: ")
                            + ultima,
                        Icona::Critica);
        return false;
    };

    // Tab runs down the window as it is drawn: the contact lookup after the
    // code, the e-mail button after the address, Archivia and Esci last.
    setTabOrder(txtCodCli, cmdCercaContatto);
    setTabOrder(txtEmail, cmdEmail);
    UltimiNellaTabulazione(this, {QStringLiteral("cmdArchivia"), QStringLiteral("cmdEsci")});

    // The contact frame starts enabled, with white boxes.
    AbilitaContatti();
    // Set through ImpostaTesto, today's date is unmasked and unmodified, so it passes Convalidata
    // until the user changes it.
    txtDataArch->ImpostaTesto(DataTesto(Oggi()));
}

QString FinestraArchiviazione::QueryContatti() const
{
    // Nine columns: the first eight follow the order of caselleContatto and the ninth is the id.
    // Rows with an empty code or company name are left out.
    return QStringLiteral("Select distinct Codice, RagSoc as Nominativo, Contatto, email, TelCasa as Tel_Casa, "
                          "TelUfficio as Tel_Ufficio, Cellulare, fax,id from anagrafica where codice<>''and RagSoc<>''");
}

void FinestraArchiviazione::RiempiContatto(const QStringList &riga)
{
    // A returned row without a code leaves the boxes and IdContatto as they were.
    if (riga.value(0).isEmpty())
        return;
    // ImpostaDatiAnagrafica reads with value(i), so a shorter row clears the boxes it does not
    // reach.
    ImpostaDatiAnagrafica(riga.mid(0, 8));
    IdContatto = riga.value(8);
}

QList<QLineEdit *> FinestraArchiviazione::caselleContatto() const
{
    // This order is also the order of DatiAnagrafica and of the first columns of QueryContatti.
    return {txtCodCli, txtRagSoc, txtContact, txtEmail, txtCasa, txtUfficio, txtCell, txtFax};
}

void FinestraArchiviazione::ImpostaDatiAnagrafica(const QStringList &dati)
{
    const QList<QLineEdit *> caselle = caselleContatto();
    for (int i = 0; i < caselle.size(); ++i)
        caselle.at(i)->setText(dati.value(i));
}

void FinestraArchiviazione::AbilitaContatti()
{
    fraContatti->setEnabled(true);
    for (QLabel *l : std::as_const(lblContatti))
        l->setEnabled(true);
    for (QLineEdit *c : caselleContatto()) {
        QPalette p = c->palette();
        // AbilitaContatti and DisabilitaContatti are each other's reverse: here the boxes get a
        // white base, and there they take the window colour so they read as inactive.
        p.setColor(QPalette::Base, Qt::white);
        c->setPalette(p);
    }
}

void FinestraArchiviazione::DisabilitaContatti()
{
    fraContatti->setEnabled(false);
    for (QLabel *l : std::as_const(lblContatti))
        l->setEnabled(false);
    const QColor sfondo = palette().color(QPalette::Window);
    for (QLineEdit *c : caselleContatto()) {
        QPalette p = c->palette();
        // The colour is set for every colour group, so the boxes look the same whether the window
        // is active or not.
        p.setColor(QPalette::All, QPalette::Base, sfondo);
        c->setPalette(p);
    }
}

void FinestraArchiviazione::RegolaPannelloContatti()
{
    // Enabled only with a document number and a valid document date; with an empty number the
    // frame is disabled whatever the date.
    if (!txtNumDoc->text().isEmpty() && txtDataDoc->Data().isValid())
        AbilitaContatti();
    else
        DisabilitaContatti();
}

bool FinestraArchiviazione::DateConvalidate()
{
    // The boxes are checked in window order and the loop stops at the first refusal, so only one
    // message appears; disabled boxes are skipped.
    for (CasellaData *d : {txtDataArch, txtDataDoc, txtDataSped, txtDataRic}) {
        if (d->isEnabled() && !d->Convalidata())
            return false;
    }
    return true;
}

bool FinestraArchiviazione::ControllaCampi()
{
    // ControllaDati returns the refusal text, and "" means the data may be filed.
    const QString rifiuto = ControllaDati(DatiDellaFinestra());
    if (rifiuto.isEmpty())
        return true;
    MostraMessaggio(rifiuto, Icona::Esclamativa);
    return false;
}

DatiArchiviazione FinestraArchiviazione::DatiDellaFinestra() const
{
    DatiArchiviazione d;
    d.tipo = txtTipoDoc->text();
    d.NumDoc = txtNumDoc->text();
    // Dates are read through Testo, so an untouched mask gives "" rather than "//".
    d.data = txtDataDoc->Testo();
    d.DataArchivio = txtDataArch->Testo();
    d.Argomento = txtArgomento->text();
    d.Mittente = txtMittente->text();
    d.Dest = txtDest->text();
    d.DataSped = txtDataSped->Testo();
    d.DataRic = txtDataRic->Testo();
    d.Nota = txtNote->text();
    d.DatiAnagrafica.clear();
    for (const QLineEdit *c : caselleContatto())
        d.DatiAnagrafica.append(c->text());
    // IdContatto comes from the last contact lookup, not from the boxes: editing the boxes by hand
    // leaves it unchanged until PulisciCampi clears it.
    d.IdContatto = IdContatto;
    return d;
}

void FinestraArchiviazione::PulisciCampi()
{
    txtPercorsoDocumento->clear();
    lblProtocollo->clear();
    // The archive date goes back to today and the other dates to empty, all through ImpostaTesto,
    // so each drops its mask and modified flag.
    txtDataArch->ImpostaTesto(DataTesto(Oggi()));
    txtTipoDoc->clear();
    txtArgomento->clear();
    txtNumDoc->clear();
    for (CasellaData *d : {txtDataDoc, txtDataSped, txtDataRic})
        d->ImpostaTesto(QString());
    txtMittente->clear();
    txtDest->clear();
    for (QLineEdit *c : caselleContatto())
        c->clear();
    txtNote->clear();
    IdContatto.clear();
}

bool FinestraArchiviazione::ArchiviaDocumentoDellaFinestra(bool eliminaSorgente, EsitoArchiviazione &esito)
{
    const StatoCondiviso &stato = Stato();
    DocumentoDaArchiviare documento;
    // PercorsoDocumento is the source path, while the text box holds the document's name.
    documento.Sorgente = PercorsoDocumento;
    documento.NomeDocumento = txtPercorsoDocumento->text();
    documento.CartellaDocumenti = stato.CartellaDocumenti;
    documento.EliminaSorgente = eliminaSorgente;
    documento.Dati = DatiDellaFinestra();
    try {
        // A fresh connection for each filing, closed when the try block ends.
        Connessione connessione(stato.StringaConnessione);
        esito = ArchiviaDocumento(connessione, documento);
    } catch (const Errore &e) {
        // Rolled back and closed by now: nothing waits on this message.
        MostraErroreArchiviazione(e);
        // On failure the message is already shown and esito is left as it was.
        return false;
    }
    return true;
}

void FinestraArchiviazione::AvviaRicerca(int tipo, const QString &sql, const QString &titolo)
{
    // TipoZoziror keeps only the latest kind, so the reply is routed by the lookup started last.
    TipoZoziror = tipo;
    Cerca->Avvia(sql, titolo, [this](const QStringList &valori) { Cerca_ValoreDiRitorno(valori); });
}

void FinestraArchiviazione::Cerca_ValoreDiRitorno(const QStringList &strValoreDiRitorno)
{
    // value(0) gives "" for an empty reply; an empty first value then leaves the type or topic box
    // as it is.
    const QString primo = strValoreDiRitorno.value(0);
    switch (TipoZoziror) {
    case RicercaTipo:
        if (!primo.isEmpty())
            txtTipoDoc->setText(primo);
        break;
    case RicercaArgomento:
        if (!primo.isEmpty())
            txtArgomento->setText(primo);
        break;
    case RicercaContatto:
        RiempiContatto(strValoreDiRitorno);
        break;
    // A reply for any other kind is ignored.
    default:
        break;
    }
}

void FinestraArchiviazione::Email()
{
    // Without an address the button does nothing.
    if (txtEmail->text().isEmpty())
        return;
    // Eight empty slots: only slot 4 (the address) and slot 7 (the document) are filled.
    QStringList DatiCollegamento(8);
    DatiCollegamento[4] = txtEmail->text();
    DatiCollegamento[7] = DocumentoDaInviare();
    InviaMail(DatiCollegamento);
}
