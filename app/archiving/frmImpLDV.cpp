/*
 * Lists the PDFs of the scanner folder in ListaDoc, lets the user check them and move them into
 * listaArchivio, previews one at a time, and files the chosen batch with the borderò, waybill and
 * sender-reference data. InizializzaForm empties the form and calls CaricaDocumenti to refill
 * ListaDoc. Seleziona moves checked items across, and Rimuovi moves the last-clicked one back.
 * Archivia runs Archiviazione, which checks the fields, hands the paths of listaArchivio to
 * ArchiviaTrasporti and then resets the form. Every item carries its full path under RuoloChiave,
 * and m_cliccatoDoc and m_cliccatoArchivio hold the path of the item last clicked in each list
 * until a preview uses it.
 */
#include "frmImpLDV.h"

#include "AnteprimaPdf.h"
#include "ArchiviazioneTrasporti.h"
#include "CasellaData.h"
#include "Connessione.h"
#include "ControlliArchiviazione.h"
#include "DocumentiScanner.h"
#include "GuidaContestuale.h"
#include "Impostazioni.h"
#include "Intestazione.h"
#include "Messaggi.h"
#include "RapportoArchiviazione.h"
#include "RegistroFinestre.h"
#include "StatoCondiviso.h"
#include "Twips.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace
{
const QString SuggerimentoListe = QStringLiteral("Per l'anteprima click tasto destro su icona documento");

// Linear search that returns the first item whose stored path equals the key exactly, compared
// case-sensitively, or nullptr when the list has none.
QListWidgetItem *Trova(QListWidget *lista, const QString &chiave)
{
    for (int i = 0; i < lista->count(); ++i)
        if (lista->item(i)->data(frmImpLDV::RuoloChiave).toString() == chiave)
            return lista->item(i);
    return nullptr;
}
} // namespace

frmImpLDV::frmImpLDV(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("frmImpLDV"));
    setWindowTitle(QStringLiteral("Archiviazione documenti trasporti"));
    // The window is deleted when it closes, so the methods that show messages keep a QPointer and
    // check it before touching members again.
    setAttribute(Qt::WA_DeleteOnClose);
    // No help topic: a right click on the window shows no menu.
    ImpostaContestoGuida(this, 0);
    RegistroFinestre::InAltoASinistraAllaPrimaApertura(this);

    lblBanner = Intestazione(QStringLiteral("  Archiviazione Documenti trasporti"), QStringLiteral("lblBanner"),
                             this, 1.4);

    auto *fraEstremi = new QGroupBox(QStringLiteral("Estremi documenti"), this);
    fraEstremi->setObjectName(QStringLiteral("fraEstremi"));
    auto *griglia = new QGridLayout(fraEstremi);
    // Puts each label in the given column and its box in the next one, so every row of the group
    // holds two label and box pairs.
    const auto casella = [&](QWidget *w, const QString &etichetta, int riga, int colonna) {
        // The label without its " :" is what a screen reader says.
        w->setAccessibleName(etichetta.chopped(2));
        griglia->addWidget(EtichettaDi(etichetta, w, fraEstremi), riga, colonna);
        griglia->addWidget(w, riga, colonna + 1);
    };
    txtNumBD = CasellaNominata(QStringLiteral("txtNumBD"), fraEstremi, 50);
    txtDataBD = new CasellaData(QStringLiteral("txtDataBD"),
                                QStringLiteral("Controllare l'inserimento della data del borderò."), fraEstremi);
    txtNumBolla = CasellaNominata(QStringLiteral("txtNumBolla"), fraEstremi, 50);
    txtDataBolla = new CasellaData(QStringLiteral("txtDataBolla"),
                                   QStringLiteral("Controllare l'inserimento della data della lettera di vettura."),
                                   fraEstremi);
    txtRifMitt = CasellaNominata(QStringLiteral("txtRifMitt"), fraEstremi, 50);
    txtDataRifMitt = new CasellaData(QStringLiteral("txtDataRifMitt"),
                                     QStringLiteral("Controllare l'inserimento della data riferimento mittente."),
                                     fraEstremi);
    casella(txtNumBD, QStringLiteral("Numero Borderò :"), 0, 0);
    casella(txtDataBD, QStringLiteral("Data borderò :"), 0, 2);
    casella(txtNumBolla, QStringLiteral("Numero LDV :"), 1, 0);
    casella(txtDataBolla, QStringLiteral("Data LDV :"), 1, 2);
    casella(txtRifMitt, QStringLiteral("Rif. Mittente :"), 2, 0);
    casella(txtDataRifMitt, QStringLiteral("Data Rif. Mitt. :"), 2, 2);

    const auto lista = [this](const char *nome, const QString &accessibile) {
        auto *l = new QListWidget(this);
        l->setObjectName(QLatin1String(nome));
        l->setAccessibleName(accessibile);
        l->setToolTip(SuggerimentoListe);
        // Mouse clicks on a list arrive at its viewport rather than the list itself, so the filter
        // goes there for eventFilter to see right clicks.
        l->viewport()->installEventFilter(this);
        return l;
    };
    ListaDoc = lista("ListaDoc", QStringLiteral("Documenti disponibili"));
    listaArchivio = lista("listaArchivio", QStringLiteral("Documenti selezionati"));
    auto *lblDisponibili = new QLabel(QStringLiteral("Documenti disponibili"), this);
    lblDisponibili->setBuddy(ListaDoc);
    auto *lblSelezionati = new QLabel(QStringLiteral("Documenti selezionati"), this);
    lblSelezionati->setBuddy(listaArchivio);

    cmdSeleziona = PulsanteNominato(QStringLiteral("cmdSeleziona"), QString(), this);
    cmdSeleziona->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
    cmdSeleziona->setAccessibleName(QStringLiteral("Seleziona"));
    cmdSeleziona->setToolTip(QStringLiteral("Seleziona"));
    cmdRimuovi = PulsanteNominato(QStringLiteral("cmdRimuovi"), QString(), this);
    cmdRimuovi->setIcon(style()->standardIcon(QStyle::SP_ArrowLeft));
    cmdRimuovi->setAccessibleName(QStringLiteral("Rimuovi"));
    cmdRimuovi->setToolTip(QStringLiteral("Rimuovi"));
    cmdAnteprima0 = PulsanteNominato(QStringLiteral("cmdAnteprima_0"), QStringLiteral("Anteprima"), this);
    cmdAnteprima0->setAccessibleName(QStringLiteral("Anteprima documenti disponibili"));
    cmdAnteprima1 = PulsanteNominato(QStringLiteral("cmdAnteprima_1"), QStringLiteral("Anteprima"), this);
    cmdAnteprima1->setAccessibleName(QStringLiteral("Anteprima documenti selezionati"));
    cmdAltriDoc = PulsanteNominato(QStringLiteral("cmdAltriDoc"), QStringLiteral("cerca altri pdf"), this);
    cmdArchivia = PulsanteNominato(QStringLiteral("cmdArchivia"), QStringLiteral("&Archivia"), this);
    cmdEsci = PulsanteNominato(QStringLiteral("cmdEsci"), QStringLiteral("Esci"), this);

    fraAnteprima = new AnteprimaPdf(QStringLiteral("Anteprima documento"), this);

    auto *colonnaDisponibili = new QVBoxLayout;
    colonnaDisponibili->addWidget(lblDisponibili);
    colonnaDisponibili->addWidget(ListaDoc, 1);
    colonnaDisponibili->addWidget(cmdAnteprima0);
    auto *colonnaPulsanti = new QVBoxLayout;
    colonnaPulsanti->addStretch();
    colonnaPulsanti->addWidget(cmdSeleziona);
    colonnaPulsanti->addWidget(cmdRimuovi);
    colonnaPulsanti->addStretch();
    auto *colonnaSelezionati = new QVBoxLayout;
    colonnaSelezionati->addWidget(lblSelezionati);
    colonnaSelezionati->addWidget(listaArchivio, 1);
    colonnaSelezionati->addWidget(cmdAnteprima1);
    auto *liste = new QHBoxLayout;
    liste->addLayout(colonnaDisponibili, 1);
    liste->addLayout(colonnaPulsanti);
    liste->addLayout(colonnaSelezionati, 1);
    auto *sinistra = new QVBoxLayout;
    sinistra->addWidget(fraEstremi);
    sinistra->addLayout(liste, 1);
    auto *pulsanti = new QHBoxLayout;
    pulsanti->addWidget(cmdAltriDoc);
    pulsanti->addStretch();
    pulsanti->addWidget(cmdArchivia);
    pulsanti->addWidget(cmdEsci);
    sinistra->addLayout(pulsanti);
    auto *corpo = new QHBoxLayout;
    corpo->addLayout(sinistra, 3);
    corpo->addWidget(fraAnteprima, 2);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblBanner);
    layout->addLayout(corpo, 1);
    resize(Twips(13000, this), Twips(7500, this));

    connect(cmdSeleziona, &QPushButton::clicked, this, &frmImpLDV::Seleziona);
    connect(cmdRimuovi, &QPushButton::clicked, this, &frmImpLDV::Rimuovi);
    // The indices 0 and 1 are the ones ChiamaAnteprima expects for ListaDoc and listaArchivio.
    connect(cmdAnteprima0, &QPushButton::clicked, this, [this] { ChiamaAnteprima(0); });
    connect(cmdAnteprima1, &QPushButton::clicked, this, [this] { ChiamaAnteprima(1); });
    // Reloads the folder with false, so the borderò number and date typed so far stay.
    connect(cmdAltriDoc, &QPushButton::clicked, this, [this] { InizializzaForm(false); });
    connect(cmdArchivia, &QPushButton::clicked, this, &frmImpLDV::Archivia);
    connect(cmdEsci, &QPushButton::clicked, this, &QWidget::close);
    // Only the path is kept, not the item pointer, so a later Seleziona or Rimuovi cannot leave a
    // dangling reference; Ferma is called on the preview at each click.
    connect(ListaDoc, &QListWidget::itemClicked, this, [this](QListWidgetItem *voce) {
        m_cliccatoDoc = voce->data(RuoloChiave).toString();
        fraAnteprima->Ferma();
    });
    connect(listaArchivio, &QListWidget::itemClicked, this, [this](QListWidgetItem *voce) {
        m_cliccatoArchivio = voce->data(RuoloChiave).toString();
        fraAnteprima->Ferma();
    });

    // Read once per window, so a change in the settings takes effect only in a window opened
    // afterwards.
    m_cartellaScanner = LeggiIni(QStringLiteral("Percorsi"), QStringLiteral("CartellaDocScanner"));
}

void frmImpLDV::showEvent(QShowEvent *evento)
{
    QWidget::showEvent(evento);
    // Every later show, such as restoring the window, leaves the lists as they are.
    if (!m_elencata) {
        m_elencata = true;
        // Listed once the window is on screen, so its messages come after it.
        QTimer::singleShot(0, this, [this] { InizializzaForm(false); });
    }
}

// Available items get a checkbox starting unchecked, so Seleziona can pick them; selected items
// get none and a different icon. The text is the file name only, while the tooltip shows the full
// path.
QListWidgetItem *frmImpLDV::NuovaVoce(const QString &chiave, const QString &testo, bool disponibile)
{
    auto *voce = new QListWidgetItem(testo);
    voce->setData(RuoloChiave, chiave);
    voce->setToolTip(QDir::toNativeSeparators(chiave));
    voce->setIcon(QApplication::style()->standardIcon(disponibile ? QStyle::SP_FileIcon : QStyle::SP_FileLinkIcon));
    if (disponibile) {
        voce->setFlags(voce->flags() | Qt::ItemIsUserCheckable);
        voce->setCheckState(Qt::Unchecked);
    }
    return voce;
}

void frmImpLDV::InizializzaForm(bool blnBordero)
{
    // False keeps the borderò number and date, so several waybills can be filed in turn under one
    // borderò.
    if (blnBordero) {
        txtNumBD->clear();
        txtDataBD->ImpostaTesto(QString());
    }
    txtNumBolla->clear();
    txtDataBolla->ImpostaTesto(QString());
    txtRifMitt->clear();
    txtDataRifMitt->ImpostaTesto(QString());
    ListaDoc->clear();
    listaArchivio->clear();
    fraAnteprima->Ferma();
    // Both clicked paths are cleared with the lists, so no preview can target an item that is
    // gone.
    m_cliccatoDoc.clear();
    m_cliccatoArchivio.clear();
    // CaricaDocumenti can show modal messages, and the window may be closed and deleted while one
    // is open.
    const QPointer<frmImpLDV> io(this);
    CaricaDocumenti();
    if (io)
        cmdAltriDoc->setEnabled(ListaDoc->count() == 0);
}

void frmImpLDV::CaricaDocumenti()
{
    // Each outcome other than Elencati shows its message and returns with ListaDoc left empty.
    const ElencoScanner elenco = ElencaDocumentiScanner(m_cartellaScanner, Stato().CartellaDocumenti);
    switch (elenco.esito) {
    case ElencoScanner::Esito::CartellaMancante:
        MostraMessaggio(QStringLiteral("Manca la cartella contenente i pdf acquisiti tramite scanner, o percorso cartella\n"
                                       "non indicato nelle impostazioni del programma."),
                        Icona::Critica);
        return;
    case ElencoScanner::Esito::CartellaNellArchivio:
        MostraMessaggio(QStringLiteral("La cartella dei pdf acquisiti tramite scanner è la cartella dei documenti "
                                       "archiviati o si trova al suo interno: i documenti archiviati vengono eliminati "
                                       "dalla cartella dello scanner, indicare un'altra cartella nelle impostazioni del "
                                       "programma."),
                        Icona::Critica);
        return;
    case ElencoScanner::Esito::CartellaIlleggibile:
        MostraMessaggio(elenco.Errore, Icona::Critica);
        return;
    case ElencoScanner::Esito::CartellaVuota:
        MostraMessaggio(QStringLiteral("Non ci sono documenti acquisiti da scanner."), Icona::Esclamativa);
        return;
    case ElencoScanner::Esito::NessunPdf:
        MostraMessaggio(QStringLiteral("Non vi è alcuno documento in formato pdf.\n La procedura archivia solo "
                                       "documenti pdf, controllare!"),
                        Icona::Esclamativa);
        return;
    case ElencoScanner::Esito::Elencati:
        break;
    }
    // Example: a folder holding a.pdf and b.pdf gives two unchecked items shown as "a.pdf" and
    // "b.pdf", each keyed by its full path.
    for (const QString &documento : elenco.Documenti)
        ListaDoc->addItem(NuovaVoce(documento, QFileInfo(documento).fileName(), true));
}

void frmImpLDV::Seleziona()
{
    QStringList scelti;
    // Copies first and deletes in a second pass: deleting inside this loop would shift the indices
    // and skip the item after each removed one.
    for (int i = 0; i < ListaDoc->count(); ++i) {
        QListWidgetItem *voce = ListaDoc->item(i);
        if (voce->checkState() == Qt::Checked) {
            // Example: with a, b and c listed and a and c checked, listaArchivio gets a then c,
            // and ListaDoc is left with b.
            listaArchivio->addItem(NuovaVoce(voce->data(RuoloChiave).toString(), voce->text(), false));
            scelti.append(voce->data(RuoloChiave).toString());
        }
    }
    // Found by key: two files of one name in different cases stay apart.
    for (const QString &chiave : std::as_const(scelti))
        delete Trova(ListaDoc, chiave);
    // The clicked item has moved to the other list, so its path must not be previewed as one of
    // ListaDoc.
    if (scelti.contains(m_cliccatoDoc))
        m_cliccatoDoc.clear();
}

void frmImpLDV::Rimuovi()
{
    // Only the item last clicked in listaArchivio goes back; with no click, or after it was used
    // by a preview, nothing moves.
    QListWidgetItem *voce = Trova(listaArchivio, m_cliccatoArchivio);
    if (!voce)
        return;
    // Goes back at the end of ListaDoc, unchecked, and not in its old place.
    ListaDoc->addItem(NuovaVoce(voce->data(RuoloChiave).toString(), voce->text(), true));
    delete voce;
    m_cliccatoArchivio.clear();
}

void frmImpLDV::Anteprima(const QString &strDoc)
{
    const QPdfDocument::Error errore = fraAnteprima->Mostra(strDoc);
    if (errore != QPdfDocument::Error::None) {
        // Example: a missing file gives "<error code> - Impossibile visualizzare l'anteprima di
        // <path>: file non trovato."; any error not named here gets the generic reason.
        const QString motivo = errore == QPdfDocument::Error::FileNotFound ? QStringLiteral("file non trovato")
                               : errore == QPdfDocument::Error::InvalidFileFormat ? QStringLiteral("il file non è un pdf valido")
                               : errore == QPdfDocument::Error::IncorrectPassword ? QStringLiteral("il file è protetto da password")
                               : QStringLiteral("il file non può essere letto");
        MostraMessaggio(QStringLiteral("%1 - Impossibile visualizzare l'anteprima di %2: %3.")
                            .arg(int(errore))
                            .arg(QDir::toNativeSeparators(strDoc), motivo),
                        Icona::Critica);
    }
}

void frmImpLDV::ChiamaAnteprima(qint16 indice)
{
    // Any index other than 0 binds to the listaArchivio members; the range check below then turns
    // away anything but 0 and 1.
    QString &cliccato = indice == 0 ? m_cliccatoDoc : m_cliccatoArchivio;
    QListWidget *lista = indice == 0 ? ListaDoc : listaArchivio;
    // Trova confirms the stored path still names an item in that list before anything is shown.
    if (indice < 0 || indice > 1 || cliccato.isEmpty() || !Trova(lista, cliccato))
        return;
    const QString chiave = cliccato;
    // Cleared before the preview, so a second request needs a fresh click.
    cliccato.clear();
    Anteprima(chiave);
}

bool frmImpLDV::eventFilter(QObject *oggetto, QEvent *evento)
{
    if (evento->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(evento)->button() == Qt::RightButton) {
        // Any object other than the two viewports falls through to the base filter.
        QListWidget *lista = oggetto == ListaDoc->viewport() ? ListaDoc
                             : oggetto == listaArchivio->viewport() ? listaArchivio
                                                                    : nullptr;
        // The menu pops up and waits for its choice outside this call.
        if (lista && lista->count() > 0 && MostraMenuPdf(lista == listaArchivio ? 1 : 0, QCursor::pos())) {
            // The position is relative to the viewport, the object the filter sits on, which is
            // what itemAt expects. Right-clicking an item makes it the one the menu's preview
            // uses; clicking empty space keeps the earlier choice.
            if (QListWidgetItem *voce = lista->itemAt(static_cast<QMouseEvent *>(evento)->position().toPoint())) {
                (lista == ListaDoc ? m_cliccatoDoc : m_cliccatoArchivio) = voce->data(RuoloChiave).toString();
                lista->setCurrentItem(voce);
            }
            // The release is consumed, so the list does not handle it too.
            return true;
        }
    }
    return QWidget::eventFilter(oggetto, evento);
}

void frmImpLDV::Archivia()
{
    // With nothing selected, nothing is checked and no message is shown.
    if (listaArchivio->count() == 0)
        return;
    const QPointer<frmImpLDV> io(this);
    if (Archiviazione() && io)
        InizializzaForm(ListaDoc->count() == 0);
}

bool frmImpLDV::Archiviazione()
{
    // Any date box that fails its own check stops the filing before the transport data is checked.
    if (!txtDataBD->Convalidata() || !txtDataBolla->Convalidata() || !txtDataRifMitt->Convalidata())
        return false;
    DatiTrasporto dati;
    dati.NrBD = txtNumBD->text();
    dati.DataBD = txtDataBD->Testo();
    dati.NrLDV = txtNumBolla->text();
    dati.DataLDV = txtDataBolla->Testo();
    dati.RifMitt = txtRifMitt->text();
    dati.DataRifMitt = txtDataRifMitt->Testo();
    // An empty string means the data passed; anything else is the reason shown to the user.
    const QString rifiuto = ControllaDatiTrasporto(dati);
    if (!rifiuto.isEmpty()) {
        MostraMessaggio(rifiuto, Icona::Esclamativa);
        return false;
    }
    QStringList documenti;
    // Paths are passed in list order, as the user moved them across.
    for (int i = 0; i < listaArchivio->count(); ++i)
        documenti.append(listaArchivio->item(i)->data(RuoloChiave).toString());
    // Ferma is called on the preview before the selected files are filed.
    fraAnteprima->Ferma();
    EsitoTrasporti esito;
    try {
        // The connection exists only inside the try, so it is released whether the filing succeeds
        // or throws.
        Connessione connessione(Stato().StringaConnessione);
        esito = ArchiviaTrasporti(connessione, dati, documenti, Stato().CartellaDocumenti);
    } catch (const Errore &e) {
        // Rolled back, no copy left and no scanned file touched.
        MostraErroreArchiviazione(e);
        return false;
    }
    // ConAvvisi adds the non-fatal warnings of the filing to the success message.
    MostraMessaggio(ConAvvisi(QStringLiteral("Lettera di vettura N.: ") + dati.NrLDV + QStringLiteral(" del ")
                                  + dati.DataLDV + QStringLiteral(" archiviata correttamente."),
                              esito.Avvisi),
                    Icona::Informazione);
    // Files that could not be deleted stay in the scanner folder, so the next reload lists them
    // again; the filing still counts as done.
    if (!esito.NonEliminati.isEmpty()) {
        QStringList nomi;
        for (const QString &f : std::as_const(esito.NonEliminati))
            nomi.append(QDir::toNativeSeparators(f));
        MostraMessaggio(QStringLiteral("I documenti sono stati archiviati, ma non è stato possibile eliminarli dalla "
                                       "cartella dello scanner:\n") + nomi.join(QLatin1Char('\n')),
                        Icona::Esclamativa);
    }
    return true;
}
