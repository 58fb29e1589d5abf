/*
 * Builds and runs the program's main window: an MDI area beside a left panel that hosts the
 * vertical menu, a link strip below them, menus, a toolbar, and a status bar that a half-second
 * timer refreshes. Every command from a menu action, a toolbar button or a vertical menu item ends
 * in EseguiComando under its menu item's name. The ComandiFinestra table maps those names to
 * windows opened through RegistroFinestre, and aggiornaComandi greys the ones whose window is not
 * registered. A static QPointer holds the single instance. An application-wide event filter
 * resizes the vertical menu, handles the link label and routes right clicks to the help pop-up,
 * while show, move and resize events refit the window to the screen.
 */
#include "frmPrincipale.h"

#include "ChiusuraFinestre.h"
#include "FinestraAnteprima.h"
#include "Fornitore.h"
#include "GuidaContestuale.h"
#include "IconeComandi.h"
#include "Impostazioni.h"
#include "Messaggi.h"
#include "Orologio.h"
#include "Percorsi.h"
#include "PuliziaElenchi.h"
#include "RegistroFinestre.h"
#include "SitoInternet.h"
#include "StatoCondiviso.h"
#include "SulloSchermo.h"
#include "FileProprieta.h"
#include "TastiBlocco.h"
#include "Twips.h"
#include "VerticalMenu.h"
#include "cHtmlHelp.h"

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace
{
// Function-local static, so it exists on first use. Being a QPointer, it turns null when the
// window is deleted on close, so Istanza and Mostra never return a dangling pointer.
QPointer<frmPrincipale> &istanza()
{
    static QPointer<frmPrincipale> p;
    return p;
}

// One row of ComandiFinestra: the menu item name and the name of the registered window it opens.
struct VoceFinestra
{
    const char *voce;
    const char *finestra;
};

// Commands that show one window, by the window's name.
constexpr VoceFinestra ComandiFinestra[] = {
    {"mnuFileArchivia", "frmArchivia"},
    {"mnuFileArchiviaFolder", "frmArchiviaCartella"},
    {"mnuFileArchiviaOttica", "frmArchiviaOttica"},
    {"mnuFileArchiviaMail", "frmLogMail"},
    {"mnuFileArchiviaTrasporti", "frmImpLDV"},
    {"mnuFileModArch", "frmRicArchiviazione"},
    {"mnuFileImpostazioni", "frmImposta"},
    {"mnuRicRistampa", "frmMenuZoziror"},
    {"mnuRicSeleziona", "frmSelStampe"},
    {"mnuFileAnagrafica", "frmAnagrafica"},
    {"mnuGuidaInfo", "frmAbout"},
};

// One toolbar button: its key (also its action's object name, its data and its icon key), its
// tooltip, and the menu item whose command it runs.
struct TastoBarra
{
    const char *chiave; // nullptr: separator
    const char *suggerimento;
    const char *voce;
};

// The toolbar is built in this order. ToolBar_ButtonClick and aggiornaComandi both resolve a
// button to its command through this table. "Uscita" runs mnuFileEsci, which has no
// ComandiFinestra row, so it is never greyed.
constexpr TastoBarra TastiBarra[] = {
    {"Archivia", "Archivia documento", "mnuFileArchivia"},
    {"ArchiviaFolder", "Archivia Cartella", "mnuFileArchiviaFolder"},
    {"ArchiviaOttico", "Archiviazione da Scanner", "mnuFileArchiviaOttica"},
    {"ModArch", "Modifica Archiviazione", "mnuFileModArch"},
    {"email", "Archivia Email", "mnuFileArchiviaMail"},
    {"trasporti", "Archivia documenti Trasporti", "mnuFileArchiviaTrasporti"},
    {nullptr, nullptr, nullptr},
    {"Ristampa", "Zoziror e visualizza documento", "mnuRicRistampa"},
    {"SelStampe", "Selezione e copia documenti", "mnuRicSeleziona"},
    {nullptr, nullptr, nullptr},
    {"Anagrafica", "Anagrafica contatti", "mnuFileAnagrafica"},
    {nullptr, nullptr, nullptr},
    {"Impostazioni", "Impostazioni programma", "mnuFileImpostazioni"},
    {nullptr, nullptr, nullptr},
    {"Uscita", "Uscita", "mnuFileEsci"},
};

// Pairs the group and item numbers that the vertical menu reports with a menu item name. A pair
// that is not listed runs nothing.
struct VoceMenuVerticale
{
    qint32 gruppo;
    qint32 voce;
    const char *comando; // the menu item whose command it runs
};

// For example, a click on group 2, item 1 runs mnuRicRistampa, which opens frmMenuZoziror.
constexpr VoceMenuVerticale VociMenuVerticale[] = {
    {1, 1, "mnuFileArchivia"},
    {1, 2, "mnuFileArchiviaFolder"},
    {1, 3, "mnuFileArchiviaOttica"},
    {1, 4, "mnuFileModArch"},
    {1, 5, "mnuFileArchiviaMail"},
    {1, 6, "mnuFileArchiviaTrasporti"},
    {2, 1, "mnuRicRistampa"},
    {2, 2, "mnuRicSeleziona"},
    {3, 1, "mnuFileAnagrafica"},
    {4, 1, "mnuFileImpostazioni"},
    {5, 1, "mnuFileEsci"},
};

// Indices into m_pannelli. The names in creaBarraStato must follow this same order.
enum Pannello { Ora, Data, Recapiti, Sito, Maiuscole, Numeri };
} // namespace

frmPrincipale::frmPrincipale(QWidget *parent)
    : QMainWindow(parent)
    , m_area(new QMdiArea)
    , m_picPrincipal(new QWidget)
    , m_orologio(new QTimer(this))
{
    setObjectName(QStringLiteral("frmPrincipale"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString::fromLatin1(TitoloApplicazione));
    setWindowIcon(QIcon(LogoDossarin(64)));
    // Set before the bars and menus are built, so Istanza already returns this window while they
    // are being built.
    istanza() = this;
    ImpostaFinestraPrincipale(this);

    auto *guida = new cHtmlHelp;
    guida->hWnd = this;
    guida->HelpFile = cHtmlHelp::CollezionePredefinita();
    // Any help object already in the shared state is replaced by this one. The destructor deletes
    // it only while its hWnd still points here.
    delete Stato().Guida;
    Stato().Guida = guida;

    m_area->setObjectName(QStringLiteral("mdiArea"));
    // A window taller or wider than the area is scrolled to, never left out of reach.
    m_area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    RegistroFinestre::ImpostaArea(m_area);
    m_picPrincipal->setObjectName(QStringLiteral("picPrincipal"));
    // A fixed width, so all extra width goes to the MDI area, which is added with stretch 1.
    m_picPrincipal->setFixedWidth(Twips(1800, this));
    m_picPrincipal->setAutoFillBackground(true);

    auto *centro = new QWidget;
    auto *colonne = new QHBoxLayout;
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(0);
    colonne->addWidget(m_picPrincipal);
    colonne->addWidget(m_area, 1);
    // The panel-and-area row takes the stretch; the fixed-height link strip sits at the bottom.
    auto *righe = new QVBoxLayout(centro);
    righe->setContentsMargins(0, 0, 0, 0);
    righe->setSpacing(0);
    righe->addLayout(colonne, 1);
    righe->addWidget(creaPannelloInternet());
    setCentralWidget(centro);

    // creaBarraStato fills m_pannelli before its first refresh, and creaMenuVerticale needs
    // m_picPrincipal, which the layout has already placed.
    creaMenu();
    creaBarraStrumenti();
    creaBarraStato();
    creaMenuVerticale();

    // The clock minutes and the lock-key states show within half a second of changing.
    connect(m_orologio, &QTimer::timeout, this, &frmPrincipale::aggiornaBarraStato);
    m_orologio->start(500);
    // Right clicks anywhere in the program reach the help pop-up.
    qApp->installEventFilter(this);
}

frmPrincipale::~frmPrincipale()
{
    // The filter sits on the application, which outlives this window, so it must be removed here.
    qApp->removeEventFilter(this);
    if (Stato().Guida && Stato().Guida->hWnd == this) {
        delete Stato().Guida;
        Stato().Guida = nullptr;
    }
}

frmPrincipale *frmPrincipale::Istanza()
{
    return istanza();
}

// Reuses the live instance, or creates one if there is none. raise and activateWindow bring an
// existing window to the front as well.
frmPrincipale *frmPrincipale::Mostra()
{
    frmPrincipale *p = istanza();
    if (!p)
        p = new frmPrincipale;
    p->show();
    p->raise();
    p->activateWindow();
    return p;
}

void frmPrincipale::creaMenu()
{
    // Each action's object name is its command name. A trigger passes that name to EseguiComando,
    // and aggiornaComandi and EseguiVoceMenu find the action by the same name.
    auto voce = [this](QMenu *menu, const char *nome, const char *testo) {
        QAction *a = menu->addAction(QString::fromUtf8(testo));
        a->setObjectName(QLatin1String(nome));
        const QString comando = QLatin1String(nome);
        connect(a, &QAction::triggered, this, [this, comando] { EseguiComando(comando); });
        return a;
    };
    auto menu = [this](QMenu *m, const char *nome) {
        m->setObjectName(QLatin1String(nome));
        return m;
    };
    auto separatore = [](QMenu *m, const char *nome) { m->addSeparator()->setObjectName(QLatin1String(nome)); };

    QMenu *file = menu(menuBar()->addMenu(QStringLiteral("File")), "mnuFile");
    voce(file, "mnuFileArchivia", "Archiviazione Documenti");
    voce(file, "mnuFileArchiviaFolder", "Archiviazione Cartella");
    voce(file, "mnuFileArchiviaOttica", "Archiviazione da Scanner");
    voce(file, "mnuFileArchiviaMail", "Archiviazione email");
    voce(file, "mnuFileArchiviaTrasporti", "Archiviazione Documenti Trasporti");
    voce(file, "mnuFileModArch", "Modifica Archiviazione");
    separatore(file, "mnuFilesep2");
    voce(file, "mnuFileImpostazioni", "Impostazioni programma");
    separatore(file, "mnuFilesep3");
    voce(file, "mnuFileEsci", "Uscita");

    QMenu *ric = menu(menuBar()->addMenu(QStringLiteral("Zoziror")), "mnuRic");
    voce(ric, "mnuRicRistampa", "Zoziror e Visualizzazione Documenti");
    voce(ric, "mnuRicSeleziona", "Crea lista Documenti");

    QMenu *anagrafica = menu(menuBar()->addMenu(QStringLiteral("Anagrafica")), "mnuAnagrafica");
    voce(anagrafica, "mnuFileAnagrafica", "Anagrafica");

    // The ampersand makes "?" the menu's mnemonic.
    QMenu *guida = menu(menuBar()->addMenu(QStringLiteral("&?")), "mnuGuida");
    voce(guida, "mnuGuidaInLinea", "Sommario");
    voce(guida, "mnuGuidaIndice", "Indice");
    voce(guida, "mnuGuidaInfo", "Imformazioni");

    // Hidden: other windows pop them up over themselves.
    m_mnuPopUp = menu(new QMenu(QStringLiteral("PopUpHelp"), this), "mnuPopUp");
    voce(m_mnuPopUp, "mnuPopUpGuida", "Guida in linea");
    m_mnuPDF = menu(new QMenu(QStringLiteral("PDF"), this), "mnuPDF");
    voce(m_mnuPDF, "mnuPDFAnteprima", "Anteprima");
    // The guarded pointer makes the callback return false after the window is deleted, instead of
    // touching it. The stored rifPdf is what chiamaAnteprima later passes to the preview.
    ImpostaMenuPdf([principale = QPointer<frmPrincipale>(this)](qint16 rifPdf, const QPoint &posizione) {
        if (!principale)
            return false;
        principale->m_rifPdf = rifPdf;
        principale->m_mnuPDF->popup(posizione);
        return true;
    });
}

void frmPrincipale::creaBarraStrumenti()
{
    QToolBar *barra = addToolBar(QStringLiteral("ToolBar"));
    barra->setObjectName(QStringLiteral("ToolBar"));
    barra->setMovable(false);
    barra->setIconSize(QSize(32, 32));
    barra->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // A row with a null key adds a separator. A real key becomes the action's object name, which
    // is how aggiornaComandi finds the button.
    for (const TastoBarra &t : TastiBarra) {
        if (!t.chiave) {
            barra->addSeparator();
            continue;
        }
        const QString chiave = QLatin1String(t.chiave);
        QAction *a = barra->addAction(IconaComando(chiave), QString::fromUtf8(t.suggerimento));
        a->setObjectName(chiave);
        a->setData(chiave);
        connect(a, &QAction::triggered, this, [this, chiave] { ToolBar_ButtonClick(chiave); });
    }
}

void frmPrincipale::creaBarraStato()
{
    QStatusBar *barra = statusBar();
    barra->setObjectName(QStringLiteral("StatusBar"));
    barra->setSizeGripEnabled(false);
    const char *const nomi[] = {"pnlOra", "pnlData", "pnlRecapiti", "pnlSito", "pnlMaiuscole", "pnlNumeri"};
    // Only the Recapiti panel is added with stretch 1, so it takes the bar's remaining width.
    for (int i = 0; i < 6; ++i) {
        auto *l = new QLabel;
        l->setObjectName(QLatin1String(nomi[i]));
        l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        l->setMargin(2);
        barra->addWidget(l, i == Recapiti ? 1 : 0);
        m_pannelli[i] = l;
    }
    m_pannelli[Recapiti]->setText(QString::fromUtf8(RecapitiFornitore));
    m_pannelli[Sito]->setText(QStringLiteral("Sito"));
    m_pannelli[Maiuscole]->setText(QStringLiteral("BLOC MAIUSC"));
    m_pannelli[Numeri]->setText(QStringLiteral("BLOC NUM"));
    // Fills time, date and lock states now, so the bar is not blank until the first timer tick.
    aggiornaBarraStato();
}

QWidget *frmPrincipale::creaPannelloInternet()
{
    // A strip 375 twips tall. The stretch pushes the link label to the right, 200 twips from the
    // edge. No filter is installed on the label itself; the application-wide filter from the
    // constructor sees its clicks.
    auto *Pic = new QFrame;
    Pic->setObjectName(QStringLiteral("Pic"));
    Pic->setFixedHeight(Twips(375, this));
    Pic->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    m_lblInternet = new QLabel(TestoSito());
    m_lblInternet->setObjectName(QStringLiteral("lblInternet"));
    QFont carattere = m_lblInternet->font();
    carattere.setUnderline(true);
    m_lblInternet->setFont(carattere);
    QPalette colori = m_lblInternet->palette();
    colori.setColor(QPalette::WindowText, QColor(0, 0, 192));
    m_lblInternet->setPalette(colori);
    auto *layout = new QHBoxLayout(Pic);
    layout->setContentsMargins(0, 0, Twips(200, this), 0);
    layout->addStretch(1);
    layout->addWidget(m_lblInternet);
    return Pic;
}

void frmPrincipale::aggiornaBarraStato()
{
    // Read once, so the time and the date come from the same instant even across midnight.
    const QDateTime adesso = Adesso();
    m_pannelli[Ora]->setText(adesso.time().toString(QStringLiteral("HH:mm")));
    m_pannelli[Data]->setText(adesso.date().toString(QStringLiteral("dd/MM/yyyy")));
    // Greyed while the lock is off; always shown where the state is unknown.
    m_pannelli[Maiuscole]->setEnabled(BloccoMaiuscoleAttivo().value_or(true));
    m_pannelli[Numeri]->setEnabled(BloccoNumericoAttivo().value_or(true));
}

// The fixed commands are tested first, then the window table. A name that matches neither falls
// through and does nothing.
void frmPrincipale::EseguiComando(const QString &voce)
{
    if (voce == QLatin1String("mnuFileEsci")) {
        close();
    } else if (voce == QLatin1String("mnuGuidaInLinea")) {
        // The help commands quietly do nothing when no help object exists.
        if (Stato().Guida)
            Stato().Guida->DisplayTOC();
    } else if (voce == QLatin1String("mnuGuidaIndice")) {
        if (Stato().Guida)
            Stato().Guida->DisplayIndex(QString());
    } else if (voce == QLatin1String("mnuPopUpGuida")) {
        // m_rifGuida holds the number that menuGuidaContestuale stored just before popping up this
        // menu.
        if (Stato().Guida)
            Stato().Guida->HelpContext(m_rifGuida);
    } else if (voce == QLatin1String("mnuPDFAnteprima")) {
        chiamaAnteprima();
    } else {
        for (const VoceFinestra &c : ComandiFinestra) {
            if (voce != QLatin1String(c.voce))
                continue;
            const QString finestra = QLatin1String(c.finestra);
            // The archiving command always opens a new filing.
            if (finestra == QLatin1String("frmArchivia"))
                if (QWidget *aperta = RegistroFinestre::Trova(finestra))
                    aperta->setProperty("Modifica", false);
            RegistroFinestre::Apri(finestra);
            return;
        }
    }
}

// A linear scan that skips separators through their null key. For example, "email" runs
// mnuFileArchiviaMail, which opens frmLogMail.
void frmPrincipale::ToolBar_ButtonClick(const QString &Key)
{
    for (const TastoBarra &t : TastiBarra)
        if (t.chiave && Key == QLatin1String(t.chiave)) {
            EseguiComando(QLatin1String(t.voce));
            return;
        }
}

// The vertical menu as the main window stores it: groups, items, captions
// and pictures.
void frmPrincipale::creaMenuVerticale()
{
    m_vMenu = new VerticalMenu(m_picPrincipal);
    m_vMenu->setObjectName(QStringLiteral("vMenu"));
    m_vMenu->setAccessibleName(QStringLiteral("Menù verticale"));
    PropertyBag proprieta;
    // Properties come from the resource file. If they cannot be loaded, the menu starts from its
    // defaults.
    if (CaricaProprieta(QStringLiteral(":/frmPrincipale.vmenu"), &proprieta))
        m_vMenu->ReadProperties(proprieta);
    else
        m_vMenu->InitProperties();
    connect(m_vMenu, &VerticalMenu::MenuItemClick, this,
            [this](qint32 &MenuNumber, qint32 &MenuItem) { EseguiVoceMenu(MenuNumber, MenuItem); });
    // Resizes of the panel reach eventFilter, which refits the menu to the panel.
    m_picPrincipal->installEventFilter(this);
    // Fitted once now, since the panel may already have a size before any resize event.
    dimensionaMenuVerticale();
}

// The menu fills the panel but for 50 twips at the bottom; never a negative height.
void frmPrincipale::dimensionaMenuVerticale()
{
    const QRect interno = m_picPrincipal->contentsRect();
    m_vMenu->move(interno.topLeft());
    // For example, if 50 twips come to 3 pixels, a 700-pixel interior gives a 697-pixel menu, and
    // a 2-pixel interior gives 0.
    m_vMenu->resize(interno.width(), qMax(0, interno.height() - Twips(50, this)));
    m_vMenu->Refresh();
}

void frmPrincipale::EseguiVoceMenu(const qint32 &MenuNumber, const qint32 &MenuItem)
{
    for (const VoceMenuVerticale &v : VociMenuVerticale) {
        if (v.gruppo != MenuNumber || v.voce != MenuItem)
            continue;
        const QString comando = QLatin1String(v.comando);
        // The menu action's enabled state, set by aggiornaComandi, gates the vertical entry too.
        // If no action has that name, the command runs anyway.
        const QAction *voce = findChild<QAction *>(comando);
        if (voce && !voce->isEnabled())
            return;
        EseguiComando(comando);
        return;
    }
}

void frmPrincipale::chiamaAnteprima()
{
    // Runs the preview only when frmImpLDV is found and is a FinestraAnteprima; otherwise it does
    // nothing.
    if (auto *anteprima = dynamic_cast<FinestraAnteprima *>(RegistroFinestre::Trova(QStringLiteral("frmImpLDV"))))
        anteprima->ChiamaAnteprima(m_rifPdf);
}

void frmPrincipale::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    // Runs each time the main window becomes the active window, not when it loses activation.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        attivazione();
}

// A command whose window this program does not have yet is greyed, so that
// a click never silently does nothing.
void frmPrincipale::aggiornaComandi()
{
    // For each row, the registration check sets the menu action and every toolbar button that runs
    // the same item. Exit and the help commands have no row and are never greyed.
    for (const VoceFinestra &c : ComandiFinestra) {
        const bool presente = RegistroFinestre::Registrata(QLatin1String(c.finestra));
        if (auto *voce = findChild<QAction *>(QLatin1String(c.voce)))
            voce->setEnabled(presente);
        for (const TastoBarra &t : TastiBarra)
            if (t.chiave && qstrcmp(t.voce, c.voce) == 0)
                if (auto *tasto = findChild<QAction *>(QLatin1String(t.chiave)))
                    tasto->setEnabled(presente);
    }
}

void frmPrincipale::attivazione()
{
    aggiornaComandi();
    // While the ini key is empty, the settings window opens again on every activation, provided it
    // is registered.
    PulisciElenchi();
    const QString imposta = QStringLiteral("frmImposta");
    if (LeggiIni(QStringLiteral("Settaggio"), QStringLiteral("ProgrammaSettato")).isEmpty()
        && RegistroFinestre::Registrata(imposta))
        RegistroFinestre::Apri(imposta);
}

// A subwindow contributes its inner widget, or its own frame when it has none. Menus are excluded:
// the hidden pop-up menus are window children of this object.
QList<QWidget *> frmPrincipale::finestreDaChiudere() const
{
    QList<QWidget *> finestre;
    for (QMdiSubWindow *sotto : m_area->subWindowList())
        finestre.append(sotto->widget() ? sotto->widget() : sotto);
    // Windows of their own that belong to the main window (the help window).
    for (QWidget *w : findChildren<QWidget *>())
        if (w->isWindow() && !qobject_cast<QMenu *>(w))
            finestre.append(w);
    return finestre;
}

void frmPrincipale::closeEvent(QCloseEvent *event)
{
    // Confirmation comes first, and any answer but Si keeps the program open. After it,
    // ChiudiFinestre may still refuse. An accepted close deletes the window through
    // WA_DeleteOnClose.
    if (MostraMessaggio(QStringLiteral("Chiudere il programma?"), Icona::Informazione, Pulsanti::SiNo)
        != Risposta::Si) {
        event->ignore();
        return;
    }
    if (!ChiudiFinestre(finestreDaChiudere())) {
        event->ignore();
        return;
    }
    event->accept();
}

void frmPrincipale::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    // Deferred so the fit runs after the current resize has finished. The resize inside the fit
    // raises this event again, and the equality check in adattaAlloSchermo ends that loop.
    // Minimized, maximized and full-screen windows keep their geometry.
    if (isVisible() && !(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)))
        QTimer::singleShot(0, this, &frmPrincipale::adattaAlloSchermo);
}

// The desktop frames the window after it is shown, and may change the frame
// later: a frame of another size than the one fitted is fitted again. A move
// alone leaves the window where the user put it.
void frmPrincipale::moveEvent(QMoveEvent *event)
{
    QMainWindow::moveEvent(event);
    if (isVisible() && frameGeometry().size() - size() != m_bordi)
        QTimer::singleShot(0, this, &frmPrincipale::adattaAlloSchermo);
}

void frmPrincipale::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Commands are greyed before the user first sees the window.
    aggiornaComandi();
    QTimer::singleShot(0, this, &frmPrincipale::adattaAlloSchermo);
}

// In the normal state the window always takes the top of the screen, its
// full width and its height less 400 twips, within the part of the screen
// that panels leave free.
void frmPrincipale::adattaAlloSchermo()
{
    if (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))
        return;
    // For example, on a 1920×1080 screen where 400 twips come to 27 pixels, the target is
    // 1920×1053 at the top left. With 40 pixels of taskbar at the bottom, the intersection gives
    // 1920×1040.
    const QRect schermo = screen()->geometry();
    const QRect voluta =
        QRect(schermo.topLeft(), QSize(schermo.width(), qMax(0, schermo.height() - Twips(400, this))))
            .intersected(screen()->availableGeometry());
    // resize sets the client size while the target is a frame size, so the border is subtracted. A
    // 16×39 border turns 1920×1040 into a 1904×1001 client area.
    m_bordi = frameGeometry().size() - size();
    if (frameGeometry() == voluta)
        return;
    move(voluta.topLeft());
    resize(voluta.size() - m_bordi);
}

bool frmPrincipale::eventFilter(QObject *oggetto, QEvent *event)
{
    // Returns false so the panel still handles its own resize.
    if (oggetto == m_picPrincipal && event->type() == QEvent::Resize && m_vMenu) {
        dimensionaMenuVerticale();
        return false;
    }
    if (oggetto == m_lblInternet) {
        if (event->type() == QEvent::MouseButtonPress) {
            // On a press, the cursor switches to link.cur from the program folder only if that
            // file exists and loads; otherwise the cursor stays as it is.
            const QString cursore = UnisciPercorso(Stato().CartellaProgramma, QStringLiteral("link.cur"));
            const QPixmap immagine = QFileInfo::exists(cursore) ? QPixmap(cursore) : QPixmap();
            if (!immagine.isNull())
                m_lblInternet->setCursor(QCursor(immagine));
        } else if (event->type() == QEvent::MouseButtonRelease) {
            auto *e = static_cast<QMouseEvent *>(event);
            // The site opens only on a left-button release inside the label, so dragging off the
            // label before releasing does nothing.
            if (e->button() == Qt::LeftButton && m_lblInternet->rect().contains(e->position().toPoint()))
                ApriSito(m_lblInternet->text());
        }
        // Events for the label always pass on to the label as well.
        return false;
    }
    // Context menus of any widget in the application are routed here.
    if (event->type() == QEvent::ContextMenu && oggetto->isWidgetType())
        return menuGuidaContestuale(static_cast<QWidget *>(oggetto), event);
    return false;
}

// A window that carries a help context number answers an unhandled right
// click with the help pop-up at that number; number 0 shows nothing.
bool frmPrincipale::menuGuidaContestuale(QWidget *finestra, QEvent *event)
{
    // Without a help context the event passes on, so the widget's own menu still works. With one,
    // the event is consumed even when the number is 0.
    if (!HaContestoGuida(finestra))
        return false;
    const int contesto = ContestoGuida(finestra);
    if (contesto != 0) {
        m_rifGuida = contesto;
        m_mnuPopUp->popup(static_cast<QContextMenuEvent *>(event)->globalPos());
    }
    return true;
}
