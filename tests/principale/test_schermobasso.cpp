#include "ProgrammaDiProva.h"
#include "RegistratoreMessaggi.h"
#include "RegistroFinestre.h"
#include "Twips.h"
#include "frmImposta.h"
#include "frmPrincipale.h"

#include <QApplication>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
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
    QPointer<frmPrincipale> m_principale;

    QMdiArea *area() const { return m_principale->findChild<QMdiArea *>(QStringLiteral("mdiArea")); }

    // The whole control lies in the visible part of the area and of the screen.
    static bool inVista(QWidget *w, QMdiArea *area)
    {
        const QRect nellArea(w->mapTo(area->viewport(), QPoint(0, 0)), w->size());
        const QRect sulloSchermo(w->mapToGlobal(QPoint(0, 0)), w->size());
        return w->isVisible() && area->viewport()->rect().contains(nellArea)
               && w->screen()->availableGeometry().contains(sulloSchermo);
    }

private slots:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry(), QRect(0, 0, 1280, 560));
        RegistroFinestre::Registra(QStringLiteral("frmImposta"), [] { return new frmImposta; });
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
        delete m_principale.data();
        m_messaggi.reset();
        m_programma.reset();
    }

    // The first start shows the settings window; its buttons are in sight
    // and its pages scroll to their last control.
    void primoAvvio()
    {
        m_programma->scriviImpostazioni("[Percorsi]\nCollegaSorvena=0\n");
        m_principale = frmPrincipale::Mostra();
        m_principale->activateWindow();
        QTRY_VERIFY(RegistroFinestre::Trova(QStringLiteral("frmImposta")));
        QWidget *impostazioni = RegistroFinestre::Trova(QStringLiteral("frmImposta"));
        QTRY_COMPARE(m_principale->frameGeometry(), QRect(0, 0, 1280, 560 - Twips(400, m_principale)));
        QVERIFY(area()->viewport()->height() < impostazioni->sizeHint().height());

        for (const char *nome : {"cmdOK", "cmdAnnulla"}) {
            auto *pulsante = impostazioni->findChild<QPushButton *>(QLatin1String(nome));
            QTRY_VERIFY2(inVista(pulsante, area()), nome);
        }
        auto *pagine = impostazioni->findChild<QScrollArea *>();
        auto *ultimo = impostazioni->findChild<QPushButton *>(QStringLiteral("cmdModProtocollo"));
        QVERIFY(pagine->verticalScrollBar()->maximum() > 0);
        pagine->ensureWidgetVisible(ultimo);
        QTRY_VERIFY(inVista(ultimo, area()));

        QTest::mouseClick(impostazioni->findChild<QPushButton *>(QStringLiteral("cmdOK")), Qt::LeftButton, {},
                          QPoint(8, 8));
        QTRY_VERIFY(!RegistroFinestre::Trova(QStringLiteral("frmImposta")));
        QCOMPARE(m_messaggi->testi(), QStringList());
    }

    // A window that cannot be made as low as the area: the area scrolls to its foot.
    void finestraPiuAltaDellArea()
    {
        m_programma->scriviImpostazioni("[Settaggio]\nProgrammaSettato=Vero\n");
        m_principale = frmPrincipale::Mostra();
        QWidget *alta = RegistroFinestre::Apri(QStringLiteral("alta"));
        auto *cornice = qobject_cast<QMdiSubWindow *>(alta->parentWidget());
        QVERIFY(cornice);
        QTRY_VERIFY(area()->verticalScrollBar()->isVisible());
        QScrollBar *barra = area()->verticalScrollBar();
        barra->setValue(barra->maximum());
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
    f.write(R"({"screens": [{"name": "basso", "x": 0, "y": 0, "width": 1280, "height": 560,
                "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    f.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(configurazione));
    QApplication app(argc, argv);
    TestSchermoBasso prova;
    return QTest::qExec(&prova, argc, argv);
}

#include "test_schermobasso.moc"
