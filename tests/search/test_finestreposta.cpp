/*
 * Drives the mail search window, the transport search window and the message reader against the
 * mail archive that init fills. Helpers in the anonymous namespace read the ListaReport called
 * "lista" and the attachment list "Allegati", and click rows at their centres the way a user
 * would. They can also toggle the chkTutte box, which governs the filter and whose checked state
 * also locks the filter group. Tests then check the default lists, filtering, the reader,
 * attachments opened through a fake xdg-open or shown in the PDF preview, the layout width and
 * accessibility. cleanup closes windows before it drops the program and the clock.
 */
#include "AnteprimaDiProva.h"
#include "ArchivioPosta.h"
#include "ComandoFinto.h"
#include "ControlliDiProva.h"
#include "PdfDiProva.h"
#include "LookupDiProva.h"
#include "Connessione.h"
#include "Orologio.h"
#include "ProgrammaDiProva.h"
#include "QueryRicerca.h"
#include "RegistratoreMessaggi.h"
#include "RegistroFinestre.h"
#include "StatoCondiviso.h"
#include "Twips.h"
#include "ListaReport.h"
#include "frmMenuZoziror.h"
#include "frmRead.h"
#include "frmRicEmail.h"
#include "frmRicTrasporti.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPdfView>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <memory>

namespace
{
// The texts of one column of the list, row by row.
QStringList colonna(QWidget *w, int c)
{
    // Reads cell texts through ListaReport's own row count and accessor, so hidden columns can be
    // read too.
    auto *lista = figlio<ListaReport>(w, "lista");
    QStringList t;
    for (int i = 0; i < lista->numeroRighe(); ++i)
        t.append(lista->testo(i, c));
    return t;
}

void scegli(QWidget *w, int riga)
{
    auto *lista = figlio<ListaReport>(w, "lista");
    // visualRect is in viewport coordinates, which is why the click goes to the viewport and not
    // the view.
    const QRect r = lista->visualRect(lista->model()->index(riga, 0));
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, r.center());
}

QStringList documenti(QWidget *w)
{
    auto *allegati = figlio<QListWidget>(w, "Allegati");
    QStringList t;
    for (int i = 0; i < allegati->count(); ++i)
        t.append(allegati->item(i)->text());
    return t;
}

void clicDocumento(QWidget *w, int i)
{
    auto *allegati = figlio<QListWidget>(w, "Allegati");
    const QRect r = allegati->visualItemRect(allegati->item(i));
    QTest::mouseClick(allegati->viewport(), Qt::LeftButton, {}, r.center());
}

bool grassetto(QWidget *w, int riga)
{
    auto *lista = figlio<ListaReport>(w, "lista");
    // Reads the font role of column 0; a row with no font set gives a default font, which is not
    // bold.
    return lista->model()->index(riga, 0).data(Qt::FontRole).value<QFont>().bold();
}

// A click on the box itself: the check box spans the window's width.
void clicTutte(QWidget *w)
{
    auto *tutte = figlio<QCheckBox>(w, "chkTutte");
    QTest::mouseClick(tutte, Qt::LeftButton, {}, QPoint(tutte->height() / 2, tutte->height() / 2));
}

void filtra(QWidget *w, const QString &testo, const QString &anno)
{
    // A checked chkTutte locks the filter, so it is unchecked before the boxes are filled.
    if (figlio<QCheckBox>(w, "chkTutte")->isChecked())
        clicTutte(w);
    figlio<QLineEdit>(w, "txtDescrizione")->setText(testo);
    figlio<QLineEdit>(w, "txtAnno")->setText(anno);
    clic(w, "cmdCerca");
}
} // namespace

class TestFinestrePosta : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgrammaDiProva> m_programma;
    std::unique_ptr<RegistratoreMessaggi> m_messaggi;

    // Full path of a document inside the program's documents folder.
    QString documento(const QString &nome) const { return QDir(Stato().CartellaDocumenti).filePath(nome); }

    // Null while no reader window is open.
    QWidget *lettore() const { return RegistroFinestre::Trova(QStringLiteral("frmRead")); }

private slots:
    void initTestCase()
    {
        RegistroFinestre::Registra(QStringLiteral("frmMenuZoziror"), [] { return new frmMenuZoziror; });
        RegistroFinestre::Registra(QStringLiteral("frmRicEmail"), [] { return new frmRicEmail; });
        RegistroFinestre::Registra(QStringLiteral("frmRicTrasporti"), [] { return new frmRicTrasporti; });
        // Unlike the other three, the reader is registered as Tipo::Principale.
        RegistroFinestre::Registra(QStringLiteral("frmRead"), [] { return new frmRead; },
                                   RegistroFinestre::Tipo::Principale);
    }

    void init()
    {
        ImpostaOrologio([] { return QDateTime(QDate(2026, 12, 15), QTime(9, 30)); });
        m_messaggi = std::make_unique<RegistratoreMessaggi>();
        m_programma = std::make_unique<ProgrammaDiProva>();
        m_programma->caricaModoServer();
        // The archive is filled after the program loads so it writes to the database the program
        // points at. Messages are cleared after that.
        RiempiArchivioPosta(Stato().PercorsoDatabase);
        m_messaggi->svuota();
    }

    void cleanup()
    {
        chiudiTutto();
        m_programma.reset();
        m_messaggi.reset();
        ImpostaOrologio({});
    }

    void apertura_data()
    {
        QTest::addColumn<QString>("finestra");
        QTest::addColumn<int>("colonnaId");
        QTest::addColumn<QStringList>("id");
        QTest::addColumn<QStringList>("tabulazione");
        // colonnaId is the id column, which the window hides; id is the default order of the ids.
        QTest::newRow("email") << "frmRicEmail" << 1 << QStringList{"1", "3"}
                               << QStringList{"chkTutte", "lista", "Allegati", "optOperazione_0", "optOperazione_1",
                                              "cmdLeggiMail", "cmdAnnulla"};
        QTest::newRow("trasporti") << "frmRicTrasporti" << 0 << QStringList{"5", "4"}
                                   << QStringList{"chkTutte", "lista", "Allegati", "optOperazione_0", "optOperazione_1",
                                                  "optOperazione_2", "cmdAnnulla"};
    }

    // The default list, the filter locked, the menu hidden until it closes.
    void apertura()
    {
        QFETCH(QString, finestra);
        QFETCH(int, colonnaId);
        QFETCH(QStringList, id);
        QFETCH(QStringList, tabulazione);
        QWidget *menu = RegistroFinestre::Apri(QStringLiteral("frmMenuZoziror"));
        QWidget *f = RegistroFinestre::Apri(finestra);
        QVERIFY(!menu->isVisible());
        QVERIFY(figlio<QCheckBox>(f, "chkTutte")->isChecked());
        QVERIFY(!figlio<QGroupBox>(f, "fraFiltro")->isEnabled());
        QCOMPARE(figlio<QLineEdit>(f, "txtAnno")->text(), QStringLiteral("2026"));
        QCOMPARE(colonna(f, colonnaId), id);
        // A width of zero keeps the id column readable by the test but invisible to the user.
        QCOMPARE(figlio<ListaReport>(f, "lista")->columnWidth(colonnaId), 0);
        // Tab runs down the window as it is drawn; the filter is off.
        QCOMPARE(ordineTabulazione(f), tabulazione);
        QCOMPARE(senzaNome(f), QStringList());
        // The window opens wide enough for the list's short columns side by side.
        // The size a window frame of the main window gives it.
        f->resize(f->sizeHint());
        // Pending layout requests are handled now so the sizes read below match the new size.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        auto *lista = figlio<ListaReport>(f, "lista");
        // For the mail window the check stops at column 4; for transports it covers the last
        // column.
        const int ultima = finestra == QLatin1String("frmRicEmail") ? 4 : lista->numeroColonne() - 1;
        QVERIFY2(lista->header()->sectionViewportPosition(ultima) + lista->columnWidth(ultima)
                     <= lista->viewport()->width(),
                 qPrintable(QStringLiteral("%1 wide").arg(lista->viewport()->width())));
        QCOMPARE(m_messaggi->testi(), QStringList());
        clic(f, "cmdAnnulla");
        QTRY_VERIFY(menu->isVisible());
    }

    // Long references push the transport list past the room a message body
    // gets: the window still opens wide enough for its last column, a date.
    void ultimaColonnaTrasportiIntera()
    {
        // References of 30, 30 and 60 characters widen the transport columns.
        Connessione(Stato().StringaConnessione)
            .Esegui(QStringLiteral("UPDATE email SET NrBD = ?, NrLDV = ?, RifMitt = ? WHERE Id = 4"),
                    {QString(30, QLatin1Char('B')), QString(30, QLatin1Char('L')), QString(60, QLatin1Char('R'))});
        QWidget *f = RegistroFinestre::Apri(QStringLiteral("frmRicTrasporti"));
        auto *lista = figlio<ListaReport>(f, "lista");
        // Before resizing, the header is already wider than 11700 twips, the room the test takes
        // as a message body's.
        QVERIFY(lista->header()->length() > Twips(11700, f));
        f->resize(f->sizeHint());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        const int ultima = lista->numeroColonne() - 1;
        QVERIFY2(lista->header()->sectionViewportPosition(ultima) + lista->columnWidth(ultima)
                     <= lista->viewport()->width(),
                 qPrintable(QStringLiteral("%1 wide").arg(lista->viewport()->width())));
    }

    void tabelleMancanti_data()
    {
        QTest::addColumn<QString>("finestra");
        QTest::addColumn<QString>("sql");
        QTest::newRow("email senza tabella email") << "frmRicEmail" << "DROP TABLE email";
        QTest::newRow("trasporti senza IdEmail") << "frmRicTrasporti" << "ALTER TABLE Posta DROP COLUMN IdEmail";
    }

    void tabelleMancanti()
    {
        QFETCH(QString, finestra);
        QFETCH(QString, sql);
        // IF EXISTS keeps the first statement from failing when the index is absent.
        Connessione(Stato().StringaConnessione).Esegui(QStringLiteral("DROP INDEX IF EXISTS idx_Posta_IdEmail_tipo"));
        Connessione(Stato().StringaConnessione).Esegui(sql);
        QPointer<QWidget> f = RegistroFinestre::Apri(finestra);
        QCOMPARE(m_messaggi->messaggi().size(), 1);
        QCOMPARE(m_messaggi->ultimo().icona, Icona::Critica);
        QVERIFY(m_messaggi->ultimo().testo.contains(QLatin1String(" - ")));
        // Unlike the document windows, these stay open after the error, showing an empty list.
        QTest::qWait(10);
        QVERIFY(f && f->isVisible());
        QCOMPARE(figlio<ListaReport>(f, "lista")->numeroRighe(), 0);
    }

    void sceltaEFiltro()
    {
        QWidget *f = RegistroFinestre::Apri(QStringLiteral("frmRicEmail"));
        auto *email = static_cast<frmRicEmail *>(f);
        // Row 1 holds message 3 and becomes bold; choosing row 0 moves the bold to it and loads
        // its two attachments.
        scegli(f, 1);
        QCOMPARE(email->IdSelezionato(), QStringLiteral("3"));
        QVERIFY(grassetto(f, 1));
        scegli(f, 0);
        QVERIFY(grassetto(f, 0));
        QVERIFY(!grassetto(f, 1));
        QCOMPARE(documenti(f), (QStringList{"m1a.pdf", "m1b.pdf"}));

        // Only in the body, and without documents.
        filtra(f, QStringLiteral("100%"), QStringLiteral("2020"));
        QCOMPARE(colonna(f, 1), QStringList{"2"});
        QCOMPARE(colonna(f, 0), QStringList{""});
        QCOMPARE(documenti(f), QStringList());
        // The refill forgot the chosen message: nothing to read.
        QCOMPARE(email->IdSelezionato(), QString());
        clic(f, "cmdLeggiMail");
        QCOMPARE(m_messaggi->testi(), QStringList{"Email inesistente."});
        QVERIFY(!lettore());

        // No message falls in that year, so the list comes back empty.
        filtra(f, QString(), QStringLiteral("2027"));
        QCOMPARE(colonna(f, 1), QStringList());

        m_messaggi->svuota();
        // A two-digit year is refused with the shared MessaggioAnnoNonValido text.
        filtra(f, QStringLiteral("x"), QStringLiteral("20"));
        QCOMPARE(m_messaggi->testi(), QStringList{QString::fromUtf8(MessaggioAnnoNonValido)});

        // Checking again brings back the default list and empties the documents.
        clicTutte(f);
        QCOMPARE(colonna(f, 1), (QStringList{"1", "3"}));
        QVERIFY(!figlio<QGroupBox>(f, "fraFiltro")->isEnabled());
    }

    void lettoreSempreAggiornato()
    {
        QWidget *f = RegistroFinestre::Apri(QStringLiteral("frmRicEmail"));
        scegli(f, 0);
        clic(f, "cmdLeggiMail");
        QWidget *r = lettore();
        QVERIFY(r && r->isVisible());
        QCOMPARE(figlio<QLabel>(r, "lblSubject")->text(), QStringLiteral("Fattura marzo"));
        QCOMPARE(figlio<QPlainTextEdit>(r, "txtRead")->toPlainText(), QStringLiteral("in allegato la fattura"));

        // The open reader shows the message asked for now; markup stays text.
        scegli(f, 1);
        clic(f, "cmdLeggiMail");
        // The reader already open is reused and refilled, not opened a second time.
        QCOMPARE(lettore(), r);
        QCOMPARE(figlio<QLabel>(r, "lblFrom")->text(), QStringLiteral("<b>Verdi</b>"));
        // Plain text format keeps the sender's markup literal instead of rendering it.
        QCOMPARE(figlio<QLabel>(r, "lblFrom")->textFormat(), Qt::PlainText);
        QCOMPARE(m_messaggi->testi(), QStringList());
    }

    // A screen reader finds the reader as a window of its own with its title,
    // and reads who wrote and about what, each beside its caption.
    void lettoreAccessibile()
    {
        // Opens the reader for message 1 directly, without going through a search window.
        frmRead::Leggi(QStringLiteral("1"));
        QWidget *r = lettore();
        QVERIFY(r && r->isVisible());
        QAccessibleInterface *finestra = QAccessible::queryAccessibleInterface(r);
        QVERIFY(finestra);
        // Either role is accepted; the reader's parent must be the application itself, that is, a
        // top-level window.
        QVERIFY2(finestra->role() == QAccessible::Window || finestra->role() == QAccessible::Dialog,
                 qPrintable(QString::number(finestra->role())));
        QCOMPARE(finestra->text(QAccessible::Name), QStringLiteral("Lettura messaggio"));
        QCOMPARE(finestra->parent()->role(), QAccessible::Application);

        const struct
        {
            const char *valore;
            QString didascalia;
            QString testo;
        } campi[] = {{"lblFrom", QStringLiteral("Da:"), QStringLiteral("Rossi <r@example.com>")},
                     {"lblSubject", QStringLiteral("Oggetto"), QStringLiteral("Fattura marzo")}};
        for (const auto &campo : campi) {
            QAccessibleInterface *i = QAccessible::queryAccessibleInterface(figlio<QWidget>(r, campo.valore));
            QVERIFY(i);
            QCOMPARE(i->text(QAccessible::Name), campo.testo);
            const auto etichette = i->relations(QAccessible::Label);
            // Exactly one label relation per field, and it must be the field's caption.
            QCOMPARE(etichette.size(), 1);
            QCOMPARE(etichette.constFirst().first->text(QAccessible::Name), campo.didascalia);
            // Reached by Tab, so a reader says it as the user moves.
            QVERIFY(ordineTabulazione(r).contains(QLatin1String(campo.valore)));
        }
        QCOMPARE(senzaNome(r), QStringList());
    }

    void documentiDelMessaggio()
    {
        ComandoFinto xdgOpen(QStringLiteral("xdg-open"));
        // An empty m1a.pdf exists; m1b.pdf does not.
        QFile f1(documento(QStringLiteral("m1a.pdf")));
        QVERIFY(f1.open(QIODevice::WriteOnly));
        f1.close();
        QWidget *f = RegistroFinestre::Apri(QStringLiteral("frmRicEmail"));
        scegli(f, 0);
        clicDocumento(f, 0);
        QTRY_COMPARE(xdgOpen.chiamate().size(), 1);
        QCOMPARE(xdgOpen.chiamate().at(0), QStringList{documento(QStringLiteral("m1a.pdf"))});
        clicDocumento(f, 1);
        // The missing second document gives an information message and no xdg-open call.
        QCOMPARE(m_messaggi->testi(), QStringList{"il documento non esiste più."});
        QCOMPARE(m_messaggi->ultimo().icona, Icona::Informazione);
    }

    void anteprima()
    {
        ComandoFinto xdgOpen(QStringLiteral("xdg-open"));
        // t4.pdf is a real PDF, t5.pdf holds plain bytes.
        ScriviPdf(documento(QStringLiteral("t4.pdf")));
        QFile rotto(documento(QStringLiteral("t5.pdf")));
        QVERIFY(rotto.open(QIODevice::WriteOnly));
        rotto.write("non un pdf");
        rotto.close();
        auto *f = RegistroFinestre::Apri<frmRicTrasporti>(QStringLiteral("frmRicTrasporti"));
        QVERIFY(QTest::qWaitForWindowExposed(f));
        // Filter option "1" is the default; row 1 is transport 4, whose only document is t4.pdf.
        QCOMPARE(f->FiltroScelto(), QStringLiteral("1"));
        scegli(f, 1);
        QCOMPARE(documenti(f), QStringList{"t4.pdf"});
        const QSize lista = figlio<ListaReport>(f, "lista")->size();
        const QSize allegati = figlio<QListWidget>(f, "Allegati")->size();
        clicDocumento(f, 0);
        QVERIFY(f->AnteprimaVisibile());
        // The preview has a place of its own: the lists keep theirs.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCOMPARE(figlio<ListaReport>(f, "lista")->size(), lista);
        QCOMPARE(figlio<QListWidget>(f, "Allegati")->size(), allegati);
        // Every click on an option hides it.
        clic(f, "optOperazione_2");
        QVERIFY(!f->AnteprimaVisibile());
        clicDocumento(f, 0);
        QTRY_COMPARE(xdgOpen.chiamate().size(), 1);
        // Option 0 brings back the preview on the next document click; choosing another row hides
        // it again.
        clic(f, "optOperazione_0");
        clicDocumento(f, 0);
        QVERIFY(f->AnteprimaVisibile());
        scegli(f, 0);
        QVERIFY(!f->AnteprimaVisibile());

        // Not a PDF: told, no preview.
        clicDocumento(f, 0);
        QCOMPARE(m_messaggi->testi().size(), 1);
        QVERIFY(m_messaggi->ultimo().testo.contains(QLatin1String("t5.pdf")));
        QVERIFY(!f->AnteprimaVisibile());
    }

    // A page about as tall as the preview once fitted to its width: the preview
    // settles instead of showing and hiding its scroll bar for ever, which
    // kept the window busy with a blank page.
    void anteprimaStabile()
    {
        ScriviPdf(documento(QStringLiteral("t4.pdf")));
        auto *f = RegistroFinestre::Apri<frmRicTrasporti>(QStringLiteral("frmRicTrasporti"));
        QVERIFY(QTest::qWaitForWindowExposed(f));
        scegli(f, 1);
        clicDocumento(f, 0);
        QVERIFY(f->AnteprimaVisibile());
        // An empty string from AnteprimaInstabile means the preview has settled.
        QCOMPARE(AnteprimaInstabile(f, figlio<QPdfView>(f, "WebBrowser")), QString());
    }

    void filtroTrasporti()
    {
        auto *f = RegistroFinestre::Apri<frmRicTrasporti>(QStringLiteral("frmRicTrasporti"));
        // Unchecking chkTutte enables the filter and empties the value box.
        clicTutte(f);
        // The options above the value box come first.
        QCOMPARE(ordineTabulazione(f).mid(0, 7), (QStringList{"chkTutte", "optValore_0", "optValore_1", "optValore_2",
                                                              "txtDescrizione", "txtAnno", "cmdCerca"}));
        // Unchecking empties the value box and paints the boxes white.
        QCOMPARE(figlio<QLineEdit>(f, "txtDescrizione")->text(), QString());
        QCOMPARE(figlio<QLineEdit>(f, "txtAnno")->palette().color(QPalette::Base), QColor(Qt::white));
        clic(f, "optValore_0");
        QCOMPARE(f->FiltroScelto(), QStringLiteral("0"));
        figlio<QLineEdit>(f, "txtDescrizione")->setText(QStringLiteral("12"));
        figlio<QLineEdit>(f, "txtAnno")->setText(QStringLiteral("2020"));
        // By value 12 in the chosen field and year 2020, only transport 4 matches.
        clic(f, "cmdCerca");
        QCOMPARE(colonna(f, 0), QStringList{"4"});
        clic(f, "optValore_2");
        figlio<QLineEdit>(f, "txtDescrizione")->clear();
        clic(f, "cmdCerca");
        // Option 2 with an empty value lists three transports, 5, 4 and 6 in that order.
        QCOMPARE(colonna(f, 0), (QStringList{"5", "4", "6"}));
    }
};

QTEST_MAIN(TestFinestrePosta)
#include "test_finestreposta.moc"
