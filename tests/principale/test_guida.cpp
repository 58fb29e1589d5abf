/*
 * Tests cHtmlHelp, which opens the help viewer on a context number, on the contents or on the
 * index. init makes a fresh object for each test, pointed at the default help collection, and
 * cleanup deletes it, so no viewer state carries over. Each context number must show its topic
 * file with non-empty text in txtArgomento. An unknown number or a missing collection is reported
 * in the viewer's own text.
 */
#include "VisualizzatoreGuida.h"
#include "cHtmlHelp.h"

#include <QFileInfo>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>

class TestGuida : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void contestoDiOgniFinestra_data();
    void contestoDiOgniFinestra();
    void contestoSconosciuto();
    void sommario();
    void indice();
    void guidaMancante();

private:
    // Owned by the test: set in init and deleted in cleanup around each test function.
    cHtmlHelp *m_guida = nullptr;
};

void TestGuida::init()
{
    m_guida = new cHtmlHelp;
    m_guida->HelpFile = cHtmlHelp::CollezionePredefinita();
    // Every test needs the collection file; if it is absent, the failure message shows the path
    // that was expected.
    QVERIFY2(QFileInfo::exists(m_guida->HelpFile), qPrintable(m_guida->HelpFile));
}

void TestGuida::cleanup()
{
    delete m_guida;
    m_guida = nullptr;
}

void TestGuida::contestoDiOgniFinestra_data()
{
    QTest::addColumn<int>("contesto");
    QTest::addColumn<QString>("argomento");
    // Row names list the windows that use each number; two windows share 1300, two share 1600 and
    // two share 2950.
    QTest::newRow("frmArchivia nuovo, frmArchiviaCartella") << 1300 << "archivia.html";
    QTest::newRow("frmLogMail") << 1350 << "archivia-email.html";
    QTest::newRow("frmArchiviaOttica") << 1400 << "archivia-scanner.html";
    QTest::newRow("frmImportaDoc") << 1500 << "importa.html";
    QTest::newRow("modifica, frmRicArchiviazione") << 1600 << "modifica-archiviazione.html";
    QTest::newRow("frmImposta") << 1700 << "impostazioni.html";
    QTest::newRow("frmMenuZoziror") << 2000 << "menu-ricerche.html";
    QTest::newRow("frmRistampa") << 2200 << "ristampa.html";
    QTest::newRow("frmRicProtocollo") << 2300 << "ric-protocollo.html";
    QTest::newRow("frmRicDataArch") << 2400 << "ric-data.html";
    QTest::newRow("frmRicTipoDoc") << 2500 << "ric-tipo.html";
    QTest::newRow("frmRicArgomento") << 2600 << "ric-argomento.html";
    QTest::newRow("frmRicNomeDoc") << 2700 << "ric-nome.html";
    QTest::newRow("frmRicDescrizione") << 2800 << "ric-descrizione.html";
    QTest::newRow("frmRicMitt") << 2850 << "ric-mittente.html";
    QTest::newRow("frmRicDest") << 2900 << "ric-destinatario.html";
    QTest::newRow("frmRicEmail, frmRicTrasporti") << 2950 << "ric-email.html";
    QTest::newRow("frmSelStampe") << 3000 << "selezione.html";
    QTest::newRow("frmAnagrafica") << 4000 << "anagrafica.html";
}

void TestGuida::contestoDiOgniFinestra()
{
    QFETCH(int, contesto);
    QFETCH(QString, argomento);
    // HelpContext returns the viewer window, or null when it cannot show the topic. The topic is
    // checked by its file name only.
    QWidget *finestra = m_guida->HelpContext(contesto);
    QVERIFY(finestra);
    QVERIFY(finestra->isVisible());
    QCOMPARE(m_guida->Visualizzatore()->ArgomentoCorrente().fileName(), argomento);
    auto *testo = finestra->findChild<QTextBrowser *>(QStringLiteral("txtArgomento"));
    QVERIFY(!testo->toPlainText().trimmed().isEmpty());
}

void TestGuida::contestoSconosciuto()
{
    // An unknown number returns null, yet the viewer still exists and its text names the number
    // asked for.
    QVERIFY(!m_guida->HelpContext(1234));
    auto *testo = m_guida->Visualizzatore()->findChild<QTextBrowser *>(QStringLiteral("txtArgomento"));
    QCOMPARE(testo->toPlainText(), QStringLiteral("La guida non contiene l'argomento 1234."));
}

void TestGuida::sommario()
{
    QWidget *finestra = m_guida->DisplayTOC();
    QVERIFY(finestra);
    // The contents open on tab 0 of tabGuida.
    QCOMPARE(finestra->findChild<QTabWidget *>(QStringLiteral("tabGuida"))->currentIndex(), 0);
    // The first topic of the contents once the engine has read them.
    QTRY_COMPARE(m_guida->Visualizzatore()->ArgomentoCorrente().fileName(), QStringLiteral("principale.html"));
}

void TestGuida::indice()
{
    // An empty search term still opens the tab labelled "Indice".
    QWidget *finestra = m_guida->DisplayIndex(QString());
    QVERIFY(finestra);
    auto *schede = finestra->findChild<QTabWidget *>(QStringLiteral("tabGuida"));
    QCOMPARE(schede->tabText(schede->currentIndex()), QStringLiteral("Indice"));
}

void TestGuida::guidaMancante()
{
    // A HelpFile changed after init is used on the next call, and both a context and the contents
    // then return null.
    m_guida->HelpFile = QStringLiteral("/non/esiste/Dossarin.qhc");
    QVERIFY(!m_guida->HelpContext(1700));
    QVERIFY(!m_guida->DisplayTOC());
    // The help window says why; no message box.
    auto *testo = m_guida->Visualizzatore()->findChild<QTextBrowser *>(QStringLiteral("txtArgomento"));
    QVERIFY(testo->toPlainText().startsWith(QStringLiteral("Impossibile aprire la guida")));
    // The failed open must not create the missing file.
    QVERIFY(!QFileInfo::exists(m_guida->HelpFile));
}

QTEST_MAIN(TestGuida)
#include "test_guida.moc"
