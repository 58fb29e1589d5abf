/*
 * Tests the main window frmPrincipale and the windows around it. Working windows are registered by
 * name in RegistroFinestre with a factory. A menu action, a toolbar key (the action's data) and a
 * vertical-menu group and item all run the same command, which opens the registered window once or
 * does nothing if none is registered. Closing asks a question through the message recorder and
 * asks the children that implement FinestraChiudibile; one refusal keeps everything open, while
 * "Sì" closes the children, the help viewer and Stato().Guida. cleanup deletes every parentless
 * top-level window and runs deferred deletes before it frees the settings and the recorder.
 */
#include "ComandoFinto.h"
#include "FinestraAnteprima.h"
#include "FinestraChiudibile.h"
#include "GuidaContestuale.h"
#include "Impostazioni.h"
#include "Orologio.h"
#include "ProgrammaDiProva.h"
#include "RegistratoreMessaggi.h"
#include "RegistroFinestre.h"
#include "StatoCondiviso.h"
#include "Twips.h"
#include "Versione.h"
#include "VisualizzatoreGuida.h"
#include "cHtmlHelp.h"
#include "frmAbout.h"
#include "frmPrincipale.h"
#include "frmSplash.h"
#include "IconeComandi.h"
#include "VerticalMenu.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

// A working window that may refuse to close, as the settings window does.
class FinestraDiProva : public QWidget, public FinestraChiudibile
{
    Q_OBJECT
public:
    // m_consente fixes PuoChiudere's answer for the window's whole life.
    explicit FinestraDiProva(bool consente)
        : m_consente(consente)
    {
    }
    bool PuoChiudere() override
    {
        // The count lets a test show how many times the window was asked before closing stopped.
        ++richieste;
        return m_consente;
    }
    int richieste = 0;

private:
    bool m_consente;
};

// The transport filing window as the PDF key sees it.
class AnteprimaDiProva : public QWidget, public FinestraAnteprima
{
    Q_OBJECT
public:
    // Records each requested list number, so a test can compare the whole sequence of requests.
    void ChiamaAnteprima(qint16 rifPdf) override { richieste.append(rifPdf); }
    QList<qint16> richieste;
};

namespace
{
// Registers a factory that makes a plain widget named after the window, which is enough for
// routing tests. The name is captured by value because the factory runs later. The default Tipo,
// Figlia, opens inside the main window's MDI area, as instradamento shows.
void registraVuota(const QString &nome, RegistroFinestre::Tipo tipo = RegistroFinestre::Tipo::Figlia)
{
    RegistroFinestre::Registra(nome, [nome] {
        auto *w = new QWidget;
        w->setObjectName(nome);
        return w;
    }, tipo);
}

// Trova returns null once the window is gone, so a missing window counts as not open.
bool aperta(const QString &nome)
{
    QWidget *w = RegistroFinestre::Trova(nome);
    return w && w->isVisible();
}

// Counts the top-level frmPrincipale windows; the splash tests use it to show that only one main
// window opens.
int finestrePrincipali()
{
    int n = 0;
    for (QWidget *w : QApplication::topLevelWidgets())
        n += qobject_cast<frmPrincipale *>(w) != nullptr;
    return n;
}
} // namespace

class TestPrincipale : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void comandoSenzaFinestra();
    void instradamento_data();
    void instradamento();
    void chiaveEsatta();
    void archiviazioneNuova();
    void chiusuraNo();
    void chiusuraRifiutataDaUnaFiglia();
    void chiusuraCompleta();
    void chiusuraMentreLaGuidaSiPrepara();
    void anteprimaDelPdf();
    void splashTastoETimer();
    void splashTimer();
    void splashAspetto();
    void guidaContestuale();
    void guidaMenu();
    void attivazioneMostraImpostazioni();
    void informazioni();
    void informazioniSistemaAssenti();
    void informazioniSistemaAvviate();
    void ridimensionamento();
    void menuVerticale();
    void menuVerticaleAltezza();
    void menuVerticaleVociInerti();
    void menuVerticaleUscita();
    void sitoInternet();
    void barraStato();

private:
    frmPrincipale *nuovaPrincipale();

    // Both are created in init and deleted in cleanup, so each test starts with fresh settings and
    // an empty message log.
    ProgrammaDiProva *m_programma = nullptr;
    RegistratoreMessaggi *m_messaggi = nullptr;
};

void TestPrincipale::init()
{
    m_programma = new ProgrammaDiProva;
    // ProgrammaSettato=Vero marks the settings as confirmed, so activating the main window does
    // not open the settings window (see attivazioneMostraImpostazioni).
    m_programma->scriviImpostazioni("[Settaggio]\nProgrammaSettato=Vero\n");
    m_messaggi = new RegistratoreMessaggi;
}

void TestPrincipale::cleanup()
{
    // Guarded pointers are collected first because deleting one window can delete others in the
    // list; deleting the data of a cleared QPointer deletes a null pointer, which does nothing.
    QList<QPointer<QWidget>> finestre;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (!w->parentWidget())
            finestre.append(w);
    for (const QPointer<QWidget> &w : finestre)
        delete w.data();
    // Windows closed with deleteLater are destroyed here, before the settings and the recorder
    // they may use go away.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    delete m_messaggi;
    delete m_programma;
}

frmPrincipale *TestPrincipale::nuovaPrincipale()
{
    // Each test builds its own main window; it has no parent, so cleanup deletes it.
    auto *p = new frmPrincipale;
    p->show();
    return p;
}

void TestPrincipale::comandoSenzaFinestra()
{
    frmPrincipale *p = nuovaPrincipale();
    const int prima = QApplication::topLevelWidgets().size();
    // Windows that are not part of the program yet: nothing happens.
    p->EseguiComando(QStringLiteral("mnuFileArchiviaMail"));
    p->ToolBar_ButtonClick(QStringLiteral("SelStampe"));
    p->findChild<QAction *>(QStringLiteral("mnuFileImpostazioni"))->trigger();
    // With the window not registered, a command name, a toolbar key or a menu action opens nothing
    // and shows no message.
    QCOMPARE(QApplication::topLevelWidgets().size(), prima);
    QVERIFY(p->findChild<QMdiArea *>()->subWindowList().isEmpty());
    QVERIFY(m_messaggi->messaggi().isEmpty());
    // ...and their commands are greyed, in the menu and on the toolbar,
    // until the window is there.
    auto comando = [p](const char *nome) { return p->findChild<QAction *>(QLatin1String(nome)); };
    QVERIFY(!comando("mnuFileArchiviaMail")->isEnabled());
    QVERIFY(!comando("email")->isEnabled());
    QVERIFY(comando("mnuFileEsci")->isEnabled());
    registraVuota(QStringLiteral("frmLogMail"));
    // Showing the main window again makes the commands of the newly registered window available.
    p->hide();
    p->show();
    QVERIFY(comando("mnuFileArchiviaMail")->isEnabled());
    QVERIFY(comando("email")->isEnabled());
}

void TestPrincipale::instradamento_data()
{
    QTest::addColumn<QString>("voce");
    QTest::addColumn<QString>("chiave");
    QTest::addColumn<QString>("finestra");
    // voceMenu is the item inside that group, counted from 1. The informazioni row has neither a
    // toolbar key nor a vertical-menu entry.
    QTest::addColumn<int>("gruppo"); // the vertical menu's item, 0 for none
    QTest::addColumn<int>("voceMenu");
    QTest::newRow("archivia") << "mnuFileArchivia" << "Archivia" << "frmArchivia" << 1 << 1;
    QTest::newRow("cartella") << "mnuFileArchiviaFolder" << "ArchiviaFolder" << "frmArchiviaCartella" << 1 << 2;
    QTest::newRow("scanner") << "mnuFileArchiviaOttica" << "ArchiviaOttico" << "frmArchiviaOttica" << 1 << 3;
    QTest::newRow("modifica") << "mnuFileModArch" << "ModArch" << "frmRicArchiviazione" << 1 << 4;
    QTest::newRow("email") << "mnuFileArchiviaMail" << "email" << "frmLogMail" << 1 << 5;
    QTest::newRow("trasporti") << "mnuFileArchiviaTrasporti" << "trasporti" << "frmImpLDV" << 1 << 6;
    QTest::newRow("ricerche") << "mnuRicRistampa" << "Ristampa" << "frmMenuZoziror" << 2 << 1;
    QTest::newRow("selezione") << "mnuRicSeleziona" << "SelStampe" << "frmSelStampe" << 2 << 2;
    QTest::newRow("anagrafica") << "mnuFileAnagrafica" << "Anagrafica" << "frmAnagrafica" << 3 << 1;
    QTest::newRow("impostazioni") << "mnuFileImpostazioni" << "Impostazioni" << "frmImposta" << 4 << 1;
    QTest::newRow("informazioni") << "mnuGuidaInfo" << "" << "frmAbout" << 0 << 0;
}

void TestPrincipale::instradamento()
{
    QFETCH(QString, voce);
    QFETCH(QString, chiave);
    QFETCH(QString, finestra);
    QFETCH(int, gruppo);
    QFETCH(int, voceMenu);
    registraVuota(finestra);
    frmPrincipale *p = nuovaPrincipale();

    p->findChild<QAction *>(voce)->trigger();
    // The action found by its object name must open the registered window when triggered.
    QVERIFY(aperta(finestra));
    QWidget *prima = RegistroFinestre::Trova(finestra);
    // One instance: the command again raises the same window.
    p->EseguiComando(voce);
    QCOMPARE(RegistroFinestre::Trova(finestra), prima);
    // The registered widget sits in one MDI sub-window. Closing that wrapper, its parentWidget, is
    // what removes it from the registry.
    QCOMPARE(p->findChild<QMdiArea *>()->subWindowList().size(), 1);

    if (chiave.isEmpty())
        return;
    prima->parentWidget()->close();
    // Closing finishes through the event loop, so QTRY waits until Trova no longer finds the
    // window.
    QTRY_VERIFY(!RegistroFinestre::Trova(finestra));
    QAction *tasto = p->findChild<QAction *>(chiave);
    QVERIFY(tasto);
    // The toolbar action is found by its object name, and its data must hold the same key that
    // ToolBar_ButtonClick matches.
    QCOMPARE(tasto->data().toString(), chiave);
    tasto->trigger();
    QVERIFY(aperta(finestra));

    // The vertical menu's item runs the same command.
    RegistroFinestre::Trova(finestra)->parentWidget()->close();
    QTRY_VERIFY(!RegistroFinestre::Trova(finestra));
    // Locals are emitted and compared afterwards, showing that the handler leaves the group and
    // item numbers as they were.
    qint32 g = gruppo;
    qint32 v = voceMenu;
    emit p->vMenu()->MenuItemClick(g, v);
    QVERIFY(aperta(finestra));
    QCOMPARE(g, gruppo);
    QCOMPARE(v, voceMenu);
}

void TestPrincipale::chiaveEsatta()
{
    registraVuota(QStringLiteral("frmLogMail"));
    frmPrincipale *p = nuovaPrincipale();
    // Keys must match exactly: a different case, a trailing space, an empty key or an unknown key
    // opens nothing.
    for (const char *k : {"Email", "EMAIL", "email ", "", "Sconosciuto"})
        p->ToolBar_ButtonClick(QLatin1String(k));
    QVERIFY(!RegistroFinestre::Trova(QStringLiteral("frmLogMail")));
    p->ToolBar_ButtonClick(QStringLiteral("email"));
    QVERIFY(aperta(QStringLiteral("frmLogMail")));
}

void TestPrincipale::archiviazioneNuova()
{
    registraVuota(QStringLiteral("frmArchivia"));
    frmPrincipale *p = nuovaPrincipale();
    // The window is already open through Apri. The Archivia key must then reset its Modifica
    // property to false rather than open a second copy.
    QWidget *archivia = RegistroFinestre::Apri(QStringLiteral("frmArchivia"));
    archivia->setProperty("Modifica", true);
    p->ToolBar_ButtonClick(QStringLiteral("Archivia"));
    QCOMPARE(archivia->property("Modifica"), QVariant(false));
}

void TestPrincipale::chiusuraNo()
{
    registraVuota(QStringLiteral("frmAnagrafica"));
    QPointer<frmPrincipale> p = nuovaPrincipale();
    p->EseguiComando(QStringLiteral("mnuFileAnagrafica"));
    // The recorder answers the next question with No; the question's text, icon, buttons and title
    // are then checked.
    m_messaggi->risponde(Risposta::No);
    p->EseguiComando(QStringLiteral("mnuFileEsci"));
    QCOMPARE(m_messaggi->messaggi().size(), 1);
    QCOMPARE(m_messaggi->ultimo().testo, QStringLiteral("Chiudere il programma?"));
    QCOMPARE(m_messaggi->ultimo().icona, Icona::Informazione);
    QCOMPARE(m_messaggi->ultimo().pulsanti, Pulsanti::SiNo);
    QCOMPARE(m_messaggi->ultimo().titolo, QStringLiteral("Dossarin"));
    // A close would take effect through deferred deletion, so pending deletions are run before
    // checking that the pointer is still set.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(p && p->isVisible());
    QVERIFY(aperta(QStringLiteral("frmAnagrafica")));
}

void TestPrincipale::chiusuraRifiutataDaUnaFiglia()
{
    RegistroFinestre::Registra(QStringLiteral("frmImposta"), [] { return new FinestraDiProva(false); });
    RegistroFinestre::Registra(QStringLiteral("frmAnagrafica"), [] { return new FinestraDiProva(true); });
    registraVuota(QStringLiteral("frmSelStampe"));
    QPointer<frmPrincipale> p = nuovaPrincipale();
    // Apri<T> returns the window as the test type, so its counter can be read later.
    auto *rifiuta = RegistroFinestre::Apri<FinestraDiProva>(QStringLiteral("frmImposta"));
    auto *consente = RegistroFinestre::Apri<FinestraDiProva>(QStringLiteral("frmAnagrafica"));
    RegistroFinestre::Apri(QStringLiteral("frmSelStampe"));
    m_messaggi->risponde(Risposta::Si);
    // close() returns false because frmImposta refuses, even though the question was answered Sì.
    QVERIFY(!p->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // One refusal keeps every window open.
    QVERIFY(p && p->isVisible());
    QCOMPARE(rifiuta->richieste, 1);
    QVERIFY(aperta(QStringLiteral("frmImposta")));
    QVERIFY(aperta(QStringLiteral("frmAnagrafica")));
    QVERIFY(aperta(QStringLiteral("frmSelStampe")));
    // Only a limit is checked: the window that allows closing may or may not have been asked
    // before the refusal stopped the round.
    QVERIFY(consente->richieste <= 1);
}

void TestPrincipale::anteprimaDelPdf()
{
    RegistroFinestre::Registra(QStringLiteral("frmImpLDV"), [] { return new AnteprimaDiProva; });
    frmPrincipale *p = nuovaPrincipale();
    // No transport window open: nothing happens.
    p->EseguiComando(QStringLiteral("mnuPDFAnteprima"));
    // Opening the transport window through the registry is what gives the preview command a
    // target.
    auto *trasporti = RegistroFinestre::Apri<AnteprimaDiProva>(QStringLiteral("frmImpLDV"));
    QVERIFY(trasporti);
    // setRifPdf sets the list number that the menu command passes to ChiamaAnteprima, here 3.
    p->setRifPdf(3);
    p->EseguiComando(QStringLiteral("mnuPDFAnteprima"));
    QCOMPARE(trasporti->richieste, QList<qint16>{3});

    // A window asks for the pop-up without knowing the main window: the menu
    // shows, and its item previews the list the window named.
    QVERIFY(MostraMenuPdf(1, p->geometry().center()));
    QTRY_VERIFY(p->mnuPDF()->isVisible());
    p->mnuPDF()->findChild<QAction *>(QStringLiteral("mnuPDFAnteprima"))->trigger();
    QCOMPARE(trasporti->richieste, (QList<qint16>{3, 1}));
    // The menu is closed before the main window is deleted. Afterwards MostraMenuPdf has no main
    // window to use and returns false.
    p->mnuPDF()->close();
    delete p;
    QVERIFY(!MostraMenuPdf(0, QPoint()));
}

void TestPrincipale::chiusuraCompleta()
{
    RegistroFinestre::Registra(QStringLiteral("frmAnagrafica"), [] { return new FinestraDiProva(true); });
    registraVuota(QStringLiteral("frmSelStampe"));
    // Registered as Principale, so frmAbout opens as a top-level window of its own and not inside
    // the MDI area.
    RegistroFinestre::Registra(QStringLiteral("frmAbout"), [] { return new frmAbout; },
                               RegistroFinestre::Tipo::Principale);
    QPointer<frmPrincipale> p = nuovaPrincipale();
    p->EseguiComando(QStringLiteral("mnuFileAnagrafica"));
    p->EseguiComando(QStringLiteral("mnuRicSeleziona"));
    p->EseguiComando(QStringLiteral("mnuGuidaInfo"));
    p->EseguiComando(QStringLiteral("mnuGuidaInLinea"));
    // The QPointer becomes null when the viewer is destroyed, which lets the test see the help
    // close along with the program.
    QPointer<QWidget> guida = Stato().Guida->Visualizzatore();
    QVERIFY(guida && guida->isVisible());

    m_messaggi->risponde(Risposta::Si);
    // The Uscita key asks the question. On Sì the main window goes away through the event loop, so
    // QTRY waits for the pointer to clear.
    p->ToolBar_ButtonClick(QStringLiteral("Uscita"));
    QTRY_VERIFY(!p);
    QVERIFY(!RegistroFinestre::Trova(QStringLiteral("frmAnagrafica")));
    QVERIFY(!RegistroFinestre::Trova(QStringLiteral("frmSelStampe")));
    QVERIFY(!guida);
    QVERIFY(!Stato().Guida);
    // After shutdown the static instance is cleared, so nothing can reach a destroyed main window
    // through it.
    QVERIFY(!frmPrincipale::Istanza());
    // A top-level window outlives the main window.
    QVERIFY(aperta(QStringLiteral("frmAbout")));
}

// The user quits right after opening the help: the help engine's workers
// start reading the contents and the index as the program closes.
void TestPrincipale::chiusuraMentreLaGuidaSiPrepara()
{
    // Each round is a fresh race with the workers.
    for (int giro = 0; giro < 8; ++giro) {
        // Each round opens the help and closes the main window at once. The viewer and
        // Stato().Guida must then be gone, even though the help may still be loading.
        QPointer<frmPrincipale> p = nuovaPrincipale();
        p->EseguiComando(QStringLiteral("mnuGuidaInLinea"));
        QPointer<QWidget> guida = Stato().Guida->Visualizzatore();
        m_messaggi->risponde(Risposta::Si);
        p->close();
        QTRY_VERIFY(!p);
        QVERIFY(!guida);
        QVERIFY(!Stato().Guida);
    }
}

void TestPrincipale::splashTastoETimer()
{
    QPointer<frmSplash> splash = new frmSplash;
    auto *timer = splash->findChild<QTimer *>(QStringLiteral("Timer1"));
    // 6000 ms is the splash's own interval. The test shortens it to 150 ms, and the key press
    // opens the main window before the timer can fire.
    QCOMPARE(timer->interval(), 6000);
    timer->setInterval(150);
    splash->show();
    QVERIFY(timer->isActive());
    QVERIFY(!frmPrincipale::Istanza());
    // Space on the splash opens the main window at once; the splash then closes by itself.
    QTest::keyClick(splash.data(), Qt::Key_Space);
    QVERIFY(frmPrincipale::Istanza());
    QVERIFY(frmPrincipale::Istanza()->isVisible());
    QTRY_VERIFY(!splash);
    // Waiting beyond the shortened interval shows that the timer does not open a second main
    // window after the key.
    QTest::qWait(400);
    QCOMPARE(finestrePrincipali(), 1);
}

void TestPrincipale::splashTimer()
{
    QPointer<frmSplash> splash = new frmSplash;
    // With no key pressed, the timer alone opens the main window and removes the splash, again
    // only once.
    splash->findChild<QTimer *>(QStringLiteral("Timer1"))->setInterval(50);
    splash->show();
    QTRY_VERIFY(frmPrincipale::Istanza());
    QTRY_VERIFY(!splash);
    QCOMPARE(finestrePrincipali(), 1);
}

void TestPrincipale::splashAspetto()
{
    frmSplash splash;
    QCOMPARE(splash.findChild<QLabel *>(QStringLiteral("lblProductName"))->text(), QStringLiteral("Dossarin"));
    QCOMPARE(splash.findChild<QLabel *>(QStringLiteral("lblVersion"))->text(), TestoVersione());
    // The background is the key colour 127, 127, 0, which the mask cuts out once the splash is
    // shown. The size is given in twips through Twips.
    QCOMPARE(splash.palette().color(QPalette::Window), QColor(127, 127, 0));
    QCOMPARE(splash.size(), QSize(Twips(6150), Twips(6540)));
    splash.show();
    // The key colour around the card is cut out; the card stays.
    QVERIFY(!splash.mask().isEmpty());
    // A corner point falls in the cut-out colour, while the centre lies on the card.
    QVERIFY(!splash.mask().contains(QPoint(2, 2)));
    QVERIFY(splash.mask().contains(splash.rect().center()));
}

void TestPrincipale::guidaContestuale()
{
    frmPrincipale *p = nuovaPrincipale();
    QWidget finestra;
    // ImpostaContestoGuida marks a widget with a help number. cornice carries no number of its own
    // and uses its parent's 1700, while contatti is marked 0.
    ImpostaContestoGuida(&finestra, 1700);
    auto *cornice = new QFrame(&finestra);
    auto *contatti = new QFrame(&finestra);
    ImpostaContestoGuida(contatti, 0);
    finestra.show();

    // A right-click on the frame stores 1700 in the main window's RifGuida and shows the pop-up.
    // The pop-up's help entry then opens topic 1700, impostazioni.html.
    QContextMenuEvent destro(QContextMenuEvent::Mouse, QPoint(3, 3), cornice->mapToGlobal(QPoint(3, 3)));
    QApplication::sendEvent(cornice, &destro);
    QCOMPARE(p->RifGuida(), 1700);
    QVERIFY(p->mnuPopUp()->isVisible());
    p->mnuPopUp()->hide();
    p->findChild<QAction *>(QStringLiteral("mnuPopUpGuida"))->trigger();
    QCOMPARE(Stato().Guida->Visualizzatore()->ArgomentoCorrente().fileName(), QStringLiteral("impostazioni.html"));

    // A panel marked 0 shows no help.
    p->setRifGuida(2000);
    QContextMenuEvent suContatti(QContextMenuEvent::Mouse, QPoint(3, 3), contatti->mapToGlobal(QPoint(3, 3)));
    QApplication::sendEvent(contatti, &suContatti);
    // RifGuida keeps the 2000 set before the click, and the pop-up stays hidden.
    QCOMPARE(p->RifGuida(), 2000);
    QVERIFY(!p->mnuPopUp()->isVisible());
}

void TestPrincipale::guidaMenu()
{
    frmPrincipale *p = nuovaPrincipale();
    // Creating the main window makes it the hWnd of the shared help object.
    QCOMPARE(Stato().Guida->hWnd.data(), p);
    p->findChild<QAction *>(QStringLiteral("mnuGuidaInLinea"))->trigger();
    // The contents load in the background, so QTRY waits for the first topic.
    QTRY_COMPARE(Stato().Guida->Visualizzatore()->ArgomentoCorrente().fileName(), QStringLiteral("principale.html"));
    p->findChild<QAction *>(QStringLiteral("mnuGuidaIndice"))->trigger();
    auto *schede = Stato().Guida->Visualizzatore()->findChild<QTabWidget *>(QStringLiteral("tabGuida"));
    QCOMPARE(schede->tabText(schede->currentIndex()), QStringLiteral("Indice"));
    QCOMPARE(p->findChild<QMenu *>(QStringLiteral("mnuGuida"))->title(), QStringLiteral("&?"));
    // Captions and titles are compared character for character.
    QCOMPARE(p->findChild<QAction *>(QStringLiteral("mnuGuidaInfo"))->text(), QStringLiteral("Imformazioni"));
}

void TestPrincipale::attivazioneMostraImpostazioni()
{
    // Settings without ProgrammaSettato make the first activation open the settings window, and
    // Durata then reads as "5".
    m_programma->scriviImpostazioni("[Percorsi]\nCollegaSorvena=0\n");
    registraVuota(QStringLiteral("frmImposta"));
    frmPrincipale *p = nuovaPrincipale();
    p->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(p));
    QTRY_VERIFY(aperta(QStringLiteral("frmImposta")));
    QCOMPARE(LeggiIni(QStringLiteral("EliminaTemp"), QStringLiteral("Durata")), QStringLiteral("5"));

    // Confirmed settings: the settings window is not shown again.
    RegistroFinestre::Trova(QStringLiteral("frmImposta"))->parentWidget()->close();
    QTRY_VERIFY(!RegistroFinestre::Trova(QStringLiteral("frmImposta")));
    // With ProgrammaSettato=Vero written, switching to another window and back activates the main
    // window again, but nothing opens.
    ScriviIni(QStringLiteral("Settaggio"), QStringLiteral("ProgrammaSettato"), QStringLiteral("Vero"));
    QWidget altra;
    altra.show();
    altra.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&altra));
    p->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(p));
    QVERIFY(!RegistroFinestre::Trova(QStringLiteral("frmImposta")));
}

void TestPrincipale::informazioni()
{
    frmAbout about;
    QCOMPARE(about.windowTitle(), QStringLiteral("Informazioni su Dossarin"));
    QCOMPARE(about.findChild<QLabel *>(QStringLiteral("lblTitle"))->text(), QStringLiteral("Dossarin"));
    QCOMPARE(about.findChild<QLabel *>(QStringLiteral("lblVersion"))->text(), TestoVersione());
    QCOMPARE(about.findChild<QLabel *>(QStringLiteral("lblDescription"))->text(),
             QStringLiteral("Archiviazione e zoziror documenti"));
    QVERIFY(about.findChild<QLabel *>(QStringLiteral("lblDisclaimer"))->text().isEmpty());
    QCOMPARE(about.findChild<QPushButton *>(QStringLiteral("cmdSysInfo"))->text(), QStringLiteral("&System Info..."));
    about.show();
    QTest::mouseClick(about.findChild<QPushButton *>(QStringLiteral("cmdOK")), Qt::LeftButton);
    QVERIFY(!about.isVisible());
}

void TestPrincipale::informazioniSistemaAssenti()
{
    QTemporaryDir vuota;
    const QByteArray path = qgetenv("PATH");
    // With PATH holding only an empty folder, the system-information program cannot be found. PATH
    // is restored right after the click and before the checks, so a failed check cannot leave it
    // changed.
    qputenv("PATH", QFile::encodeName(vuota.path()));
    frmAbout about;
    about.show();
    QTest::mouseClick(about.findChild<QPushButton *>(QStringLiteral("cmdSysInfo")), Qt::LeftButton);
    qputenv("PATH", path);
    // The click gives exactly one message, with no icon, an OK button and the program title.
    QCOMPARE(m_messaggi->messaggi().size(), 1);
    QCOMPARE(m_messaggi->ultimo().testo, QStringLiteral("Le informazioni sul sistema non sono attualmente disponibili."));
    QCOMPARE(m_messaggi->ultimo().icona, Icona::Nessuna);
    QCOMPARE(m_messaggi->ultimo().pulsanti, Pulsanti::Ok);
    QCOMPARE(m_messaggi->ultimo().titolo, QStringLiteral("Dossarin"));
}

void TestPrincipale::informazioniSistemaAvviate()
{
    // ComandoFinto records calls of the named command. One recorded call and no message show that
    // the click started it.
    ComandoFinto hardinfo(QStringLiteral("hardinfo"));
    frmAbout about;
    about.show();
    QTest::mouseClick(about.findChild<QPushButton *>(QStringLiteral("cmdSysInfo")), Qt::LeftButton);
    QTRY_COMPARE(hardinfo.chiamate().size(), 1);
    QVERIFY(m_messaggi->messaggi().isEmpty());
}

void TestPrincipale::ridimensionamento()
{
    frmPrincipale *p = nuovaPrincipale();
    const QRect schermo = p->screen()->geometry();
    // The expected frame starts at the screen's top-left, spans the full width and is 400 twips
    // shorter than the screen.
    const QRect voluta(schermo.topLeft(), QSize(schermo.width(), schermo.height() - Twips(400, p)));
    QTRY_COMPARE(p->frameGeometry(), voluta);
    // After maximising, restoring and an explicit setGeometry, the window goes back to the same
    // frame.
    p->showMaximized();
    p->showNormal();
    p->setGeometry(40, 50, 300, 200);
    QTRY_COMPARE(p->frameGeometry(), voluta);
}

void TestPrincipale::sitoInternet()
{
    ComandoFinto xdgOpen(QStringLiteral("xdg-open"));
    frmPrincipale *p = nuovaPrincipale();
    auto *etichetta = p->findChild<QLabel *>(QStringLiteral("lblInternet"));
    QCOMPARE(etichetta->text(), QStringLiteral("www.dossarin.it"));
    QTest::mouseClick(etichetta, Qt::LeftButton);
    QTRY_COMPARE(xdgOpen.chiamate().size(), 1);
    QCOMPARE(xdgOpen.chiamate().constFirst(), QStringList{QStringLiteral("http://www.dossarin.it")});
    delete p;

    // Only web addresses are opened.
    ScriviIni(QStringLiteral("Settaggio"), QStringLiteral("Sito"), QStringLiteral("file:///etc/passwd"));
    // A new main window reads the non-web Sito value. Its click is refused: after the pause there
    // is no second call and no message.
    p = nuovaPrincipale();
    QTest::mouseClick(p->findChild<QLabel *>(QStringLiteral("lblInternet")), Qt::LeftButton);
    QTest::qWait(300);
    QCOMPARE(xdgOpen.chiamate().size(), 1);
    QVERIFY(m_messaggi->messaggi().isEmpty());
}

void TestPrincipale::barraStato()
{
    // The fixed clock is read while the main window is built, then reset. 8:05 on 9 March 2024
    // shows as "08:05" and "09/03/2024", day first.
    ImpostaOrologio([] { return QDateTime(QDate(2024, 3, 9), QTime(8, 5)); });
    frmPrincipale *p = nuovaPrincipale();
    QStringList testi;
    for (const char *n : {"pnlOra", "pnlData", "pnlRecapiti", "pnlSito", "pnlMaiuscole", "pnlNumeri"})
        testi.append(p->findChild<QLabel *>(QLatin1String(n))->text());
    ImpostaOrologio({});
    QCOMPARE(testi.at(0), QStringLiteral("08:05"));
    QCOMPARE(testi.at(1), QStringLiteral("09/03/2024"));
    QVERIFY(!testi.at(2).isEmpty());
    // The last three panels show fixed captions; the contacts panel only needs some text.
    QCOMPARE(testi.mid(3), QStringList({QStringLiteral("Sito"), QStringLiteral("BLOC MAIUSC"), QStringLiteral("BLOC NUM")}));
}

// The main window's stored menu: five groups, eleven items with the
// toolbar's pictures, shown on group 1; a click runs the command.
void TestPrincipale::menuVerticale()
{
    registraVuota(QStringLiteral("frmAnagrafica"));
    frmPrincipale *p = nuovaPrincipale();
    VerticalMenu *v = p->findChild<VerticalMenu *>(QStringLiteral("vMenu"));
    QVERIFY(v);
    QCOMPARE(v->parentWidget(), p->picPrincipal());
    QCOMPARE(v->MenusMax(), 5);
    QCOMPARE(v->MenuCurrent(), 1);
    QCOMPARE(v->MenuStartup(), 1);
    // Each row holds a group caption and, for every item, its caption, key and picture name; an
    // empty key is allowed.
    struct Atteso
    {
        const char *gruppo;
        QList<QList<const char *>> voci; // caption, key, picture
    };
    const QList<Atteso> tabella = {
        {"Archivia Documenti",
         {{"Archivia Documenti", "Archiviazione", "Archivia"},
          {"Archivia Cartella", "", "ArchiviaFolder"},
          {"Archivia da Scanner", "Importa_Doc", "ArchiviaOttico"},
          {"Modif. Archiviazione", "", "ModArch"},
          {"Archivia email", "email", "email"},
          {"Archivia Trasporti", "Trasporti", "trasporti"}}},
        {"Zoziror visualizza", {{"Zoziror visualizza", "Zoziror", "Ristampa"}, {"Crea Lista documenti", "", "SelStampe"}}},
        {"Anagrafica Contatti", {{"Anagrafica", "Anagrafica", "Anagrafica"}}},
        {"Impostazioni", {{"Imposta programma", "Impostazioni", "Impostazioni"}}},
        {"Uscita", {{"Esci", "", "Uscita"}}},
    };
    // Groups and items are numbered from 1. setMenuCurrent and setMenuItemCurrent choose what the
    // caption, key and icon getters report.
    for (int m = 1; m <= 5; ++m) {
        v->setMenuCurrent(m);
        const Atteso &a = tabella.at(m - 1);
        QCOMPARE(v->MenuCaption(), QString::fromUtf8(a.gruppo));
        QCOMPARE(v->MenuItemsMax(), qint32(a.voci.size()));
        for (int i = 1; i <= a.voci.size(); ++i) {
            v->setMenuItemCurrent(i);
            QCOMPARE(v->MenuItemCaption(), QString::fromUtf8(a.voci.at(i - 1).at(0)));
            QCOMPARE(v->MenuItemKey(), QString::fromUtf8(a.voci.at(i - 1).at(1)));
            // An item's picture must match the toolbar icon of the same command at 32×32. Both are
            // converted to ARGB32 so that a different pixel format alone cannot make them differ.
            const QImage atteso = IconaComando(QLatin1String(a.voci.at(i - 1).at(2))).pixmap(32, 32).toImage();
            QCOMPARE(v->MenuItemIcon().convertToFormat(QImage::Format_ARGB32), atteso.convertToFormat(QImage::Format_ARGB32));
        }
    }

    // A user's clicks: the caption button of group 3, then its item.
    v->setMenuCurrent(1);
    // The click lands across the middle of the width, 9 pixels below the top of group 3's caption
    // button.
    const QPoint tasto(v->width() / 2, v->gruppi().Item(3)->ButtonTop() + 9);
    QTest::mouseClick(v, Qt::LeftButton, {}, tasto);
    QCOMPARE(v->MenuCurrent(), 3);
    const MenuItem *anagrafica = v->gruppi().Item(3)->MenuItemItem(1);
    // The item must already be painted before it is clicked, 16 pixels below its top.
    QVERIFY(anagrafica->dipinta());
    QTest::mouseClick(v, Qt::LeftButton, {}, QPoint(v->width() / 2, anagrafica->Top() + 16));
    QVERIFY(aperta(QStringLiteral("frmAnagrafica")));
}

void TestPrincipale::menuVerticaleAltezza()
{
    frmPrincipale *p = nuovaPrincipale();
    // qWait(0) lets pending events run, so the menu has its final size before it is measured.
    QTest::qWait(0);
    VerticalMenu *v = p->vMenu();
    QWidget *pannello = p->picPrincipal();
    QCOMPARE(v->pos(), QPoint(0, 0));
    QCOMPARE(v->width(), pannello->width());
    // The menu fills the panel's width, and its height is the panel's less 50 twips, clamped at 0.
    QCOMPARE(v->height(), qMax(0, pannello->height() - Twips(50, p)));
    // A panel lower than 50 twips: height 0, never negative.
    pannello->setFixedHeight(Twips(30, p));
    QTRY_COMPARE(pannello->height(), Twips(30, p));
    QCOMPARE(v->height(), 0);
    // Refresh is called at zero height as well.
    v->Refresh();
}

// Pairs that name no item, and items whose menu entry is greyed, run nothing.
void TestPrincipale::menuVerticaleVociInerti()
{
    registraVuota(QStringLiteral("frmArchivia"));
    registraVuota(QStringLiteral("frmSelStampe"));
    frmPrincipale *p = nuovaPrincipale();
    // (2,3), (5,2) and (1,7) go past the end of a group, while (0,0), (6,1) and (-1,1) name no
    // group.
    for (const QPoint coppia : {QPoint(2, 3), QPoint(5, 2), QPoint(0, 0), QPoint(6, 1), QPoint(-1, 1), QPoint(1, 7)})
        p->EseguiVoceMenu(coppia.x(), coppia.y());
    QVERIFY(!RegistroFinestre::Trova(QStringLiteral("frmSelStampe")));
    QVERIFY(m_messaggi->messaggi().isEmpty());
    // Greying the menu action also stops vertical item 1 of group 1. Group 2 item 2, whose action
    // is still enabled, opens frmSelStampe.
    p->findChild<QAction *>(QStringLiteral("mnuFileArchivia"))->setEnabled(false);
    p->EseguiVoceMenu(1, 1);
    QVERIFY(!RegistroFinestre::Trova(QStringLiteral("frmArchivia")));
    p->EseguiVoceMenu(2, 2);
    QVERIFY(aperta(QStringLiteral("frmSelStampe")));
}

// Esci asks the shut-down question; "Sì" closes the main window and with it
// the control that raised the event.
void TestPrincipale::menuVerticaleUscita()
{
    QPointer<frmPrincipale> p = nuovaPrincipale();
    QPointer<VerticalMenu> v = p->vMenu();
    m_messaggi->risponde(Risposta::No);
    // Group 5 item 1 is Esci: it asks the shut-down question, and No keeps the window.
    p->EseguiVoceMenu(5, 1);
    QCOMPARE(m_messaggi->testi(), QStringList{QStringLiteral("Chiudere il programma?")});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(p && p->isVisible());

    m_messaggi->risponde(Risposta::Si);
    v->setMenuCurrent(5);
    const MenuItem *esci = v->gruppi().Item(5)->MenuItemItem(1);
    // The click on Esci, answered Sì, destroys the main window and the vertical menu inside it.
    // After deferred deletions run, both guarded pointers are null.
    QTest::mouseClick(v, Qt::LeftButton, {}, QPoint(v->width() / 2, esci->Top() + 16));
    QCOMPARE(m_messaggi->messaggi().size(), 2);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(p.isNull());
    QVERIFY(v.isNull());
}

QTEST_MAIN(TestPrincipale)
#include "test_principale.moc"
