/*
 * Builds the settings window and carries its values to and from storage. The constructor lays out
 * two tabs and the buttons, then carica fills the controls from LeggiValoriImpostazioni. Checking
 * the mode option there fires sceltoModo, which enables the path groups of that mode. On
 * confirmation, valori reads the controls back and ConfermaImpostazioni writes them, with a
 * progress dialog made only once a copy reports; then the window closes. Closing is refused while
 * the program has never been confirmed, and the protocol label is refreshed from the database or
 * from frmProtocollo's signal.
 */
#include "frmImposta.h"

#include "AreaScorrevole.h"
#include "ConfermaImpostazioni.h"
#include "GuidaContestuale.h"
#include "Impostazioni.h"
#include "Messaggi.h"
#include "ModificaProtocollo.h"
#include "RegistroFinestre.h"
#include "ScatolaAvanzamento.h"
#include "Selettori.h"
#include "StatoCondiviso.h"
#include "frmProtocollo.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

#include <memory>

namespace
{
constexpr int ContestoGuidaImpostazioni = 1700;
constexpr int RigheElencoFalliti = 15;

// Each option's id is its position in testi, so checkedId gives the stored value directly and
// button(i) finds the option for value i; the group is a child of proprietario, and the buttons
// become children through the layout.
QButtonGroup *creaOpzioni(QWidget *proprietario, const QString &nome, const QStringList &testi, QBoxLayout *layout)
{
    auto *gruppo = new QButtonGroup(proprietario);
    gruppo->setObjectName(nome);
    for (int i = 0; i < testi.size(); ++i) {
        auto *opzione = new QRadioButton(testi.at(i));
        opzione->setObjectName(nome + QString::number(i));
        gruppo->addButton(opzione, i);
        layout->addWidget(opzione);
    }
    return gruppo;
}

// The label of a box, pointing at it.
QLabel *etichettaPer(const QString &testo, QWidget *casella)
{
    auto *etichetta = new QLabel(testo);
    etichetta->setBuddy(casella);
    return etichetta;
}

QLineEdit *creaCasella(const QString &nome)
{
    auto *casella = new QLineEdit;
    casella->setObjectName(nome);
    casella->setMinimumWidth(320);
    return casella;
}

// A set Errore means the old folder could not be read, so no list follows; otherwise every failure
// is listed, up to RigheElencoFalliti lines.
QString testoCopiaNonRiuscita(const QString &vecchia, const EsitoCopiaArchivio &copia)
{
    if (!copia.Errore.isEmpty())
        return copia.Errore + QStringLiteral("\nNessun documento è stato copiato nella nuova cartella di archiviazione.");
    QString testo = QStringLiteral("I seguenti documenti non sono stati copiati nella nuova cartella di archiviazione "
                                   "e restano nella cartella %1:")
                        .arg(QDir::toNativeSeparators(vecchia));
    for (int i = 0; i < copia.Falliti.size() && i < RigheElencoFalliti; ++i)
        testo += QLatin1Char('\n') + copia.Falliti.at(i);
    // Example: 20 failures show the first 15 lines, then "... e altri 5.".
    if (copia.Falliti.size() > RigheElencoFalliti)
        testo += QStringLiteral("\n... e altri %1.").arg(copia.Falliti.size() - RigheElencoFalliti);
    return testo;
}
} // namespace

frmImposta::frmImposta(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("frmImposta"));
    setWindowTitle(QStringLiteral("Impostazioni..."));
    ImpostaContestoGuida(this, ContestoGuidaImpostazioni);

    auto *banner = new QLabel(QLatin1String(TitoloApplicazione));
    banner->setObjectName(QStringLiteral("imgTitolo"));
    banner->setMinimumHeight(40);
    banner->setStyleSheet(QStringLiteral(
        "QLabel { color: white; font-weight: bold; font-size: 16pt; padding-left: 12px;"
        " background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #1f3f7f, stop:1 #8fb0e0); }"));

    // Tab 0 holds the general page and tab 1 the email page; carica relies on these indexes.
    m_ssTab = new QTabWidget;
    m_ssTab->setObjectName(QStringLiteral("ssTab"));
    m_ssTab->addTab(creaGenerali(), QStringLiteral("Impostazioni Generali"));
    m_ssTab->addTab(creaEmail(), QStringLiteral("Impostazione email"));

    auto *cmdOK = new QPushButton(style()->standardIcon(QStyle::SP_DialogApplyButton), QStringLiteral("&Conferma"));
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    auto *cmdAnnulla = new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton), QStringLiteral("C&hiudi"));
    cmdAnnulla->setObjectName(QStringLiteral("cmdAnnulla"));
    connect(cmdOK, &QPushButton::clicked, this, &frmImposta::conferma);
    connect(cmdAnnulla, &QPushButton::clicked, this, &frmImposta::chiudi);

    auto *pulsanti = new QHBoxLayout;
    pulsanti->addStretch();
    pulsanti->addWidget(cmdOK);
    pulsanti->addWidget(cmdAnnulla);

    // On a low screen the pages scroll; the banner and the buttons stay in sight.
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(banner);
    // The scrolling area takes all the spare height, with stretch 1.
    layout->addWidget(new AreaScorrevole(m_ssTab), 1);
    layout->addLayout(pulsanti);

    // Runs last because it checks options and fills boxes that creaGenerali and creaEmail made,
    // and the mode option's signal reaches groups built there.
    carica();
}

QWidget *frmImposta::creaGenerali()
{
    auto *pagina = new QWidget;

    auto *fraUtilizzo = new QGroupBox(QStringLiteral("Tipo di Funzionamento"));
    fraUtilizzo->setObjectName(QStringLiteral("fraUtilizzo"));
    auto *layoutUtilizzo = new QVBoxLayout(fraUtilizzo);
    // Ids 0, 1 and 2 match the Modo values stored under CollegaSorvena.
    m_optFunzionamento = creaOpzioni(this, QStringLiteral("optFunzionamento"),
                                     {QStringLiteral("Server"), QStringLiteral("Client"),
                                      QStringLiteral("Collega ad Sorvena")},
                                     layoutUtilizzo);
    // idToggled fires both for the option being unchecked and for the one being checked; only the
    // checked one changes the enabled groups.
    connect(m_optFunzionamento, &QButtonGroup::idToggled, this, [this](int id, bool scelto) {
        if (scelto)
            sceltoModo(id);
    });

    m_fraDocumenti = new QGroupBox(QStringLiteral("Gestisci Archiviazione Documenti"));
    m_fraDocumenti->setObjectName(QStringLiteral("fraDocumenti"));
    auto *layoutDocumenti = new QVBoxLayout(m_fraDocumenti);
    // Id 0 is copy and id 1 is move, matching Copia true and false in carica and valori.
    m_optGestioneDoc = creaOpzioni(this, QStringLiteral("optGestioneDoc"),
                                   {QStringLiteral("Crea una copia del  documento in archivio"),
                                    QStringLiteral("Sposta il documento in archivio")},
                                   layoutDocumenti);
    layoutDocumenti->addStretch();

    auto *riga = new QHBoxLayout;
    riga->addWidget(fraUtilizzo);
    riga->addWidget(m_fraDocumenti, 1);

    m_fraImposta = new QGroupBox(QStringLiteral("Percorsi"));
    m_fraImposta->setObjectName(QStringLiteral("fraImposta"));
    m_txtPercorsoCartella = creaCasella(QStringLiteral("txtPercorsoCartella"));
    m_txtDatabase = creaCasella(QStringLiteral("txtDatabase"));
    auto *grigliaPercorsi = new QGridLayout(m_fraImposta);
    grigliaPercorsi->addWidget(etichettaPer(QStringLiteral("Percorso Cartella documenti :"), m_txtPercorsoCartella), 0, 0);
    grigliaPercorsi->addWidget(m_txtPercorsoCartella, 0, 1);
    grigliaPercorsi->addWidget(
        creaSfoglia(QStringLiteral("cmdPercorsoCartella"), QStringLiteral("S&foglia"), m_txtPercorsoCartella,
                    QStringLiteral("Seleziona il percorso della cartella che contiene i documenti in formato PDF:")),
        0, 2);
    grigliaPercorsi->addWidget(etichettaPer(QStringLiteral("Percorso Cartella Database :"), m_txtDatabase), 1, 0);
    grigliaPercorsi->addWidget(m_txtDatabase, 1, 1);
    grigliaPercorsi->addWidget(
        creaSfoglia(QStringLiteral("cmdPercorsoDatabase"), QStringLiteral("Sf&oglia"), m_txtDatabase,
                    QStringLiteral("Seleziona il percorso della cartella dove è installato il programma 'Sorvena':")),
        1, 2);

    m_fraNormale = new QGroupBox(QStringLiteral("Cartella archiviazione documenti "));
    m_fraNormale->setObjectName(QStringLiteral("fraNormale"));
    m_txtPercorsoArchivia = creaCasella(QStringLiteral("txtPercorsoArchivia"));
    auto *rigaArchivia = new QHBoxLayout(m_fraNormale);
    rigaArchivia->addWidget(etichettaPer(QStringLiteral("Percorso Cartella :"), m_txtPercorsoArchivia));
    rigaArchivia->addWidget(m_txtPercorsoArchivia, 1);
    rigaArchivia->addWidget(
        creaSfoglia(QStringLiteral("cmdPercArchivia"), QStringLiteral("S&foglia"), m_txtPercorsoArchivia,
                    QStringLiteral("Seleziona il percorso della cartella di archiviazione documenti:")));

    auto *frame1 = new QGroupBox(QStringLiteral("Cartella documenti acquisiti da scanner "));
    frame1->setObjectName(QStringLiteral("Frame1"));
    m_txtCartScanner = creaCasella(QStringLiteral("txtCartScanner"));
    auto *rigaScanner = new QHBoxLayout(frame1);
    rigaScanner->addWidget(etichettaPer(QStringLiteral("Percorso Cartella :"), m_txtCartScanner));
    rigaScanner->addWidget(m_txtCartScanner, 1);
    rigaScanner->addWidget(
        creaSfoglia(QStringLiteral("cmdCartDocScanner"), QStringLiteral("S&foglia"), m_txtCartScanner,
                    QStringLiteral("Seleziona il percorso della cartella dei documenti pdf scannerizzati:")));

    auto *fraProtocollo = new QGroupBox(QStringLiteral("Protocollo"));
    fraProtocollo->setObjectName(QStringLiteral("fraProtocollo"));
    m_lblProtocollo = new QLabel;
    m_lblProtocollo->setObjectName(QStringLiteral("lblProtocollo"));
    m_lblProtocollo->setMinimumWidth(120);
    m_lblProtocollo->setFrameShape(QFrame::Panel);
    m_lblProtocollo->setFrameShadow(QFrame::Sunken);
    m_lblProtocollo->setStyleSheet(QStringLiteral("QLabel { background-color: rgb(192, 255, 192); padding: 2px; }"));
    m_cmdModProtocollo = new QPushButton(QStringLiteral("&Modifica"));
    m_cmdModProtocollo->setObjectName(QStringLiteral("cmdModProtocollo"));
    connect(m_cmdModProtocollo, &QPushButton::clicked, this, &frmImposta::ApriProtocollo);
    auto *rigaProtocollo = new QHBoxLayout(fraProtocollo);
    rigaProtocollo->addWidget(new QLabel(QStringLiteral("Ultimo nr. Protocollo :")));
    rigaProtocollo->addWidget(m_lblProtocollo);
    rigaProtocollo->addStretch();
    rigaProtocollo->addWidget(m_cmdModProtocollo);

    auto *layout = new QVBoxLayout(pagina);
    layout->addLayout(riga);
    layout->addWidget(m_fraImposta);
    layout->addWidget(m_fraNormale);
    layout->addWidget(frame1);
    layout->addWidget(fraProtocollo);
    return pagina;
}

QWidget *frmImposta::creaEmail()
{
    auto *pagina = new QWidget;
    auto *fraMail = new QGroupBox(QStringLiteral("Impostazione sistema posta elettronica"));
    fraMail->setObjectName(QStringLiteral("fraMail"));
    auto *layoutMail = new QVBoxLayout(fraMail);
    m_optEmail = new QButtonGroup(this);
    m_optEmail->setObjectName(QStringLiteral("optEmail"));
    const QStringList testi{QStringLiteral("Utilizzo servizio MAPI"), QStringLiteral("Utilizzo Microsoft Outlook")};
    const QStringList spiegazioni{
        QStringLiteral("Archivia i messaggi della posta in arrivo del programma di posta predefinito."),
        QStringLiteral("Archivia i messaggi di una cartella di posta scelta.")};
    for (int i = 0; i < testi.size(); ++i) {
        auto *opzione = new QRadioButton(testi.at(i));
        opzione->setObjectName(QStringLiteral("optEmail") + QString::number(i));
        m_optEmail->addButton(opzione, i);
        auto *spiegazione = new QLabel(spiegazioni.at(i));
        spiegazione->setContentsMargins(24, 0, 0, 8);
        layoutMail->addWidget(opzione);
        layoutMail->addWidget(spiegazione);
    }
    auto *layout = new QVBoxLayout(pagina);
    layout->addWidget(fraMail);
    layout->addStretch();
    return pagina;
}

QPushButton *frmImposta::creaSfoglia(const QString &nome, const QString &testo, QLineEdit *casella,
                                      const QString &richiesta)
{
    auto *pulsante = new QPushButton(testo);
    pulsante->setObjectName(nome);
    // A cancelled choice returns an empty text and leaves the box as it was; a chosen path is
    // shown with native separators.
    connect(pulsante, &QPushButton::clicked, this, [this, casella, richiesta] {
        const QString scelta = SelezionaCartella(this, richiesta);
        if (!scelta.isEmpty())
            casella->setText(QDir::toNativeSeparators(scelta));
    });
    return pulsante;
}

void frmImposta::carica()
{
    // The window always opens on the first page, with the email page disabled.
    m_ssTab->setCurrentIndex(0);
    m_ssTab->setTabEnabled(1, false);

    QString errore;
    const ValoriImpostazioni v = LeggiValoriImpostazioni(&errore);
    // Checking the option fires idToggled and so sceltoModo, which in mode 0 fills the archive box
    // from the settings file.
    m_optFunzionamento->button(v.Modo)->setChecked(true);
    // In mode 0 the two linked paths stay empty; the archive path comes from sceltoModo instead.
    if (v.Modo != 0) {
        m_txtPercorsoCartella->setText(v.CartellaPDF);
        m_txtDatabase->setText(v.DataBase);
    }
    // Always the stored choice, in every mode, so one option is always shown.
    m_optGestioneDoc->button(v.Copia ? 0 : 1)->setChecked(true);
    // The loader gives only 0 or 1, the two ids of m_optEmail.
    m_optEmail->button(v.TipoEmail)->setChecked(true);
    // The scanner folder is shown in every mode.
    m_txtCartScanner->setText(v.CartellaDocScanner);
    MostraProtocollo();
    // The write-back failure is shown after the form is filled, so the stored values are still on
    // screen.
    if (!errore.isEmpty())
        MostraMessaggio(errore, Icona::Critica);
}

void frmImposta::sceltoModo(int modo)
{
    // Mode 0 edits only the archive folder and the document handling; modes 1 and 2 edit only the
    // linked paths.
    if (modo == 0)
        AbilitaPercorsoArchivio();
    else
        AbilitaPercorsiCollegati();
    // Only mode 1 turns off the counter's Modifica button.
    m_cmdModProtocollo->setEnabled(modo != 1);
}

void frmImposta::AbilitaPercorsoArchivio()
{
    m_fraImposta->setEnabled(false);
    m_fraNormale->setEnabled(true);
    // Read from the file each time, so switching to another mode and back drops a path that was
    // typed but not confirmed.
    m_txtPercorsoArchivia->setText(LeggiIni(QStringLiteral("Percorsi"), QStringLiteral("CartellaArchivio")));
    m_fraDocumenti->setEnabled(true);
}

void frmImposta::AbilitaPercorsiCollegati()
{
    m_fraImposta->setEnabled(true);
    m_fraNormale->setEnabled(false);
    // Emptying the box does no harm, because ConfermaImpostazioni writes CartellaArchivio only in
    // mode 0.
    m_txtPercorsoArchivia->clear();
    m_fraDocumenti->setEnabled(false);
}

void frmImposta::ApriProtocollo()
{
    // Apri may give back no window; then nothing is connected.
    auto *protocollo = RegistroFinestre::Apri<frmProtocollo>(QStringLiteral("frmProtocollo"));
    if (!protocollo)
        return;
    // UniqueConnection keeps a window already connected on an earlier click from calling the slot
    // twice.
    connect(protocollo, &frmProtocollo::ProtocolloSalvato, this, &frmImposta::MostraProtocolloSalvato,
            Qt::UniqueConnection);
}

void frmImposta::MostraProtocolloSalvato(qint32 numero, qint32 anno)
{
    // Shows the pair just saved without reading the database again.
    m_lblProtocollo->setText(QString::number(numero) + QLatin1Char('/') + QString::number(anno));
}

void frmImposta::MostraProtocollo()
{
    // An unreadable or empty table leaves the label blank, since TestoUltimoProtocollo returns an
    // empty text then.
    m_lblProtocollo->setText(TestoUltimoProtocollo(Stato().StringaConnessione));
}

ValoriImpostazioni frmImposta::valori() const
{
    ValoriImpostazioni v;
    // checkedId is -1 when nothing is checked; qMax turns that into 0, the server mode.
    v.Modo = static_cast<qint16>(qMax(0, m_optFunzionamento->checkedId()));
    v.CartellaPDF = m_txtPercorsoCartella->text();
    v.DataBase = m_txtDatabase->text();
    v.CartellaArchivio = m_txtPercorsoArchivia->text();
    v.CartellaDocScanner = m_txtCartScanner->text();
    // Anything but the move option, -1 included, means copy.
    v.Copia = m_optGestioneDoc->checkedId() != 1;
    // Anything but option 1 stores 0.
    v.TipoEmail = m_optEmail->checkedId() == 1 ? 1 : 0;
    return v;
}

void frmImposta::conferma()
{
    // The progress dialog's loop and the messages' loops may close this
    // window; the confirmation is carried through without it.
    const QPointer<frmImposta> viva(this);
    std::unique_ptr<QProgressDialog> avanzamento;
    // The dialog is made on the first call and sized by its total: with 40 entries, the call (1,
    // 40) creates it with 40 steps and shows 1. If the window is already gone by then, no dialog
    // is made and later calls do nothing.
    auto progresso = [&](int fatti, int totale) {
        if (!avanzamento && viva) {
            avanzamento = ScatolaAvanzamento(QStringLiteral("Copia dei documenti nella nuova cartella di archiviazione..."),
                                             QLatin1String(TitoloApplicazione), totale);
        }
        if (avanzamento)
            avanzamento->setValue(fatti);
    };
    // Read before ConfermaImpostazioni rewrites the key, so a copy failure names the folder the
    // documents were left in.
    const QString vecchia = LeggiIni(QStringLiteral("Percorsi"), QStringLiteral("CartellaArchivio"));
    const EsitoConferma esito = ConfermaImpostazioni(valori(), progresso);
    // The dialog is closed before any message appears.
    avanzamento.reset();

    // A failed copy is reported even when the settings were written; both messages can appear,
    // with the copy message first.
    if (esito.ArchivioCopiato && !esito.Copia.Riuscito())
        MostraMessaggio(testoCopiaNonRiuscita(vecchia, esito.Copia), Icona::Critica);
    // A refusal before writing, or a failed write, shows its message and keeps the window open for
    // a change.
    if (!esito.Confermata) {
        MostraMessaggio(esito.Messaggio, esito.IconaMessaggio);
        return;
    }
    // Runs after a successful write even if the window was closed meanwhile.
    LeggiImpostazioni();
    if (viva)
        chiudi();
}

void frmImposta::chiudi()
{
    // Inside the main window the frame closes, and the window with it.
    RegistroFinestre::Cornice(this)->close();
}

// Lets the window close only once the confirmation mark is stored; until then, every close is
// answered with a request to set the program.
bool frmImposta::PuoChiudere()
{
    if (ProgrammaSettato())
        return true;
    MostraMessaggio(QStringLiteral("Assegnare al programma le impostazioni per il corretto funzionamento."),
                    Icona::Informazione);
    return false;
}

void frmImposta::closeEvent(QCloseEvent *evento)
{
    // An ignored event keeps the window open, with the message PuoChiudere has shown.
    if (PuoChiudere())
        evento->accept();
    else
        evento->ignore();
}

bool frmImposta::event(QEvent *evento)
{
    // In the main window's area: a fixed frame with only the close box, at the top-left corner.
    if (evento->type() == QEvent::ParentChange) {
        // The event comes when the window is placed in a frame of the main window's area; outside
        // such a frame nothing changes.
        if (auto *sotto = qobject_cast<QMdiSubWindow *>(parentWidget())) {
            sotto->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                  | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
            RegistroFinestre::PortaInAltoASinistra(this);
        }
    }
    return QWidget::event(evento);
}
