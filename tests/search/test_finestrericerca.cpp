/*
 * Qt Test suite that drives the archive's search windows, their menu, the modification search and
 * the filing form, the way a user would. It opens each window by its registered name through
 * RegistroFinestre, clicks controls or feeds a chosen row straight into Cerca_ValoreDiRitorno,
 * then checks the recorded messages, the calls made to faked xdg-open and xdg-email commands, and
 * the database rows. init gives every test a fixed clock, a fresh message recorder, a program in
 * server mode, a filled test archive and a documents folder. cleanup tears these down again,
 * windows first. initTestCase must register every window factory before any test opens a window.
 */
#include "ControlliDiProva.h"
#include "ArchivioDiProva.h"
#include "ComandoFinto.h"
#include "Connessione.h"
#include "GuidaContestuale.h"
#include "LookupDiProva.h"
#include "Orologio.h"
#include "ProgrammaDiProva.h"
#include "RegistratoreMessaggi.h"
#include "RegistroFinestre.h"
#include "StatoCondiviso.h"
#include "frmArchivia.h"
#include "frmMenuZoziror.h"
#include "frmRicArchiviazione.h"
#include "frmRicerca.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

#include <memory>

namespace
{
// Date that the clock set in init reports as today, at 9:30. Date edits must default to it, the
// year box to "2024", and the year arrows step from it to 2025 and 2023.
const QDate OggiProva(2024, 1, 20);

// A main window that closes its children as the program's does on shut-down.
class FinestraPrincipaleProva : public QMainWindow
{
public:
    // Hands the MDI area to RegistroFinestre so the registry has an area while this window lives.
    // cleanup sets it back to nullptr after every test.
    FinestraPrincipaleProva()
    {
        auto *area = new QMdiArea(this);
        setCentralWidget(area);
        RegistroFinestre::ImpostaArea(area);
    }

protected:
    // Closes every subwindow before accepting the close. chiusuraDelProgrammaNonRiapreIlMenu
    // relies on this to check that a search window closed during shut-down does not bring the menu
    // back.
    void closeEvent(QCloseEvent *e) override
    {
        static_cast<QMdiArea *>(centralWidget())->closeAllSubWindows();
        e->accept();
    }
};

// A chosen row of the variant: 22 texts, Stampa and Percorso in their places.
QStringList riga(Ricerca r, const QString &stampa, const QString &percorso, const QString &primo = QStringLiteral("x"))
{
    // Builds an answer of 22 texts, all "x" at first. Index 0 takes primo, the variant's own
    // Stampa position takes the file name, and index 20 takes the folder. For example,
    // riga(Ricerca::Mitt, "7_2024.pdf", "") leaves index 20 empty, and aperturaDelDocumento shows
    // the file is then looked up in Stato().CartellaDocumenti.
    QStringList t(22, QStringLiteral("x"));
    t[0] = primo;
    t[PosizioneStampa(r)] = stampa;
    t[20] = percorso;
    return t;
}

// Writes just a PDF header, which is enough for the file to exist when a window opens or attaches
// it. A failing QVERIFY here returns only from this helper, though the failure is still recorded.
void crea(const QString &percorso)
{
    QFile f(percorso);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("%PDF-1.4\n");
}
} // namespace

class TestFinestreRicerca : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgrammaDiProva> m_programma;
    // Both pointers are created fresh in init and reset in cleanup. Tests read the recorded
    // messages through testi(), messaggi() and ultimo().
    std::unique_ptr<RegistratoreMessaggi> m_messaggi;

    // Opens a search variant under the same name initTestCase registered for it and returns it
    // typed as frmRicerca.
    frmRicerca *apri(Ricerca r)
    {
        return RegistroFinestre::Apri<frmRicerca>(QLatin1String(VarianteDi(r).nome));
    }

private slots:
    // Runs once, before any test. Every name a test or a window opens must be registered here, or
    // the registry has nothing to build.
    void initTestCase()
    {
        // As the program registers them, by window name.
        RegistroFinestre::Registra(QStringLiteral("frmMenuZoziror"), [] { return new frmMenuZoziror; });
        // Each lambda captures its own r by value, so every variant name builds a frmRicerca for
        // that variant and not for the last one in the loop.
        for (const Ricerca r : TutteLeRicerche())
            RegistroFinestre::Registra(QLatin1String(VarianteDi(r).nome), [r] { return new frmRicerca(r); });
        RegistroFinestre::Registra(QStringLiteral("frmRicArchiviazione"), [] { return new frmRicArchiviazione; });
        RegistroFinestre::Registra(QStringLiteral("frmArchivia"), [] { return new frmArchivia; });
    }

    // The clock is set first so that windows opened later take 2024-01-20 as today.
    // caricaModoServer comes before any use of Stato(), because the database path and the
    // documents folder are read from it afterwards.
    void init()
    {
        ImpostaOrologio([] { return QDateTime(OggiProva, QTime(9, 30)); });
        m_messaggi = std::make_unique<RegistratoreMessaggi>();
        m_programma = std::make_unique<ProgrammaDiProva>();
        m_programma->caricaModoServer();
        RiempiArchivioDiProva(Stato().PercorsoDatabase);
        QVERIFY(QDir().mkpath(Stato().CartellaDocumenti));
        // Drops any message raised while setting up, so each test's checks on the recorder only
        // see what the test itself caused.
        m_messaggi->svuota();
    }

    // Windows are closed while the program and recorder still exist. Only then are the area, the
    // program, the recorder and the clock released; an empty function clears the clock.
    void cleanup()
    {
        chiudiTutto();
        RegistroFinestre::ImpostaArea(nullptr);
        m_programma.reset();
        m_messaggi.reset();
        ImpostaOrologio({});
    }

    // One row per search variant, tagged with its name. The variant is stored as an int and cast
    // back in the test, so the column needs no meta-type for Ricerca.
    void apertura_data()
    {
        QTest::addColumn<int>("ricerca");
        for (const Ricerca r : TutteLeRicerche())
            QTest::newRow(VarianteDi(r).nome) << int(r);
    }

    // Checks each variant's defaults when it opens. The title and help context come from its
    // VarianteDi entry, the first operation is chosen, dates show today, the year is 2024, the
    // type is "Tutti", the period is on and the exact match is chosen. Controls a variant lacks
    // are skipped by the null checks.
    void apertura()
    {
        QFETCH(int, ricerca);
        const Ricerca r = Ricerca(ricerca);
        const VarianteRicerca &v = VarianteDi(r);
        frmRicerca *f = apri(r);
        QVERIFY(f);
        QCOMPARE(f->objectName(), QLatin1String(v.nome));
        QCOMPARE(f->windowTitle(), QLatin1String(v.titolo));
        QCOMPARE(ContestoGuida(f), v.guida);
        QVERIFY(f->findChild<QRadioButton *>("optOperazione_0")->isChecked());
        QVERIFY(!f->findChild<QRadioButton *>("optOperazione_1")->isChecked());
        for (const char *nome : {"dtData", "dtDataFin"}) {
            if (auto *d = f->findChild<QDateEdit *>(nome))
                QCOMPARE(d->date(), OggiProva);
        }
        if (auto *anno = f->findChild<QLineEdit *>("txtAnno"))
            QCOMPARE(anno->text(), QStringLiteral("2024"));
        if (auto *cmb = f->findChild<QComboBox *>("cmbTipo"))
            QCOMPARE(cmb->currentText(), QStringLiteral("Tutti"));
        if (auto *chk = f->findChild<QCheckBox *>("chkPeriodo")) {
            QVERIFY(chk->isChecked());
            QVERIFY(f->findChild<QDateEdit *>("dtData")->isEnabled());
        }
        if (auto *esatta = f->findChild<QRadioButton *>("optZoziror_0"))
            QVERIFY(esatta->isChecked());
        // Variants searching by protocol or by free text have a year box and no date range; every
        // other variant has the date range and no year box. The two comparisons below check both
        // directions.
        const bool conPeriodo = v.criterio != TipoCriterio::Protocollo && v.criterio != TipoCriterio::Testo;
        QCOMPARE(f->findChild<QDateEdit *>("dtData") != nullptr, conPeriodo);
        QCOMPARE(f->findChild<QLineEdit *>("txtAnno") != nullptr, !conPeriodo);
        // Opening a window must raise no message at all.
        QCOMPARE(m_messaggi->testi(), QStringList());
        // Every control has a name a screen reader can say.
        QCOMPARE(senzaNome(f), QStringList());
    }

    // Button 1 opens the protocol search and hides the menu. Cancelling closes the search, and the
    // same menu object, not a new one, is shown again. QTRY waits because the close takes effect
    // through later events.
    void menuNascostoMentreLaRicercaEAperta()
    {
        QWidget *menu = RegistroFinestre::Apri("frmMenuZoziror");
        QVERIFY(menu && menu->isVisible());
        QTest::mouseClick(menu->findChild<QPushButton *>("cmdZoziror_1"), Qt::LeftButton);
        QWidget *protocollo = RegistroFinestre::Trova("frmRicProtocollo");
        QVERIFY(protocollo && protocollo->isVisible());
        QVERIFY(!menu->isVisible());

        QTest::mouseClick(protocollo->findChild<QPushButton *>("cmdAnnulla"), Qt::LeftButton);
        QTRY_VERIFY(RegistroFinestre::Trova("frmRicProtocollo") == nullptr);
        QTRY_VERIFY(menu->isVisible());
        QCOMPARE(RegistroFinestre::Trova("frmMenuZoziror"), menu);
    }

    // The menu is closed while a search is still open. Closing that search must then bring up a
    // menu again, which has to be a newly opened one since the old one is gone.
    void menuRiapertoSeChiusoNelFrattempo()
    {
        QWidget *menu = RegistroFinestre::Apri("frmMenuZoziror");
        QTest::mouseClick(menu->findChild<QPushButton *>("cmdZoziror_4"), Qt::LeftButton);
        QWidget *argomento = RegistroFinestre::Trova("frmRicArgomento");
        QVERIFY(argomento);
        menu->close();
        QTRY_VERIFY(RegistroFinestre::Trova("frmMenuZoziror") == nullptr);
        argomento->close();
        QTRY_VERIFY(RegistroFinestre::Trova("frmMenuZoziror") != nullptr);
        QVERIFY(RegistroFinestre::Trova("frmMenuZoziror")->isVisible());
    }

    // Two searches are open at once, sender and recipient. Opening the hidden menu by name shows
    // it again, and a second button hides it again. The menu stays hidden after the first search
    // closes and reappears only when the last one closes. qWait lets pending events run before the
    // "still hidden" check.
    void menuNascostoFinCheCeUnaRicercaAperta()
    {
        QWidget *menu = RegistroFinestre::Apri("frmMenuZoziror");
        QTest::mouseClick(menu->findChild<QPushButton *>("cmdZoziror_6"), Qt::LeftButton);
        // The main window's command shows the hidden menu again.
        RegistroFinestre::Apri("frmMenuZoziror");
        QVERIFY(menu->isVisible());
        QTest::mouseClick(menu->findChild<QPushButton *>("cmdZoziror_7"), Qt::LeftButton);
        QVERIFY(!menu->isVisible());
        RegistroFinestre::Trova("frmRicDest")->close();
        QTest::qWait(20);
        QVERIFY(!menu->isVisible());
        RegistroFinestre::Trova("frmRicMitt")->close();
        QTRY_VERIFY(menu->isVisible());
    }

    // The main window is either only closed or also deleted before the check runs.
    void chiusuraDelProgrammaNonRiapreIlMenu_data()
    {
        QTest::addColumn<bool>("eliminata");
        QTest::newRow("finestra principale nascosta") << false;
        QTest::newRow("finestra principale eliminata") << true;
    }

    // The menu is closed and a search is opened, then the main window closes and takes the search
    // with it. In neither row may the menu come back, and no top-level window may remain visible.
    // The object name of any visible window is printed on failure.
    void chiusuraDelProgrammaNonRiapreIlMenu()
    {
        QFETCH(bool, eliminata);
        auto principale = std::make_unique<FinestraPrincipaleProva>();
        principale->show();
        RegistroFinestre::Apri("frmMenuZoziror")->close();
        RegistroFinestre::Apri("frmRicMitt");
        QTRY_VERIFY(RegistroFinestre::Trova("frmMenuZoziror") == nullptr);
        principale->close();
        if (eliminata)
            principale.reset();
        QTest::qWait(20);
        QCOMPARE(RegistroFinestre::Trova("frmMenuZoziror"), nullptr);
        for (QWidget *w : QApplication::topLevelWidgets())
            QVERIFY2(!w->isVisible(), qPrintable(w->objectName()));
    }

    // Each entry pairs a button index with the index of its selection bar, the bar's accessible
    // name and its help context. For example, {1, 5, ..., 2300} means button 1 sits beside
    // barSel_5, named "Zoziror per protocollo". The bar's Tag property must equal that help number
    // as text, and the last three rows share 2900.
    void righeDelMenu()
    {
        QWidget *menu = RegistroFinestre::Apri("frmMenuZoziror");
        QCOMPARE(menu->windowTitle(), QStringLiteral("Zoziror Documenti Archiviati"));
        QCOMPARE(ContestoGuida(menu), 2000);
        struct R { int pulsante; int barra; const char *testo; int guida; };
        const R righe[] = {{0, 0, "Zoziror Documenti contabili", 2200}, {1, 5, "Zoziror per protocollo", 2300},
                           {2, 4, "Zoziror per data archiviazione", 2400}, {3, 7, "Zoziror per tipo Documento", 2500},
                           {4, 1, "Zoziror per argomento", 2600}, {8, 8, "Zoziror per nome documento", 2700},
                           {5, 6, "Zoziror Ulteriore Descrizione", 2800}, {6, 2, "Zoziror per Mittente", 2850},
                           {7, 3, "Zoziror per destinatario", 2900}, {9, 9, "Zoziror email archiviate", 2900},
                           {10, 10, "Zoziror documenti trasporti", 2900}};
        // Starts at -1 so a bar at y 0 still passes. Since each bar must lie lower than the one
        // before, the table order is the on-screen order.
        int y = -1;
        for (const R &r : righe) {
            QWidget *barra = menu->findChild<QWidget *>(QStringLiteral("barSel_%1").arg(r.barra));
            QWidget *pulsante = menu->findChild<QWidget *>(QStringLiteral("cmdZoziror_%1").arg(r.pulsante));
            QVERIFY(barra && pulsante);
            QCOMPARE(barra->accessibleName(), QLatin1String(r.testo));
            QCOMPARE(ContestoGuida(barra), r.guida);
            QCOMPARE(barra->property("Tag").toString(), QString::number(r.guida));
            QVERIFY2(barra->y() > y, r.testo);
            // Button and bar count as one row when their vertical centres are less than 4 pixels
            // apart.
            QVERIFY(qAbs(barra->geometry().center().y() - pulsante->geometry().center().y()) < 4);
            y = barra->y();
        }
        // A row whose window does not exist here is greyed and does nothing.
        QVERIFY(!menu->findChild<QPushButton *>("cmdZoziror_0")->isEnabled());
        QVERIFY(!menu->findChild<QWidget *>("barSel_0")->isEnabled());
        QVERIFY(menu->findChild<QPushButton *>("cmdZoziror_1")->isEnabled());
        // Clicking the disabled button must leave the menu open, and cmdExit must close it.
        QTest::mouseClick(menu->findChild<QPushButton *>("cmdZoziror_0"), Qt::LeftButton);
        QVERIFY(menu->isVisible());
        QTest::mouseClick(menu->findChild<QPushButton *>("cmdExit"), Qt::LeftButton);
        QTRY_VERIFY(RegistroFinestre::Trova("frmMenuZoziror") == nullptr);
    }

    // The expected list has a second "Tutti" after "Fattura". A type with that text in the test
    // archive is therefore listed in its sorted place and is not merged with the first entry.
    void elencoDelTipo()
    {
        frmRicerca *f = apri(Ricerca::TipoDoc);
        auto *cmb = f->findChild<QComboBox *>("cmbTipo");
        QStringList voci;
        for (int i = 0; i < cmb->count(); ++i)
            voci.append(cmb->itemText(i));
        QCOMPARE(voci, (QStringList{"Tutti", "DDT", "Fattura", "Tutti", "Verbale"}));
        QCOMPARE(cmb->currentText(), QStringLiteral("Tutti"));
    }

    // Removing the file and loading again starts from an empty archive. The combo then has no
    // items but still shows "Tutti", and Criteri reads that same text as the value.
    void elencoDiUnArchivioVuoto()
    {
        QVERIFY(QFile::remove(Stato().PercorsoDatabase));
        m_programma->caricaModoServer(); // a new, empty archive
        frmRicerca *f = apri(Ricerca::Mitt);
        auto *cmb = f->findChild<QComboBox *>("cmbTipo");
        QCOMPARE(cmb->count(), 0);
        QCOMPARE(cmb->currentText(), QStringLiteral("Tutti"));
        QCOMPARE(f->Criteri().valore, QStringLiteral("Tutti"));
    }

    // The database file is overwritten with text that is not a database. The window must still
    // open and stay visible, raise exactly one critical message with the expected prefix, and fall
    // back to "Tutti" for the type.
    void databaseCheNonSiApre()
    {
        QFile f(Stato().PercorsoDatabase);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("non un database");
        f.close();
        frmRicerca *w = apri(Ricerca::Dest);
        QVERIFY(w && w->isVisible());
        QCOMPARE(m_messaggi->messaggi().size(), 1);
        QCOMPARE(m_messaggi->ultimo().icona, Icona::Critica);
        QVERIFY2(m_messaggi->ultimo().testo.startsWith(QStringLiteral("-2147467259 - ")),
                 qPrintable(m_messaggi->ultimo().testo));
        QCOMPARE(w->findChild<QComboBox *>("cmbTipo")->currentText(), QStringLiteral("Tutti"));
    }

    // One checkbox enables and disables the frame, both labels and both date edits together.
    // Criteri().periodo follows it both ways.
    void interruttoreDelPeriodo()
    {
        frmRicerca *f = apri(Ricerca::Argomento);
        auto *chk = f->findChild<QCheckBox *>("chkPeriodo");
        chk->click();
        for (const char *nome : {"fraZoziror", "Label1_0", "Label1_1", "dtData", "dtDataFin"})
            QVERIFY2(!f->findChild<QWidget *>(nome)->isEnabled(), nome);
        QVERIFY(!f->Criteri().periodo);
        chk->click();
        for (const char *nome : {"fraZoziror", "Label1_0", "Label1_1", "dtData", "dtDataFin"})
            QVERIFY2(f->findChild<QWidget *>(nome)->isEnabled(), nome);
        QVERIFY(f->Criteri().periodo);
    }

    // The typed "1_%" comes back as the value unchanged. The third match option reads as Contiene.
    // One click up moves the year from 2024 to 2025, and two clicks down take it to 2023.
    void criteriDaiControlli()
    {
        frmRicerca *f = apri(Ricerca::NomeDoc);
        QTest::keyClicks(f->findChild<QLineEdit *>("txtDescrizione"), QStringLiteral("1_%"));
        f->findChild<QRadioButton *>("optZoziror_2")->click();
        auto *su = f->findChild<QToolButton *>("udAnnoSu");
        QTest::mouseClick(su, Qt::LeftButton);
        const CriteriRicerca c = f->Criteri();
        QCOMPARE(c.valore, QStringLiteral("1_%"));
        QCOMPARE(c.corrispondenza, Corrispondenza::Contiene);
        QCOMPARE(c.anno, QStringLiteral("2025"));
        QTest::mouseClick(f->findChild<QToolButton *>("udAnnoGiu"), Qt::LeftButton);
        QTest::mouseClick(f->findChild<QToolButton *>("udAnnoGiu"), Qt::LeftButton);
        QCOMPARE(f->findChild<QLineEdit *>("txtAnno")->text(), QStringLiteral("2023"));
    }

    // The third column is what the year box holds after typing. "1e03" loses its letter and
    // becomes "103", and "20245" loses its fifth digit and stays "2024".
    void annoNonValido_data()
    {
        QTest::addColumn<int>("ricerca");
        QTest::addColumn<QString>("digitato");
        QTest::addColumn<QString>("nellaCasella");
        QTest::newRow("24") << int(Ricerca::Protocollo) << "24" << "24";
        QTest::newRow("1e03") << int(Ricerca::Descrizione) << "1e03" << "103";
        QTest::newRow("vuoto") << int(Ricerca::NomeDoc) << "" << "";
        QTest::newRow("cinque cifre") << int(Ricerca::Protocollo) << "20245" << "2024";
    }

    void annoNonValido()
    {
        QFETCH(int, ricerca);
        QFETCH(QString, digitato);
        QFETCH(QString, nellaCasella);
        frmRicerca *f = apri(Ricerca(ricerca));
        // Protocol search reads its text from txtProtocollo, the others from txtDescrizione.
        // Typing "1" fills the text, so the empty-text check of testoVuoto cannot be the one that
        // fails here.
        auto *testo = f->findChild<QLineEdit *>(Ricerca(ricerca) == Ricerca::Protocollo ? "txtProtocollo"
                                                                                        : "txtDescrizione");
        QTest::keyClicks(testo, QStringLiteral("1"));
        auto *anno = f->findChild<QLineEdit *>("txtAnno");
        anno->clear();
        QTest::keyClicks(anno, digitato);
        QCOMPARE(anno->text(), nellaCasella);
        // A four-digit result is a valid year, so there is nothing to refuse in that row.
        if (nellaCasella.size() == 4)
            return; // the box refused what would have made it wrong
        // A short or empty year stops the search with an exclamation message. Focus goes back to
        // the year box with all its text selected, and no lookup list is opened.
        QTest::mouseClick(f->findChild<QPushButton *>("cmdCerca"), Qt::LeftButton);
        QCOMPARE(m_messaggi->testi(), QStringList{"Anno non valido, inserire l'anno con quattro cifre"});
        QCOMPARE(m_messaggi->ultimo().icona, Icona::Esclamativa);
        QCOMPARE(f->focusWidget(), anno);
        QCOMPARE(anno->selectedText(), anno->text());
        QCOMPARE(listaDelDialogo(), nullptr);
    }

    // Each variant names what is missing in its own message. The type search counts a cleared
    // combo text as empty.
    void testoVuoto_data()
    {
        QTest::addColumn<int>("ricerca");
        QTest::addColumn<QString>("messaggio");
        QTest::newRow("protocollo") << int(Ricerca::Protocollo) << "Inserire il numero di protocollo da cercare";
        QTest::newRow("nome documento") << int(Ricerca::NomeDoc) << "Inserire la stringa da cercare";
        QTest::newRow("tipo") << int(Ricerca::TipoDoc) << "Selezionare il tipo di documento da cercare";
    }

    // Only the combo text is cleared. The text boxes are left as they open, and clicking Cerca
    // must raise exactly the variant's message.
    void testoVuoto()
    {
        QFETCH(int, ricerca);
        QFETCH(QString, messaggio);
        frmRicerca *f = apri(Ricerca(ricerca));
        if (auto *cmb = f->findChild<QComboBox *>("cmbTipo"))
            cmb->setEditText(QString());
        QTest::mouseClick(f->findChild<QPushButton *>("cmdCerca"), Qt::LeftButton);
        QCOMPARE(m_messaggi->testi(), QStringList{messaggio});
    }

    // One row per variant with the default folder. Added to these are a sender search whose answer
    // carries its own folder, and a description search whose answer has an empty first text.
    void aperturaDelDocumento_data()
    {
        QTest::addColumn<int>("ricerca");
        QTest::addColumn<bool>("cartellaPropria");
        QTest::addColumn<QString>("primo");
        for (const Ricerca r : TutteLeRicerche())
            QTest::newRow(VarianteDi(r).nome) << int(r) << false << "x";
        QTest::newRow("cartella propria") << int(Ricerca::Mitt) << true << "x";
        // A filing with an empty note still opens from the description search.
        QTest::newRow("nota vuota") << int(Ricerca::Descrizione) << false << "";
    }

    // An empty folder in the answer means the documents folder, and a folder in the answer means
    // that folder is used. In both cases xdg-open is called once, with the absolute path of
    // 7_2024.pdf as its only argument, and no message is raised. QTRY waits because the call is
    // not made before Cerca_ValoreDiRitorno returns.
    void aperturaDelDocumento()
    {
        QFETCH(int, ricerca);
        QFETCH(bool, cartellaPropria);
        QFETCH(QString, primo);
        const Ricerca r = Ricerca(ricerca);
        // Stands for a folder other than the documents folder.
        const QString cartella = cartellaPropria ? m_programma->percorso("altrove") : Stato().CartellaDocumenti;
        QVERIFY(QDir().mkpath(cartella));
        const QString file = QDir(cartella).filePath("7_2024.pdf");
        crea(file);
        ComandoFinto xdgOpen(QStringLiteral("xdg-open"));
        frmRicerca *f = apri(r);
        f->Cerca_ValoreDiRitorno(riga(r, "7_2024.pdf", cartellaPropria ? cartella : QString(), primo));
        QTRY_COMPARE(xdgOpen.chiamate().size(), 1);
        QCOMPARE(xdgOpen.chiamate().at(0), QStringList{QFileInfo(file).absoluteFilePath()});
        QCOMPARE(m_messaggi->testi(), QStringList());
    }

    // xdg-open finds no program only after the window went on: the window is
    // told as for a missing file; a window closed by then is told nothing.
    void viewerCheFallisceDopo()
    {
        // The file exists, so the missing-file check passes and the failure can only come from the
        // faked xdg-open, which sleeps before it ends.
        crea(QDir(Stato().CartellaDocumenti).filePath("7_2024.xyz"));
        ComandoFinto xdgOpen(QStringLiteral("xdg-open"), 3, QStringLiteral("sleep 0.3"));
        frmRicerca *f = apri(Ricerca::NomeDoc);
        f->Cerca_ValoreDiRitorno(riga(Ricerca::NomeDoc, "7_2024.xyz", QString(), "x"));
        // Nothing is reported right after the answer, which shows the window did not wait for the
        // viewer.
        QCOMPARE(m_messaggi->testi(), QStringList());
        QTRY_COMPARE(m_messaggi->testi(),
                     QStringList{"Nessuna associazione per l'estensione del file, controllare il percorso della "
                                 "cartella di\narchiviazione del file: 7_2024.xyz"});
        QCOMPARE(m_messaggi->ultimo().icona, Icona::Critica);

        // The same answer is sent again, and the window is deleted before the viewer fails. After
        // the second call, waiting about twice the sleep must still leave only the first message.
        f->Cerca_ValoreDiRitorno(riga(Ricerca::NomeDoc, "7_2024.xyz", QString(), "x"));
        delete f;
        QTRY_COMPARE(xdgOpen.chiamate().size(), 2);
        QTest::qWait(600);
        QCOMPARE(m_messaggi->testi().size(), 1);
    }

    // An answer of two empty texts is a cancelled lookup: nothing is opened, nothing is reported
    // and the window stays open.
    void ricercaAnnullata()
    {
        ComandoFinto xdgOpen(QStringLiteral("xdg-open"));
        frmRicerca *f = apri(Ricerca::Descrizione);
        f->Cerca_ValoreDiRitorno({QString(), QString()});
        QTest::qWait(50);
        QCOMPARE(xdgOpen.chiamate().size(), 0);
        QCOMPARE(m_messaggi->testi(), QStringList());
        QVERIFY(f->isVisible());
    }

    // Covers a file missing from the documents folder, a folder in the answer that does not exist,
    // and a name that climbs out through "..". Each case has its own critical message naming the
    // file as it was given.
    void documentoMancante_data()
    {
        QTest::addColumn<int>("ricerca");
        QTest::addColumn<QString>("stampa");
        QTest::addColumn<QString>("percorso");
        QTest::addColumn<QString>("messaggio");
        QTest::newRow("argomento") << int(Ricerca::Argomento) << "9_2024.pdf" << ""
                                   << "File Non Trovato, controllare il percorso della cartella di\n"
                                      "archiviazione del file: 9_2024.pdf";
        QTest::newRow("mittente") << int(Ricerca::Mitt) << "9_2024.pdf" << ""
                                  << "File Non Trovato, controllare il percorso della cartella di\n"
                                     "archiviazione del file: 9_2024.pdf";
        QTest::newRow("cartella sparita") << int(Ricerca::DataArch) << "9_2024.pdf" << "/non/esiste/davvero"
                                          << "Path Non Trovata, controllare il percorso della cartella di\n"
                                             "archiviazione del file: 9_2024.pdf";
        QTest::newRow("nome con cartelle") << int(Ricerca::NomeDoc) << "../Pravello.ini" << ""
                                           << "Nome del documento non valido: ../Pravello.ini";
    }

    // Every row must end in exactly one critical message, and xdg-open must not be called.
    void documentoMancante()
    {
        QFETCH(int, ricerca);
        QFETCH(QString, stampa);
        QFETCH(QString, percorso);
        QFETCH(QString, messaggio);
        ComandoFinto xdgOpen(QStringLiteral("xdg-open"));
        frmRicerca *f = apri(Ricerca(ricerca));
        f->Cerca_ValoreDiRitorno(riga(Ricerca(ricerca), stampa, percorso));
        QCOMPARE(m_messaggi->testi(), QStringList{messaggio});
        QCOMPARE(m_messaggi->ultimo().icona, Icona::Critica);
        QCOMPARE(xdgOpen.chiamate().size(), 0);
    }

    // Choosing the second operation sends the document by mail instead of opening it. xdg-email
    // must get "--attach" followed by the file, which is compared by absolute path since the
    // argument may be written differently.
    void invioPerMail()
    {
        const QString file = QDir(Stato().CartellaDocumenti).filePath("7_2024.pdf");
        crea(file);
        ComandoFinto xdgEmail(QStringLiteral("xdg-email"));
        frmRicerca *f = apri(Ricerca::Protocollo);
        f->findChild<QRadioButton *>("optOperazione_1")->click();
        f->Cerca_ValoreDiRitorno(riga(Ricerca::Protocollo, "7_2024.pdf", QString()));
        QTRY_COMPARE(xdgEmail.chiamate().size(), 1);
        const QStringList argomenti = xdgEmail.chiamate().at(0);
        const qsizetype allegato = argomenti.indexOf(QStringLiteral("--attach"));
        QVERIFY2(allegato >= 0, qPrintable(argomenti.join(' ')));
        QCOMPARE(QFileInfo(argomenti.value(allegato + 1)).absoluteFilePath(), QFileInfo(file).absoluteFilePath());
        QCOMPARE(m_messaggi->testi(), QStringList());
    }

    // A filing without a note, found by the empty exact phrase, opens: the
    // answer is told from a cancel by its shape, not by its first text.
    void ricercaDallaListaFinoAlDocumento()
    {
        // a_b.pdf is the file behind the archive row this empty description search finds. The list
        // must have one row, NumeroColonneArchivio columns and "Descrizione" as its first header,
        // and choosing the row opens that file.
        crea(QDir(Stato().CartellaDocumenti).filePath("a_b.pdf"));
        ComandoFinto xdgOpen(QStringLiteral("xdg-open"));
        frmRicerca *f = apri(Ricerca::Descrizione);
        QTest::mouseClick(f->findChild<QPushButton *>("cmdCerca"), Qt::LeftButton);
        QTreeView *lista = nullptr;
        QTRY_VERIFY((lista = listaDelDialogo()) != nullptr);
        QTRY_COMPARE(lista->model()->rowCount(), 1);
        QCOMPARE(lista->model()->columnCount(), NumeroColonneArchivio);
        QCOMPARE(lista->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Descrizione"));
        scegliRiga(lista, 0);
        QTRY_COMPARE(xdgOpen.chiamate().size(), 1);
        QCOMPARE(xdgOpen.chiamate().at(0),
                 QStringList{QFileInfo(QDir(Stato().CartellaDocumenti).filePath("a_b.pdf")).absoluteFilePath()});
        QCOMPARE(m_messaggi->testi(), QStringList());
    }

    // The database disappears after the window has opened. Searching must give one critical
    // message with the same prefix as a database that cannot be opened, open no list and leave the
    // window open.
    void ricercaSuUnDatabaseSparito()
    {
        frmRicerca *f = apri(Ricerca::DataArch);
        QVERIFY(QFile::remove(Stato().PercorsoDatabase));
        QTest::mouseClick(f->findChild<QPushButton *>("cmdCerca"), Qt::LeftButton);
        QCOMPARE(m_messaggi->messaggi().size(), 1);
        QCOMPARE(m_messaggi->ultimo().icona, Icona::Critica);
        QVERIFY2(m_messaggi->ultimo().testo.startsWith(QStringLiteral("-2147467259 - ")),
                 qPrintable(m_messaggi->ultimo().testo));
        QCOMPARE(listaDelDialogo(), nullptr);
        QVERIFY(f->isVisible());
    }

    // Unlike the searches, the modification search leaves the menu visible. It has both dates on
    // today, a help context of 1600 and no option buttons. A cancelled answer keeps it open, and
    // closing it after the menu was closed does not reopen the menu.
    void modificaAperturaEMenu()
    {
        QWidget *menu = RegistroFinestre::Apri("frmMenuZoziror");
        auto *m = RegistroFinestre::Apri<frmRicArchiviazione>(QStringLiteral("frmRicArchiviazione"));
        QVERIFY(m);
        QCOMPARE(m->windowTitle(), QStringLiteral("Modifica Archiviazione"));
        QCOMPARE(ContestoGuida(m), 1600);
        QCOMPARE(m->findChild<QDateEdit *>("dtData")->date(), OggiProva);
        QCOMPARE(m->findChild<QDateEdit *>("dtDataFin")->date(), OggiProva);
        QCOMPARE(m->findChildren<QRadioButton *>().size(), 0);
        QVERIFY(menu->isVisible());
        menu->close();
        m->Cerca_ValoreDiRitorno({QString(), QString()});
        QVERIFY(m->isVisible());
        m->close();
        QTest::qWait(20);
        QCOMPARE(RegistroFinestre::Trova("frmMenuZoziror"), nullptr);
    }

    // A range of 31 January alone finds the single filing 2_2024.pdf. Choosing it closes the
    // search and opens the filing form in modify mode, filled from that row.
    void modificaPassaLaRigaAllArchiviazione()
    {
        auto *m = RegistroFinestre::Apri<frmRicArchiviazione>(QStringLiteral("frmRicArchiviazione"));
        auto *inizio = m->findChild<QDateEdit *>("dtData");
        inizio->setDate(QDate(2024, 1, 31));
        m->findChild<QDateEdit *>("dtDataFin")->setDate(QDate(2024, 1, 31));
        QTest::mouseClick(m->findChild<QPushButton *>("cmdCerca"), Qt::LeftButton);
        QTreeView *lista = nullptr;
        QTRY_VERIFY((lista = listaDelDialogo()) != nullptr);
        QTRY_COMPARE(lista->model()->rowCount(), 1);
        QCOMPARE(lista->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("DataArchivio"));
        // The search deletes itself after the choice. The QPointer turns null instead of dangling,
        // and that is what QTRY waits for.
        QPointer<frmRicArchiviazione> guardia(m);
        scegliRiga(lista, 0);
        QTRY_VERIFY(guardia.isNull());
        auto *archivia = qobject_cast<frmArchivia *>(RegistroFinestre::Trova("frmArchivia"));
        QVERIFY(archivia && archivia->isVisible());
        QVERIFY(archivia->Modifica());
        QCOMPARE(archivia->findChild<QLineEdit *>("txtPercorsoDocumento")->text(), QStringLiteral("2_2024.pdf"));
        QCOMPARE(archivia->findChild<QLabel *>("lblProtocollo")->text(), QStringLiteral("2/2024"));
        QCOMPARE(archivia->findChild<QLineEdit *>("txtCodCli")->text(), QStringLiteral("X9"));
        QCOMPARE(archivia->findChild<QLineEdit *>("txtRagSoc")->text(), QString());
    }

    // The window is gone by the time a row is chosen in its lookup: the
    // answer reaches nobody and nothing opens.
    void rigaSceltaDopoLaChiusura()
    {
        // Held in a QPointer because cancelling destroys the window while the list stays open. The
        // whole of January finds three filings.
        QPointer<frmRicArchiviazione> m =
            RegistroFinestre::Apri<frmRicArchiviazione>(QStringLiteral("frmRicArchiviazione"));
        m->findChild<QDateEdit *>("dtData")->setDate(QDate(2024, 1, 1));
        m->findChild<QDateEdit *>("dtDataFin")->setDate(QDate(2024, 1, 31));
        QTest::mouseClick(m->findChild<QPushButton *>("cmdCerca"), Qt::LeftButton);
        QTreeView *lista = nullptr;
        QTRY_VERIFY((lista = listaDelDialogo()) != nullptr);
        QTRY_COMPARE(lista->model()->rowCount(), 3);
        QTest::mouseClick(m->findChild<QPushButton *>("cmdAnnulla"), Qt::LeftButton);
        QTRY_VERIFY(m.isNull());
        scegliRiga(lista, 0);
        // Gives any queued answer time to arrive before checking that no filing form opened and
        // nothing was reported.
        QTest::qWait(20);
        QCOMPARE(RegistroFinestre::Trova("frmArchivia"), nullptr);
        QCOMPARE(m_messaggi->testi(), QStringList());
    }

    // Two filings share a protocol: the one chosen in the list is the one
    // changed, and what the user did not touch (the dates above all) is
    // written back as it was.
    void modificaDiUnProtocolloDoppio()
    {
        // quote() renders every column as an SQL literal, so NULL and empty text stay apart and a
        // whole row can be compared as one string. Ordering by Stampa puts "2_2024.pdf" before
        // "copia.pdf", so index 0 is the seeded filing and index 1 is the one inserted below.
        const QString tutto = QStringLiteral(
            "SELECT quote(Stampa) || quote(DataArchivio) || quote(data) || quote(DataSped) || quote(DataRic) || "
            "quote(tipo) || quote(Argomento) || quote(NumDoc) || quote(Mittente) || quote(Dest) || quote(Codice) || "
            "quote(IdAnagrafica) || quote(Percorso) || quote(Nota) FROM Posta WHERE Protocollo = '2/2024' "
            "ORDER BY Stampa");
        QStringList prima;
        {
            // The braces end this connection before any window touches the database.
            Connessione c(Stato().StringaConnessione);
            // Adds a second filing under protocol 2/2024 on 31 January, with its own file, note
            // and dates, so that two rows match the search.
            c.Esegui(QStringLiteral(
                "INSERT INTO Posta (Protocollo, DataArchivio, tipo, Argomento, Nota, Stampa, Mittente, Dest, "
                "IdAnagrafica, Codice, data, DataSped, DataRic, NumDoc) VALUES ('2/2024', '2024-01-31', 'DDT', "
                "'Forniture', 'copia', 'copia.pdf', 'Rossi', 'Verdi', 1, 'C001', '2024-01-30', '2024-01-29', "
                "'2024-01-31', 'N2')"));
            QSqlQuery q = c.Esegui(tutto);
            while (q.next())
                prima.append(q.value(0).toString());
        }
        // The seeded filing plus the inserted one.
        QCOMPARE(prima.size(), 2);

        auto *m = RegistroFinestre::Apri<frmRicArchiviazione>(QStringLiteral("frmRicArchiviazione"));
        m->findChild<QDateEdit *>("dtData")->setDate(QDate(2024, 1, 31));
        m->findChild<QDateEdit *>("dtDataFin")->setDate(QDate(2024, 1, 31));
        QTest::mouseClick(m->findChild<QPushButton *>("cmdCerca"), Qt::LeftButton);
        QTreeView *lista = nullptr;
        QTRY_VERIFY((lista = listaDelDialogo()) != nullptr);
        QTRY_COMPARE(lista->model()->rowCount(), 2);
        // The chosen row is found by its file name in column 0, so the test does not depend on the
        // order of the list.
        int scelta = -1;
        for (int i = 0; i < 2; ++i) {
            if (lista->model()->index(i, 0).data().toString() == QLatin1String("copia.pdf"))
                scelta = i;
        }
        QVERIFY(scelta >= 0);
        scegliRiga(lista, scelta);

        QPointer<frmArchivia> archivia = qobject_cast<frmArchivia *>(RegistroFinestre::Trova("frmArchivia"));
        QVERIFY(archivia && archivia->Modifica());
        // The modification locks are on as the row arrives.
        QVERIFY(!archivia->findChild<QWidget *>("txtDataArch")->isEnabled());
        QVERIFY(archivia->findChild<QLineEdit *>("txtPercorsoDocumento")->isReadOnly());
        QCOMPARE(archivia->findChild<QLineEdit *>("txtPercorsoDocumento")->text(), QStringLiteral("copia.pdf"));
        // The form must show the fields of the chosen filing, not of the other one with the same
        // protocol.
        QCOMPARE(archivia->findChild<QLineEdit *>("txtRagSoc")->text(), QStringLiteral("Alfa Srl"));
        auto *nota = archivia->findChild<QLineEdit *>("txtNote");
        nota->clear();
        QTest::keyClicks(nota, QStringLiteral("cambiata"));
        // Saving reports success with the protocol and closes the form; the QPointer shows when it
        // is gone.
        QTest::mouseClick(archivia->findChild<QPushButton *>("cmdArchivia"), Qt::LeftButton);
        QCOMPARE(m_messaggi->testi(),
                 QStringList{QStringLiteral("Archiviazione Documento modificata correttamente,Protocollo: 2/2024.")});
        QTRY_VERIFY(archivia.isNull());

        QStringList dopo;
        // Reads back with a read-only connection, using the same query as before.
        Connessione c(Stato().StringaConnessione, Connessione::Accesso::SolaLettura);
        QSqlQuery q = c.Esegui(tutto);
        while (q.next())
            dopo.append(q.value(0).toString());
        QCOMPARE(dopo.size(), 2);
        QCOMPARE(dopo.at(0), prima.at(0)); // 2_2024.pdf, not chosen
        // The chosen row must differ only in its note, 'copia' becoming 'cambiata'. The copy is
        // needed because replace changes the string in place and at() gives a const reference.
        QCOMPARE(dopo.at(1), QString(prima.at(1)).replace(QStringLiteral("'copia'"), QStringLiteral("'cambiata'")));
    }
};

// QTEST_MAIN builds the application object and runs every private slot. The moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestFinestreRicerca)
#include "test_finestrericerca.moc"
