/*
 * Runs the main window and its child windows on an offscreen screen of 1280 x 560 and checks that
 * they stay usable there. main writes a one-screen configuration for the offscreen platform before
 * QApplication starts, so every test sees that geometry; initTestCase checks it and registers
 * window factories by name with RegistroFinestre. Most tests show the main window through
 * frmPrincipale::Mostra and open windows by name into its MDI area. inVista then demands that
 * buttons and last controls lie wholly inside both the area's viewport and the screen. init and
 * cleanup give each test a fresh ProgrammaDiProva and RegistratoreMessaggi, and cleanup deletes
 * the main window before resetting them.
 */
#include "ProgrammaDiProva.h"
#include "Impostazioni.h"
#include "RegistratoreMessaggi.h"
#include "RegistroFinestre.h"
#include "Twips.h"
#include "frmArchivia.h"
#include "frmArchiviaOttica.h"
#include "frmImposta.h"
#include "frmPrincipale.h"
#include "frmMenuZoziror.h"
#include "frmRicEmail.h"
#include "frmRicTrasporti.h"
#include "frmRistampa.h"
#include "frmSelStampe.h"

#include <QApplication>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// A small laptop's screen: 1280 x 560, where the main window's area is
// lower than the settings window's pages.
class TestSchermoBasso : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgrammaDiProva> m_programma;
    std::unique_ptr<RegistratoreMessaggi> m_messaggi;
    // QPointer, so it reads null once the window is destroyed elsewhere, and cleanup's delete then
    // does nothing.
    QPointer<frmPrincipale> m_principale;

    // Looks the area up by object name on each call; it needs m_principale set, so it is only used
    // after the main window is shown.
    QMdiArea *area() const { return m_principale->findChild<QMdiArea *>(QStringLiteral("mdiArea")); }

    // The whole control lies in the visible part of the area and of the screen.
    static bool inVista(QWidget *w, QMdiArea *area)
    {
        // Two rectangles of the widget's own size, one in viewport coordinates and one in global
        // coordinates, so a control scrolled out of the area and one pushed off the screen both
        // fail.
        const QRect nellArea(w->mapTo(area->viewport(), QPoint(0, 0)), w->size());
        const QRect sulloSchermo(w->mapToGlobal(QPoint(0, 0)), w->size());
        // The widget must also be visible: a hidden control never counts as in view, even if its
        // geometry fits.
        return w->isVisible() && area->viewport()->rect().contains(nellArea)
               && w->screen()->availableGeometry().contains(sulloSchermo);
    }

private slots:
    void initTestCase()
    {
        // Guards the premise: if the configuration written by main was not applied, every later
        // size expectation would be meaningless, so the run stops here.
        QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry(), QRect(0, 0, 1280, 560));
        RegistroFinestre::Registra(QStringLiteral("frmImposta"), [] { return new frmImposta; });
        RegistroFinestre::Registra(QStringLiteral("frmArchivia"), [] { return new frmArchivia; });
        RegistroFinestre::Registra(QStringLiteral("frmArchiviaOttica"), [] { return new frmArchiviaOttica; });
        RegistroFinestre::Registra(QStringLiteral("frmRistampa"), [] { return new frmRistampa; });
        RegistroFinestre::Registra(QStringLiteral("frmSelStampe"), [] { return new frmSelStampe; });
        RegistroFinestre::Registra(QStringLiteral("frmMenuZoziror"), [] { return new frmMenuZoziror; });
        RegistroFinestre::Registra(QStringLiteral("frmRicEmail"), [] { return new frmRicEmail; });
        RegistroFinestre::Registra(QStringLiteral("frmRicTrasporti"), [] { return new frmRicTrasporti; });
        // A plain widget that can't shrink below 900 pixels high, taller than the whole 560-pixel
        // screen, used to force the area itself to scroll.
        RegistroFinestre::Registra(QStringLiteral("alta"), [] {
            auto *w = new QWidget;
            w->setMinimumSize(400, 900);
            return w;
        });
    }

    void init()
    {
        m_programma = std::make_unique<ProgrammaDiProva>();
        m_messaggi = std::make_unique<RegistratoreMessaggi>();
    }

    void cleanup()
    {
        // The main window is deleted before the recorder and ProgrammaDiProva are reset, the
        // reverse of their creation order.
        delete m_principale.data();
        m_messaggi.reset();
        m_programma.reset();
    }

    // The first start shows the settings window; its buttons are in sight
    // and its pages scroll to their last control.
    void primoAvvio()
    {
        // CollegaSorvena=0 and no ProgrammaSettato entry: with these settings the main window
        // opens frmImposta by itself, which the next wait checks.
        m_programma->scriviImpostazioni("[Percorsi]\nCollegaSorvena=0\n");
        m_principale = frmPrincipale::Mostra();
        m_principale->activateWindow();
        // The settings window appears asynchronously, so it is polled for rather than looked up
        // once.
        QTRY_VERIFY(RegistroFinestre::Trova(QStringLiteral("frmImposta")));
        QWidget *impostazioni = RegistroFinestre::Trova(QStringLiteral("frmImposta"));
        // Full width and the screen height less 400 twips; at the configured 96 dpi, with 1440
        // twips per inch, that is about 27 pixels, so the frame is roughly 1280 x 533.
        QTRY_COMPARE(m_principale->frameGeometry(), QRect(0, 0, 1280, 560 - Twips(400, m_principale)));
        // Premise: the viewport is lower than the settings window wants, so passing means the
        // window was fitted, not that it had room.
        QVERIFY(area()->viewport()->height() < impostazioni->sizeHint().height());

        for (const char *nome : {"cmdOK", "cmdAnnulla"}) {
            auto *pulsante = impostazioni->findChild<QPushButton *>(QLatin1String(nome));
            QTRY_VERIFY2(inVista(pulsante, area()), nome);
        }
        auto *pagine = impostazioni->findChild<QScrollArea *>();
        auto *ultimo = impostazioni->findChild<QPushButton *>(QStringLiteral("cmdModProtocollo"));
        // The pages must scroll at all; otherwise reaching the last button would prove nothing
        // about fitting.
        QVERIFY(pagine->verticalScrollBar()->maximum() > 0);
        pagine->ensureWidgetVisible(ultimo);
        QTRY_VERIFY(inVista(ultimo, area()));

        // The click lands at 8,8 inside the button; the window must then close with no message
        // recorded.
        QTest::mouseClick(impostazioni->findChild<QPushButton *>(QStringLiteral("cmdOK")), Qt::LeftButton, {},
                          QPoint(8, 8));
        QTRY_VERIFY(!RegistroFinestre::Trova(QStringLiteral("frmImposta")));
        QCOMPARE(m_messaggi->testi(), QStringList());
    }

    // The filing and document search windows fit the area: their buttons in
    // sight, their boxes scrolled to.
    void finestreNellArea_data()
    {
        // Each row gives the registered window name, the buttons that must be in view as soon as
        // it opens, and a control near the bottom to scroll to.
        QTest::addColumn<QString>("finestra");
        QTest::addColumn<QStringList>("pulsanti");
        QTest::addColumn<QString>("ultimo");
        QTest::newRow("archiviazione") << "frmArchivia" << QStringList{"cmdArchivia", "cmdEsci"} << "txtFax";
        QTest::newRow("scanner") << "frmArchiviaOttica" << QStringList{"cmdArchivia", "cmdEsci"} << "txtFax";
        QTest::newRow("visualizzazione") << "frmRistampa" << QStringList{"cmdCerca", "cmdAnnulla"} << "optOperazione_1";
        QTest::newRow("selezione") << "frmSelStampe" << QStringList{"cmdCerca", "cmdAnnulla"} << "txtPercorso";
        QTest::newRow("email") << "frmRicEmail" << QStringList{"cmdAnnulla"} << "cmdLeggiMail";
        QTest::newRow("trasporti") << "frmRicTrasporti" << QStringList{"cmdAnnulla"} << "optOperazione_2";
    }

    void finestreNellArea()
    {
        QFETCH(QString, finestra);
        QFETCH(QStringList, pulsanti);
        QFETCH(QString, ultimo);
        m_programma->caricaModoServer();
        // Marks the program as configured, unlike primoAvvio, so the opened window is the only one
        // in the area.
        QVERIFY(ScriviIni(QStringLiteral("Settaggio"), QStringLiteral("ProgrammaSettato"), QStringLiteral("Vero")));
        m_principale = frmPrincipale::Mostra();
        QWidget *w = RegistroFinestre::Apri(finestra);
        QVERIFY(w);
        for (const QString &nome : pulsanti)
            QTRY_VERIFY2(inVista(w->findChild<QWidget *>(nome), area()), qPrintable(nome));
        QWidget *controllo = w->findChild<QWidget *>(ultimo);
        QVERIFY(controllo);
        // Focus and ensureWidgetVisible bring the control into view within the window's own scroll
        // area.
        controllo->setFocus();
        w->findChild<QScrollArea *>()->ensureWidgetVisible(controllo);
        QTRY_VERIFY(inVista(controllo, area()));
        // The frame too: the area has nothing to scroll.
        QVERIFY(area()->viewport()->rect().contains(w->parentWidget()->geometry()));
        w->close();
    }

    // Where there is room, the same windows open whole, with nothing to scroll.
    void finestreIntereSeCeSpazio_data() { finestreNellArea_data(); }

    void finestreIntereSeCeSpazio()
    {
        QFETCH(QString, finestra);
        m_programma->caricaModoServer();
        // A separate 1200 x 1000 area gives the windows more height than the low screen allows.
        QMdiArea grande;
        grande.resize(1200, 1000);
        grande.show();
        RegistroFinestre::ImpostaArea(&grande);
        // The guard points the registry back to nullptr on every exit, including a failed QVERIFY,
        // and it runs before grande is destroyed because it is declared after it.
        const auto senzaArea = qScopeGuard([] { RegistroFinestre::ImpostaArea(nullptr); });
        QWidget *w = RegistroFinestre::Apri(finestra);
        QVERIFY(w);
        // Layouts are applied through posted LayoutRequest events; flushing them first makes the
        // scroll bar's range reflect the final sizes.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCOMPARE(w->findChild<QScrollArea *>()->verticalScrollBar()->maximum(), 0);
        w->close();
    }

    // A window that cannot be made as low as the area: the area scrolls to its foot.
    void finestraPiuAltaDellArea()
    {
        m_programma->scriviImpostazioni("[Settaggio]\nProgrammaSettato=Vero\n");
        m_principale = frmPrincipale::Mostra();
        QWidget *alta = RegistroFinestre::Apri(QStringLiteral("alta"));
        auto *cornice = qobject_cast<QMdiSubWindow *>(alta->parentWidget());
        QVERIFY(cornice);
        // The 900-pixel minimum can't fit a 560-pixel screen, so the area's own vertical bar must
        // appear.
        QTRY_VERIFY(area()->verticalScrollBar()->isVisible());
        QScrollBar *barra = area()->verticalScrollBar();
        barra->setValue(barra->maximum());
        // Once scrolled to the end, the frame's bottom edge lies inside the viewport, so the
        // widget's foot can be reached.
        QTRY_VERIFY(cornice->geometry().bottom() < area()->viewport()->height());
        cornice->close();
    }
};

int main(int argc, char **argv)
{
    QTemporaryDir cartella;
    const QString configurazione = cartella.filePath(QStringLiteral("schermo.json"));
    QFile f(configurazione);
    if (!f.open(QIODevice::WriteOnly))
        return 1;
    // One screen of 1280 x 560 at 96 dpi with device pixel ratio 1, the geometry that initTestCase
    // checks.
    f.write(R"({"screens": [{"name": "basso", "x": 0, "y": 0, "width": 1280, "height": 560,
                "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    f.close();
    // Must be set before QApplication is constructed, because the platform plugin and its
    // configfile are chosen when the application starts.
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(configurazione));
    QApplication app(argc, argv);
    TestSchermoBasso prova;
    return QTest::qExec(&prova, argc, argv);
}

#include "test_schermobasso.moc"
