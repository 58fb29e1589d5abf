/*
 * Drives the two document search windows, the reprint window and the selection-and-copy window, as
 * a user would, plus the menu that opens them. Each test gets a fixed clock, a fresh message
 * recorder, a program in server mode and an empty temporary destination folder. It fills the Posta
 * table through righe or archivioDiProva where needed and opens windows by registered name. It
 * then checks widget state, recorded messages, calls to a fake xdg-open and the files copied.
 * cleanup closes every window before it tears down the rest in the reverse order of init.
 */
#include "AllAperturaAvanzamento.h"
#include "ComandoFinto.h"
#include "ControlliDiProva.h"
#include "FileDiProva.h"
#include "LookupDiProva.h"
#include "Connessione.h"
#include "GuidaContestuale.h"
#include "Impostazioni.h"
#include "Orologio.h"
#include "ProgrammaDiProva.h"
#include "RegistratoreMessaggi.h"
#include "RegistroFinestre.h"
#include "Selettori.h"
#include "StatoCondiviso.h"
#include "frmMenuZoziror.h"
#include "frmRistampa.h"
#include "frmSelStampe.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeView>

#include <memory>

namespace
{
// Day the fake clock reports. The year box, the date pickers and the list file name
// ElencoStampe15_12_2026.txt used below all follow from it.
const QDate OggiProva(2026, 12, 15);

} // namespace

class TestFinestreDocumenti : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgrammaDiProva> m_programma;
    // Records every message box the windows raise instead of showing it. It is recreated per test
    // so counts start from zero.
    std::unique_ptr<RegistratoreMessaggi> m_messaggi;
    // Copy destination for the selection window. Resetting it in cleanup deletes the folder
    // together with whatever was copied into it.
    std::unique_ptr<QTemporaryDir> m_destinazione;

    // Stampa, tipo, NumDoc, data, Codice, DataArchivio
    void righe(const QList<QVariantList> &righe)
    {
        // One connection per call. Each QVariantList is bound in order to the six placeholders, so
        // a row must hold exactly the six values named in the comment above.
        Connessione c(Stato().StringaConnessione);
        for (const QVariantList &r : righe)
            c.Esegui(QStringLiteral("INSERT INTO Posta (Stampa, tipo, NumDoc, data, Codice, DataArchivio) "
                                    "VALUES (?, ?, ?, ?, ?, ?)"),
                     r);
    }

    void archivioDiProva()
    {
        // Two DDT rows share code C2 and one Fattura row stands apart. Only a.pdf and b.pdf get a
        // file, so c.pdf is the document that cannot be found or opened in the tests that count
        // missing files.
        righe({{"a.pdf", "Fattura", "10", "2026-12-15", "C1", "2026-12-15"},
               {"b.pdf", "DDT", "11", "2026-12-15", "C2", "2026-12-15"},
               {"c.pdf", "DDT", "12", "2026-12-15", "C2", "2026-12-15"}});
        ScriviFile(Stato().CartellaDocumenti + "/a.pdf", "A");
        ScriviFile(Stato().CartellaDocumenti + "/b.pdf", "B");
    }

private slots:
    void initTestCase()
    {
        // Registered once for the whole run; RegistroFinestre::Apri and Trova look windows up by
        // these names.
        RegistroFinestre::Registra(QStringLiteral("frmMenuZoziror"), [] { return new frmMenuZoziror; });
        RegistroFinestre::Registra(QStringLiteral("frmRistampa"), [] { return new frmRistampa; });
        RegistroFinestre::Registra(QStringLiteral("frmSelStampe"), [] { return new frmSelStampe; });
    }

    void init()
    {
        // The clock is set before the program is created, so every default taken from the current
        // date sees the fixed day at 9:30.
        ImpostaOrologio([] { return QDateTime(OggiProva, QTime(9, 30)); });
        m_messaggi = std::make_unique<RegistratoreMessaggi>();
        m_programma = std::make_unique<ProgrammaDiProva>();
        // The program is set up before righe or ScriviFile run, because both go through Stato()
        // for the connection string and the documents folder.
        m_programma->caricaModoServer();
        m_destinazione = std::make_unique<QTemporaryDir>();
        // Cleared after setup, so messages raised while the program loads don't count in a test's
        // own checks.
        m_messaggi->svuota();
    }

    void cleanup()
    {
        // Windows close first, while the program state, the folder picker and the destination they
        // may still use exist.
        chiudiTutto();
        // Undoes the folder picker that sfogliaScriveLaCartella installs, so later tests get the
        // default one again.
        ImpostaSelettoreCartella({});
        m_destinazione.reset();
        m_programma.reset();
        m_messaggi.reset();
        // The clock goes back last, after everything that could read it is gone.
        ImpostaOrologio({});
    }

    void caricamento_data()
    {
        // Four rows cross the two windows with an empty and a filled archive.
        QTest::addColumn<QString>("finestra");
        QTest::addColumn<bool>("conTipi");
        QTest::newRow("ristampa, archivio vuoto") << "frmRistampa" << false;
        QTest::newRow("ristampa, con tipi") << "frmRistampa" << true;
        QTest::newRow("selezione, archivio vuoto") << "frmSelStampe" << false;
        QTest::newRow("selezione, con tipi") << "frmSelStampe" << true;
    }

    void caricamento()
    {
        QFETCH(QString, finestra);
        QFETCH(bool, conTipi);
        if (conTipi)
            archivioDiProva();
        // Both windows share the RicercaDocumenti interface; a failed cast gives null and stops
        // the test at the QVERIFY.
        auto *f = qobject_cast<RicercaDocumenti *>(RegistroFinestre::Apri(finestra));
        QVERIFY(f);
        const bool selezione = finestra == QLatin1String("frmSelStampe");
        // Help context 3000 for the selection window and 2200 for reprint.
        QCOMPARE(ContestoGuida(f), selezione ? 3000 : 2200);
        // With no rows there are no types, so the window starts in ModoSenzaTipi with the mode
        // options disabled; with rows it starts searching by date.
        QCOMPARE(f->Modo(), conTipi ? ModoPerData : ModoSenzaTipi);
        QCOMPARE(figlio<QRadioButton>(f, "optZoziror_1")->isEnabled(), conTipi);
        QCOMPARE(figlio<QRadioButton>(f, "optZoziror_2")->isEnabled(), conTipi);
        // The third mode option exists only in the selection window.
        QCOMPARE(f->findChild<QRadioButton *>("optZoziror_3") != nullptr, selezione);
        auto *tipo = figlio<QComboBox>(f, "cmbTipo");
        // The filled archive holds two distinct types, Fattura and DDT, and the combo counts 3.
        // With an empty archive it holds nothing, yet its text still reads Tutti.
        QCOMPARE(tipo->count(), conTipi ? 3 : 0);
        QCOMPARE(tipo->currentText(), QStringLiteral("Tutti"));
        QCOMPARE(figlio<QLineEdit>(f, "txtAnno")->text(), QStringLiteral("2026"));
        QCOMPARE(figlio<QDateEdit>(f, "dtData")->date(), OggiProva);
        QVERIFY(!figlio<QLineEdit>(f, "txtDoc")->isEnabled());
        QCOMPARE(m_messaggi->testi(), QStringList());
        // Tab runs down the window as it is drawn: its own controls, then the buttons.
        const QStringList coda = selezione
                                     ? QStringList{"cmbTipo", "txtPercorso", "cmdPercorso", "cmdCerca", "cmdAnnulla"}
                                     : QStringList{"cmbTipo", "optOperazione_0", "optOperazione_1", "cmdCerca", "cmdAnnulla"};
        // Only the tail is compared; the controls before it vary with the window.
        QCOMPARE(ordineTabulazione(f).last(coda.size()), coda);
        QCOMPARE(senzaNome(f), QStringList());

        // Year and number: the dates off, number and year on.
        if (conTipi) {
            // Switching to the year-and-number mode, checked below: the start date goes off, the
            // number box comes on with a white background, and the code box stays off.
            clic(f, "optZoziror_1");
            QCOMPARE(f->Modo(), ModoPerNumero);
            QVERIFY(!figlio<QDateEdit>(f, "dtData")->isEnabled());
            QVERIFY(figlio<QLineEdit>(f, "txtDoc")->isEnabled());
            QCOMPARE(figlio<QLineEdit>(f, "txtDoc")->palette().color(QPalette::Base), QColor(Qt::white));
            QVERIFY(!figlio<QLineEdit>(f, "txtCodice")->isEnabled());
        }
    }

    // A click on the day, month or year of a date picker and the digits typed
    // next replace that part, as in the pickers of other desktop programs.
    void dataDigitata()
    {
        archivioDiProva();
        QWidget *f = RegistroFinestre::Apri(QStringLiteral("frmRistampa"));
        // Active, so that a click gives the picker the focus as a user's does.
        f->activateWindow();
        // The window is waited for until active; otherwise the mouse click below may not give the
        // picker the keyboard focus.
        QVERIFY(QTest::qWaitForWindowActive(f));
        auto digita = [](QDateEdit *data, int carattere, const QString &cifre) {
            auto *casella = data->findChild<QLineEdit *>();
            // Inside the part, between its first and second digit.
            int x = 0;
            // Scans x from the left until the cursor position at that point reaches carattere + 1,
            // landing just after the part's first digit. With carattere 0 the click falls between
            // the two day digits, with 3 between the month digits, with 6 inside the year.
            while (x < casella->width() && casella->cursorPositionAt(QPoint(x, casella->height() / 2)) < carattere + 1)
                ++x;
            QTest::mouseClick(casella, Qt::LeftButton, {}, QPoint(x, casella->height() / 2));
            QTest::keyClicks(casella, cifre);
        };
        auto *inizio = figlio<QDateEdit>(f, "dtData");
        auto *fine = figlio<QDateEdit>(f, "dtDataFin");
        // "01" typed over the day gives day 1 and keeps month and year. Then "2025" over the year
        // of the same picker changes only the year, and "11" over the month of the end picker
        // keeps day 15 and year 2026.
        digita(inizio, 0, QStringLiteral("01"));
        QCOMPARE(inizio->date(), QDate(2026, 12, 1));
        digita(inizio, 6, QStringLiteral("2025"));
        QCOMPARE(inizio->date(), QDate(2025, 12, 1));
        digita(fine, 3, QStringLiteral("11"));
        QCOMPARE(fine->date(), QDate(2026, 11, 15));
    }

    void databaseMancante()
    {
        // Removing the database file makes opening fail: one critical message with the window's
        // title, then the window closes itself.
        QFile::remove(Stato().PercorsoDatabase);
        QPointer<QWidget> f = RegistroFinestre::Apri(QStringLiteral("frmRistampa"));
        QCOMPARE(m_messaggi->messaggi().size(), 1);
        QCOMPARE(m_messaggi->ultimo().titolo, QStringLiteral("Seleziona Documenti"));
        QCOMPARE(m_messaggi->ultimo().icona, Icona::Critica);
        // QTRY because the window goes away after the call returns; QPointer turns null once it is
        // deleted.
        QTRY_VERIFY(f.isNull());
    }

    void postaMancante()
    {
        // With the Posta table gone the opening query fails; the single message carries text
        // joined by " - ".
        Connessione(Stato().StringaConnessione).Esegui(QStringLiteral("DROP TABLE Posta"));
        QPointer<QWidget> f = RegistroFinestre::Apri(QStringLiteral("frmSelStampe"));
        QCOMPARE(m_messaggi->messaggi().size(), 1);
        QVERIFY(m_messaggi->ultimo().testo.contains(QLatin1String(" - ")));
        QTRY_VERIFY(f.isNull());
    }

    void annoControllato_data()
    {
        QTest::addColumn<QString>("anno");
        QTest::addColumn<bool>("valido");
        // Only four plain digits pass. Two digits, an exponent, a sign and an empty box are all
        // refused.
        QTest::newRow("2024") << "2024" << true;
        QTest::newRow("24") << "24" << false;
        QTest::newRow("1e03") << "1e03" << false;
        QTest::newRow("+202") << "+202" << false;
        QTest::newRow("vuoto") << "" << false;
    }

    void annoControllato()
    {
        QFETCH(QString, anno);
        QFETCH(bool, valido);
        archivioDiProva();
        auto *f = RegistroFinestre::Apri(QStringLiteral("frmRistampa"));
        clic(f, "optZoziror_1");
        auto *txtAnno = figlio<QLineEdit>(f, "txtAnno");
        txtAnno->setText(anno);
        // Enter in the box starts the search, which checks the year again.
        txtAnno->setFocus();
        // Enter in the year box starts the search, so the year check runs on this path too.
        QTest::keyClick(txtAnno, Qt::Key_Return);
        if (valido) {
            // A valid year lets the search through to its list dialog without any message.
            QTRY_VERIFY(listaDelDialogo());
            QCOMPARE(m_messaggi->testi(), QStringList());
            return;
        }
        // A refused year gives one message with no icon and no list. The whole year is left
        // selected so the next typing replaces it.
        QCOMPARE(m_messaggi->testi(), QStringList{"Anno documento non valido"});
        QCOMPARE(m_messaggi->ultimo().icona, Icona::Nessuna);
        QVERIFY(!listaDelDialogo());
        QCOMPARE(txtAnno->selectedText(), anno);
    }

    void annoAllUscitaDallaCasella()
    {
        archivioDiProva();
        auto *f = RegistroFinestre::Apri(QStringLiteral("frmRistampa"));
        // The window must be active for the focus change below to produce the focus-out that
        // triggers the year check.
        QApplication::setActiveWindow(f);
        QVERIFY(QTest::qWaitForWindowActive(f));
        clic(f, "optZoziror_1");
        auto *txtAnno = figlio<QLineEdit>(f, "txtAnno");
        txtAnno->setFocus();
        txtAnno->setText(QStringLiteral("20"));
        // Moving focus to the number box with a two-digit year is enough to raise the same message
        // as a search.
        figlio<QLineEdit>(f, "txtDoc")->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(m_messaggi->testi(), QStringList{"Anno documento non valido"});
        // The year box is expected to get the focus back; either check passing counts.
        QTRY_VERIFY(txtAnno->hasFocus() || QApplication::focusWidget() == txtAnno);
        QCOMPARE(txtAnno->selectedText(), QStringLiteral("20"));
    }

    void apreODiceCheNonSiApre()
    {
        archivioDiProva();
        // Calls to xdg-open are recorded instead of run, so no real program starts.
        ComandoFinto xdgOpen(QStringLiteral("xdg-open"));
        auto *f = RegistroFinestre::Apri(QStringLiteral("frmRistampa"));
        clic(f, "cmdCerca");
        QTreeView *lista = listaDelDialogo();
        QVERIFY(lista);
        // Three rows sorted by type then name give b.pdf, c.pdf, a.pdf, so row 0 is b.pdf and row
        // 1 is c.pdf.
        QTRY_COMPARE(lista->model()->rowCount(), 3);
        // Order: type, name; "b.pdf" (DDT) first.
        scegliRiga(lista, 0);
        // b.pdf exists and is handed to xdg-open with its full path.
        QTRY_COMPARE(xdgOpen.chiamate().size(), 1);
        QCOMPARE(xdgOpen.chiamate().at(0), QStringList{Stato().CartellaDocumenti + "/b.pdf"});

        // c.pdf has no file: the reason is told.
        clic(f, "cmdCerca");
        QTRY_COMPARE(listaDelDialogo()->model()->rowCount(), 3);
        scegliRiga(listaDelDialogo(), 1);
        // c.pdf has no file: one message naming it, and xdg-open is not called again.
        QCOMPARE(m_messaggi->messaggi().size(), 1);
        QVERIFY(m_messaggi->ultimo().testo.endsWith(QLatin1String("c.pdf")));
        QCOMPARE(xdgOpen.chiamate().size(), 1);
    }

    void menuDiRicerca()
    {
        QWidget *menu = RegistroFinestre::Apri(QStringLiteral("frmMenuZoziror"));
        // The menu's first button opens the reprint window while the menu itself stays visible.
        clic(menu, "cmdZoziror_0");
        QWidget *ristampa = RegistroFinestre::Trova(QStringLiteral("frmRistampa"));
        QVERIFY(ristampa && ristampa->isVisible());
        QVERIFY(menu->isVisible());
        menu->close();
        // Closing the menu removes it from the registry.
        QTRY_VERIFY(RegistroFinestre::Trova(QStringLiteral("frmMenuZoziror")) == nullptr);
        clic(ristampa, "cmdAnnulla");
        // Cancelling the reprint window brings a menu back into the registry.
        QTRY_VERIFY(RegistroFinestre::Trova(QStringLiteral("frmMenuZoziror")) != nullptr);

        // The selection window neither hides nor brings back the menu.
        menu = RegistroFinestre::Trova(QStringLiteral("frmMenuZoziror"));
        QWidget *selezione = RegistroFinestre::Apri(QStringLiteral("frmSelStampe"));
        QVERIFY(menu->isVisible());
        menu->close();
        QTRY_VERIFY(RegistroFinestre::Trova(QStringLiteral("frmMenuZoziror")) == nullptr);
        selezione->close();
        // A short wait lets any deferred reopening happen, so the check that follows would catch
        // one.
        QTest::qWait(20);
        QVERIFY(RegistroFinestre::Trova(QStringLiteral("frmMenuZoziror")) == nullptr);
    }

    // A type longer than the archive's own column (a shared database may
    // hold one) is searched whole, chosen from the list or typed.
    void tipoLungo_data()
    {
        QTest::addColumn<QString>("finestra");
        QTest::newRow("ristampa") << "frmRistampa";
        QTest::newRow("selezione") << "frmSelStampe";
    }

    void tipoLungo()
    {
        QFETCH(QString, finestra);
        const QString lungo = QStringLiteral("Documento di trasporto interno");
        archivioDiProva();
        // Adds one row with a type longer than the others, the only row of that type.
        righe({{"l.pdf", lungo, "13", "2026-12-15", "C3", "2026-12-15"}});
        auto *f = qobject_cast<RicercaDocumenti *>(RegistroFinestre::Apri(finestra));
        auto *tipo = figlio<QComboBox>(f, "cmbTipo");
        tipo->setCurrentIndex(tipo->findText(lungo));
        QCOMPARE(f->Criteri().tipo, lungo);
        // The query the reprint window would run is built from the current criteria and run
        // directly. It must return l.pdf and nothing else.
        const Interrogazione q = QueryDocumenti(FinestraDocumenti::Ristampa, f->Criteri());
        Connessione c(Stato().StringaConnessione);
        QSqlQuery trovate = c.Esegui(q.sql, q.parametri);
        QVERIFY(trovate.next());
        QCOMPARE(trovate.value(0).toString(), QStringLiteral("l.pdf"));
        QVERIFY(!trovate.next());

        // Typing the same text into the editable combo gives the same criterion as choosing it.
        tipo->lineEdit()->clear();
        QTest::keyClicks(tipo->lineEdit(), lungo);
        QCOMPARE(f->Criteri().tipo, lungo);
    }

    void copiaDiTuttiDallaFinestra()
    {
        archivioDiProva();
        ComandoFinto xdgOpen(QStringLiteral("xdg-open"));
        auto *f = RegistroFinestre::Apri(QStringLiteral("frmSelStampe"));
        figlio<QLineEdit>(f, "txtPercorso")->setText(m_destinazione->path());
        // With a destination set and the default criteria, the search copies every match at once.
        // Of the three rows only c.pdf has no file, hence "Documenti non trovati: 1".
        clic(f, "cmdCerca");
        const QString elenco = m_programma->percorso(QStringLiteral("elenchi/ElencoStampe15_12_2026.txt"));
        QCOMPARE(m_messaggi->testi(),
                 QStringList{"Operazione conclusa, i documenti si trovano nella cartella " + m_destinazione->path()
                             + ". Documenti non trovati: 1. Visualizzare l'elenco stampe selezionate?"});
        QCOMPARE(m_messaggi->ultimo().pulsanti, Pulsanti::SiNo);
        // The day's list file is then opened once through xdg-open.
        QTRY_COMPARE(xdgOpen.chiamate().size(), 1);
        QCOMPARE(xdgOpen.chiamate().at(0), QStringList{elenco});
        QVERIFY(QFile::exists(m_destinazione->filePath("a.pdf")));
    }

    void destinazioneVuotaNonCancellaNulla()
    {
        archivioDiProva();
        const QString elenco = m_programma->percorso(QStringLiteral("elenchi/ElencoStampe15_12_2026.txt"));
        // A list file of the same day already exists.
        ScriviFile(elenco, "di stamattina\r\n");
        auto *f = RegistroFinestre::Apri(QStringLiteral("frmSelStampe"));
        // A path of only spaces counts as no destination: the copy is refused with a message and
        // the existing list file is left in place.
        figlio<QLineEdit>(f, "txtPercorso")->setText(QStringLiteral("  "));
        clic(f, "cmdCerca");
        QCOMPARE(m_messaggi->testi(), QStringList{"Indicare la cartella di destinazione dei documenti."});
        QVERIFY(QFile::exists(elenco));
    }

    void copiaSingola()
    {
        archivioDiProva();
        auto *f = RegistroFinestre::Apri(QStringLiteral("frmSelStampe"));
        figlio<QLineEdit>(f, "txtPercorso")->setText(m_destinazione->path());
        // Number mode with document 10 narrows the list to the single a.pdf row.
        clic(f, "optZoziror_1");
        figlio<QLineEdit>(f, "txtDoc")->setText(QStringLiteral("10"));
        clic(f, "cmdCerca");
        QTreeView *lista = listaDelDialogo();
        QVERIFY(lista);
        QTRY_COMPARE(lista->model()->rowCount(), 1);
        // Choosing the one row copies it alone; the copy holds the source's content, "A".
        scegliRiga(lista, 0);
        QCOMPARE(m_messaggi->testi(), QStringList{"Operazione conclusa, Documento a.pdf copiato nella cartella "
                                                  + m_destinazione->path()});
        QFile copia(m_destinazione->filePath("a.pdf"));
        QVERIFY(copia.open(QIODevice::ReadOnly));
        QCOMPARE(copia.readAll(), QByteArray("A"));
    }

    // No type recorded: the search goes through the lookup and copies the chosen one.
    void senzaTipiCopiaLaScelta()
    {
        // One row with a NULL type and one with an empty string: the archive has no type to offer,
        // so the window starts in ModoSenzaTipi.
        righe({{"n.pdf", QVariant(), "1", "2026-12-15", "C1", "2026-12-15"},
               {"v.pdf", "", "2", "2026-12-15", "C1", "2026-12-15"}});
        ScriviFile(Stato().CartellaDocumenti + "/v.pdf", "V");
        auto *f = qobject_cast<RicercaDocumenti *>(RegistroFinestre::Apri(QStringLiteral("frmSelStampe")));
        QCOMPARE(f->Modo(), ModoSenzaTipi);
        QVERIFY(figlio<QRadioButton>(f, "optZoziror_3")->isEnabled());
        figlio<QLineEdit>(f, "txtPercorso")->setText(m_destinazione->path());
        clic(f, "cmdCerca");
        QTreeView *lista = listaDelDialogo();
        QVERIFY(lista);
        QTRY_COMPARE(lista->model()->rowCount(), 2);
        // Row 1 is v.pdf, the only one with a file, and it alone is copied.
        scegliRiga(lista, 1);
        QCOMPARE(m_messaggi->testi(), QStringList{"Operazione conclusa, Documento v.pdf copiato nella cartella "
                                                  + m_destinazione->path()});
        QVERIFY(QFile::exists(m_destinazione->filePath("v.pdf")));
    }

    void sfogliaScriveLaCartella()
    {
        auto *f = RegistroFinestre::Apri(QStringLiteral("frmSelStampe"));
        figlio<QLineEdit>(f, "txtPercorso")->setText(QStringLiteral("/scritta/a/mano"));
        // A picker that returns an empty string leaves the box as typed, yet the box's text is
        // still saved under Percorsi/CartellaLocale.
        ImpostaSelettoreCartella([](const QString &) { return QString(); });
        clic(f, "cmdPercorso");
        QCOMPARE(LeggiIni(QStringLiteral("Percorsi"), QStringLiteral("CartellaLocale")), QStringLiteral("/scritta/a/mano"));
        // A picker that returns a folder writes it both into the box and into the settings.
        ImpostaSelettoreCartella([this](const QString &) { return m_destinazione->path(); });
        clic(f, "cmdPercorso");
        QCOMPARE(figlio<QLineEdit>(f, "txtPercorso")->text(), m_destinazione->path());
        QCOMPARE(LeggiIni(QStringLiteral("Percorsi"), QStringLiteral("CartellaLocale")), m_destinazione->path());
    }

    // The window closed while its question is open: nothing touches it afterwards.
    void finestraChiusaSottoLaDomanda()
    {
        archivioDiProva();
        ComandoFinto xdgOpen(QStringLiteral("xdg-open"));
        QPointer<QWidget> f = RegistroFinestre::Apri(QStringLiteral("frmSelStampe"));
        figlio<QLineEdit>(f, "txtPercorso")->setText(m_destinazione->path());
        // The message handler deletes the window while its question is open and answers Si.
        ImpostaGestoreMessaggi([&f](const Messaggio &) {
            delete f.data();
            return Risposta::Si;
        });
        // click() returns only after the question is handled. By then the window is gone, yet the
        // list is still opened once.
        figlio<QPushButton>(f, "cmdCerca")->click();
        QVERIFY(f.isNull());
        QTRY_COMPARE(xdgOpen.chiamate().size(), 1);
    }

    // The window closed or deleted while the copy's progress box is up (its
    // loop runs at every row): the copy stops at the next row, the box and
    // the wait cursor go, nothing touches the window afterwards, and the
    // list names exactly the documents copied.
    void finestraChiusaSottoLAvanzamento_data()
    {
        QTest::addColumn<bool>("elimina");
        QTest::newRow("chiusa") << false;
        QTest::newRow("eliminata") << true;
    }

    void finestraChiusaSottoLAvanzamento()
    {
        QFETCH(bool, elimina);
        const int quante = 20;
        // Twenty rows, each file holding its own name, so every copy can be checked against its
        // source.
        for (int i = 1; i <= quante; ++i) {
            const QString nome = QStringLiteral("%1_2026.pdf").arg(i);
            righe({{nome, "Fattura", i, "2026-12-15", "C1", "2026-12-15"}});
            ScriviFile(Stato().CartellaDocumenti + "/" + nome, nome.toUtf8());
        }
        QPointer<QWidget> f = RegistroFinestre::Apri(QStringLiteral("frmSelStampe"));
        figlio<QLineEdit>(f, "txtPercorso")->setText(m_destinazione->path());

        // The callback runs when the copy's progress box opens and either closes or deletes the
        // window beneath it.
        AllAperturaAvanzamento sottoLAvanzamento([&] {
            if (elimina)
                delete f.data();
            else
                f->close();
        });
        figlio<QPushButton>(f, "cmdCerca")->click();

        // The callback must really have run. Afterwards no modal box or wait cursor may remain,
        // and no message is raised.
        QVERIFY(sottoLAvanzamento.eseguita());
        QVERIFY(f.isNull());
        QVERIFY(!QApplication::activeModalWidget());
        QVERIFY(!QApplication::overrideCursor());
        QCOMPARE(m_messaggi->testi(), QStringList());
        // Stopped part way: the list holds the rows copied, without the legend that ends a whole one.
        QFile elenco(m_programma->percorso(QStringLiteral("elenchi/ElencoStampe15_12_2026.txt")));
        QVERIFY(elenco.open(QIODevice::ReadOnly));
        const QString testo = QString::fromUtf8(elenco.readAll());
        QVERIFY2(!testo.contains(QLatin1String("Legenda")), qPrintable(testo));
        QStringList elencati;
        // Each list line holds the file name as its second " - " field. Empty parts are skipped
        // and trimmed removes any line-end remnant.
        for (const QString &riga : testo.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            elencati.append(riga.section(QStringLiteral(" - "), 1, 1).trimmed());
        // Hidden files are listed too, so any stray file in the destination would break the
        // equality below.
        const QStringList copiati = QDir(m_destinazione->path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
        elencati.sort();
        QCOMPARE(copiati, elencati);
        // At least one row was copied and fewer than all twenty, which proves the copy stopped
        // part way.
        QVERIFY2(!copiati.isEmpty() && copiati.size() < quante, qPrintable(copiati.join(' ')));
        for (const QString &nome : copiati)
            QCOMPARE(LeggiFile(m_destinazione->filePath(nome)), nome.toUtf8());
    }
};

QTEST_MAIN(TestFinestreDocumenti)
#include "test_finestredocumenti.moc"
