/*
 * GUI tests for the mail-filing window frmLogMail and the waybill window frmImpLDV, both opened by
 * name through RegistroFinestre. Every test gets a fresh BancoArchiviazione and
 * RegistratoreMessaggi from init. The tests read the recorded message texts and icons instead of
 * answering dialogs. Mailbox choice is replaced through ImpostaSelettoreCasella, and the PDF
 * pop-up through ImpostaMenuPdf. Controls are reached by object name with figlio and driven by
 * triggering actions, clicking buttons or emitting signals. cleanup closes the windows, waits
 * until the registry no longer finds them, clears the selector, and only then destroys the
 * recorder and the bank.
 */
#include "AnteprimaDiProva.h"
#include "BancoArchiviazione.h"
#include "CasellaData.h"
#include "CasellaDiProva.h"
#include "ControlliDiProva.h"
#include "DialogoCasellaPosta.h"
#include "PdfDiProva.h"
#include "FileDiProva.h"
#include "Impostazioni.h"
#include "RegistratoreMessaggi.h"
#include "RegistroFinestre.h"
#include "Twips.h"
#include "frmImpLDV.h"
#include "frmLogMail.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QMdiArea>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPdfView>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <memory>

class TestFinestrePosta : public QObject
{
    Q_OBJECT

    std::unique_ptr<BancoArchiviazione> m_banco;
    // Both fields are rebuilt in init and released in cleanup, so no test sees another test's
    // database or recorded messages.
    std::unique_ptr<RegistratoreMessaggi> m_messaggi;

private slots:
    // The factories are registered once for the whole run; RegistroFinestre::Apri and Trova then
    // create and find the windows by these names.
    void initTestCase()
    {
        RegistroFinestre::Registra(QStringLiteral("frmLogMail"), [] { return new frmLogMail; });
        RegistroFinestre::Registra(QStringLiteral("frmImpLDV"), [] { return new frmImpLDV; });
    }

    void init()
    {
        m_banco = std::make_unique<BancoArchiviazione>();
        m_messaggi = std::make_unique<RegistratoreMessaggi>();
    }

    // QTRY polls until the windows are gone from the registry. The selector is cleared because
    // test lambdas capture local mailboxes by reference, and those locals no longer exist after
    // the test ends.
    void cleanup()
    {
        for (const char *nome : {"frmLogMail", "frmImpLDV"})
            if (QWidget *w = RegistroFinestre::Trova(QLatin1String(nome)))
                w->close();
        QTRY_VERIFY(!RegistroFinestre::Trova(QStringLiteral("frmLogMail")));
        QTRY_VERIFY(!RegistroFinestre::Trova(QStringLiteral("frmImpLDV")));
        ImpostaSelettoreCasella({});
        m_messaggi.reset();
        m_banco.reset();
    }

    // Log-on through the dialog, fetch, choose, file, fetch all, log-off.
    void posta()
    {
        CasellaDiProva casella(CasellaDiProva::Tipo::Maildir);
        casella.aggiungi(MessaggioDiProva("Anna <a@example.com>", "Ordine", "testo", {{"filename=\"o.pdf\"", "PDF"}}),
                         false, 1141200000);
        // With true on this second message, the log-on fetch shows just one message, while Tutti
        // lists both.
        casella.aggiungi(MessaggioDiProva("Luca <l@example.com>", "Letto", "gia visto"), true, 1141300000);
        // The fingerprint is compared at the end: the whole session, filing included, must leave
        // the mailbox unchanged.
        const QByteArray prima = casella.impronta();
        int richieste = 0;
        // The selector counts its calls, and the log-on is expected to ask exactly once and save
        // the answer under email/Casella.
        ImpostaSelettoreCasella([&](const QString &, const QString &) {
            ++richieste;
            return casella.posizione();
        });
        QPointer<frmLogMail> f = RegistroFinestre::Apri<frmLogMail>(QStringLiteral("frmLogMail"));
        QVERIFY(f);
        auto *grdMess = figlio<QTableWidget>(f, "grdMess");
        auto *archivia = figlio<QAction>(f, "archivia");
        // Before log-on, filing and log-off are disabled, and the address action is hidden.
        QVERIFY(!archivia->isEnabled());
        QVERIFY(!figlio<QAction>(f, "logOff")->isEnabled());
        QVERIFY(!figlio<QAction>(f, "address")->isVisible());

        figlio<QAction>(f, "LogOn")->trigger();
        QCOMPARE(richieste, 1);
        QCOMPARE(LeggiIni(QStringLiteral("email"), QStringLiteral("Casella")), casella.posizione());
        QVERIFY(figlio<QLabel>(f, "SessID")->text().startsWith(QLatin1String("ID = ")));
        QCOMPARE(figlio<QLabel>(f, "MsgCnt")->text(), QStringLiteral("1 messaggi"));
        QCOMPARE(grdMess->rowCount(), 1);
        QVERIFY(grdMess->isColumnHidden(frmLogMail::ColID));
        QCOMPARE(grdMess->item(0, frmLogMail::ColOggetto)->text(), QStringLiteral("Ordine"));
        // The received date in the program's own form, not the machine locale's.
        const QDate ricevuta = grdMess->item(0, frmLogMail::ColDataRicezione)->data(Qt::UserRole).toDateTime().date();
        QVERIFY(ricevuta.isValid());
        QCOMPARE(grdMess->item(0, frmLogMail::ColDataRicezione)->text(), ricevuta.toString(QStringLiteral("dd/MM/yyyy")));
        QVERIFY(!figlio<QAction>(f, "LogOn")->isEnabled());
        QVERIFY(figlio<QAction>(f, "mnuAddress")->isEnabled());

        grdMess->selectRow(0);
        QVERIFY(archivia->isEnabled());
        QWidget *barra = figlio<QToolBar>(f, "tbrMail")->widgetForAction(archivia);
        // The click goes through the toolbar button, so the widget's path to the action is
        // exercised too.
        QTest::mouseClick(barra, Qt::LeftButton);
        QCOMPARE(grdMess->item(0, frmLogMail::ColArchiviato)->text(), QStringLiteral("X"));
        QVERIFY(!archivia->isEnabled());
        QCOMPARE(m_banco->valore(QStringLiteral("SELECT COUNT(*) FROM email")), QStringLiteral("1"));
        QCOMPARE(m_banco->fileArchivio(), QStringList{"1_2006.pdf"});
        // A successful filing records no message.
        QVERIFY(m_messaggi->messaggi().isEmpty());
        // The screenshot is only saved to the temp folder, and nothing is checked against it.
        f->grab().save(QDir::tempPath() + QStringLiteral("/frmLogMail.png"));

        figlio<QAction>(f, "Tutti")->trigger();
        QCOMPARE(grdMess->rowCount(), 2);
        QCOMPARE(grdMess->item(0, frmLogMail::ColArchiviato)->text(), QStringLiteral("X"));
        QCOMPARE(grdMess->item(1, frmLogMail::ColArchiviato)->text(), QString());
        // A refill forgets the choice: nothing is filed by a stale row.
        QVERIFY(!archivia->isEnabled());
        grdMess->selectRow(1);
        QVERIFY(archivia->isEnabled());

        // Log-off empties the grid and disables filing again, while LogOn becomes available once
        // more.
        figlio<QAction>(f, "logOff")->trigger();
        QCOMPARE(grdMess->rowCount(), 0);
        QVERIFY(!archivia->isEnabled());
        QVERIFY(figlio<QAction>(f, "LogOn")->isEnabled());
        QCOMPARE(casella.impronta(), prima);
    }

    // Opened in the main window's area the window keeps its own width: the
    // columns at their widths side by side and the subject taking the rest.
    void colonneNellArea()
    {
        CasellaDiProva casella(CasellaDiProva::Tipo::Maildir);
        casella.aggiungi(MessaggioDiProva("Anna <a@example.com>", "Ordine", "testo"), false, 1141200000);
        ImpostaSelettoreCasella([&](const QString &, const QString &) { return casella.posizione(); });
        QMdiArea area;
        // At 1100 pixels the area is wider than the window's own 9800 twips, so the window must
        // not be stretched to fill it.
        area.resize(1100, 700);
        area.show();
        RegistroFinestre::ImpostaArea(&area);
        // The scope guard clears the area even when a check fails, so later tests open top-level
        // windows.
        const auto senzaArea = qScopeGuard([] { RegistroFinestre::ImpostaArea(nullptr); });
        QPointer<frmLogMail> f = RegistroFinestre::Apri<frmLogMail>(QStringLiteral("frmLogMail"));
        figlio<QAction>(f, "LogOn")->trigger();
        auto *grdMess = figlio<QTableWidget>(f, "grdMess");
        QCOMPARE(grdMess->rowCount(), 1);
        QCOMPARE(f->width(), Twips(9800, f));
        const QHeaderView *intestazione = grdMess->horizontalHeader();
        const int oggetto = frmLogMail::ColOggetto;
        QVERIFY(intestazione->sectionSize(oggetto) >= Twips(5000, f));
        // The subject column ends exactly at the viewport's right edge, which means it takes all
        // the width left by the other columns.
        QCOMPARE(intestazione->sectionViewportPosition(oggetto) + intestazione->sectionSize(oggetto),
                 grdMess->viewport()->width());
        figlio<QAction>(f, "logOff")->trigger();
        f->close();
        // Closing in an MDI area is waited for until the subwindow list is empty.
        QTRY_VERIFY(area.subWindowList().isEmpty());
    }

    // The mailbox removed during the session: the fetch shows the error's
    // number and description, with no icon, and the list is emptied.
    void postaSparitaDuranteLaSessione()
    {
        CasellaDiProva casella(CasellaDiProva::Tipo::Maildir);
        casella.aggiungi(MessaggioDiProva("Anna <a@example.com>", "Ordine", "testo"), false, 1141200000);
        // The place is saved directly in the settings, so the log-on uses it without asking.
        QVERIFY(ScriviIni(QStringLiteral("email"), QStringLiteral("Casella"), casella.posizione()));
        QPointer<frmLogMail> f = RegistroFinestre::Apri<frmLogMail>(QStringLiteral("frmLogMail"));
        figlio<QAction>(f, "LogOn")->trigger();
        QCOMPARE(figlio<QTableWidget>(f, "grdMess")->rowCount(), 1);
        QVERIFY(m_messaggi->messaggi().isEmpty());

        QVERIFY(QDir(casella.posizione()).removeRecursively());
        figlio<QAction>(f, "Tutti")->trigger();
        QCOMPARE(m_messaggi->messaggi().size(), 1);
        // The expected text is a number, a colon and a space, and then a non-blank description.
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d+: \\S")).match(m_messaggi->ultimo().testo).hasMatch(),
                 qPrintable(m_messaggi->ultimo().testo));
        QCOMPARE(m_messaggi->ultimo().icona, Icona::Nessuna);
        QCOMPARE(figlio<QTableWidget>(f, "grdMess")->rowCount(), 0);
    }

    // The mbox compacted by the mail client after the fetch: the filing is
    // refused with a clear message, nothing is written, the row stays open.
    void postaCambiataDopoIlRecupero()
    {
        CasellaDiProva casella(CasellaDiProva::Tipo::Mbox);
        casella.aggiungi(MessaggioDiProva("Anna <a@example.com>", "Primo", "uno"), false, 1141200000);
        casella.aggiungi(MessaggioDiProva("Luca <l@example.com>", "Secondo", "due", {{"filename=\"s.pdf\"", "PDF"}}),
                         false, 1141300000);
        QVERIFY(ScriviIni(QStringLiteral("email"), QStringLiteral("Casella"), casella.posizione()));
        QPointer<frmLogMail> f = RegistroFinestre::Apri<frmLogMail>(QStringLiteral("frmLogMail"));
        figlio<QAction>(f, "LogOn")->trigger();
        auto *grdMess = figlio<QTableWidget>(f, "grdMess");
        QCOMPARE(grdMess->rowCount(), 2);
        const QByteArray mbox = LeggiFile(casella.posizione());
        // The file is rewritten from the first "\nFrom mittente@" onward, and +1 makes it start at
        // "From". Everything before that is dropped, so the message still listed at row 1 no
        // longer matches the file.
        ScriviFile(casella.posizione(), mbox.mid(mbox.indexOf("\nFrom mittente@") + 1));

        grdMess->selectRow(1);
        figlio<QAction>(f, "archivia")->trigger();
        QCOMPARE(m_messaggi->messaggi().size(), 1);
        QCOMPARE(m_messaggi->ultimo().icona, Icona::Esclamativa);
        QCOMPARE(m_messaggi->ultimo().testo,
                 QStringLiteral("Il messaggio \"Secondo\" è cambiato nella casella di posta dopo il recupero dei messaggi. "
                                "Il messaggio non è stato archiviato: recuperare di nuovo i messaggi e ripetere "
                                "l'archiviazione."));
        // The row is not marked and filing stays enabled, so the same row can be filed again after
        // a new fetch.
        QCOMPARE(grdMess->item(1, frmLogMail::ColArchiviato)->text(), QString());
        QVERIFY(figlio<QAction>(f, "archivia")->isEnabled());
        QCOMPARE(m_banco->valore(QStringLiteral("SELECT COUNT(*) FROM email")), QStringLiteral("0"));
        QVERIFY(m_banco->fileArchivio().isEmpty());
    }

    // A saved place that is not a mailbox (a folder above the Maildir) brings
    // the log-on dialog back, at that place and with the reason. Cancelled,
    // it ends in "Accesso annullato" and the setting stays; the mailbox
    // chosen there is saved and logged on to, and asked no more.
    void casellaSalvataNonValida()
    {
        QTemporaryDir sopra;
        CasellaDiProva casella(CasellaDiProva::Tipo::Maildir);
        casella.aggiungi(MessaggioDiProva("Anna <a@example.com>", "Ordine", "testo"), false, 1141200000);
        // The saved place is an ordinary empty folder, not a Maildir.
        QVERIFY(ScriviIni(QStringLiteral("email"), QStringLiteral("Casella"), sopra.path()));
        QStringList richieste;
        QString risposta;
        // The selector records the current place and the reason for each request, then returns
        // risposta. The first time risposta is empty, which acts as a cancel.
        ImpostaSelettoreCasella([&](const QString &attuale, const QString &motivo) {
            richieste << attuale << motivo;
            return risposta;
        });
        QPointer<frmLogMail> f = RegistroFinestre::Apri<frmLogMail>(QStringLiteral("frmLogMail"));
        auto *LogOn = figlio<QAction>(f, "LogOn");
        LogOn->trigger();
        const QStringList attese{sopra.path(),
                                 QStringLiteral("La casella di posta non si può aprire. La cartella \"%1\" non è una "
                                                "casella Maildir: mancano le sottocartelle cur, new e tmp.")
                                     .arg(sopra.path())};
        QCOMPARE(richieste, attese);
        QCOMPARE(m_messaggi->testi(), QStringList{"Accesso annullato"});
        QCOMPARE(m_messaggi->ultimo().icona, Icona::Nessuna);
        QVERIFY(LogOn->isEnabled());
        // The cancelled attempt leaves the saved place as it was.
        QCOMPARE(LeggiIni(QStringLiteral("email"), QStringLiteral("Casella")), sopra.path());

        richieste.clear();
        m_messaggi->svuota();
        // The second round answers with the real mailbox: the prompt arrives with the same place
        // and reason, and then the log-on goes through.
        risposta = casella.posizione();
        LogOn->trigger();
        QCOMPARE(richieste, attese);
        QVERIFY(m_messaggi->messaggi().isEmpty());
        QVERIFY(figlio<QLabel>(f, "SessID")->text().startsWith(QLatin1String("ID = ")));
        QCOMPARE(figlio<QTableWidget>(f, "grdMess")->rowCount(), 1);
        QCOMPARE(LeggiIni(QStringLiteral("email"), QStringLiteral("Casella")), casella.posizione());

        richieste.clear();
        figlio<QAction>(f, "logOff")->trigger();
        LogOn->trigger();
        // After log-off, the next log-on uses the saved mailbox without calling the selector.
        QVERIFY(richieste.isEmpty());
        QCOMPARE(figlio<QTableWidget>(f, "grdMess")->rowCount(), 1);
    }

    // The window closed while the real log-on dialog is open, then a mailbox
    // chosen there: nothing runs on the window afterwards.
    void finestraChiusaSottoIlDialogo()
    {
        QTemporaryDir sopra;
        CasellaDiProva casella(CasellaDiProva::Tipo::Maildir);
        QVERIFY(ScriviIni(QStringLiteral("email"), QStringLiteral("Casella"), sopra.path()));
        QPointer<frmLogMail> f = RegistroFinestre::Apri<frmLogMail>(QStringLiteral("frmLogMail"));
        QPointer<DialogoCasellaPosta> dialogo;
        QString luogo;
        QString motivo;
        // No selector is set, so the real dialog opens and blocks inside trigger. The timer does
        // the dialog work from the event loop meanwhile. First it finds the visible dialog,
        // records its place and reason, and closes the window. Then it waits until the QPointer
        // reports the window gone, and only then fills in the mailbox and accepts.
        QTimer passo;
        passo.setInterval(10);
        connect(&passo, &QTimer::timeout, this, [&] {
            if (!dialogo) {
                for (QWidget *w : QApplication::topLevelWidgets())
                    if (auto *d = qobject_cast<DialogoCasellaPosta *>(w); d && d->isVisible())
                        dialogo = d;
                if (!dialogo)
                    return;
                luogo = dialogo->findChild<QLineEdit *>(QStringLiteral("txtCasella"))->text();
                motivo = dialogo->findChild<QLabel *>(QStringLiteral("lblMotivo"))->text();
                f->close();
                return;
            }
            if (f)
                return;
            passo.stop();
            dialogo->findChild<QLineEdit *>(QStringLiteral("txtCasella"))->setText(casella.posizione());
            dialogo->accept();
        });
        passo.start();
        figlio<QAction>(f, "LogOn")->trigger();
        // trigger returns only after the dialog has been accepted, and by then the window is gone
        // and the timer stopped.
        QVERIFY(!f);
        QVERIFY(!passo.isActive());
        QCOMPARE(luogo, sopra.path());
        QCOMPARE(motivo, QStringLiteral("La casella di posta non si può aprire. La cartella \"%1\" non è una casella "
                                        "Maildir: mancano le sottocartelle cur, new e tmp.")
                             .arg(sopra.path()));
        QVERIFY(m_messaggi->messaggi().isEmpty());

        // Likewise the first time, with nothing saved yet.
        QVERIFY(ScriviIni(QStringLiteral("email"), QStringLiteral("Casella"), QString()));
        f = RegistroFinestre::Apri<frmLogMail>(QStringLiteral("frmLogMail"));
        // A prompt with an empty place and reason is the first-time prompt; on that one the window
        // is destroyed and the mailbox returned. Any other prompt is cancelled with an empty
        // string.
        ImpostaSelettoreCasella([&](const QString &attuale, const QString &motivoDato) {
            if (!attuale.isEmpty() || !motivoDato.isEmpty())
                return QString();
            delete f.data();
            return casella.posizione();
        });
        figlio<QAction>(f, "LogOn")->trigger();
        QVERIFY(!f);
        QVERIFY(m_messaggi->messaggi().isEmpty());
    }

    void trasporti()
    {
        QTemporaryDir scanner;
        ScriviPdf(scanner.filePath(QStringLiteral("a.pdf")));
        ScriviPdf(scanner.filePath(QStringLiteral("b.PDF")));
        ScriviPdf(scanner.filePath(QStringLiteral("c.pdf")));
        // Alongside the three valid PDFs there is a file with a PDF name but content that is not a
        // PDF.
        QFile rotto(scanner.filePath(QStringLiteral("rotto.pdf")));
        QVERIFY(rotto.open(QIODevice::WriteOnly));
        rotto.write("non un pdf");
        rotto.close();
        QVERIFY(ScriviIni(QStringLiteral("Percorsi"), QStringLiteral("CartellaDocScanner"), scanner.path()));
        QPointer<frmImpLDV> f = RegistroFinestre::Apri<frmImpLDV>(QStringLiteral("frmImpLDV"));
        auto *ListaDoc = figlio<QListWidget>(f, "ListaDoc");
        auto *listaArchivio = figlio<QListWidget>(f, "listaArchivio");
        // QTRY allows the list to fill after the window opens, and all four files count, the
        // broken one included.
        QTRY_COMPARE(ListaDoc->count(), 4);
        QVERIFY(!figlio<QPushButton>(f, "cmdAltriDoc")->isEnabled());

        // Preview once; a second press does nothing until an item is clicked again.
        ListaDoc->setCurrentRow(0);
        emit ListaDoc->itemClicked(ListaDoc->item(0));
        QTest::mouseClick(figlio<QPushButton>(f, "cmdAnteprima_0"), Qt::LeftButton);
        QVERIFY(figlio<QPdfView>(f, "WebBrowser")->isVisible());
        // Whatever the window's height, the preview settles.
        QCOMPARE(AnteprimaInstabile(f, figlio<QPdfView>(f, "WebBrowser")), QString());
        // Clicking another item hides the preview.
        emit ListaDoc->itemClicked(ListaDoc->item(3));
        QVERIFY(!figlio<QPdfView>(f, "WebBrowser")->isVisible());
        // The direct call fails with one critical message, and the press that follows adds none,
        // because no item has been clicked since.
        f->ChiamaAnteprima(0);
        QCOMPARE(m_messaggi->messaggi().size(), 1);
        QCOMPARE(m_messaggi->ultimo().icona, Icona::Critica);
        QTest::mouseClick(figlio<QPushButton>(f, "cmdAnteprima_0"), Qt::LeftButton);
        QCOMPARE(m_messaggi->messaggi().size(), 1);
        m_messaggi->svuota();

        // A right click on a document asks for the PDF pop-up of its list,
        // and the pop-up's preview then shows that document.
        QList<qint16> chieste;
        // The hook records the list reference it is asked for and returns true, which stands for a
        // pop-up shown; the guard removes the hook on exit.
        ImpostaMenuPdf([&chieste](qint16 rifPdf, const QPoint &) {
            chieste.append(rifPdf);
            return true;
        });
        const auto ripristina = qScopeGuard([] { ImpostaMenuPdf({}); });
        QTest::mouseClick(ListaDoc->viewport(), Qt::RightButton, {},
                          ListaDoc->visualItemRect(ListaDoc->item(0)).center());
        QCOMPARE(chieste, QList<qint16>{0});
        f->ChiamaAnteprima(chieste.constFirst());
        QVERIFY(figlio<QPdfView>(f, "WebBrowser")->isVisible());
        QCOMPARE(m_messaggi->messaggi().size(), 0);

        ListaDoc->item(0)->setCheckState(Qt::Checked);
        ListaDoc->item(1)->setCheckState(Qt::Checked);
        // The two checked documents move into the batch list, and the other two remain to be
        // chosen.
        QTest::mouseClick(figlio<QPushButton>(f, "cmdSeleziona"), Qt::LeftButton);
        QCOMPARE(ListaDoc->count(), 2);
        QCOMPARE(listaArchivio->count(), 2);

        QTest::mouseClick(figlio<QPushButton>(f, "cmdArchivia"), Qt::LeftButton);
        // With no borderò number, the batch is refused with this message.
        QCOMPARE(m_messaggi->ultimo().testo, QStringLiteral("Manca il numero del borderò da archiviare."));
        figlio<QLineEdit>(f, "txtNumBD")->setText(QStringLiteral("12"));
        figlio<CasellaData>(f, "txtDataBD")->ImpostaTesto(QStringLiteral("28/02/2006"));
        figlio<QLineEdit>(f, "txtNumBolla")->setText(QStringLiteral("77"));
        figlio<CasellaData>(f, "txtDataBolla")->ImpostaTesto(QStringLiteral("27/02/2006"));
        f->grab().save(QDir::tempPath() + QStringLiteral("/frmImpLDV.png"));
        // What the undo of a killed filing kept is told below.
        const QString avviso = m_banco->collocazioneUccisaCambiata();
        QTest::mouseClick(figlio<QPushButton>(f, "cmdArchivia"), Qt::LeftButton);
        QCOMPARE(m_messaggi->ultimo().testo,
                 QStringLiteral("Lettera di vettura N.: 77 del 27/02/2006 archiviata correttamente.\n\n") + avviso);
        QCOMPARE(m_banco->valore(QStringLiteral("SELECT COUNT(*) FROM Posta WHERE tipo = 'LDV'")), QStringLiteral("2"));
        QCOMPARE(listaArchivio->count(), 0);
        // The filed batch list empties, while the two unchosen documents stay listed.
        QCOMPARE(ListaDoc->count(), 2);
        // Documents remain: the borderò stays for the next waybill.
        QCOMPARE(figlio<QLineEdit>(f, "txtNumBD")->text(), QStringLiteral("12"));
        QCOMPARE(figlio<QLineEdit>(f, "txtNumBolla")->text(), QString());
    }

    void cartellaScannerNellArchivio()
    {
        // Pointing the scanner folder at the archive itself must bring one critical message and an
        // empty list.
        QVERIFY(ScriviIni(QStringLiteral("Percorsi"), QStringLiteral("CartellaDocScanner"), m_banco->archivio()));
        QPointer<frmImpLDV> f = RegistroFinestre::Apri<frmImpLDV>(QStringLiteral("frmImpLDV"));
        QTRY_COMPARE(m_messaggi->messaggi().size(), 1);
        QCOMPARE(m_messaggi->ultimo().icona, Icona::Critica);
        QCOMPARE(figlio<QListWidget>(f, "ListaDoc")->count(), 0);
    }
};

// QTEST_MAIN creates a full QApplication, which these widgets need.
QTEST_MAIN(TestFinestrePosta)
#include "test_finestrearchiviaposta.moc"
