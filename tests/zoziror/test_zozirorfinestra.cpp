/*
 * Exercises ZozirorFinestra, which runs a query with bound parameters, shows the rows in a lookup
 * dialog and passes the chosen row to a handler. Each test gets a fresh server-mode program whose
 * anagrafica table holds C1/Alfa and C2/Beta, starts one or more lookups with Avvia, and answers
 * through rispondi. The tests check which handler runs and with what values, and what happens when
 * the query fails. They also cover a handler that deletes its window or starts another lookup, and
 * a window deleted while the dialog is open.
 */
#include "Connessione.h"
#include "LookupDiProva.h"
#include "ProgrammaDiProva.h"
#include "RegistratoreMessaggi.h"
#include "StatoCondiviso.h"
#include "ZozirorFinestra.h"

#include <QAbstractItemView>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace
{
// The one placeholder takes the first value of Avvia's parameter list, so "C2" makes C2/Beta the
// first row. The two selected columns make a cancel answer two empty strings.
const QString Query = QStringLiteral("SELECT Codice, RagSoc FROM anagrafica WHERE Codice >= ? ORDER BY Codice");


// Picks the first row of the open dialog, or cancels it, and waits until it
// is gone (unless the answer opened the next one).
void rispondi(bool scegli, bool attendiChiusura = true)
{
    QWidget *dialogo = dialogoDelLookup();
    QVERIFY(dialogo);
    if (scegli) {
        auto *lista = dialogo->findChild<QAbstractItemView *>("Lista");
        // Polls until the view has rows, since clicking an empty view would select nothing.
        QTRY_VERIFY(lista->model()->rowCount() > 0);
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, lista->visualRect(lista->model()->index(0, 0)).center());
    }
    QTest::mouseClick(dialogo->findChild<QPushButton *>(scegli ? "OKButton" : "CancelButton"), Qt::LeftButton);
    if (attendiChiusura)
        QTRY_VERIFY(!dialogoDelLookup());
}
} // namespace

class TestZozirorFinestra : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgrammaDiProva> m_programma;

private slots:
    void init()
    {
        // A new program for each test keeps the state of one test from leaking into the next.
        m_programma = std::make_unique<ProgrammaDiProva>();
        m_programma->caricaModoServer();
        // The connection is local, so it is released before any test starts.
        Connessione db(Stato().StringaConnessione);
        db.Esegui(QStringLiteral("INSERT INTO anagrafica (Codice, RagSoc) VALUES ('C1', 'Alfa'), ('C2', 'Beta')"));
    }

    void cleanup()
    {
        // Lets pending events run first, so dialogs closed by the test can queue their deletion.
        QTest::qWait(0);
        // Destroys objects queued with deleteLater before the program they depend on is reset.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_programma.reset();
    }

    void rispostaConParametriEAnnulla()
    {
        QWidget finestra;
        // The finestra parent owns the heap-allocated lookup and deletes it when the test ends.
        auto *ricerca = new ZozirorFinestra(&finestra);
        QList<QStringList> risposte;
        QVERIFY(ricerca->Avvia(Query, QStringLiteral("Scegli"), [&](const QStringList &v) { risposte.append(v); },
                               {QStringLiteral("C2")}));
        QVERIFY(ricerca->InAttesa());
        QCOMPARE(dialogoDelLookup()->windowTitle(), QStringLiteral("Scegli"));
        rispondi(true);
        QCOMPARE(risposte, (QList<QStringList>{{"C2", "Beta"}}));
        QVERIFY(!ricerca->InAttesa());

        QVERIFY(ricerca->Avvia(Query, QStringLiteral("Scegli"), [&](const QStringList &v) { risposte.append(v); },
                               {QStringLiteral("C1")}));
        rispondi(false);
        // Cancelling still calls the handler, with one empty string per selected column.
        QCOMPARE(risposte.last(), (QStringList{"", ""}));
    }

    void queryCheFallisceLoDice()
    {
        RegistratoreMessaggi messaggi;
        QWidget finestra;
        ZozirorFinestra ricerca(&finestra);
        bool chiamata = false;
        QVERIFY(!ricerca.Avvia(QStringLiteral("SELECT manca FROM anagrafica"), QStringLiteral("Scegli"),
                               [&](const QStringList &) { chiamata = true; }));
        QCOMPARE(messaggi.messaggi().size(), 1);
        QCOMPARE(messaggi.ultimo().icona, Icona::Critica);
        // Only the presence of the " - " separator in the error text is checked.
        QVERIFY(messaggi.ultimo().testo.contains(QLatin1String(" - ")));
        QVERIFY(!ricerca.InAttesa());
        QVERIFY(!dialogoDelLookup());
        QVERIFY(!chiamata);
    }

    void unNuovoAvvioSostituisceIlPrecedente()
    {
        QWidget finestra;
        auto *ricerca = new ZozirorFinestra(&finestra);
        QStringList chi;
        QVERIFY(ricerca->Avvia(Query, QStringLiteral("Prima"), [&](const QStringList &) { chi << "prima"; },
                               {QStringLiteral("C1")}));
        QVERIFY(ricerca->Avvia(Query, QStringLiteral("Seconda"), [&](const QStringList &) { chi << "seconda"; },
                               {QStringLiteral("C1")}));
        QCOMPARE(dialogoDelLookup()->windowTitle(), QStringLiteral("Seconda"));
        rispondi(true);
        // The first handler never runs, so the second Avvia fully replaced the first lookup.
        QCOMPARE(chi, QStringList{"seconda"});
    }

    // The handler closes its window for good, or opens the next lookup.
    void ilGestoreEliminaLaFinestraOAvviaLaProssima()
    {
        auto *finestra = new QWidget;
        QPointer<QWidget> guardia(finestra);
        auto *ricerca = new ZozirorFinestra(finestra);
        // The handler deletes the parent, and the lookup with it, while the lookup is still
        // delivering its answer.
        QVERIFY(ricerca->Avvia(Query, QStringLiteral("Scegli"), [finestra](const QStringList &) { delete finestra; },
                               {QStringLiteral("C1")}));
        rispondi(true);
        QVERIFY(guardia.isNull());

        QWidget altra;
        auto *seconda = new ZozirorFinestra(&altra);
        int risposte = 0;
        // Captured by reference so the handler can pass itself to the next Avvia; only the first
        // answer chains.
        std::function<void(const QStringList &)> ancora = [&](const QStringList &) {
            if (++risposte == 1)
                QVERIFY(seconda->Avvia(Query, QStringLiteral("Ancora"), ancora, {QStringLiteral("C1")}));
        };
        QVERIFY(seconda->Avvia(Query, QStringLiteral("Scegli"), ancora, {QStringLiteral("C1")}));
        // No wait for the dialog to close, because the answer immediately opens the "Ancora"
        // dialog.
        rispondi(true, false);
        QVERIFY(seconda->InAttesa());
        QTRY_COMPARE(dialogoDelLookup()->windowTitle(), QStringLiteral("Ancora"));
        rispondi(false);
        QCOMPARE(risposte, 2);
    }

    // The window goes while the dialog is open: the answer reaches nobody.
    void finestraChiusaConLaRicercaAperta()
    {
        auto *finestra = new QWidget;
        bool chiamata = false;
        auto *ricerca = new ZozirorFinestra(finestra);
        QVERIFY(ricerca->Avvia(Query, QStringLiteral("Scegli"), [&](const QStringList &) { chiamata = true; },
                               {QStringLiteral("C1")}));
        // Deleting the parent also deletes the lookup, but rispondi still finds the dialog and
        // answers it.
        delete finestra;
        rispondi(true);
        QVERIFY(!chiamata);
    }
};

// The test class is declared in this .cpp, so moc's output must be included here for Q_OBJECT.
QTEST_MAIN(TestZozirorFinestra)
#include "test_zozirorfinestra.moc"
