/*
 * Tests the settings window frmImposta as opened through RegistroFinestre. It covers the first
 * run, where the window refuses to close until confirmed, and how each operating mode enables
 * controls and writes its keys. It also covers folder browsing through a replaceable selector, a
 * refusal or a failed write that keeps the window open, and the move of the document archive to a
 * new folder on confirmation. init gives each test a fresh program and message recorder. cleanup
 * deletes the windows, clears the selector, then drops the recorder before the program. Controls
 * are found by object name and clicked with the mouse, and results are read from the INI file,
 * from Stato() and from the recorded messages.
 */
#include "AllAperturaAvanzamento.h"
#include "Connessione.h"
#include "ControlliDiProva.h"
#include "FileDiProva.h"
#include "frmImposta.h"
#include "frmProtocollo.h"
#include "GuidaContestuale.h"
#include "Impostazioni.h"
#include "LimiteDimensioneFile.h"
#include "Percorsi.h"
#include "ProgrammaDiProva.h"
#include "RegistratoreMessaggi.h"
#include "RegistroFinestre.h"
#include "SchemaDatabase.h"
#include "Selettori.h"
#include "StatoCondiviso.h"
#include "StringaConnessione.h"
#include "SupportoImpostazioni.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include <memory>
#include <optional>

namespace
{
// The message expected each time the window refuses to close before its first confirmation.
const QString Avviso = QStringLiteral("Assegnare al programma le impostazioni per il corretto funzionamento.");

void clicca(QAbstractButton *pulsante)
{
    // A missing or disabled button fails the test instead of taking a click that does nothing.
    QVERIFY(pulsante);
    QVERIFY(pulsante->isEnabled());
    // Clicks 8 pixels from the left edge, at mid height.
    QTest::mouseClick(pulsante, Qt::LeftButton, {}, QPoint(8, pulsante->height() / 2));
}
} // namespace

class TestFrmImposta : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgrammaDiProva> m_programma;
    std::unique_ptr<RegistratoreMessaggi> m_messaggi;
    // QPointer turns null when the window is deleted, which is how the tests see that it has
    // closed.
    QPointer<frmImposta> m_finestra;

    frmImposta *apri()
    {
        m_finestra = RegistroFinestre::Apri<frmImposta>(QStringLiteral("frmImposta"));
        return m_finestra;
    }
    template<typename T = QWidget>
    T *controllo(const char *nome) const
    {
        // Searches the window's descendants by object name and returns null if none matches.
        return m_finestra->findChild<T *>(QLatin1String(nome));
    }
    QLineEdit *casella(const char *nome) const { return controllo<QLineEdit>(nome); }
    QAbstractButton *pulsante(const char *nome) const { return controllo<QAbstractButton>(nome); }
    QString percorso(const QString &nome) const { return m_programma->percorso(nome); }
    // The default archive folder: PDF under the program's folder.
    QString archivio() const { return UnisciPercorso(m_programma->cartella(), QStringLiteral("PDF")); }
    // Marks the program as already set, so Annulla closes the window without asking, as the end of
    // primoAvvioRifiutaLaChiusuraFinoAllaConferma shows.
    void segnaConfermato() const { QVERIFY(ScriviIni(QStringLiteral("Settaggio"), QStringLiteral("ProgrammaSettato"), QStringLiteral("Vero"))); }
    void conferma() const
    {
        clicca(pulsante("cmdOK"));
        // QTRY_VERIFY keeps running the event loop until the window is gone, so a deferred
        // deletion is awaited.
        QTRY_VERIFY(!m_finestra);
    }

private slots:
    void initTestCase()
    {
        RegistroFinestre::Registra(QStringLiteral("frmImposta"), [] { return new frmImposta; });
        // frmProtocollo is registered as the main window type; cleanup deletes it if a test opened
        // it.
        RegistroFinestre::Registra(QStringLiteral("frmProtocollo"), [] { return new frmProtocollo; },
                                   RegistroFinestre::Tipo::Principale);
    }

    void init()
    {
        m_programma = std::make_unique<ProgrammaDiProva>();
        m_messaggi = std::make_unique<RegistratoreMessaggi>();
    }

    void cleanup()
    {
        // Deleting a QPointer that is already null does nothing, so closed windows need no special
        // case.
        delete m_finestra;
        delete RegistroFinestre::Trova(QStringLiteral("frmProtocollo"));
        // The empty selector clears the one installed by sfoglia.
        ImpostaSelettoreCartella({});
        // The recorder is dropped before the program.
        m_messaggi.reset();
        m_programma.reset();
    }

    void primoAvvioRifiutaLaChiusuraFinoAllaConferma()
    {
        m_programma->caricaModoServer();
        apri();
        QVERIFY(pulsante("optFunzionamento0")->isChecked());
        QVERIFY(pulsante("optGestioneDoc0")->isChecked());
        QCOMPARE(casella("txtPercorsoArchivia")->text(), archivio());
        // In the first-run server mode fraImposta is disabled, and only the first tab can be
        // opened.
        QVERIFY(!controllo("fraImposta")->isEnabled());
        QVERIFY(controllo<QTabWidget>("ssTab")->isTabEnabled(0));
        QVERIFY(!controllo<QTabWidget>("ssTab")->isTabEnabled(1));
        QVERIFY(pulsante("optEmail0")->isChecked());
        QCOMPARE(LeggiIni("email", "Tipo"), QStringLiteral("0"));
        QCOMPARE(ContestoGuida(m_finestra), 1700);
        QCOMPARE(senzaNome(m_finestra), QStringList());

        // Annulla, close() and PuoChiudere each refuse before confirmation, and the test expects
        // one Avviso for each of the three.
        clicca(pulsante("cmdAnnulla"));
        QVERIFY(!m_finestra->close());
        QVERIFY(!m_finestra->PuoChiudere());
        // Runs pending events so that any deferred close would happen before the window is checked
        // to be still shown.
        QCoreApplication::processEvents();
        QVERIFY(m_finestra && m_finestra->isVisible());
        QCOMPARE(m_messaggi->testi(), (QStringList{Avviso, Avviso, Avviso}));
        QCOMPARE(m_messaggi->ultimo().icona, Icona::Informazione);
        QCOMPARE(m_messaggi->ultimo().titolo, QStringLiteral("Dossarin"));

        m_messaggi->svuota();
        conferma();
        QVERIFY(m_messaggi->messaggi().isEmpty());
        // Confirming records ProgrammaSettato without showing any message.
        QVERIFY(!LeggiIni("Settaggio", "ProgrammaSettato").isEmpty());

        // Once the program is set, Annulla closes the window with no message.
        apri();
        clicca(pulsante("cmdAnnulla"));
        QTRY_VERIFY(!m_finestra);
        QVERIFY(m_messaggi->messaggi().isEmpty());
    }

    // Inside the main window's area the frame's close box asks the window too,
    // and a confirmation takes the frame away with the window.
    void nellAreaDellaFinestraPrincipale()
    {
        m_programma->caricaModoServer();
        QMdiArea area;
        area.show();
        // The area makes the window open as a subwindow; it is unset at the end so later tests get
        // top-level windows.
        RegistroFinestre::ImpostaArea(&area);
        apri();
        QCOMPARE(area.subWindowList().size(), 1);
        QMdiSubWindow *cornice = area.subWindowList().constFirst();
        // Closing the frame is refused through the window, with one Avviso, and the frame stays.
        QVERIFY(!cornice->close());
        QCOMPARE(m_messaggi->testi(), QStringList{Avviso});
        QCOMPARE(area.subWindowList().size(), 1);
        conferma();
        // After confirmation the frame goes as well, possibly later, hence QTRY_VERIFY.
        QTRY_VERIFY(area.subWindowList().isEmpty());
        RegistroFinestre::ImpostaArea(nullptr);
    }

    void confermaScriveLeChiaviDelModo_data()
    {
        QTest::addColumn<int>("modo");
        QTest::addColumn<QStringList>("attese");
        // ARCHIVIO, SCANNER, CONDIVISI and SORVENA are replaced with the real paths once the test
        // knows them.
        const QStringList comuni{"Percorsi/CartellaArchivio=ARCHIVIO", "Percorsi/CartellaDocScanner=SCANNER",
                                 "Settaggio/ProgrammaSettato=Vero", "email/Tipo=0"};
        // Only the Server mode writes Copia=1 from the move option clicked in the test; the other
        // two modes write Copia=0 and add the shared folder and database keys.
        QTest::newRow("Server") << 0 << comuni + QStringList{"Percorsi/CollegaSorvena=0", "TipoArchiviazione/Copia=1"};
        const QStringList collegate{"Percorsi/CartellaPDF=CONDIVISI", "Percorsi/DataBase=SORVENA",
                                    "TipoArchiviazione/Copia=0"};
        QTest::newRow("Client") << 1 << comuni + collegate + QStringList{"Percorsi/CollegaSorvena=1"};
        QTest::newRow("Collega ad Sorvena") << 2 << comuni + collegate + QStringList{"Percorsi/CollegaSorvena=2"};
    }

    void confermaScriveLeChiaviDelModo()
    {
        QFETCH(int, modo);
        QFETCH(QStringList, attese);
        const QString sorvena = percorso("sorvena");
        const QString condivisi = percorso("condivisi");
        const QString scanner = percorso("scanner");
        QVERIFY(QDir().mkpath(sorvena) && QDir().mkpath(condivisi) && QDir().mkpath(archivio()));
        // The database file goes in the folder later typed in txtDatabase; the client modes expect
        // PercorsoDatabase to point to it.
        CreaDatabase(UnisciPercorso(sorvena, "dati.mdb"));
        // The starting settings are the Server mode with Copia=0, loaded into Stato() by
        // LeggiImpostazioni.
        m_programma->scriviImpostazioni(("[Percorsi]\nCollegaSorvena=0\nCartellaArchivio=" + archivio()
                                         + "\n[TipoArchiviazione]\nCopia=0\n").toUtf8());
        QVERIFY(LeggiImpostazioni());

        apri();
        // The move option is chosen first: only the Server mode may store it.
        clicca(pulsante("optGestioneDoc1"));
        clicca(pulsante(qPrintable(QStringLiteral("optFunzionamento%1").arg(modo))));
        casella("txtCartScanner")->setText(scanner);
        if (modo != 0) {
            casella("txtPercorsoCartella")->setText(condivisi);
            casella("txtDatabase")->setText(sorvena);
        }
        conferma();

        // QMap iterates in key order, so the written lines come sorted. The expected lines are
        // sorted after replacement, and any extra or missing key fails the comparison.
        QStringList scritte;
        const QMap<QString, QString> chiavi = chiaviIni(Stato().FileImpostazioni);
        for (auto it = chiavi.cbegin(); it != chiavi.cend(); ++it)
            scritte.append(it.key() + QLatin1Char('=') + it.value());
        for (QString &a : attese)
            a.replace("ARCHIVIO", archivio()).replace("SCANNER", scanner).replace("CONDIVISI", condivisi).replace("SORVENA", sorvena);
        attese.sort();
        QCOMPARE(scritte, attese);
        QVERIFY(m_messaggi->messaggi().isEmpty());
        QCOMPARE(Stato().TipoCollegamento, modo);
        // On confirmation Stato() takes the documents folder and database of the chosen mode.
        QCOMPARE(Stato().CartellaDocumenti, modo == 0 ? archivio() : condivisi);
        QCOMPARE(Stato().PercorsoDatabase, UnisciPercorso(modo == 0 ? m_programma->cartella() : sorvena, "dati.mdb"));
    }

    void copiaOSpostaSoloAllaConferma()
    {
        m_programma->caricaModoServer();
        segnaConfermato();
        QVERIFY(Stato().CopiaDocumento);

        apri();
        // Choosing move changes neither Stato() nor the INI until confirmation; Annulla drops the
        // choice.
        clicca(pulsante("optGestioneDoc1"));
        QVERIFY(Stato().CopiaDocumento);
        clicca(pulsante("cmdAnnulla"));
        QTRY_VERIFY(!m_finestra);
        QVERIFY(Stato().CopiaDocumento);
        QCOMPARE(LeggiIni("TipoArchiviazione", "Copia"), QStringLiteral("0"));

        apri();
        // The reopened window shows the stored choice, not the click that was cancelled.
        QVERIFY(pulsante("optGestioneDoc0")->isChecked());
        clicca(pulsante("optGestioneDoc1"));
        conferma();
        QCOMPARE(LeggiIni("TipoArchiviazione", "Copia"), QStringLiteral("1"));
        QVERIFY(!Stato().CopiaDocumento);
    }

    void opzioniMostranoSempreLaSceltaRegistrata_data()
    {
        QTest::addColumn<QString>("modo");
        QTest::addColumn<QString>("copia");
        QTest::addColumn<int>("scelta");
        // copia is the raw Copia value. An empty value or "0" shows option 0, and any other value
        // shows option 1.
        QTest::newRow("Server, assente") << "0" << "" << 0;
        QTest::newRow("Server, sposta") << "0" << "1" << 1;
        QTest::newRow("Client, sposta") << "1" << "1" << 1;
        QTest::newRow("Client, assente") << "1" << "" << 0;
        QTest::newRow("Sorvena, copia") << "2" << "0" << 0;
        QTest::newRow("Sorvena, altro valore") << "2" << "x" << 1;
        // An invalid mode is shown as mode 0, as the check below expects.
        QTest::newRow("modo non valido") << "7" << "1" << 1;
    }

    void opzioniMostranoSempreLaSceltaRegistrata()
    {
        QFETCH(QString, modo);
        QFETCH(QString, copia);
        QFETCH(int, scelta);
        m_programma->scriviImpostazioni(
            ("[Percorsi]\nCollegaSorvena=" + modo + "\n[TipoArchiviazione]\nCopia=" + copia + "\n").toUtf8());
        apri();
        QVERIFY(controllo<QButtonGroup>("optFunzionamento")->checkedId() == (modo == "7" ? 0 : modo.toInt()));
        QCOMPARE(controllo<QButtonGroup>("optGestioneDoc")->checkedId(), scelta);
        QCOMPARE(pulsante("optGestioneDoc0")->isChecked(), scelta == 0);
        QCOMPARE(pulsante("optGestioneDoc1")->isChecked(), scelta == 1);
        // fraDocumenti is enabled outside modes 1 and 2, so the invalid mode 7 enables it too.
        QCOMPARE(controllo("fraDocumenti")->isEnabled(), modo != "1" && modo != "2");
    }

    void cambioDiModo()
    {
        m_programma->caricaModoServer();
        apri();
        clicca(pulsante("optFunzionamento1"));
        QVERIFY(controllo("fraImposta")->isEnabled());
        QVERIFY(casella("txtDatabase")->isEnabled());
        QVERIFY(!controllo("fraNormale")->isEnabled());
        QVERIFY(!controllo("fraDocumenti")->isEnabled());
        // Mode 1 empties the archive field; going back to mode 0 refills it with the default
        // folder.
        QVERIFY(casella("txtPercorsoArchivia")->text().isEmpty());
        QVERIFY(!pulsante("cmdModProtocollo")->isEnabled());

        clicca(pulsante("optFunzionamento2"));
        QVERIFY(controllo("fraImposta")->isEnabled());
        QVERIFY(pulsante("cmdModProtocollo")->isEnabled());

        clicca(pulsante("optFunzionamento0"));
        QVERIFY(!controllo("fraImposta")->isEnabled());
        QVERIFY(controllo("fraNormale")->isEnabled());
        QVERIFY(controllo("fraDocumenti")->isEnabled());
        QCOMPARE(casella("txtPercorsoArchivia")->text(), archivio());
        QVERIFY(pulsante("cmdModProtocollo")->isEnabled());
    }

    void sfoglia_data()
    {
        QTest::addColumn<int>("modo");
        QTest::addColumn<QString>("pulsante");
        QTest::addColumn<QString>("casella");
        QTest::addColumn<QString>("richiesta");
        // Each row picks a mode first, so that the browse button is enabled, then names the
        // button, the field it fills and the prompt the selector must receive.
        QTest::newRow("documenti") << 1 << "cmdPercorsoCartella" << "txtPercorsoCartella"
                                   << "Seleziona il percorso della cartella che contiene i documenti in formato PDF:";
        QTest::newRow("database") << 2 << "cmdPercorsoDatabase" << "txtDatabase"
                                  << "Seleziona il percorso della cartella dove è installato il programma 'Sorvena':";
        QTest::newRow("archivio") << 0 << "cmdPercArchivia" << "txtPercorsoArchivia"
                                  << "Seleziona il percorso della cartella di archiviazione documenti:";
        QTest::newRow("scanner") << 0 << "cmdCartDocScanner" << "txtCartScanner"
                                 << "Seleziona il percorso della cartella dei documenti pdf scannerizzati:";
    }

    void sfoglia()
    {
        QFETCH(int, modo);
        QFETCH(QString, pulsante);
        QFETCH(QString, casella);
        QFETCH(QString, richiesta);
        m_programma->caricaModoServer();
        apri();
        clicca(this->pulsante(qPrintable(QStringLiteral("optFunzionamento%1").arg(modo))));
        QLineEdit *box = this->casella(qPrintable(casella));
        box->setText(QStringLiteral("prima"));
        QStringList richieste;
        QString risposta = QStringLiteral("/scelta/cartella");
        // The selector records each prompt and returns risposta. The empty answer given below must
        // leave the field with its previous choice.
        ImpostaSelettoreCartella([&](const QString &r) {
            richieste.append(r);
            return risposta;
        });
        clicca(this->pulsante(qPrintable(pulsante)));
        QCOMPARE(box->text(), QStringLiteral("/scelta/cartella"));
        risposta.clear();
        clicca(this->pulsante(qPrintable(pulsante)));
        QCOMPARE(box->text(), QStringLiteral("/scelta/cartella"));
        QCOMPARE(richieste, (QStringList{richiesta, richiesta}));
    }

    void scritturaNonRiuscitaRiferitaENonConfermata()
    {
        m_programma->caricaModoServer();
        apri();
        // The settings file becomes a folder: every write fails.
        QVERIFY(QFile::remove(Stato().FileImpostazioni));
        QVERIFY(QDir().mkdir(Stato().FileImpostazioni));
        // Mode 1 is chosen, but since the write fails Stato().TipoCollegamento stays 0: nothing is
        // applied.
        clicca(pulsante("optFunzionamento1"));
        clicca(pulsante("cmdOK"));
        QCoreApplication::processEvents();
        QVERIFY(m_finestra && m_finestra->isVisible());
        QCOMPARE(m_messaggi->messaggi().size(), 1);
        QVERIFY2(m_messaggi->ultimo().testo.startsWith("Impossibile salvare le impostazioni in " + Stato().FileImpostazioni + ": "),
                 qPrintable(m_messaggi->ultimo().testo));
        QCOMPARE(m_messaggi->ultimo().icona, Icona::Critica);
        QCOMPARE(Stato().TipoCollegamento, 0);
        // Still not confirmed, so closing is refused with Avviso.
        QVERIFY(!m_finestra->close());
        QCOMPARE(m_messaggi->ultimo().testo, Avviso);
        // rmdir succeeds only on an empty folder, so this also checks that nothing was written
        // into it.
        QVERIFY(QDir().rmdir(Stato().FileImpostazioni));
    }

    // A filed folder goes with the files, whole; a folder no row names is
    // not visited.
    void archivioPortatoNellaNuovaCartella()
    {
        m_programma->caricaModoServer();
        segnaConfermato();
        // Two loose files, a folder named by a Posta row and a folder no row names.
        ScriviFile(archivio() + "/1_2024.pdf", "uno");
        ScriviFile(archivio() + "/2_2024.doc", "due");
        QVERIFY(QDir().mkpath(archivio() + "/Cartella archiviata/sotto"));
        ScriviFile(archivio() + "/Cartella archiviata/sotto/dentro.txt", "d");
        QVERIFY(QDir().mkpath(archivio() + "/Cartella dell'utente"));
        ScriviFile(archivio() + "/Cartella dell'utente/sua.txt", "s");
        {
            Connessione c(Stato().StringaConnessione);
            // The Stampa value matches the folder name; that is what makes the folder count as
            // filed.
            c.Esegui(QStringLiteral("INSERT INTO Posta (Stampa, Protocollo) VALUES ('Cartella archiviata', '3/2024')"));
        }
        const QString nuova = percorso("nuovo/archivio");

        apri();
        casella("txtPercorsoArchivia")->setText(nuova);
        conferma();

        QVERIFY2(m_messaggi->messaggi().isEmpty(), qPrintable(m_messaggi->testi().join('\n')));
        // The user's folder is not carried, and the filed folder arrives whole with its subfolder.
        QCOMPARE(contenuto(nuova), (QStringList{"1_2024.pdf", "2_2024.doc", "Cartella archiviata"}));
        QCOMPARE(LeggiFile(nuova + "/2_2024.doc"), QByteArray("due"));
        QCOMPARE(LeggiFile(nuova + "/Cartella archiviata/sotto/dentro.txt"), QByteArray("d"));
        // The old archive is left exactly as it was.
        QCOMPARE(contenuto(archivio()),
                 (QStringList{"1_2024.pdf", "2_2024.doc", "Cartella archiviata", "Cartella dell'utente"}));
        QCOMPARE(LeggiIni("Percorsi", "CartellaArchivio"), nuova);
        QCOMPARE(Stato().CartellaDocumenti, nuova);
    }

    void stessaCartellaScrittaAltrimenti_data()
    {
        QTest::addColumn<QString>("scritta");
        // Different spellings of the archive folder itself: each is confirmed without any message
        // and stored as typed.
        QTest::newRow("barra finale") << "ARCHIVIO/";
        QTest::newRow("punto") << "ARCHIVIO/.";
        QTest::newRow("collegamento") << "LINK";
    }

    void stessaCartellaScrittaAltrimenti()
    {
        QFETCH(QString, scritta);
        m_programma->caricaModoServer();
        QVERIFY(QFile::link(archivio(), percorso("collegamento")));
        scritta.replace("ARCHIVIO", archivio()).replace("LINK", percorso("collegamento"));
        apri();
        casella("txtPercorsoArchivia")->setText(scritta);
        conferma();
        QVERIFY(m_messaggi->messaggi().isEmpty());
        QCOMPARE(LeggiIni("Percorsi", "CartellaArchivio"), scritta);
    }

    void nuovaCartellaDentroLaVecchiaRifiutata()
    {
        m_programma->caricaModoServer();
        ScriviFile(archivio() + "/1_2024.pdf", "uno");
        apri();
        // Kept to show that the refusal writes nothing to the settings file.
        const QByteArray prima = LeggiFile(Stato().FileImpostazioni);
        casella("txtPercorsoArchivia")->setText(archivio() + "/sotto");
        clicca(pulsante("cmdOK"));
        QCoreApplication::processEvents();
        QVERIFY(m_finestra && m_finestra->isVisible());
        QCOMPARE(m_messaggi->testi(),
                 QStringList{"La nuova cartella di archiviazione documenti non può trovarsi dentro la cartella attuale:\n"
                             + archivio()});
        // The refusal uses the exclamation icon, not the critical one used for a failed write.
        QCOMPARE(m_messaggi->ultimo().icona, Icona::Esclamativa);
        QCOMPARE(LeggiFile(Stato().FileImpostazioni), prima);
        // The refused folder is not created.
        QVERIFY(!QFileInfo::exists(archivio() + "/sotto"));
    }

    void copiaNonRiuscitaRiferitaEConfermata()
    {
        m_programma->caricaModoServer();
        const QByteArray grande(200 * 1024, 'g');
        ScriviFile(archivio() + "/grande.pdf", grande);
        ScriviFile(archivio() + "/piccolo.pdf", "p");
        const QString nuova = percorso("nuova");
        apri();
        casella("txtPercorsoArchivia")->setText(nuova);

        {
            // The limit lasts only for the click; the 200 KiB grande.pdf cannot be written under
            // 64 KiB.
            LimiteDimensioneFile limite(64 * 1024);
            QTest::mouseClick(pulsante("cmdOK"), Qt::LeftButton);
        }
        QTRY_VERIFY(!m_finestra);

        // A partial failure gives one critical message listing what stayed behind, yet the
        // settings are confirmed and the archive points to the new folder.
        QCOMPARE(m_messaggi->messaggi().size(), 1);
        const QString atteso = "I seguenti documenti non sono stati copiati nella nuova cartella di archiviazione "
                               "e restano nella cartella " + archivio() + ":\ngrande.pdf: ";
        QVERIFY2(m_messaggi->ultimo().testo.startsWith(atteso), qPrintable(m_messaggi->ultimo().testo));
        QCOMPARE(m_messaggi->ultimo().icona, Icona::Critica);
        QCOMPARE(contenuto(nuova), QStringList{"piccolo.pdf"});
        // The file that failed stays whole in the old folder.
        QCOMPARE(LeggiFile(archivio() + "/grande.pdf"), grande);
        QCOMPARE(LeggiIni("Percorsi", "CartellaArchivio"), nuova);
        QVERIFY(!LeggiIni("Settaggio", "ProgrammaSettato").isEmpty());
    }

    // The window goes under the progress dialog, and under the message
    // that follows: the carry-over and the confirmation are carried through.
    void finestraChiusaDuranteLaCopia_data()
    {
        QTest::addColumn<bool>("sottoIlMessaggio");
        QTest::newRow("avanzamento") << false;
        QTest::newRow("messaggio") << true;
    }

    void finestraChiusaDuranteLaCopia()
    {
        QFETCH(bool, sottoIlMessaggio);
        m_programma->caricaModoServer();
        segnaConfermato();
        ScriviFile(archivio() + "/grande.pdf", QByteArray(200 * 1024, 'g'));
        // Four small files that should all arrive, besides grande.pdf, which cannot.
        const int piccoli = 4;
        for (int i = 1; i <= piccoli; ++i)
            ScriviFile(archivio() + QStringLiteral("/%1_2024.pdf").arg(i), "x");
        const QString nuova = percorso("nuova");
        apri();
        casella("txtPercorsoArchivia")->setText(nuova);

        bool chiusa = false;
        // Records that the window still existed when it was deleted; deleting through data() when
        // the window is already gone does nothing.
        const auto chiudi = [&] {
            chiusa = chiusa || m_finestra;
            delete m_finestra.data();
        };
        // The box outlives the window: taken along, it would be deleted
        // inside its own loop, which then reads it.
        bool scatolaViva = false;
        std::optional<AllAperturaAvanzamento> sottoLAvanzamento;
        if (sottoIlMessaggio) {
            // In the message case the window is deleted while the final message is open.
            m_messaggi->mentreAperto([&](const Messaggio &) { chiudi(); });
        } else {
            // In the progress case the active modal widget is kept in a QPointer, the window is
            // deleted, and the test records whether that widget survived.
            sottoLAvanzamento.emplace([&] {
                const QPointer<QWidget> scatola = QApplication::activeModalWidget();
                chiudi();
                scatolaViva = !scatola.isNull();
            });
        }
        {
            LimiteDimensioneFile limite(64 * 1024); // grande.pdf is not copied
            // click() runs the confirmation before it returns, so the checks can follow without
            // waiting.
            pulsante("cmdOK")->click();
        }
        QVERIFY(chiusa);
        QVERIFY(!m_finestra);
        // The modal widget is expected alive in the progress case; in the message case the
        // progress callback is never installed, so scatolaViva stays false.
        QCOMPARE(scatolaViva, !sottoIlMessaggio);
        // No modal dialog is left open once the window is gone.
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(m_messaggi->messaggi().size(), 1);
        QVERIFY(m_messaggi->ultimo().testo.contains(QLatin1String("grande.pdf")));
        QCOMPARE(LeggiIni("Percorsi", "CartellaArchivio"), nuova);
        QCOMPARE(Stato().CartellaDocumenti, nuova);
        QCOMPARE(contenuto(nuova).size(), piccoli);
    }

    void etichettaDelProtocollo()
    {
        m_programma->caricaModoServer();
        {
            Connessione c(Stato().StringaConnessione);
            // The row Numero 50, anno 2024 is expected to be shown as "50/2024".
            c.Esegui(QStringLiteral("INSERT INTO Protocollo (Numero, anno) VALUES (?, ?)"), {50, 2024});
        }
        apri();
        QCOMPARE(controllo<QLabel>("lblProtocollo")->text(), QStringLiteral("50/2024"));
        // Deleted directly, so the next apri builds a new window that reads the new connection
        // string.
        delete m_finestra;

        // Nothing to read: the window opens all the same, silently.
        Stato().StringaConnessione = CostruisciStringaConnessione(percorso("assente/dati.mdb"));
        apri();
        // With no database to read, the label is left empty and no message is shown.
        QVERIFY(controllo<QLabel>("lblProtocollo")->text().isEmpty());
        QVERIFY(m_messaggi->messaggi().isEmpty());
    }
};

int eseguiTestFrmImposta(int argc, char **argv)
{
    TestFrmImposta t;
    // qExec returns the number of failed tests.
    return QTest::qExec(&t, argc, argv);
}

#include "test_frmimposta.moc"
