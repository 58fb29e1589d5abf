/*
 * Runs the main window and its separate top-level windows under a real X11 window manager and
 * checks where the desktop finally places them. The manager frames windows and sends configure
 * events on its own schedule, so state checks poll with CorniceX11::AttendiFinche or QTRY macros
 * for up to Attesa milliseconds. The frame the server reports through CorniceX11::Cornice is
 * compared with the primary screen's available geometry. Tests show the main window through
 * mostraPrincipale and open windows by registered name, menu command or lookup; some photograph
 * the result under the screen's size, and cleanup calls chiudiTutto before deleting the main
 * window.
 */
#include "CZozirorTabelle.h"
#include "CorniceX11.h"
#include "Impostazioni.h"
#include "LookupDiProva.h"
#include "ProgrammaDiProva.h"
#include "RegistratoreMessaggi.h"
#include "RegistroFinestre.h"
#include "Selettori.h"
#include "StatoCondiviso.h"
#include "Twips.h"
#include "VisualizzatoreGuida.h"
#include "cHtmlHelp.h"
#include "frmAbout.h"
#include "frmImposta.h"
#include "frmPrincipale.h"
#include "frmProtocollo.h"
#include "frmRead.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QFileDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QAbstractItemModel>
#include <QTreeView>

#include <functional>
#include <memory>

namespace
{
// A loaded machine answers late: states are waited for this long.
constexpr int Attesa = 60000;

QRect spazioLibero()
{
    // Available geometry of the primary screen, which excludes space the desktop reserves; every
    // whole-on-screen check uses it.
    return QGuiApplication::primaryScreen()->availableGeometry();
}

QString nomeSchermo()
{
    const QSize s = QGuiApplication::primaryScreen()->size();
    // A 1366 x 768 screen gives "1366x768", which prefixes the photograph names so runs at
    // different sizes keep separate images.
    return QStringLiteral("%1x%2").arg(s.width()).arg(s.height());
}

// The window settled where the desktop shows it whole.
bool interaSulloSchermo(const QWidget *w)
{
    // The frame must have settled first, so a frame that happens to fit in the middle of a
    // configure sequence does not pass.
    return CorniceX11::Assestata(w) && spazioLibero().contains(CorniceX11::Cornice(w));
}

QString descrivi(const QWidget *w)
{
    // Builds the failure text from the server's frame and the free space, e.g. "cornice 0,0
    // 1366x740 nello spazio 1366x740".
    const QRect r = CorniceX11::Cornice(w);
    return QStringLiteral("cornice %1,%2 %3x%4 nello spazio %5x%6")
        .arg(r.x())
        .arg(r.y())
        .arg(r.width())
        .arg(r.height())
        .arg(spazioLibero().width())
        .arg(spazioLibero().height());
}
} // namespace

// Windows as a window manager frames them, on a screen whose size the run
// chooses: title bars, frame extents and configure events of their own timing.
class TestSchermoXcb : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgrammaDiProva> m_programma;
    std::unique_ptr<RegistratoreMessaggi> m_messaggi;
    QPointer<frmPrincipale> m_principale;

    QMdiArea *area() const { return m_principale->findChild<QMdiArea *>(QStringLiteral("mdiArea")); }

    // Where the main window belongs, by the server's measure.
    bool principaleAlSuoPosto() const
    {
        const QRect schermo = QGuiApplication::primaryScreen()->geometry();
        // Full screen width and the screen height less 400 twips, clipped to the free space, so a
        // panel on any edge shrinks or moves the target instead of making it unreachable.
        const QRect voluta = QRect(schermo.topLeft(), QSize(schermo.width(), schermo.height() - Twips(400, m_principale)))
                                 .intersected(spazioLibero());
        // Compared with the server's frame rather than Qt's geometry, so the borders and title bar
        // the manager adds count.
        return CorniceX11::Assestata(m_principale) && CorniceX11::Cornice(m_principale) == voluta;
    }

    void mostraPrincipale()
    {
        m_principale = frmPrincipale::Mostra();
        // Waits only for the frame to settle, not for a particular rectangle; tests that need the
        // final place check principaleAlSuoPosto.
        QVERIFY(CorniceX11::AttendiFinche([this] { return CorniceX11::Assestata(m_principale); }, Attesa));
    }

private slots:
    void initTestCase()
    {
        // The frame checks depend on X11, so any other platform stops the run here.
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        using R = RegistroFinestre;
        R::Registra(QStringLiteral("frmImposta"), [] { return new frmImposta; });
        // These three are registered as Tipo::Principale, the windows finestreProprie checks
        // against the screen.
        R::Registra(QStringLiteral("frmAbout"), [] { return new frmAbout; }, R::Tipo::Principale);
        R::Registra(QStringLiteral("frmProtocollo"), [] { return new frmProtocollo; }, R::Tipo::Principale);
        R::Registra(QStringLiteral("frmRead"), [] { return new frmRead; }, R::Tipo::Principale);
    }

    void init()
    {
        m_programma = std::make_unique<ProgrammaDiProva>();
        m_messaggi = std::make_unique<RegistratoreMessaggi>();
    }

    void cleanup()
    {
        chiudiTutto();
        delete m_principale.data();
        m_messaggi.reset();
        m_programma.reset();
    }

    // The full width and the screen's height less 400 twips, frame and
    // title bar included, though it was fitted before the desktop framed it.
    void finestraPrincipale()
    {
        m_programma->caricaModoServer();
        QVERIFY(ScriviIni(QStringLiteral("Settaggio"), QStringLiteral("ProgrammaSettato"), QStringLiteral("Vero")));
        {
            // The main window is shown and fitted while this guard is alive; fermo() must succeed,
            // otherwise the test would not exercise fitting before framing.
            CorniceX11::GestoreFermo fermo;
            QVERIFY(fermo.fermo());
            m_principale = frmPrincipale::Mostra();
            const QRect schermo = QGuiApplication::primaryScreen()->geometry();
            // Qt's frame height reaches the target while the guard is still in scope.
            QTRY_COMPARE_WITH_TIMEOUT(m_principale->frameGeometry().height(), schermo.height() - Twips(400, m_principale),
                                      Attesa);
        }
        // After the guard ends, the manager frames the window, and it must still land exactly on
        // principaleAlSuoPosto's rectangle.
        QVERIFY2(CorniceX11::AttendiFinche([this] { return principaleAlSuoPosto(); }, Attesa),
                 qPrintable(descrivi(m_principale)));
    }

    // The settings window sized while the main window still had a larger
    // area, as on a first start of a busy machine: once the area settles,
    // Conferma lies wholly inside it and a real click at its middle confirms.
    void impostazioniPrimaDelLayout()
    {
        m_programma->scriviImpostazioni("[Percorsi]\nCollegaSorvena=0\n");
        // Shown at another size than its own, and not yet fitted to the screen.
        m_principale = new frmPrincipale;
        m_principale->resize(spazioLibero().width(), 2000);
        m_principale->show();
        QWidget *impostazioni = RegistroFinestre::Apri(QStringLiteral("frmImposta"));
        QVERIFY(impostazioni);
        // Kept only for the failure message, to compare the frame height before and after the main
        // window was fitted.
        const int altaPrima = impostazioni->parentWidget()->height();
        // Fits and shows the main window in the normal way, shrinking the area beneath the
        // settings window that is already open.
        mostraPrincipale();
        auto *cmdOK = impostazioni->findChild<QPushButton *>(QStringLiteral("cmdOK"));
        const auto dentro = [&] {
            const QRect nellArea(cmdOK->mapTo(area()->viewport(), QPoint(0, 0)), cmdOK->size());
            const QRect sulloSchermo(cmdOK->mapToGlobal(QPoint(0, 0)), cmdOK->size());
            // All four must hold together: the main window is in place, both the button and the
            // whole settings frame lie inside the viewport, and the button lies inside the main
            // window's server frame.
            return principaleAlSuoPosto() && area()->viewport()->rect().contains(nellArea)
                   && area()->viewport()->rect().contains(impostazioni->parentWidget()->geometry())
                   && CorniceX11::Cornice(m_principale).contains(sulloSchermo);
        };
        QVERIFY2(CorniceX11::AttendiFinche(dentro, Attesa),
                 qPrintable(QStringLiteral("alta %1 prima, %2 ora, area %3; principale %4")
                                .arg(altaPrima)
                                .arg(impostazioni->parentWidget()->height())
                                .arg(area()->viewport()->height())
                                .arg(descrivi(m_principale))));
        CorniceX11::Fotografa(nomeSchermo() + QStringLiteral("-impostazioni"));
        // A click through the X server, not a QTest event, at the button's centre in global
        // coordinates.
        QVERIFY(CorniceX11::Clicca(cmdOK->mapToGlobal(cmdOK->rect().center())));
        QTRY_VERIFY_WITH_TIMEOUT(!RegistroFinestre::Trova(QStringLiteral("frmImposta")), Attesa);
        QCOMPARE(m_messaggi->testi(), QStringList());
    }

    // Every window of its own opens whole on the main window's screen, at
    // the size it asks for where that fits.
    void finestreProprie_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QSize>("propria");
        // The last three rows have an invalid QSize, which skips the size comparison, so only
        // their placement is checked.
        QTest::newRow("guida") << "guida" << QSize(820, 560);
        QTest::newRow("lettore") << "lettore" << QSize(640, 480);
        QTest::newRow("contatore") << "contatore" << QSize();
        QTest::newRow("informazioni") << "informazioni" << QSize();
        QTest::newRow("zoziror") << "zoziror" << QSize();
    }

    void finestreProprie()
    {
        QFETCH(QString, nome);
        QFETCH(QSize, propria);
        m_programma->caricaModoServer();
        QVERIFY(ScriviIni(QStringLiteral("Settaggio"), QStringLiteral("ProgrammaSettato"), QStringLiteral("Vero")));
        mostraPrincipale();
        QWidget *w = nullptr;
        // Owns the lookup for the whole test function, so its dialog stays alive until the checks
        // finish.
        std::unique_ptr<CZozirorTabelle> zoziror;
        if (nome == QLatin1String("guida")) {
            m_principale->EseguiComando(QStringLiteral("mnuGuidaInLinea"));
            w = Stato().Guida->Visualizzatore();
        } else if (nome == QLatin1String("lettore")) {
            w = RegistroFinestre::Apri(QStringLiteral("frmRead"));
        } else if (nome == QLatin1String("contatore")) {
            w = RegistroFinestre::Apri(QStringLiteral("frmProtocollo"));
        } else if (nome == QLatin1String("informazioni")) {
            w = RegistroFinestre::Apri(QStringLiteral("frmAbout"));
        } else {
            // More rows than a low screen holds.
            zoziror = std::make_unique<CZozirorTabelle>();
            zoziror->setConnDatabase(Stato().StringaConnessione);
            // The recursive query yields x from 1 to 60 with Codice x and Descrizione 'Voce x',
            // which is 60 rows.
            zoziror->setStringaSQL(QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n "
                                                  "WHERE x < 60) SELECT x AS Codice, 'Voce ' || x AS Descrizione "
                                                  "FROM n"));
            zoziror->SetTitoloApplicazione(QStringLiteral("Seleziona"));
            zoziror->AvviaZoziror();
            // Grown for its rows once they are in.
            QTRY_VERIFY_WITH_TIMEOUT(listaDelDialogo() && listaDelDialogo()->model()->rowCount() == 60, Attesa);
            w = dialogoDelLookup();
        }
        QVERIFY(w);
        QVERIFY2(CorniceX11::AttendiFinche([w] { return interaSulloSchermo(w); }, Attesa), qPrintable(descrivi(w)));
        CorniceX11::Fotografa(nomeSchermo() + QLatin1Char('-') + nome);
        // The requested size is compared only when there are 100 pixels to spare: guida's 820 x
        // 560 needs at least 660 free pixels of height and lettore's 640 x 480 needs 580.
        if (propria.isValid() && spazioLibero().height() >= propria.height() + 100)
            QCOMPARE(w->size(), propria);
    }

    // The folder chooser too, inside its own loop.
    void sceltaCartella()
    {
        m_programma->caricaModoServer();
        QVERIFY(ScriviIni(QStringLiteral("Settaggio"), QStringLiteral("ProgrammaSettato"), QStringLiteral("Vero")));
        mostraPrincipale();
        QString esito;
        QTimer controllo;
        const QDeadlineTimer scadenza(Attesa);
        // SelezionaCartella runs the dialog's modal loop and does not return until the dialog
        // closes, so the check runs from this timer inside that loop.
        connect(&controllo, &QTimer::timeout, this, [&] {
            auto *dialogo = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            // Ticks that come before the dialog is the active modal widget do nothing.
            if (!dialogo)
                return;
            // Accepts as soon as the dialog is whole; otherwise it keeps polling until the
            // deadline and then records the dialog's frame as the failure text.
            if (interaSulloSchermo(dialogo))
                esito = QStringLiteral("intera");
            else if (!scadenza.hasExpired())
                return;
            else
                esito = descrivi(dialogo);
            // Rejecting ends the modal loop in either case, so SelezionaCartella returns and the
            // comparison below reports the result.
            dialogo->reject();
        });
        controllo.start(50);
        SelezionaCartella(m_principale, QStringLiteral("Seleziona la cartella:"));
        QCOMPARE(esito, QStringLiteral("intera"));
    }
};

// QTEST_MAIN builds the QApplication from the command line and environment, so initTestCase has to
// insist on xcb.
QTEST_MAIN(TestSchermoXcb)
#include "test_schermoxcb.moc"
