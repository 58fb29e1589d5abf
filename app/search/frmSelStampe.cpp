/*
 * A document search that copies the found documents into a destination folder, whose path is kept
 * in the settings under Percorsi/CartellaLocale. Cerca checks the year and the folder, then either
 * opens a lookup for the number and no-type modes, where ValoreDiRitorno copies the single chosen
 * file, or copies every match at once through copiaTutti. copiaTutti shows a progress box, turns
 * the outcome of PrelevaDoc into one of several messages, and can then open the list file it
 * wrote.
 */
#include "frmSelStampe.h"

#include "ApriDocumentoConAvviso.h"
#include "ControlliRicerca.h"
#include "GuidaContestuale.h"
#include "Impostazioni.h"
#include "Messaggi.h"
#include "PrelievoDocumenti.h"
#include "ScatolaAvanzamento.h"
#include "Selettori.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace
{
const QString Percorsi = QStringLiteral("Percorsi");
const QString CartellaLocale = QStringLiteral("CartellaLocale");
} // namespace

frmSelStampe::frmSelStampe(QWidget *parent)
    : RicercaDocumenti(FinestraDocumenti::SelStampe, parent)
{
    setObjectName(QStringLiteral("frmSelStampe"));
    setWindowTitle(QStringLiteral("Seleziona Documenti"));
    ImpostaContestoGuida(this, 3000);

    auto *intestazione = IntestazioneRicerca(QStringLiteral(" Crea Selezione documenti"), this);
    // Inserting at index 0 puts the heading above the controls the base class has already laid
    // out; the cast assumes the base layout is a vertical one.
    static_cast<QVBoxLayout *>(layout())->insertWidget(0, intestazione);

    auto *etichetta = new QLabel(QStringLiteral("Percorso destinazione documenti"), this);
    etichetta->setObjectName(QStringLiteral("lblPercorso"));
    m_percorso = new QLineEdit(this);
    m_percorso->setObjectName(QStringLiteral("txtPercorso"));
    m_percorso->setAccessibleName(etichetta->text());
    etichetta->setBuddy(m_percorso);
    auto *sfoglia = new QPushButton(QStringLiteral("&Sfoglia"), this);
    sfoglia->setObjectName(QStringLiteral("cmdPercorso"));
    connect(sfoglia, &QPushButton::clicked, this, &frmSelStampe::Sfoglia);
    auto *riga = new QHBoxLayout;
    riga->addWidget(m_percorso, 1);
    riga->addWidget(sfoglia);
    ZonaPropria()->addWidget(etichetta);
    ZonaPropria()->addLayout(riga);

    // The saved folder is loaded only when Carica succeeds.
    if (Carica())
        m_percorso->setText(LeggiIni(Percorsi, CartellaLocale));
}

void frmSelStampe::Sfoglia()
{
    // The folder dialog runs an event loop, so the window may be gone when it returns.
    QPointer<frmSelStampe> guardia(this);
    const QString scelta =
        SelezionaCartella(this, QStringLiteral("Seleziona una cartella esistente dove salvare i documenti:"));
    if (!guardia)
        return;
    // A cancelled dialog leaves the old text unchanged, yet the current text is still written to
    // the settings.
    if (!scelta.isEmpty())
        m_percorso->setText(scelta);
    QString errore;
    if (!ScriviIni(Percorsi, CartellaLocale, m_percorso->text(), &errore))
        MostraMessaggio(QStringLiteral("Impossibile salvare la cartella di destinazione nelle impostazioni: ") + errore,
                        Icona::Esclamativa);
}

bool frmSelStampe::destinazioneAccettata(const QString &cartella)
{
    const QString rifiuto = ControllaDestinazione(cartella);
    if (rifiuto.isEmpty())
        return true;
    MostraMessaggio(rifiuto, Icona::Esclamativa);
    return false;
}

void frmSelStampe::Cerca()
{
    const QString cartella = m_percorso->text();
    // The checks short-circuit: a rejected year stops the search before the folder is checked or
    // any second message is shown.
    if (!AnnoAccettato() || !destinazioneAccettata(cartella))
        return;
    const Interrogazione query = QueryDocumenti(FinestraDocumenti::SelStampe, Criteri());
    if (Modo() == ModoPerNumero || Modo() == ModoSenzaTipi)
        AvviaLookup(query);
    else
        copiaTutti(query, cartella);
}

void frmSelStampe::copiaTutti(const Interrogazione &query, const QString &cartella)
{
    // A window closed under the box's event loop: the copy stops at the next row.
    QPointer<frmSelStampe> guardia(this);
    // The box starts with a maximum of 0; the callback sets the real total and the progress on
    // each call.
    auto avanzamento = ScatolaAvanzamento(QStringLiteral("Copia dei documenti in corso..."),
                                          QStringLiteral("Seleziona Documenti"), 0);
    QProgressDialog *barra = avanzamento.get();
    EsitoPrelievo esito;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        // The callback returns false once the window is gone, which is how the copy is told to
        // stop.
        esito = PrelevaDoc(query, cartella, [guardia, barra](int fatti, int totale) {
            barra->setMaximum(totale);
            barra->setValue(fatti);
            return !guardia.isNull();
        });
    } catch (const Errore &e) {
        // The box is closed and the cursor restored before the modal message, so neither is left
        // hanging behind it.
        avanzamento.reset();
        QApplication::restoreOverrideCursor();
        MostraMessaggio(e.Testo(), Icona::Critica);
        return;
    }
    avanzamento.reset();
    QApplication::restoreOverrideCursor();
    // An interrupted copy returns silently, because the window may already have been deleted.
    if (esito.interrotto)
        return;

    const QString fileNonScritto =
        QStringLiteral("Impossibile scrivere l'elenco stampe selezionate %1.").arg(esito.fileElenco);
    // The cases are tried in order: no rows, a copy error, every document missing, and then
    // success, possibly partial.
    if (esito.righe == 0) {
        MostraMessaggio(QStringLiteral("Non ci sono documenti presenti relativamente ai parametri di zoziror formulati."),
                        Icona::Esclamativa);
        return;
    }
    // A copy error gives two messages, first "number description" and then the source that was not
    // found.
    if (esito.errore) {
        MostraMessaggio(QString::number(esito.errore->Numero()) + QLatin1Char(' ') + esito.errore->Descrizione(),
                        Icona::Nessuna);
        MostraMessaggio(esito.sorgenteInErrore + QStringLiteral(" Non trovato"), Icona::Informazione);
        return;
    }
    // For example, 5 rows with 5 missing documents lands here, and only the list-file warning can
    // follow.
    if (esito.mancanti == esito.righe) {
        MostraMessaggio(QStringLiteral("Documenti non Trovati. Controllare il percorso della cartella dei documenti PDF."),
                        Icona::Esclamativa, Pulsanti::Ok, QStringLiteral("Seleziona Documenti"));
        if (!esito.elencoScritto)
            MostraMessaggio(fileNonScritto, Icona::Esclamativa);
        return;
    }
    QString testo = QStringLiteral("Operazione conclusa, i documenti si trovano nella cartella ") + cartella
                    + QLatin1Char('.');
    // A partial result, such as 2 missing out of 5, appends " Documenti non trovati: 2." to the
    // message.
    if (esito.mancanti > 0)
        testo += QStringLiteral(" Documenti non trovati: %1.").arg(esito.mancanti);
    if (!esito.elencoScritto) {
        MostraMessaggio(testo + QLatin1Char(' ') + fileNonScritto, Icona::Esclamativa);
        return;
    }
    // The list is opened only when the user answers Si.
    if (MostraMessaggio(testo + QStringLiteral(" Visualizzare l'elenco stampe selezionate?"), Icona::Informazione,
                        Pulsanti::SiNo)
        != Risposta::Si)
        return;
    // The guard goes along because the window can close while the question is shown.
    ApriDocumentoConAvviso(esito.fileElenco, guardia);
}

void frmSelStampe::ValoreDiRitorno(const QStringList &riga)
{
    // The document folder is always the source here, whatever Percorso says.
    const QString nome = riga.constFirst();
    const QString cartella = m_percorso->text();
    // The folder is checked again here, since its text can change after the lookup has opened.
    if (!destinazioneAccettata(cartella))
        return;
    try {
        PrelevaDocSingolo(nome, cartella);
    } catch (const Errore &) {
        MostraMessaggio(QStringLiteral("Impossibile copiare ") + nome + QStringLiteral(" nella cartella ") + cartella
                            + QLatin1Char('.'),
                        Icona::Esclamativa);
        return;
    }
    MostraMessaggio(QStringLiteral("Operazione conclusa, Documento ") + nome + QStringLiteral(" copiato nella cartella ")
                        + cartella,
                    Icona::Informazione);
}
