/*
 * Files documents that come from the scanner. The Scansione button opens frmAcquisizione modally
 * and takes the PDF path it hands back. Every received path is kept in m_pdfRicevuti.
 * m_daArchiviare marks PercorsoDocumento as a fresh scan not yet filed: filing clears it, and so
 * does opening an archived name. The contact panel is enabled only when the document date is valid
 * and the number reads as numeric. Esci deletes the received scans that never became archived
 * documents, then closes.
 */
#include "frmArchiviaOttica.h"

#include "ApriDocumentoConAvviso.h"
#include "CasellaData.h"
#include "ControlliArchiviazione.h"
#include "Errore.h"
#include "FileArchiviati.h"
#include "GuidaContestuale.h"
#include "Messaggi.h"
#include "Percorsi.h"
#include "RapportoArchiviazione.h"
#include "RegistroFinestre.h"
#include "StatoCondiviso.h"
#include "frmAcquisizione.h"

#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QPushButton>

#include <memory>

namespace
{
// Read as a number the way the user writes one ("12", "12,5", "-3").
bool Numerico(const QString &testo)
{
    // The Italian locale is tried first, so "12,5" is accepted; the C locale is the fallback. A
    // text either locale accepts counts as numeric; "" and "abc" do not.
    bool ok = false;
    const QString t = testo.trimmed();
    QLocale(QLocale::Italian).toDouble(t, &ok);
    if (!ok)
        QLocale::c().toDouble(t, &ok);
    return ok;
}
} // namespace

frmArchiviaOttica::frmArchiviaOttica(QWidget *parent)
    : FinestraArchiviazione(QStringLiteral("frmArchiviaOttica"), QStringLiteral("Archiviazione Ottica Documenti"),
                            QStringLiteral("  Archiviazione Ottica documenti"), parent)
{
    ImpostaContestoGuida(this, 1400);
    RegistroFinestre::InAltoASinistraAllaPrimaApertura(this, 100);
    ImpostaContestoGuida(fraContatti, 0);
    cmdPercorsoDocumento->setText(QStringLiteral("Scansione"));
    // Both the name of the document and the subject can be typed.
    txtPercorsoDocumento->setReadOnly(false);
    txtArgomento->setReadOnly(false);

    // Kept on screen only: nothing reads or stores them.
    txtNrBordero = CasellaNominata(QStringLiteral("txtNrBorderò"), Frame2);
    txtRifMitt = CasellaNominata(QStringLiteral("txtRifMitt"), Frame2);
    txtDataBordero = CasellaNominata(QStringLiteral("txtDataBorderò"), Frame2);
    txtDataRifMitt = CasellaNominata(QStringLiteral("txtDataRifMitt"), Frame2);
    for (QLineEdit *data : {txtDataBordero, txtDataRifMitt}) {
        // The mask has two, two and four digit places, with '_' as the blank. The width fits the
        // sample text plus 16 pixels.
        data->setInputMask(QStringLiteral("99/99/9999;_"));
        data->setMaximumWidth(data->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 16);
    }
    QGridLayout *g = grigliaDescrizione();
    // The four boxes go in two new rows below the existing grid, in columns 0–1 and 3–4.
    const int riga = g->rowCount();
    g->addWidget(EtichettaDi(QStringLiteral("Nr. Borderò :"), txtNrBordero, Frame2), riga, 0);
    g->addWidget(txtNrBordero, riga, 1);
    g->addWidget(EtichettaDi(QStringLiteral("Data Borderò :"), txtDataBordero, Frame2), riga, 3);
    g->addWidget(txtDataBordero, riga, 4);
    g->addWidget(EtichettaDi(QStringLiteral("Rif. Mittente :"), txtRifMitt, Frame2), riga + 1, 0);
    g->addWidget(txtRifMitt, riga + 1, 1);
    g->addWidget(EtichettaDi(QStringLiteral("Data Rif. Mitt. :"), txtDataRifMitt, Frame2), riga + 1, 3);
    g->addWidget(txtDataRifMitt, riga + 1, 4);
    // In the tab order where they stand: after the description, before the contacts.
    QWidget *precedente = txtNote;
    for (QWidget *c : {txtNrBordero, txtDataBordero, txtRifMitt, txtDataRifMitt}) {
        setTabOrder(precedente, c);
        precedente = c;
    }

    // The contact panel is re-checked on every edit of the number or the date.
    connect(txtNumDoc, &QLineEdit::textChanged, this, &frmArchiviaOttica::RegolaContatti);
    connect(txtDataDoc, &QLineEdit::textChanged, this, &frmArchiviaOttica::RegolaContatti);
    // Every slot on cmdEsci's clicked is removed, so only Esci runs and the received scans are
    // handled before closing.
    disconnect(cmdEsci, &QPushButton::clicked, nullptr, nullptr);
    connect(cmdEsci, &QPushButton::clicked, this, &frmArchiviaOttica::Esci);

    // The window starts with no contact and the panel disabled until RegolaContatti allows it.
    IdContatto.clear();
    DisabilitaContatti();
}

// A search row is not shown in this window.
void frmArchiviaOttica::Visualizza(const QStringList &)
{
}

void frmArchiviaOttica::RegolaContatti()
{
    if (txtDataDoc->Data().isValid() && Numerico(txtNumDoc->text()))
        AbilitaContatti();
    else
        DisabilitaContatti();
}

void frmArchiviaOttica::SfogliaDocumento()
{
    const QPointer<frmArchiviaOttica> vivo(this);
    // No parent: the scanning window outlives whatever closes under it.
    auto acquisizione = std::make_unique<frmAcquisizione>();
    // The path is read before the dialog is destroyed. vivo then tells whether this window
    // survived exec's event loop.
    acquisizione->exec();
    const QString file = acquisizione->FileAcquisito();
    acquisizione.reset();
    if (!vivo || file.isEmpty())
        return;
    PercorsoDocumento = file;
    m_daArchiviare = true;
    // Each scan is recorded, even one a later scan replaces, so Esci can remove it if it is never
    // filed.
    m_pdfRicevuti.append(file);
    txtPercorsoDocumento->setText(QFileInfo(file).fileName());
}

void frmArchiviaOttica::VisualizzaDocumento()
{
    if (!PercorsoDocumento.isEmpty()) {
        ApriDocumentoConAvviso(PercorsoDocumento, this);
        return;
    }
    const QString nome = txtPercorsoDocumento->text();
    if (nome.isEmpty() || !NomeSemplice(nome))
        return;
    // An opened archived name is marked as not to file, so it cannot be filed a second time as a
    // new document.
    PercorsoDocumento = UnisciPercorso(Stato().CartellaDocumenti, nome);
    m_daArchiviare = false;
    ApriDocumentoConAvviso(PercorsoDocumento, this);
}

QString frmArchiviaOttica::DocumentoDaInviare()
{
    return PercorsoDocumento;
}

bool frmArchiviaOttica::ControllaDatiArchiviazione()
{
    // Only the scan the box names, once: after a filing the path stays, and
    // a name typed into the emptied box must not file that PDF again.
    const QFileInfo fi(PercorsoDocumento);
    if (!m_daArchiviare || PercorsoDocumento.isEmpty() || !fi.isFile() || txtPercorsoDocumento->text().isEmpty()) {
        MostraMessaggio(QStringLiteral("Documento da archiviare inesistente."), Icona::Esclamativa);
        return false;
    }
    // The box must hold exactly the scan's file name; a scan ".../Doc12.pdf" requires "Doc12.pdf".
    if (txtPercorsoDocumento->text() != fi.fileName()) {
        MostraMessaggio(QStringLiteral("La casella \"Documento da archiviare\" deve contenere il nome del documento "
                                       "acquisito: %1.")
                            .arg(fi.fileName()),
                        Icona::Esclamativa);
        return false;
    }
    return ControllaCampi();
}

void frmArchiviaOttica::Archivia()
{
    if (!DateConvalidate() || !ControllaDatiArchiviazione())
        return;
    // The scan stays in the program folder whatever the settings say.
    EsitoArchiviazione esito;
    // If the filing fails, m_daArchiviare stays true, so the same scan can be filed again.
    if (!ArchiviaDocumentoDellaFinestra(false, esito))
        return;
    m_daArchiviare = false;
    IdContatto = esito.IdContatto;
    lblProtocollo->setText(esito.Protocollo);
    // The message's loop may close the window: it is cleared only if it is still there.
    const QPointer<frmArchiviaOttica> viva(this);
    MostraMessaggio(ConAvvisi(QStringLiteral("Documento archiviato correttamente,Protocollo: ") + esito.Protocollo
                                  + QLatin1Char('.'),
                              esito.Avvisi),
                    Icona::Informazione);
    if (viva)
        PulisciCampi();
}

void frmArchiviaOttica::Esci()
{
    // Only the scans this window received; a file that became an archived
    // document in the meantime stays.
    EliminaNonArchiviati(m_pdfRicevuti, Stato().PercorsoDatabase, Stato().CartellaDocumenti);
    // The window starts over empty: any later filing needs a new scan.
    m_pdfRicevuti.clear();
    PercorsoDocumento.clear();
    m_daArchiviare = false;
    close();
}
