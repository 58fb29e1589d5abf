#include "frmArchiviaCartella.h"

#include "ApriDocumentoConAvviso.h"
#include "Connessione.h"
#include "ErroriArchiviazione.h"
#include "GuidaContestuale.h"
#include "Messaggi.h"
#include "Percorsi.h"
#include "RapportoArchiviazione.h"
#include "RegistroFinestre.h"
#include "ScatolaAvanzamento.h"
#include "Selettori.h"
#include "StatoCondiviso.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>

#include <memory>

namespace
{
// What the filing left out, named after its success: the first few paths and how many.
QString TestoEsclusi(const QStringList &esclusi)
{
    constexpr int Nominati = 5;
    if (esclusi.isEmpty())
        return QString();
    QString testo = esclusi.size() == 1
                        ? QStringLiteral("\r\nNon è stato archiviato 1 elemento che non è un file né una cartella "
                                         "(collegamento, pipe o dispositivo): ")
                        : QStringLiteral("\r\nNon sono stati archiviati %1 elementi che non sono file né cartelle "
                                         "(collegamenti, pipe o dispositivi): ")
                              .arg(esclusi.size());
    testo += esclusi.mid(0, Nominati).join(QStringLiteral(", "));
    if (esclusi.size() > Nominati)
        testo += QStringLiteral(" e altri %1").arg(esclusi.size() - Nominati);
    return testo + QLatin1Char('.');
}
} // namespace

frmArchiviaCartella::frmArchiviaCartella(QWidget *parent)
    : FinestraArchiviazione(QStringLiteral("frmArchiviaCartella"), QStringLiteral("Archivia intera Cartella"),
                            QStringLiteral("  Archiviazione Cartella"), parent)
{
    // The subject is always the folder's name.
    txtArgomento->setReadOnly(true);
    QPalette tavolozza = txtArgomento->palette();
    tavolozza.setColor(QPalette::Base, QColor(192, 255, 255));
    txtArgomento->setPalette(tavolozza);
    cmdCercaArg->setEnabled(false);
    // The contact frame has no help pop-up here.
    ImpostaContestoGuida(fraContatti, 0);
    RegistroFinestre::InAltoASinistraAllaPrimaApertura(this);
}

void frmArchiviaCartella::SfogliaDocumento()
{
    const QString scelta = SelezionaCartella(this, QStringLiteral("Seleziona il percorso della cartella da archiviare :"));
    if (scelta.isEmpty())
        return;
    PercorsoDocumento = scelta;
    // A root has no name: the boxes stay empty and the filing is refused.
    const QString nome = scelta.mid(scelta.lastIndexOf(QLatin1Char('/')) + 1);
    txtPercorsoDocumento->setText(nome);
    txtArgomento->setText(nome);
}

QString frmArchiviaCartella::PercorsoCartella() const
{
    if (!PercorsoDocumento.isEmpty())
        return PercorsoDocumento;
    const QString nome = txtPercorsoDocumento->text();
    return NomeSemplice(nome) ? UnisciPercorso(Stato().CartellaDocumenti, nome) : QString();
}

void frmArchiviaCartella::VisualizzaDocumento()
{
    const QString percorso = PercorsoCartella();
    if (!percorso.isEmpty())
        ApriDocumentoConAvviso(percorso, this);
}

QString frmArchiviaCartella::DocumentoDaInviare()
{
    // The mail program attaches files only: the mail starts without a folder.
    const QString percorso = PercorsoCartella();
    return QFileInfo(percorso).isFile() ? percorso : QString();
}

bool frmArchiviaCartella::ControllaDatiArchiviazione()
{
    if (PercorsoDocumento.isEmpty() || !QFileInfo::exists(PercorsoDocumento) || txtPercorsoDocumento->text().isEmpty()) {
        MostraMessaggio(QStringLiteral("Documento da archiviare inesistente."), Icona::Esclamativa);
        return false;
    }
    if (!NomeSemplice(txtPercorsoDocumento->text())) {
        MostraMessaggio(TestoNomeConPercorso(QStringLiteral("della cartella da archiviare")), Icona::Esclamativa);
        return false;
    }
    return ControllaCampi();
}

void frmArchiviaCartella::Archivia()
{
    if (!DateConvalidate() || !ControllaDatiArchiviazione())
        return;
    const StatoCondiviso &stato = Stato();
    CartellaDaArchiviare cartella;
    cartella.Sorgente = PercorsoDocumento;
    cartella.NomeCartella = txtPercorsoDocumento->text();
    cartella.CartellaDocumenti = stato.CartellaDocumenti;
    cartella.Dati = DatiDellaFinestra();
    const QString stringa = stato.StringaConnessione;

    // The progress box runs events while the copy goes on: this window may
    // be gone when the copy returns, and the copy then stops.
    QPointer<frmArchiviaCartella> guardia(this);
    std::unique_ptr<QProgressDialog> avanzamento = ScatolaAvanzamento(
        QStringLiteral("Copia della cartella %1 nella cartella dei documenti...").arg(cartella.NomeCartella),
        windowTitle(), 1000, QStringLiteral("Annulla"));
    avanzamento->setObjectName(QStringLiteral("prgCopia"));
    avanzamento->setAutoReset(false);
    QProgressDialog *scatola = avanzamento.get();
    QElapsedTimer ultimo;
    auto segui = [guardia, scatola, &ultimo](qint64 fatti, qint64 totale, const QString &) {
        if (!guardia || scatola->wasCanceled())
            return false;
        // Once shown, the box runs events itself as its value moves; before
        // that, and while it stands still, they run every 50 ms.
        const int valore = totale > 0 ? int(fatti * 1000 / totale) : 0;
        if (valore != scatola->value())
            scatola->setValue(valore);
        if (!ultimo.isValid() || ultimo.elapsed() >= 50) {
            ultimo.start();
            QApplication::processEvents();
        }
        return guardia && !scatola->wasCanceled();
    };

    std::optional<EsitoArchiviazione> esito;
    try {
        Connessione connessione(stringa);
        esito = ArchiviaCartella(connessione, cartella, segui);
    } catch (const Errore &e) {
        avanzamento.reset();
        // Rolled back and closed by now: nothing waits on this message.
        if (guardia)
            MostraErroreArchiviazione(e);
        return;
    }
    avanzamento.reset();
    if (!guardia || !esito)
        return;
    IdContatto = esito->IdContatto;
    lblProtocollo->setText(esito->Protocollo);
    MostraMessaggio(ConAvvisi(QStringLiteral("Cartella documenti archiviata correttamente, Protocollo: ")
                                  + esito->Protocollo + QStringLiteral(". ") + TestoEsclusi(esito->Esclusi),
                              esito->Avvisi),
                    Icona::Informazione);
    if (guardia)
        PulisciCampi();
}
