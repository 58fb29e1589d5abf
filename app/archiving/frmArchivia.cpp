/*
 * A filing window built on FinestraArchiviazione, with two modes switched by m_modifica. In new
 * mode the user picks a file: PercorsoDocumento keeps its full path, the box shows only its name,
 * and ArchiviaDocumentoDellaFinestra files it. In modification mode a search row fills the fields,
 * and ModificaEsistente sends the record, keyed by protocol number, to ModificaArchiviazione.
 * After a success the fields are emptied; in modification mode the window also drops back to new
 * mode and closes. The last chosen file is shared by every window for the whole run.
 */
#include "frmArchivia.h"

#include "ApriDocumentoConAvviso.h"
#include "CasellaData.h"
#include "Connessione.h"
#include "DateDb.h"
#include "ErroriArchiviazione.h"
#include "GuidaContestuale.h"
#include "Messaggi.h"
#include "ModificaArchiviazione.h"
#include "Orologio.h"
#include "Percorsi.h"
#include "RapportoArchiviazione.h"
#include "RegistroFinestre.h"
#include "Selettori.h"
#include "StatoCondiviso.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStandardPaths>

namespace
{
// The file chosen last, for the whole program run.
QString &UltimoPercorso()
{
    // A function-local static: it is built on the first call and is empty until a file is chosen.
    static QString percorso;
    return percorso;
}

const QString FiltroDocumenti = QStringLiteral(
    "Tutti i files (*);;documenti word (*.doc);;documenti Excel (*.xls);;documenti pdf (*.pdf);;"
    "documenti di testo (*.txt);;Immagini (*.bmp *.jpg *.gif *.tif *.png);;email (*.eml)");
} // namespace

frmArchivia::frmArchivia(QWidget *parent)
    : FinestraArchiviazione(QStringLiteral("frmArchivia"), QStringLiteral("Archivia Documenti..."),
                            QStringLiteral("  Archiviazione documenti"), parent)
{
    txtDataDoc->PrimaDellaConvalida = [this] { RegolaPannelloContatti(); };
    RegistroFinestre::InAltoASinistraAllaPrimaApertura(this);
    // m_modifica is already false here, so esceDallaModifica is false and nothing is cleared. Only
    // the new-mode locks and help context 1300 are applied.
    setModifica(false);
}

void frmArchivia::setModifica(bool modifica)
{
    // Taken before m_modifica changes, so only a true-to-false change clears the window. Setting
    // the same mode twice clears nothing.
    const bool esceDallaModifica = m_modifica && !modifica;
    m_modifica = modifica;
    if (esceDallaModifica) {
        FinestraArchiviazione::PulisciCampi();
        PercorsoDocumento.clear();
        m_stampaOriginale.clear();
    }
    // In modification mode the archive date and the file choice are locked and the subject can be
    // edited. New mode is the reverse.
    txtDataArch->setEnabled(!modifica);
    txtPercorsoDocumento->setReadOnly(modifica);
    txtArgomento->setReadOnly(!modifica);
    cmdCercaArg->setEnabled(true);
    cmdPercorsoDocumento->setEnabled(!modifica);
    ImpostaContestoGuida(this, modifica ? 1600 : 1300);
}

void frmArchivia::ApriInModifica(const QStringList &RecordArchiviazione)
{
    // setModifica runs first, so the locks are in place before Visualizza fills the boxes.
    setModifica(true);
    AbilitaContatti();
    Visualizza(RecordArchiviazione);
}

void frmArchivia::Visualizza(const QStringList &RecordArchiviazione)
{
    const QStringList &r = RecordArchiviazione;
    if (r.value(0).isEmpty())
        return;
    // The name as loaded is kept apart from the box, so ModificaEsistente can send both the old
    // and the new name.
    m_stampaOriginale = r.value(0);
    txtPercorsoDocumento->setText(r.value(0));
    // A date that does not parse falls back to today. For example, an empty r.value(1) gives
    // Oggi().
    txtDataArch->ImpostaTesto(DataTesto(DaTesto(r.value(1)).isValid() ? DaTesto(r.value(1)) : Oggi()));
    lblProtocollo->setText(r.value(3));
    txtTipoDoc->setText(r.value(4));
    txtArgomento->setText(r.value(5));
    txtNumDoc->setText(r.value(6));
    txtDataDoc->ImpostaTesto(r.value(7));
    txtMittente->setText(r.value(8));
    txtDest->setText(r.value(9));
    txtDataSped->ImpostaTesto(r.value(10));
    txtDataRic->ImpostaTesto(r.value(11));
    // Elements 12 to 19; a short row gives fewer, and value() yields "" for any missing index.
    ImpostaDatiAnagrafica(r.mid(12, 8));
    txtNote->setText(r.value(2));
    // Element 20 is the row's folder, not a file. PercorsoFileDocumento joins it with the box's
    // name.
    PercorsoDocumento = r.value(20);
    IdContatto = r.value(21);
}

QString frmArchivia::QueryContatti() const
{
    // Only rows with a non-empty code and name are read. The column order matches RiempiContatto:
    // 0 is CLFR, 1 to 8 are the personal data, and 9 is id.
    return QStringLiteral("Select distinct CLFR as CL_Forn, Codice, RagSoc as Nominativo, Contatto, email, "
                          "TelCasa as Tel_Casa, TelUfficio as Tel_Ufficio, Cellulare, fax,id from anagrafica "
                          "where codice<>''and RagSoc<>'' Order by CLFR, RagSoc");
}

void frmArchivia::RiempiContatto(const QStringList &riga)
{
    if (riga.value(1).isEmpty())
        return;
    // "F" gives the supplier label; any other value gives the client label.
    lblCodice->setText(riga.value(0) == QLatin1String("F") ? QStringLiteral("Cod.Fornitore")
                                                           : QStringLiteral("Cod.Cliente"));
    ImpostaDatiAnagrafica(riga.mid(1, 8));
    IdContatto = riga.value(9);
}

void frmArchivia::SfogliaDocumento()
{
    // The dialog starts at the last choice, else the desktop, else the home folder.
    QString iniziale = UltimoPercorso();
    if (iniziale.isEmpty()) {
        iniziale = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
        // Without a desktop folder the dialog would take its name for a file name.
        if (!QFileInfo(iniziale).isDir())
            iniziale = QDir::homePath();
    }
    const QString scelto = SelezionaFile(this, QStringLiteral("Apri"), FiltroDocumenti, iniziale);
    if (scelto.isEmpty())
        return;
    PercorsoDocumento = scelto;
    // Only the file name is shown; ControllaDatiArchiviazione later requires the box to hold a
    // simple name.
    txtPercorsoDocumento->setText(QFileInfo(scelto).fileName());
    UltimoPercorso() = scelto;
}

QString frmArchivia::PercorsoFileDocumento() const
{
    const QString nome = txtPercorsoDocumento->text();
    // A chosen file that exists is returned as is. A row's folder such as "D:/Arch" with "a.pdf"
    // in the box goes through UnisciPercorso. A name with path parts gives "".
    if (!PercorsoDocumento.isEmpty()) {
        if (QFileInfo(PercorsoDocumento).isFile())
            return PercorsoDocumento;
        return NomeSemplice(nome) ? UnisciPercorso(PercorsoDocumento, nome) : QString();
    }
    if (NomeSemplice(nome))
        return UnisciPercorso(Stato().CartellaDocumenti, nome);
    return {};
}

void frmArchivia::VisualizzaDocumento()
{
    const QString percorso = PercorsoFileDocumento();
    // When there is no path, nothing opens and no message is shown.
    if (!percorso.isEmpty())
        ApriDocumentoConAvviso(percorso, this);
}

QString frmArchivia::DocumentoDaInviare()
{
    return PercorsoFileDocumento();
}

bool frmArchivia::ControllaDatiArchiviazione()
{
    // The source is checked only for a new filing; a hidden file is refused too. A modification
    // changes a record whose file is already archived.
    if (!m_modifica) {
        const QFileInfo fi(PercorsoDocumento);
        if (PercorsoDocumento.isEmpty() || !fi.isFile() || fi.isHidden() || txtPercorsoDocumento->text().isEmpty()) {
            MostraMessaggio(QStringLiteral("Documento da archiviare inesistente."), Icona::Esclamativa);
            return false;
        }
        if (!NomeSemplice(txtPercorsoDocumento->text())) {
            MostraMessaggio(TestoNomeConPercorso(QStringLiteral("del documento da archiviare")), Icona::Esclamativa);
            return false;
        }
    }
    return ControllaCampi();
}

void frmArchivia::Archivia()
{
    // DateConvalidate runs first; if it fails, no other check runs.
    if (!DateConvalidate() || !ControllaDatiArchiviazione())
        return;
    if (m_modifica)
        ModificaEsistente();
    else
        ArchiviaNuovo();
}

void frmArchivia::ArchiviaNuovo()
{
    const StatoCondiviso &stato = Stato();
    EsitoArchiviazione esito;
    // The flag is true only with link type 0 and CopiaDocumento off. Sources that are left behind
    // come back in SorgentiNonEliminate.
    if (!ArchiviaDocumentoDellaFinestra(stato.TipoCollegamento == 0 && !stato.CopiaDocumento, esito))
        return;
    IdContatto = esito.IdContatto;
    lblProtocollo->setText(esito.Protocollo);
    // The box now shows the name the document got in the archive.
    txtPercorsoDocumento->setText(esito.Stampa);
    // The messages' loops may close the window: it is cleared only if it is still there.
    const QPointer<frmArchivia> viva(this);
    MostraMessaggio(ConAvvisi(QStringLiteral("Documento archiviato correttamente,Protocollo: ") + esito.Protocollo
                                  + QLatin1Char('.'),
                              esito.Avvisi),
                    Icona::Informazione);
    // One warning per source left in place, shown after the success message.
    for (const QString &sorgente : std::as_const(esito.SorgentiNonEliminate))
        MostraMessaggio(QStringLiteral("Impossibile eliminare il documento originale %1: il documento è stato "
                                       "archiviato, il file originale è rimasto al suo posto.")
                            .arg(QDir::toNativeSeparators(sorgente)),
                        Icona::Esclamativa);
    if (viva)
        PulisciCampi();
}

void frmArchivia::ModificaEsistente()
{
    ArchiviazioneDaModificare modifica;
    modifica.Protocollo = lblProtocollo->text();
    modifica.StampaOriginale = m_stampaOriginale;
    modifica.Stampa = txtPercorsoDocumento->text();
    modifica.Dati = DatiDellaFinestra();
    EsitoModifica esito;
    try {
        // Opening the connection is inside the try, so a failure to connect is reported like any
        // other Errore. The connection closes before any message is shown.
        Connessione connessione(Stato().StringaConnessione);
        esito = ModificaArchiviazione(connessione, modifica);
    } catch (const Errore &e) {
        MostraErroreArchiviazione(e);
        return;
    }
    // Trovata is false when no record has that protocol number.
    if (!esito.Trovata) {
        MostraMessaggio(QStringLiteral("Numero di protocollo inesistente, impossibile archiviare il documento"),
                        Icona::Critica);
        return;
    }
    IdContatto = esito.IdContatto;
    const QPointer<frmArchivia> viva(this);
    MostraMessaggio(QStringLiteral("Archiviazione Documento modificata correttamente,Protocollo: ")
                        + lblProtocollo->text() + QLatin1Char('.'),
                    Icona::Informazione);
    if (viva)
        PulisciCampi();
}

void frmArchivia::PulisciCampi()
{
    FinestraArchiviazione::PulisciCampi();
    PercorsoDocumento.clear();
    m_stampaOriginale.clear();
    // m_modifica is set to false before setModifica, so esceDallaModifica is false and the fields
    // are not cleared twice. The window then closes.
    if (m_modifica) {
        m_modifica = false;
        setModifica(false);
        close();
    }
}
