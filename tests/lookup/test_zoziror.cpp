/*
 * Tests the lookup that CZozirorTabelle starts. It covers the cell texts RecordsetZoziror reads
 * for each column type, the frmCercaTipoFatturazione dialog it opens, the answer sent through
 * ValoreDiRitorno, column and window sizes, the 500 ms timer that fills the list, and failures
 * raised as Errore. initTestCase sets the C locale, builds a database file with three Prove rows
 * (A, B and C, where C holds the nulls) and the Misure groups, and every lookup reaches it through
 * m_stringa. avvia starts a lookup and waits until its list holds the expected rows. The free
 * helpers find the open dialog among the top-level widgets, and its list and buttons by object
 * name. cleanup unloads every dialog a test leaves open and deletes it, so each test's dialogo()
 * finds only its own.
 */
#include "CZozirorTabelle.h"
#include "Connessione.h"
#include "LarghezzeZoziror.h"
#include "RecordsetZoziror.h"
#include "StringaConnessione.h"
#include "TestiDaMisurare.h"
#include "frmCercaTipoFatturazione.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QScreen>
#include <QTimer>
#include <QtTest/qtestspontaneevent.h>
#include <QTreeView>

#include <functional>
#include <memory>

namespace
{
// Three text columns sorted by Codice, so row 1 is B, Beta, nota b.
const QString SqlTre = QStringLiteral("SELECT Codice, Descrizione, Note FROM Prove ORDER BY Codice");

// Reads the rows once, when the timer's first firing reaches it.
struct SpiaDelloScatto : QObject
{
    // Watches the timer's own events as an event filter; it keeps no reference to the timer.
    SpiaDelloScatto(QTimer *timer, std::function<int()> righe)
        : m_righe(std::move(righe))
    {
        timer->installEventFilter(this);
    }
    bool eventFilter(QObject *oggetto, QEvent *evento) override
    {
        // righePrima stays -1 until the first Timer event, and later firings leave the first
        // reading as it is.
        if (evento->type() == QEvent::Timer && righePrima < 0)
            righePrima = m_righe();
        // Passes the event on, so the timer still handles it after the rows have been read.
        return QObject::eventFilter(oggetto, evento);
    }
    int righePrima = -1;

private:
    std::function<int()> m_righe;
};

// The dialog of the lookup in progress, or null.
frmCercaTipoFatturazione *dialogo()
{
    // An unloaded dialog may still be a top-level widget until its deletion runs, so it is
    // skipped. The first live one found is returned.
    const auto finestre = QApplication::topLevelWidgets();
    for (QWidget *w : finestre) {
        auto *f = qobject_cast<frmCercaTipoFatturazione *>(w);
        if (f && !f->scaricato())
            return f;
    }
    return nullptr;
}

QTreeView *lista(QWidget *f)
{
    // The list is found by its object name; findChild gives null when no such child exists.
    return f->findChild<QTreeView *>(QStringLiteral("Lista"));
}

QPushButton *pulsante(QWidget *f, const char *nome)
{
    return f->findChild<QPushButton *>(QLatin1String(nome));
}

void clicRiga(QWidget *f, int riga)
{
    QTreeView *l = lista(f);
    // Clicks the centre of the row's first cell, which is inside the row whatever the column
    // widths are.
    const QRect r = l->visualRect(l->model()->index(riga, 0));
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, r.center());
}

void eliminaDialoghiScaricati()
{
    // Runs the pending deleteLater calls now. Without an event loop, unloaded dialogs would
    // otherwise stay alive and in the top-level list.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
} // namespace

class TestZoziror : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // The connection string of the test database, built in initTestCase and used by every lookup
    // and recordset.
    QString m_stringa;

    // Runs one lookup to a dialog with its rows listed.
    std::unique_ptr<CZozirorTabelle> avvia(const QString &sql, int righeAttese, const QVariantList &valori = {})
    {
        auto z = std::make_unique<CZozirorTabelle>();
        z->setConnDatabase(m_stringa);
        z->setStringaSQL(sql);
        if (!valori.isEmpty())
            z->setParametriSQL(valori);
        z->SetTitoloApplicazione(QStringLiteral("Seleziona il codice costi"));
        z->AvviaZoziror();
        // Null if AvviaZoziror opened no dialog; the wait below then fails instead of
        // dereferencing it.
        frmCercaTipoFatturazione *f = dialogo();
        // The rows come 500 ms after the dialog is activated, once its
        // columns are fitted: measuring a text of 300,000 letters takes
        // seconds under the sanitizers on a loaded machine.
        const auto listate = [&] { return lista(f)->model()->rowCount() == righeAttese; };
        // With righeAttese 0 there is no wait at all, so nessunRecord and ritardoEsatto get the
        // dialog back before its timer has fired.
        if (righeAttese > 0 && !(f && QTest::qWaitFor(listate, 60000)))
            QTest::qFail("the rows were not listed", __FILE__, __LINE__);
        return z;
    }

private slots:
    void initTestCase()
    {
        // Fixes the C locale so that expected texts like 2.25 do not depend on the machine's
        // locale; realiNellaNotazioneDellUtente changes it only for a moment.
        QLocale::setDefault(QLocale::c());
        QVERIFY(m_dir.isValid());
        const QString percorso = m_dir.filePath(QStringLiteral("dati.mdb"));
        Connessione::CreaFile(percorso);
        m_stringa = CostruisciStringaConnessione(percorso);
        Connessione c(m_stringa);
        c.Esegui(QStringLiteral("CREATE TABLE Prove (Codice VARCHAR(15), Descrizione VARCHAR(50), Note VARCHAR(50),"
                                " Foto BLOB, Data DATE, Importo INTEGER, Prezzo REAL)"));
        const QString ins = QStringLiteral("INSERT INTO Prove VALUES (?, ?, ?, ?, ?, ?, ?)");
        // B carries the large integer 1234567 and the real 2.25 that the text tests read back.
        c.Esegui(ins, {"A", "Alfa", "nota a", QByteArray("\x01\x02", 2), "2024-01-02", 7, 1.5});
        c.Esegui(ins, {"B", "Beta", "nota b", QByteArray("\x03", 1), "2024-03-05", 1234567, 2.25});
        // C binds typed nulls for Note, Foto, Data and Importo, which nulliVuoti expects to show
        // as empty texts.
        c.Esegui(ins, {"C", "Gamma", QVariant(QMetaType(QMetaType::QString)), QVariant(QMetaType(QMetaType::QByteArray)),
                       QVariant(QMetaType(QMetaType::QString)), QVariant(QMetaType(QMetaType::LongLong)), -3.0});
        // Written to a permanent table: a TEMP table would belong only to c, which ends with
        // initTestCase, while the lookups reach the file through m_stringa.
        ScriviGruppiDaMisurare(c, QStringLiteral("Misure"));
    }

    void cleanup()
    {
        // Qt Test calls this after every test function. The loop asks again after each Scarica and
        // stops when no live dialog is left.
        while (frmCercaTipoFatturazione *f = dialogo())
            f->Scarica();
        eliminaDialoghiScaricati();
    }

    // The rows as the list shows them, read without a window.
    void testiDelleCelle_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("campi");
        QTest::addColumn<QStringList>("intestazioni");
        QTest::addColumn<QStringList>("rigaB");
        // numeroCampi counts every field of the statement, the BLOB too, while numeroColonne
        // counts only the listed columns: in the binary row that is 3 fields and 2 column names. A
        // stored 2024-03-05 reads as 05/03/2024, and a computed NULL keeps its column.
        QTest::newRow("date e numeri") << "SELECT Codice, Data, Importo, Prezzo FROM Prove WHERE Codice = 'B'" << 4
                                       << QStringList{"Codice", "Data", "Importo", "Prezzo"}
                                       << QStringList{"B", "05/03/2024", "1234567", "2.25"};
        QTest::newRow("binario senza colonna") << "SELECT Codice, Foto, Descrizione FROM Prove WHERE Codice = 'B'" << 3
                                               << QStringList{"Codice", "Descrizione"} << QStringList{"B", "Beta"};
        QTest::newRow("calcolata nulla resta") << "SELECT Codice, NULL AS Vuoto, Descrizione FROM Prove WHERE Codice = 'B'" << 3
                                               << QStringList{"Codice", "Vuoto", "Descrizione"} << QStringList{"B", "", "Beta"};
        QTest::newRow("alias") << "SELECT Descrizione AS Tipo FROM Prove WHERE Codice = 'B'" << 1 << QStringList{"Tipo"}
                               << QStringList{"Beta"};
    }

    void testiDelleCelle()
    {
        QFETCH(QString, sql);
        QFETCH(int, campi);
        QFETCH(QStringList, intestazioni);
        QFETCH(QStringList, rigaB);
        const RecordsetZoziror rs = RecordsetZoziror::Apri(m_stringa, sql, {});
        QCOMPARE(rs.numeroCampi(), campi);
        QStringList nomi;
        for (int c = 0; c < rs.numeroColonne(); ++c)
            nomi.append(rs.colonna(c).nome);
        QCOMPARE(nomi, intestazioni);
        QCOMPARE(rs.numeroRighe(), 1);
        QCOMPARE(rs.riga(0), rigaB);
    }

    // Reals follow the user's notation, without grouping, like whole numbers.
    void realiNellaNotazioneDellUtente()
    {
        // The Italian locale is set only for Apri and put back before the comparison, so a failing
        // QCOMPARE cannot leave it in place for later tests.
        QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
        const RecordsetZoziror rs = RecordsetZoziror::Apri(
            m_stringa, QStringLiteral("SELECT Prezzo, 1234567.5 AS Grande, 1234567 AS Intero FROM Prove WHERE Codice = 'B'"), {});
        QLocale::setDefault(QLocale::c());
        // A decimal comma and no thousands grouping: 1234567.5 reads as 1234567,5, the same way
        // the integer 1234567 has no grouping.
        QCOMPARE(rs.riga(0), (QStringList{"2,25", "1234567,5", "1234567"}));
        QVERIFY(rs.colonna(1).aDestra());
    }

    void nulliVuoti()
    {
        const RecordsetZoziror rs = RecordsetZoziror::Apri(
            m_stringa, QStringLiteral("SELECT Codice, Note, Data, Importo FROM Prove WHERE Codice = 'C'"), {});
        // In row C the null text, date and integer all read as empty strings.
        QCOMPARE(rs.riga(0), (QStringList{"C", "", "", ""}));
    }

    void risposta_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QStringList>("attesa");
        // The expected answer is row 1 (B). With the BLOB between Codice and Descrizione, the
        // answer still has three entries: the shown texts in order, then an empty one. With one
        // field the answer has a single entry.
        QTest::newRow("tre testi") << SqlTre << QStringList{"B", "Beta", "nota b"};
        QTest::newRow("binario sposta i campi") << "SELECT Codice, Foto, Descrizione FROM Prove ORDER BY Codice"
                                                << QStringList{"B", "Beta", ""};
        QTest::newRow("calcolata nulla conta") << "SELECT Codice, NULL AS Vuoto, Descrizione FROM Prove ORDER BY Codice"
                                               << QStringList{"B", "", "Beta"};
        QTest::newRow("data e intero") << "SELECT Codice, Data, Importo FROM Prove ORDER BY Codice"
                                       << QStringList{"B", "05/03/2024", "1234567"};
        QTest::newRow("un campo") << "SELECT Codice FROM Prove ORDER BY Codice" << QStringList{"B"};
    }

    void risposta()
    {
        QFETCH(QString, sql);
        QFETCH(QStringList, attesa);
        auto z = avvia(sql, 3);
        QSignalSpy spia(z.get(), &CZozirorTabelle::ValoreDiRitorno);
        frmCercaTipoFatturazione *f = dialogo();
        QVERIFY(f);
        QCOMPARE(f->windowTitle(), QStringLiteral("Seleziona il codice costi"));
        // OK starts disabled and becomes enabled only once a row has been clicked.
        QVERIFY(!pulsante(f, "OKButton")->isEnabled());
        clicRiga(f, 1);
        QVERIFY(pulsante(f, "OKButton")->isEnabled());
        QTest::mouseClick(pulsante(f, "OKButton"), Qt::LeftButton);
        QCOMPARE(spia.count(), 1);
        QCOMPARE(spia.at(0).at(0).toStringList(), attesa);
        // Answering OK sends exactly one signal and unloads the dialog.
        QVERIFY(!dialogo());
    }

    void annullaDaDueTestiVuoti()
    {
        // Nine fields, a row clicked, then Annulla: the answer is still two null strings, whatever
        // the statement.
        auto z = avvia(QStringLiteral("SELECT Codice, Descrizione, Note, Foto, Data, Importo, Prezzo, Codice AS C2, 1 AS Uno FROM Prove"), 3);
        QSignalSpy spia(z.get(), &CZozirorTabelle::ValoreDiRitorno);
        frmCercaTipoFatturazione *f = dialogo();
        clicRiga(f, 0);
        QTest::mouseClick(pulsante(f, "CancelButton"), Qt::LeftButton);
        QCOMPARE(spia.count(), 1);
        QCOMPARE(spia.at(0).at(0).toStringList(), (QStringList{QString(), QString()}));
        QVERIFY(!dialogo());
    }

    void vinceLUltimoClic()
    {
        auto z = avvia(SqlTre, 3);
        QSignalSpy spia(z.get(), &CZozirorTabelle::ValoreDiRitorno);
        frmCercaTipoFatturazione *f = dialogo();
        clicRiga(f, 0);
        clicRiga(f, 2);
        // The highlight moves with the keys; the row last clicked is returned.
        QTest::keyClick(lista(f), Qt::Key_Up);
        // Up moves the current row from 2 to 1, but the answer below is still C, the row last
        // clicked.
        QCOMPARE(lista(f)->currentIndex().row(), 1);
        // A double click only selects.
        QTest::mouseDClick(lista(f)->viewport(), Qt::LeftButton, {}, lista(f)->visualRect(lista(f)->model()->index(2, 0)).center());
        QVERIFY(f->isVisible());
        QTest::mouseClick(pulsante(f, "OKButton"), Qt::LeftButton);
        QCOMPARE(spia.count(), 1);
        QCOMPARE(spia.at(0).at(0).toStringList().value(0), QStringLiteral("C"));
    }

    void chiusuraRifiutata()
    {
        auto z = avvia(SqlTre, 3);
        QSignalSpy spia(z.get(), &CZozirorTabelle::ValoreDiRitorno);
        frmCercaTipoFatturazione *f = dialogo();
        // The user's close command (a spontaneous close event) is refused.
        QCloseEvent chiusura;
        QSpontaneKeyEvent::setSpontaneous(&chiusura);
        // Delivered straight to the window: sendEvent would clear the flag.
        static_cast<QObject *>(f)->event(&chiusura);
        QVERIFY(!chiusura.isAccepted());
        // Escape does not close the dialog either.
        QTest::keyClick(f, Qt::Key_Escape);
        QVERIFY(f->isVisible());
        QCOMPARE(spia.count(), 0);
        // The program quitting closes it: it unloads, and nobody receives an answer.
        QVERIFY(f->close());
        QVERIFY(f->scaricato());
        QCOMPARE(spia.count(), 0);
    }

    void nessunRecord()
    {
        auto z = avvia(QStringLiteral("SELECT Codice, Descrizione FROM Prove WHERE Codice = 'Z'"), 0);
        QSignalSpy spia(z.get(), &CZozirorTabelle::ValoreDiRitorno);
        frmCercaTipoFatturazione *f = dialogo();
        QVERIFY(f);
        auto *messaggio = f->findChild<QLabel *>(QStringLiteral("lblMessaggio"));
        // The message appears only when the timer fills the list, so the check waits for it.
        QTRY_VERIFY(messaggio->isVisible());
        QCOMPARE(messaggio->text(), QStringLiteral("Non ci sono record nella tabella"));
        QCOMPARE(messaggio->font().pointSize(), 24);
        QVERIFY(!lista(f)->isVisible());
        QVERIFY(!pulsante(f, "OKButton")->isEnabled());
        QTest::mouseClick(pulsante(f, "CancelButton"), Qt::LeftButton);
        QCOMPARE(spia.count(), 1);
        QCOMPARE(spia.at(0).at(0).toStringList(), (QStringList{QString(), QString()}));
    }

    void colonneAllineateEPiene()
    {
        auto z = avvia(QStringLiteral("SELECT Data, Codice, Importo, Data AS Quando FROM Prove ORDER BY Codice"), 3);
        frmCercaTipoFatturazione *f = dialogo();
        QAbstractItemModel *m = lista(f)->model();
        // Takes the cells' horizontal alignment in the first row; the first column is a DATE, like
        // the last.
        const auto allineamento = [m](int c) { return Qt::Alignment(m->index(0, c).data(Qt::TextAlignmentRole).toInt()) & Qt::AlignHorizontal_Mask; };
        QCOMPARE(allineamento(0), Qt::AlignLeft); // the first column, whatever its type
        QCOMPARE(allineamento(1), Qt::AlignLeft);
        QCOMPARE(allineamento(2), Qt::AlignRight);
        QCOMPARE(allineamento(3), Qt::AlignRight);
        const QFontMetrics fm(lista(f)->font());
        for (int c = 0; c < m->columnCount(); ++c) {
            int piu = fm.horizontalAdvance(m->headerData(c, Qt::Horizontal).toString());
            for (int r = 0; r < m->rowCount(); ++r)
                piu = std::max(piu, fm.horizontalAdvance(m->index(r, c).data().toString()));
            // Each column must be strictly wider than its widest cell or header text in the list's
            // font.
            QVERIFY2(lista(f)->header()->sectionSize(c) > piu, qPrintable(QString::number(c)));
        }
    }

    // Columns are fitted as the program's lists fit theirs, to what measuring
    // every cell and the header gives, on the texts that are easy to get wrong.
    void larghezzeEsatte_data() { RigheCaratteriDaMisurare(); }

    void larghezzeEsatte()
    {
        QFETCH(QString, famiglia);
        const QList<QStringList> gruppi = GruppiDaMisurare();
        QTreeView vista;
        if (!famiglia.isEmpty())
            vista.setFont(QFont(famiglia));
        // The same margin that LarghezzeAdattate adds to the widest measured text.
        const int margine = TwipsZoziror(200, &vista);
        const int intestazione = QFontMetrics(vista.font()).horizontalAdvance(QStringLiteral("Testo"));
        for (int g = 0; g < gruppi.size(); ++g) {
            const auto rs = RecordsetZoziror::Apri(m_stringa, QStringLiteral("SELECT Testo FROM Misure WHERE Gruppo = ?"), {g});
            QCOMPARE(rs.numeroRighe(), gruppi.at(g).size());
            // The single column's header, Testo, sets the floor: the width is the larger of the
            // widest cell and the header, plus the margin.
            const int attesa = std::max(LarghezzaMisurandoTutto(vista.font(), gruppi.at(g)), intestazione) + margine;
            QCOMPARE(LarghezzeAdattate(rs, vista.font(), &vista), QVector<int>{attesa});
        }

        // The dialog sizes its list with them: the "W" row against the longer "i" row.
        auto z = avvia(QStringLiteral("SELECT Testo, Gruppo FROM Misure WHERE Gruppo = 0"), 3);
        QTreeView *l = lista(dialogo());
        QCOMPARE(l->header()->sectionSize(0),
                 std::max(LarghezzaMisurandoTutto(l->font(), gruppi.at(0)), QFontMetrics(l->font()).horizontalAdvance("Testo")) +
                     TwipsZoziror(200, l));
    }

    // A text wider than the list can make a column gets the widest column,
    // not the default width of an ignored one.
    void testoLunghissimo()
    {
        // hex of 150000 zero bytes gives 300000 characters, and substr keeps all of them, so the
        // column 1 text is 300000 letters long.
        auto z = avvia(QStringLiteral("SELECT Codice, substr(hex(zeroblob(150000)), 1, 300000) AS Lungo FROM Prove"), 3);
        frmCercaTipoFatturazione *f = dialogo();
        // The long column gets exactly TwipsZoziror(1000000, f), and Codice stays narrower than
        // it.
        QCOMPARE(lista(f)->header()->sectionSize(1), TwipsZoziror(1000000, f));
        QVERIFY(lista(f)->header()->sectionSize(0) < lista(f)->header()->sectionSize(1));
    }

    // Opened on many rows with a long last column, the dialog grows to show
    // every column whole and 25 rows, within the screen.
    void finestraPerLeRighe()
    {
        // The recursive CTE makes 40 rows, i from 1 to 40, with a Percorso longer than any other
        // column.
        auto z = avvia(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 40) "
                                      "SELECT i AS Numero, 'Fattura ' || i AS Descrizione, "
                                      "'/srv/archivio/documenti/2026/fatture fornitori/' || i || '_2026.pdf' AS Percorso "
                                      "FROM n"),
                       40);
        frmCercaTipoFatturazione *f = dialogo();
        QTreeView *l = lista(f);
        // QTRY waits for the dialog to resize after the fill, until the last column's right edge
        // is inside the viewport.
        QTRY_VERIFY(l->header()->sectionViewportPosition(2) + l->header()->sectionSize(2) <= l->viewport()->width());
        QVERIFY(l->viewport()->height() >= 25 * l->sizeHintForRow(0));
        // The grown frame, title bar included, must fit inside the screen's available area.
        QVERIFY(f->screen()->availableGeometry().contains(f->frameGeometry()));
    }

    // Columns narrower than the list's defaults, in a dialog that keeps its
    // size: the list scrolls no further than they reach.
    void colonneStretteSenzaScorrimento()
    {
        auto z = avvia(QStringLiteral("SELECT Codice AS a, Codice AS b, Codice AS c, Codice AS d, Codice AS e, Codice AS f,"
                                      " Codice AS g FROM Prove"),
                       3);
        QTreeView *l = lista(dialogo());
        // The seven columns of one-letter Codice texts together are narrower than the viewport, so
        // there is nothing to scroll to.
        QVERIFY(l->header()->length() < l->viewport()->width());
        QCOMPARE(l->horizontalScrollBar()->maximum(), 0);
    }

    // A query or connection stored after the caption reaches only the next lookup.
    void ordineDelleChiamate()
    {
        auto z = std::make_unique<CZozirorTabelle>();
        z->setConnDatabase(m_stringa);
        // SetTitoloApplicazione runs the statement stored at that moment (queryCheFallisce sees
        // its errors thrown there), so this SqlTre is the one the first dialog lists.
        z->setStringaSQL(SqlTre);
        z->SetTitoloApplicazione(QStringLiteral("Primo"));
        z->setStringaSQL(QStringLiteral("SELECT Descrizione FROM Prove WHERE Codice = 'A'"));
        z->AvviaZoziror();
        frmCercaTipoFatturazione *f = dialogo();
        QTRY_COMPARE(lista(f)->model()->rowCount(), 3);
        // Three columns: the one-column statement set after the caption was not used by this
        // dialog.
        QCOMPARE(lista(f)->model()->columnCount(), 3);
        QTest::mouseClick(pulsante(f, "CancelButton"), Qt::LeftButton);

        // A new object with neither the SQL nor the connection set still runs the later SELECT on
        // m_stringa, so both values outlive the object that stored them.
        auto dopo = std::make_unique<CZozirorTabelle>();
        dopo->SetTitoloApplicazione(QStringLiteral("Secondo"));
        dopo->AvviaZoziror();
        f = dialogo();
        QTRY_COMPARE(lista(f)->model()->rowCount(), 1);
        QCOMPARE(lista(f)->model()->index(0, 0).data().toString(), QStringLiteral("Alfa"));
    }

    void valoriLegati()
    {
        const QString sql = QStringLiteral("SELECT Codice FROM Prove WHERE Descrizione = ?");
        // The quoted text is bound as one value, so it matches no Descrizione and the no-records
        // message shows.
        auto z = avvia(sql, 0, {QStringLiteral("Beta' OR '1'='1")});
        QTRY_VERIFY(dialogo()->findChild<QLabel *>(QStringLiteral("lblMessaggio"))->isVisible());
        // Unloads this dialog before the next avvia, so dialogo() finds the new one.
        cleanup();
        z = avvia(sql, 1, {QStringLiteral("Beta")});
        QCOMPARE(lista(dialogo())->model()->index(0, 0).data().toString(), QStringLiteral("B"));
        cleanup();
        // The values went with that lookup: the next query has no placeholder.
        z = avvia(SqlTre, 3);
    }

    void queryCheFallisce_data()
    {
        QTest::addColumn<QString>("stringa");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("descrizione");
        // An empty stringa means the test database; the other cases point to a missing file or use
        // statements that change data, lack values, are not a query, or are two statements.
        QTest::newRow("tabella inesistente") << QString() << "SELECT x FROM Manca" << "no such table";
        QTest::newRow("database inesistente") << CostruisciStringaConnessione(QStringLiteral("/nessuna/dati.mdb")) << SqlTre
                                              << "Impossibile trovare il file";
        QTest::newRow("sola lettura") << QString() << "DELETE FROM Prove" << "non può modificare";
        QTest::newRow("valori mancanti") << QString() << "SELECT Codice FROM Prove WHERE Codice = ?" << "segnaposto";
        QTest::newRow("non una query") << QString() << "ATTACH DATABASE ':memory:' AS altro" << "non è una query";
        QTest::newRow("due istruzioni") << QString() << "SELECT Codice FROM Prove; SELECT 1" << "un'unica istruzione";
    }

    void queryCheFallisce()
    {
        QFETCH(QString, stringa);
        QFETCH(QString, sql);
        QFETCH(QString, descrizione);
        CZozirorTabelle z;
        z.setConnDatabase(stringa.isEmpty() ? m_stringa : stringa);
        z.setStringaSQL(sql);
        try {
            // The error is thrown by SetTitoloApplicazione, before any dialog exists, so reaching
            // the next line fails the test.
            z.SetTitoloApplicazione(QStringLiteral("Titolo"));
            QFAIL("the lookup opened");
        } catch (const Errore &e) {
            QCOMPARE(e.Numero(), ErroreDatabase);
            QVERIFY2(e.Descrizione().contains(descrizione, Qt::CaseInsensitive), qPrintable(e.Testo()));
            // Testo is the error number, then " - ", then the description.
            QVERIFY(e.Testo().startsWith(QString::number(ErroreDatabase) + QStringLiteral(" - ")));
        }
        QVERIFY(!dialogo());
        // The database still holds its three rows afterwards, so the refused DELETE removed
        // nothing.
        QCOMPARE(RecordsetZoziror::Apri(m_stringa, QStringLiteral("SELECT Codice FROM Prove"), {}).numeroRighe(), 3);
    }

    // A second lookup while the first is open takes its place: the first
    // caller hears nothing, the second gets a row of its own query.
    void ilSecondoSostituisceIlPrimo()
    {
        auto primo = avvia(SqlTre, 3);
        QSignalSpy spiaPrimo(primo.get(), &CZozirorTabelle::ValoreDiRitorno);
        QPointer<frmCercaTipoFatturazione> vecchio = dialogo();
        // A row is chosen in the first dialog, so the check below can show that the choice does
        // not pass to the second.
        clicRiga(vecchio, 0);

        auto secondo = avvia(QStringLiteral("SELECT Descrizione FROM Prove WHERE Codice <> 'A' ORDER BY Codice"), 2);
        QSignalSpy spiaSecondo(secondo.get(), &CZozirorTabelle::ValoreDiRitorno);
        frmCercaTipoFatturazione *f = dialogo();
        QVERIFY(f != vecchio);
        // The replaced dialog was only scheduled for deletion; running the deferred deletes nulls
        // the QPointer.
        eliminaDialoghiScaricati();
        QVERIFY(!vecchio);
        QVERIFY(!pulsante(f, "OKButton")->isEnabled());
        clicRiga(f, 1);
        QTest::mouseClick(pulsante(f, "OKButton"), Qt::LeftButton);
        QCOMPARE(spiaSecondo.count(), 1);
        // The second query lists B and C, so row 1 is Gamma, a single-field answer. The first
        // caller's spy stays at zero.
        QCOMPARE(spiaSecondo.at(0).at(0).toStringList(), QStringList{"Gamma"});
        QCOMPARE(spiaPrimo.count(), 0);
    }

    void laStessaRicercaCambiaSoloIlTitolo()
    {
        auto z = avvia(SqlTre, 3);
        frmCercaTipoFatturazione *f = dialogo();
        // Calling SetTitoloApplicazione while this lookup's dialog is open keeps the same dialog.
        // It changes the title and does not run the new statement, which would list no rows.
        z->setStringaSQL(QStringLiteral("SELECT Codice FROM Prove WHERE 0"));
        z->SetTitoloApplicazione(QStringLiteral("Altro titolo"));
        QCOMPARE(dialogo(), f);
        QCOMPARE(f->windowTitle(), QStringLiteral("Altro titolo"));
        QCOMPARE(lista(f)->model()->rowCount(), 3);
    }

    // The caller releases its lookup object in the handler, as the windows do,
    // and may start the next lookup from there.
    void rilascioNelGestore_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::newRow("OK") << true;
        QTest::newRow("Annulla") << false;
    }

    void rilascioNelGestore()
    {
        QFETCH(bool, ok);
        // The object is released from the unique_ptr, so only the handler below deletes it, from
        // inside its own signal.
        CZozirorTabelle *z = avvia(SqlTre, 3).release();
        QStringList ricevuta;
        std::unique_ptr<CZozirorTabelle> prossimo;
        connect(z, &CZozirorTabelle::ValoreDiRitorno, this, [&](const QStringList &r) {
            delete z;
            z = nullptr;
            ricevuta = r;
            prossimo = std::make_unique<CZozirorTabelle>();
            // Only the SQL is set; the connection comes from the earlier lookup, as
            // ordineDelleChiamate shows.
            prossimo->setStringaSQL(QStringLiteral("SELECT Codice FROM Prove WHERE Codice = 'A'"));
            prossimo->SetTitoloApplicazione(QStringLiteral("Prossimo"));
            prossimo->AvviaZoziror();
        });
        frmCercaTipoFatturazione *f = dialogo();
        clicRiga(f, 2);
        QTest::mouseClick(pulsante(f, ok ? "OKButton" : "CancelButton"), Qt::LeftButton);
        QVERIFY(!z);
        // On Annulla the first entry is a null string; on OK it is C, the row clicked.
        QCOMPARE(ricevuta.value(0), ok ? QStringLiteral("C") : QString());
        frmCercaTipoFatturazione *nuovo = dialogo();
        // The new lookup started from the handler gets a dialog of its own, which fills with the
        // single row A.
        QVERIFY(nuovo && nuovo != f);
        QTRY_COMPARE(lista(nuovo)->model()->rowCount(), 1);
    }

    // Releasing the object only detaches it; the dialog stays for its OK or Annulla.
    void rilascioADialogoAperto()
    {
        auto z = avvia(SqlTre, 3);
        frmCercaTipoFatturazione *f = dialogo();
        // Deleting the object while the dialog is open; the OK click below still unloads the
        // dialog.
        z.reset();
        QVERIFY(f->isVisible());
        clicRiga(f, 0);
        QTest::mouseClick(pulsante(f, "OKButton"), Qt::LeftButton);
        QVERIFY(!dialogo());
    }

    // The program's other windows closed while the lookup was open: the
    // answer leaves no window, and the program must be told so it can end.
    void ultimaFinestraChiusa_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::newRow("OK") << true;
        QTest::newRow("Annulla") << false;
    }

    void ultimaFinestraChiusa()
    {
        QFETCH(bool, ok);
        auto z = avvia(SqlTre, 3);
        frmCercaTipoFatturazione *f = dialogo();
        clicRiga(f, 0);
        // The dialog is the only window open, so its answer closes the program's last window.
        QPushButton *tasto = pulsante(f, ok ? "OKButton" : "CancelButton");
        // The program's own event loop: it ends by itself, or after 5 s with 1.
        QTimer::singleShot(0, tasto, [tasto] { QTest::mouseClick(tasto, Qt::LeftButton); });
        QTimer scadenza;
        scadenza.setSingleShot(true);
        connect(&scadenza, &QTimer::timeout, qApp, [] { QCoreApplication::exit(1); });
        scadenza.start(5000);
        // exec returns 0 only if answering the dialog ended the loop; the 5 s timer makes a hang
        // fail with 1 instead of blocking.
        QCOMPARE(QCoreApplication::exec(), 0);
        QVERIFY(!dialogo());
    }

    void riattivazioneTieneLaRiga()
    {
        auto z = avvia(SqlTre, 3);
        QSignalSpy spia(z.get(), &CZozirorTabelle::ValoreDiRitorno);
        frmCercaTipoFatturazione *f = dialogo();
        clicRiga(f, 2);
        // Another window takes activation, so the dialog is activated again and refills.
        QWidget altra;
        altra.show();
        altra.activateWindow();
        QTRY_VERIFY(!f->isActiveWindow());
        f->activateWindow();
        QTRY_VERIFY(f->isActiveWindow());
        // The refill after activation selects the row last clicked again.
        QTRY_VERIFY(f->cursor().shape() != Qt::WaitCursor);
        QTRY_COMPARE(lista(f)->selectionModel()->selectedRows().value(0).row(), 2);
        QVERIFY(pulsante(f, "OKButton")->isEnabled());
        QTest::mouseClick(pulsante(f, "OKButton"), Qt::LeftButton);
        QCOMPARE(spia.at(0).at(0).toStringList().value(0), QStringLiteral("C"));
    }

    // The rows follow the activation by 500 ms exactly (a coarse timer fires
    // up to 25 ms early or late), and the firing stops the timer.
    void ritardoEsatto()
    {
        // No wait for rows, so the timer has not fired yet when the spy is installed.
        auto z = avvia(SqlTre, 0);
        frmCercaTipoFatturazione *f = dialogo();
        auto *timer = f->findChild<QTimer *>(QStringLiteral("Timer1"));
        QCOMPARE(timer->interval(), 500);
        QCOMPARE(timer->timerType(), Qt::PreciseTimer);
        // The list as the timer fires, seen before the timer's slot runs.
        SpiaDelloScatto scatto(timer, [f] { return lista(f)->model()->rowCount(); });
        QTRY_COMPARE(lista(f)->model()->rowCount(), 3);
        // The list was still empty when the first Timer event arrived, so the rows came from the
        // timer's slot and not before.
        QCOMPARE(scatto.righePrima, 0);
        // The timer is inactive after its first firing, so it fills the list only once.
        QVERIFY(!timer->isActive());
    }
};

// Creates the application object for the dialogs, then runs each private slot with cleanup after
// it.
QTEST_MAIN(TestZoziror)
#include "test_zoziror.moc"
