/*
 * Shows the messages of a mailbox in a grid, marks those the database already holds as filed, and
 * files the chosen one with its attachments. Connetti signs mapMess on, asking for a place through
 * the mailbox dialog when none is saved or the saved one fails to open. RecuperaMessaggi fetches
 * and CaricaMessaggi refills the grid, checking each message against the database through a
 * read-only connection. Selecting a row makes its message current in mapMess and enables Archivia
 * only for rows not marked X, and ArchiviaMessaggio files that message through a connection of its
 * own. AbilitaComandi flips all log-on and log-off commands together, so log-ons and log-offs must
 * alternate.
 */
#include "frmLogMail.h"

#include "ArchiviazioneMail.h"
#include "Connessione.h"
#include "DateDb.h"
#include "DialogoCasellaPosta.h"
#include "ErroriCasella.h"
#include "GuidaContestuale.h"
#include "Impostazioni.h"
#include "LetturaMessaggio.h"
#include "Messaggi.h"
#include "RapportoArchiviazione.h"
#include "RegistroFinestre.h"
#include "StatoCondiviso.h"
#include "Twips.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QStatusBar>
#include <QStyle>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{
// Builds an action owned by padre, so it is deleted with the window. An empty suggerimento leaves
// the tooltip unset.
QAction *Azione(QObject *padre, const char *nome, const QString &testo, const QString &suggerimento = {})
{
    auto *azione = new QAction(testo, padre);
    azione->setObjectName(QLatin1String(nome));
    if (!suggerimento.isEmpty())
        azione->setToolTip(suggerimento);
    return azione;
}

// The wait cursor while the window works without yielding.
struct CursoreAttesa
{
    // Qt stacks override cursors, so each instance pops exactly the one it pushed. Declared inside
    // a block, it restores the cursor when the block ends, also when an exception leaves it.
    CursoreAttesa() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CursoreAttesa() { QApplication::restoreOverrideCursor(); }
};

// Gives the label of a recipient's kind for the address-book grid. A value outside the three cases
// gives an empty string.
QString Tipo(TipoDestinatario tipo)
{
    switch (tipo) {
    case TipoDestinatario::Principale:
        return QStringLiteral("A");
    case TipoDestinatario::Copia:
        return QStringLiteral("Cc");
    case TipoDestinatario::CopiaNascosta:
        return QStringLiteral("Ccn");
    }
    return {};
}
} // namespace

// CreaComandi must run before the layout is built, because the layout places mnuBar and tbrMail,
// which CreaComandi sets.
frmLogMail::frmLogMail(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("frmLogMail"));
    setWindowTitle(QStringLiteral("Gestione Mail"));
    // Closing deletes the window, so the handlers that show modal messages or dialogs hold a
    // QPointer and check afterwards that the window still exists.
    setAttribute(Qt::WA_DeleteOnClose);
    ImpostaContestoGuida(this, 1350);
    RegistroFinestre::InAltoASinistraAllaPrimaApertura(this);
    CreaComandi();

    // The grid starts with no rows, and its five columns follow the order of Colonna.
    grdMess = new QTableWidget(0, 5, this);
    grdMess->setObjectName(QStringLiteral("grdMess"));
    grdMess->setAccessibleName(QStringLiteral("Messaggi"));
    grdMess->setHorizontalHeaderLabels({QStringLiteral("ID"), QStringLiteral("Archiviato"),
                                        QStringLiteral("Data Ricezione"), QStringLiteral("Mittente"),
                                        QStringLiteral("Oggetto")});
    grdMess->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdMess->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdMess->setSelectionMode(QAbstractItemView::SingleSelection);
    grdMess->verticalHeader()->hide();
    // The subject takes whatever room the other columns leave.
    grdMess->horizontalHeader()->setStretchLastSection(true);
    // Every selection change goes to ScegliRiga, including those that clearing or refilling the
    // grid emits. ScegliRiga ignores them while m_occupato is set.
    connect(grdMess, &QTableWidget::itemSelectionChanged, this, [this] { ScegliRiga(grdMess->currentRow()); });

    auto *sbrMapi = new QStatusBar(this);
    sbrMapi->setObjectName(QStringLiteral("sbrMapi"));
    sbrMapi->setSizeGripEnabled(false);
    SessID = new QLabel(this);
    SessID->setObjectName(QStringLiteral("SessID"));
    MsgCnt = new QLabel(this);
    MsgCnt->setObjectName(QStringLiteral("MsgCnt"));
    sbrMapi->addWidget(SessID, 1);
    sbrMapi->addWidget(MsgCnt, 1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(mnuBar);
    layout->addWidget(tbrMail);
    layout->addWidget(grdMess, 1);
    layout->addWidget(sbrMapi);
    resize(Twips(9800, this), Twips(6000, this));
}

// Menu items and toolbar buttons for the same command are separate actions, and AbilitaComandi
// lists both kinds. This method sets their load-time enabled states and connects each one to its
// handler.
void frmLogMail::CreaComandi()
{
    auto *barraMenu = new QMenuBar(this);
    barraMenu->setObjectName(QStringLiteral("mnuBar"));
    QMenu *file = barraMenu->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("mnuFile"));
    mnuExit = file->addAction(QStringLiteral("E&sci"));
    mnuExit->setObjectName(QStringLiteral("mnuExit"));
    QMenu *posta = barraMenu->addMenu(QStringLiteral("&Posta"));
    posta->setObjectName(QStringLiteral("mnuPosta"));
    mnuLogOn = posta->addAction(QStringLiteral("&Connetti"));
    mnuLogOn->setObjectName(QStringLiteral("mnuLogOn"));
    mnuLogOff = posta->addAction(QStringLiteral("&Disconnetti"));
    mnuLogOff->setObjectName(QStringLiteral("mnuLogOff"));
    mnuTools = barraMenu->addMenu(QStringLiteral("&Strumenti"));
    mnuTools->setObjectName(QStringLiteral("mnuTools"));
    mnuCheck = mnuTools->addAction(QStringLiteral("&Recapita"));
    mnuCheck->setObjectName(QStringLiteral("mnuCheck"));
    mnuCheck->setShortcut(Qt::Key_F5);
    mnuAddress = mnuTools->addAction(QStringLiteral("&Rubrica indirizzi"));
    mnuAddress->setObjectName(QStringLiteral("mnuAddress"));
    mnuAddress->setShortcut(Qt::CTRL | Qt::Key_F1);
    // With this context, F5 and Ctrl+F1 fire only while focus is inside a widget that holds the
    // action. The addAction calls at the end add them to this window, so they work anywhere in it.
    for (QAction *a : {mnuCheck, mnuAddress})
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);

    tbrMail = new QToolBar(this);
    tbrMail->setObjectName(QStringLiteral("tbrMail"));
    tbrMail->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    QStyle *s = style();
    LogOn = Azione(this, "LogOn", QStringLiteral("Connetti"), QStringLiteral("Connetti"));
    LogOn->setIcon(s->standardIcon(QStyle::SP_DialogYesButton));
    logOff = Azione(this, "logOff", QStringLiteral("Disconnetti"), QStringLiteral("Disconnetti"));
    logOff->setIcon(s->standardIcon(QStyle::SP_DialogNoButton));
    azioneFetch = Azione(this, "fetch", QStringLiteral("Nuovi mess."), QStringLiteral("Recupera i mesaggi non letti"));
    azioneFetch->setIcon(s->standardIcon(QStyle::SP_BrowserReload));
    Nuovi = Azione(this, "Nuovi", QStringLiteral("Recupera Nuovi"));
    Tutti = Azione(this, "Tutti", QStringLiteral("Recupera Tutti"));
    auto *menuFetch = new QMenu(this);
    menuFetch->setObjectName(QStringLiteral("mnuFetch"));
    menuFetch->addAction(Nuovi);
    menuFetch->addAction(Tutti);
    address = Azione(this, "address", QStringLiteral("Rubrica"), QStringLiteral("Mostra la Rubrica"));
    global = Azione(this, "global", QStringLiteral("Globale"));
    recepient = Azione(this, "recepient", QStringLiteral("Destinatario"));
    compose = Azione(this, "compose", QStringLiteral("Nuovo messaggio"), QStringLiteral("Scrivi nuovo messaggio"));
    archivia = Azione(this, "archivia", QStringLiteral("Archivia"), QStringLiteral("Archivia le email e gli enventuali allegati"));
    archivia->setIcon(s->standardIcon(QStyle::SP_DialogSaveButton));
    Esci = Azione(this, "Esci", QStringLiteral("Esci"), QStringLiteral("Disconnette e chiude la finestra"));
    Esci->setIcon(s->standardIcon(QStyle::SP_DialogCloseButton));

    tbrMail->addAction(LogOn);
    tbrMail->addAction(logOff);
    tbrMail->addSeparator();
    fetch = new QToolButton(this);
    fetch->setObjectName(QStringLiteral("fetchPulsante"));
    fetch->setDefaultAction(azioneFetch);
    fetch->setMenu(menuFetch);
    // Clicking the button runs azioneFetch, which fetches unread messages only. The arrow opens
    // the menu that offers new or all messages.
    fetch->setPopupMode(QToolButton::MenuButtonPopup);
    fetch->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    tbrMail->addWidget(fetch);
    // Buttons 5 and 7 are never shown: the client's address book and compose
    // dialog are not part of this window.
    tbrMail->addSeparator();
    tbrMail->addAction(archivia);
    tbrMail->addSeparator();
    tbrMail->addAction(Esci);
    for (QAction *nascosta : {address, compose}) {
        nascosta->setVisible(false);
        nascosta->setEnabled(false);
    }
    // These two are disabled at load and are never added to the toolbar, but AbilitaComandi still
    // flips them along with the rest.
    global->setEnabled(false);
    recepient->setEnabled(false);

    // The states at load; AbilitaComandi inverts them at each log-on and log-off.
    logOff->setEnabled(false);
    azioneFetch->setEnabled(false);
    fetch->setEnabled(false);
    archivia->setEnabled(false);
    mnuLogOff->setEnabled(false);
    mnuTools->setEnabled(false);
    mnuCheck->setEnabled(false);
    mnuAddress->setEnabled(false);

    // The log-on shows dialogs and messages, and the window may be closed and deleted during them,
    // so the fetch runs only if the window still exists. A successful log-on fetches unread
    // messages at once.
    connect(LogOn, &QAction::triggered, this, [this] {
        const QPointer<frmLogMail> io(this);
        if (Connetti() && io)
            RecuperaMessaggi(false);
    });
    // The menu item forwards to the toolbar action, so both run the same lambda.
    connect(mnuLogOn, &QAction::triggered, LogOn, &QAction::trigger);
    connect(logOff, &QAction::triggered, this, &frmLogMail::Disconnetti);
    connect(mnuLogOff, &QAction::triggered, this, &frmLogMail::Disconnetti);
    connect(azioneFetch, &QAction::triggered, this, [this] { RecuperaMessaggi(false); });
    connect(Nuovi, &QAction::triggered, this, [this] { RecuperaMessaggi(false); });
    connect(Tutti, &QAction::triggered, this, [this] { RecuperaMessaggi(true); });
    connect(mnuCheck, &QAction::triggered, this, [this] { RecuperaMessaggi(false); });
    connect(mnuAddress, &QAction::triggered, this, &frmLogMail::MostraRubrica);
    connect(archivia, &QAction::triggered, this, &frmLogMail::ArchiviaMessaggio);
    connect(Esci, &QAction::triggered, this, &QWidget::close);
    connect(mnuExit, &QAction::triggered, this, &QWidget::close);
    addAction(mnuCheck);
    addAction(mnuAddress);
    // Keeps the menu bar inside the window instead of a platform's global menu bar.
    barraMenu->setNativeMenuBar(false);
    mnuBar = barraMenu;
}

// A filled list means a log-on is still in effect, and Disconnetti undoes it and flips the
// commands back. The session is then checked again, so one still open without a list is only
// signed off.
void frmLogMail::closeEvent(QCloseEvent *evento)
{
    if (m_listaRiempita)
        Disconnetti();
    if (mapMess.SessionID() != 0)
        mapMess.SignOff();
    QWidget::closeEvent(evento);
}

// Returns true only after a successful SignOn, and the caller then fetches. With a session already
// open it refuses with a message. For example, if the saved place fails with AccessoFallito, the
// dialog shows the reason. If the user then picks a place that opens, the loop breaks and that
// place is saved.
bool frmLogMail::Connetti()
{
    // The grid is cleared first, so a failed log-on leaves no old rows.
    SvuotaElenco();
    if (mapMess.SessionID() != 0) {
        MostraMessaggio(QStringLiteral("Sessione già creata."), Icona::Nessuna);
        return false;
    }
    // The client may show its log-on dialog: for a mailbox not chosen yet,
    // and again, at the saved place and with the reason, for one that no
    // longer opens. Only the user cancelling it ends the log-on.
    const QPointer<frmLogMail> io(this);
    const QString salvata = LeggiIni(QStringLiteral("email"), QStringLiteral("Casella"));
    QString posizione = salvata;
    QString motivo;
    for (;;) {
        // An empty place, which means nothing is saved yet, goes straight to the dialog with no
        // reason.
        if (!posizione.isEmpty()) {
            try {
                mapMess.SignOn(posizione);
                break;
            } catch (const Errore &e) {
                // Only a mailbox that fails to open is offered again. Any other error ends the
                // log-on without a message here.
                if (e.Numero() != ErroriCasella::AccessoFallito)
                    return false;
                motivo = QStringLiteral("La casella di posta non si può aprire. ") + e.Descrizione();
            }
        }
        posizione = SelezionaCasellaPosta(posizione, motivo);
        // The dialog runs its own event loop, and this window may be closed and deleted during it.
        if (!io)
            return false;
        if (posizione.isEmpty()) {
            MostraMessaggio(QStringLiteral("Accesso annullato"), Icona::Nessuna);
            return false;
        }
    }
    // Only a place that differs from the stored one is saved. A failure to save is shown but does
    // not undo the log-on.
    if (posizione != salvata) {
        QString errore;
        if (!ScriviIni(QStringLiteral("email"), QStringLiteral("Casella"), posizione, &errore)) {
            MostraMessaggio(QStringLiteral("Impossibile memorizzare la casella di posta nelle impostazioni: ") + errore,
                            Icona::Esclamativa);
            if (!io)
                return false;
        }
    }
    SessID->setText(QStringLiteral("ID = ") + QString::number(mapMess.SessionID()));
    AbilitaComandi();
    return true;
}

// Also resets both grid flags, so the next fill hides the ID column and sets the column widths
// again. Call it only after a log-on, because AbilitaComandi inverts whatever states it finds.
void frmLogMail::Disconnetti()
{
    mapMess.SignOff();
    AbilitaComandi();
    SvuotaElenco();
    m_listaRiempita = false;
    m_grigliaImpostata = false;
    SessID->clear();
}

// Inverts each command's enabled state instead of setting it. States stay right only if calls
// alternate from the load-time states. The split button follows azioneFetch. Archivia is not in
// this list, because ScegliRiga and TogliScelta handle it.
void frmLogMail::AbilitaComandi()
{
    for (QAction *a : {LogOn, logOff, azioneFetch, compose, address, global, recepient, mnuLogOn, mnuLogOff, mnuCheck,
                       mnuAddress})
        a->setEnabled(!a->isEnabled());
    fetch->setEnabled(azioneFetch->isEnabled());
    mnuTools->setEnabled(!mnuTools->isEnabled());
}

// When tutti is false, only unread messages are fetched. Without a session nothing happens. A
// failed fetch empties the grid and the count and shows "number: description". Otherwise the count
// is shown and the grid is refilled, unless the window was deleted while the message box was open.
void frmLogMail::RecuperaMessaggi(bool tutti)
{
    if (mapMess.SessionID() == 0)
        return;
    const QPointer<frmLogMail> io(this);
    // A refill makes the old choice meaningless.
    TogliScelta();
    // Must be set before Fetch, which reads it.
    mapMess.FetchUnreadOnly = !tutti;
    try {
        // The cursor object ends with the try block, so the normal cursor is back before the error
        // message appears.
        CursoreAttesa attesa;
        mapMess.Fetch();
    } catch (const Errore &e) {
        SvuotaElenco();
        MsgCnt->clear();
        MostraMessaggio(QString::number(e.Numero()) + QStringLiteral(": ") + e.Descrizione(), Icona::Nessuna);
        return;
    }
    MsgCnt->setText(QString::number(mapMess.MsgCount()) + QStringLiteral(" messaggi"));
    if (mapMess.MsgCount() == 0)
        MostraMessaggio(QStringLiteral("Non ci sono nuovi messaggi."), Icona::Informazione);
    if (io)
        CaricaMessaggi();
}

// Rebuilds the grid from the messages mapMess has fetched. m_occupato stays set throughout, so the
// selection signals that the refill fires choose no row. If the read-only connection cannot be
// opened, no row is marked. That error, or the one MessaggiArchiviati returns, is shown after the
// cursor is restored.
void frmLogMail::CaricaMessaggi()
{
    SvuotaElenco();
    // Set even when the check fails, because the list still reflects a live session that
    // closeEvent must undo.
    m_listaRiempita = true;
    m_occupato = true;
    QString errore;
    {
        CursoreAttesa attesa;
        std::unique_ptr<Connessione> connessione;
        try {
            connessione = std::make_unique<Connessione>(Stato().StringaConnessione, Connessione::Accesso::SolaLettura);
        } catch (const Errore &e) {
            errore = e.Testo();
        }
        // Holds one flag per fetched message, all false, so a missing connection marks no row.
        QList<bool> archiviati(mapMess.MsgCount(), false);
        if (connessione)
            errore = MessaggiArchiviati(*connessione, mapMess.Messaggi(), archiviati);
        grdMess->setRowCount(mapMess.MsgCount());
        for (int i = 0; i < mapMess.MsgCount(); ++i) {
            const RiepilogoMessaggio &m = mapMess.Messaggio(i);
            const bool archiviato = archiviati.at(i);
            // The hidden ID cell stores the message's index in mapMess as UserRole data.
            // ScegliRiga and ArchiviaMessaggio read it back to address the message.
            auto *id = new QTableWidgetItem(QString::number(i));
            id->setData(Qt::UserRole, i);
            grdMess->setItem(i, ColID, id);
            grdMess->setItem(i, ColArchiviato, new QTableWidgetItem(archiviato ? QStringLiteral("X") : QString()));
            // The date as every list of the program shows it, whatever the
            // machine's locale (a C locale would show "17 Dec 2026").
            const bool valida = m.DataRicezione.isValid();
            // An invalid date leaves both the cell and the tooltip empty. A valid one received at
            // 17:05 gets the tooltip "<date text> 17:05", and the full date and time stay in the
            // cell's UserRole data.
            const QString giorno = valida ? DataTesto(m.DataRicezione.date()) : QString();
            auto *data = new QTableWidgetItem(giorno);
            data->setData(Qt::UserRole, m.DataRicezione);
            data->setToolTip(valida ? giorno + QLatin1Char(' ') + m.DataRicezione.time().toString(QStringLiteral("HH:mm"))
                                    : QString());
            grdMess->setItem(i, ColDataRicezione, data);
            grdMess->setItem(i, ColMittente, new QTableWidgetItem(m.Mittente));
            grdMess->setItem(i, ColOggetto, new QTableWidgetItem(m.Oggetto));
        }
        // Applied only on the first fill after a log-on, so widths the user changes survive later
        // fetches.
        if (!m_grigliaImpostata) {
            grdMess->setColumnHidden(ColID, true);
            grdMess->setColumnWidth(ColArchiviato, Twips(900, this));
            grdMess->setColumnWidth(ColDataRicezione, Twips(1200, this));
            grdMess->setColumnWidth(ColMittente, Twips(2000, this));
            grdMess->setColumnWidth(ColOggetto, Twips(5000, this));
            m_grigliaImpostata = true;
        }
    }
    // Cleared before any message box opens, so selections made while it shows are handled.
    m_occupato = false;
    if (!errore.isEmpty())
        MostraMessaggio(errore, Icona::Critica);
}

// Removes every row and the current choice. m_occupato keeps ScegliRiga from acting on the
// selection signals that clearing emits.
void frmLogMail::SvuotaElenco()
{
    m_occupato = true;
    TogliScelta();
    grdMess->clearSelection();
    grdMess->setRowCount(0);
    m_occupato = false;
}

// Forgets the chosen row and disables Archivia. The message index held by mapMess is left as it
// is.
void frmLogMail::TogliScelta()
{
    m_rigaCorrente = -1;
    archivia->setEnabled(false);
}

// Ignores the call while there is no session or no message, while the row is out of range
// (currentRow gives -1 when no cell is current), or while the grid is being rebuilt. Otherwise it
// makes the row's message current in mapMess for MostraRubrica, and enables Archivia only for a
// row not marked X.
void frmLogMail::ScegliRiga(int riga)
{
    if (mapMess.SessionID() == 0 || mapMess.MsgCount() == 0 || riga < 0 || riga >= grdMess->rowCount())
        return;
    if (m_occupato)
        return;
    m_rigaCorrente = riga;
    mapMess.setMsgIndex(grdMess->item(riga, ColID)->data(Qt::UserRole).toInt());
    archivia->setEnabled(grdMess->item(riga, ColArchiviato)->text() != QLatin1String("X"));
}

// Does nothing when no row is chosen or the row is already marked X. The message summary is held
// by value before filing.
void frmLogMail::ArchiviaMessaggio()
{
    const int riga = m_rigaCorrente;
    if (riga < 0 || riga >= grdMess->rowCount() || grdMess->item(riga, ColArchiviato)->text() == QLatin1String("X"))
        return;
    const RiepilogoMessaggio messaggio = mapMess.Messaggio(grdMess->item(riga, ColID)->data(Qt::UserRole).toInt());
    EsitoMessaggio esito;
    try {
        CursoreAttesa attesa;
        // A connection of the window's own, for this filing only.
        Connessione connessione(Stato().StringaConnessione);
        esito = ::ArchiviaMessaggio(connessione, messaggio, Stato().CartellaDocumenti);
    } catch (const Errore &e) {
        // Rolled back and closed by now.
        if (e.Numero() == ErroriCasella::MessaggioCambiato)
            MostraMessaggio(e.Descrizione() + QStringLiteral(" Il messaggio non è stato archiviato: recuperare di "
                                                             "nuovo i messaggi e ripetere l'archiviazione."),
                            Icona::Esclamativa);
        else
            MostraErroreArchiviazione(e);
        return;
    }
    // The row is marked X before it becomes current, so the ScegliRiga that setCurrentCell may
    // trigger keeps Archivia disabled.
    grdMess->item(riga, ColArchiviato)->setText(QStringLiteral("X"));
    grdMess->setCurrentCell(riga, ColArchiviato);
    archivia->setEnabled(false);
    // A filing of a message has no closing message of its own unless it found one filed.
    if (esito.GiaArchiviato)
        MostraMessaggio(ConAvvisi(QStringLiteral("Il messaggio risulta già archiviato."), esito.Avvisi),
                        Icona::Informazione);
    else if (!esito.Avvisi.isEmpty())
        MostraMessaggio(ConAvvisi(QStringLiteral("Messaggio archiviato."), esito.Avvisi), Icona::Informazione);
}

// Reads the message at mapMess's current index and lists its recipients by kind, name and address.
// A read failure returns without showing anything.
void frmLogMail::MostraRubrica()
{
    if (mapMess.SessionID() == 0 || mapMess.MsgCount() == 0)
        return;
    ContenutoMessaggio contenuto;
    try {
        contenuto = LeggiMessaggio(mapMess.Messaggio(mapMess.MsgIndex()));
    } catch (const Errore &) {
        // As the client's dialog: a failure shows nothing.
        return;
    }
    // Not modal: nothing waits on it, and it goes with this window.
    auto *rubrica = new QDialog(this);
    rubrica->setObjectName(QStringLiteral("Rubrica"));
    rubrica->setAttribute(Qt::WA_DeleteOnClose);
    rubrica->setWindowTitle(QStringLiteral("Rubrica indirizzi"));
    // Gets one row per recipient, so a message with no recipients shows an empty table.
    auto *elenco = new QTableWidget(int(contenuto.Destinatari.size()), 3, rubrica);
    elenco->setObjectName(QStringLiteral("lstDestinatari"));
    elenco->setAccessibleName(QStringLiteral("Destinatari"));
    elenco->setHorizontalHeaderLabels({QStringLiteral("Tipo"), QStringLiteral("Nome"), QStringLiteral("Indirizzo")});
    elenco->setEditTriggers(QAbstractItemView::NoEditTriggers);
    elenco->verticalHeader()->hide();
    elenco->horizontalHeader()->setStretchLastSection(true);
    for (int i = 0; i < contenuto.Destinatari.size(); ++i) {
        const DestinatarioPosta &d = contenuto.Destinatari[i];
        elenco->setItem(i, 0, new QTableWidgetItem(Tipo(d.Tipo)));
        elenco->setItem(i, 1, new QTableWidgetItem(d.Nome));
        elenco->setItem(i, 2, new QTableWidgetItem(d.Indirizzo));
    }
    auto *layout = new QVBoxLayout(rubrica);
    layout->addWidget(elenco);
    rubrica->resize(Twips(7000, this), Twips(3000, this));
    // Shown without waiting, the dialog is deleted when closed or together with this window.
    rubrica->show();
}
