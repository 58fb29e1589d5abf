/*
 * Tests the report list as RiempiListView and CaricaListView fill it from a Recordset, and as
 * AdattaColonne fits it: the headers and cell texts for each column type, alignment, the row
 * limit, starting and fitted widths, row choice and bold, texts on several lines and refills.
 * initTestCase creates a database file in the temporary folder with a Prove table of ten rows, and
 * every test reads it through the shared m_db. Tests that need more data create their own table
 * and drop it with a scope guard. Each test builds its own ListaReport, so no list state passes
 * from one test to the next.
 */
#include "Connessione.h"
#include "ListaReport.h"
#include "ModelloLista.h"
#include "Recordset.h"
#include "StringaConnessione.h"
#include "TestiDaMisurare.h"
#include "Twips.h"
#include "moduloListView.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

class TestListView : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Opened once in initTestCase and shared by every test, so query() and the temp-table tests
    // work only after initTestCase has run.
    std::unique_ptr<Connessione> m_db;

    // Gives a Recordset on the shared connection, held on the heap so a test can keep it while it
    // fills a list.
    std::unique_ptr<Recordset> query(const QString &sql)
    {
        return std::make_unique<Recordset>(*m_db, sql);
    }

    // Collects each column's horizontal header text, left to right, so it can be compared with the
    // expected column names.
    static QStringList intestazioni(const ListaReport &l)
    {
        QStringList t;
        for (int c = 0; c < l.numeroColonne(); ++c)
            t.append(l.model()->headerData(c, Qt::Horizontal).toString());
        return t;
    }

    // The width a fitted column should have for text t: its advance in the list's font plus the
    // Twips(200, &l) margin that the other width checks also add.
    static int larghezzaTesto(const ListaReport &l, const QString &t)
    {
        return QFontMetrics(l.font()).horizontalAdvance(t) + Twips(200, &l);
    }

private slots:
    // The ten Prove rows: Codice C01 to C10, zero-padded so ORDER BY Codice follows the numbers
    // (C02 before C10); Data 2024-02-01 to 2024-02-10; Importo i * 1000. Only C03 has the long
    // Nota, the widest text that larghezze expects. Only C02 has a null Enorme, and C02 is the
    // second row the column tests compare.
    void initTestCase()
    {
        const QString percorso = m_dir.filePath(QStringLiteral("dati.mdb"));
        Connessione::CreaFile(percorso);
        m_db = std::make_unique<Connessione>(CostruisciStringaConnessione(percorso));
        // One column of each kind the list treats differently: a TEXT memo, a BLOB, a DATE, an
        // INTEGER, a short VARCHAR and a VARCHAR whose declared size is close to the int limit.
        m_db->Esegui(QStringLiteral("CREATE TABLE Prove (Codice VARCHAR(15), Descrizione VARCHAR(50), Nota TEXT, Foto BLOB,"
                                    " Data DATE, Importo INTEGER, Enorme VARCHAR(2000000000))"));
        for (int i = 1; i <= 10; ++i) {
            // For i == 2 a typed null string is bound, so Enorme is NULL for C02 and not an empty
            // text.
            m_db->Esegui(QStringLiteral("INSERT INTO Prove VALUES (?, ?, ?, ?, ?, ?, ?)"),
                         {QStringLiteral("C%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("Descrizione %1").arg(i),
                          i == 3 ? QStringLiteral("Una nota piuttosto lunga per la colonna") : QStringLiteral("n"),
                          QByteArray("\x01", 1), QStringLiteral("2024-02-%1").arg(i, 2, 10, QLatin1Char('0')), i * 1000,
                          i == 2 ? QVariant(QMetaType(QMetaType::QString)) : QVariant(QStringLiteral("e"))});
        }
    }

    // Each row gives a statement, the headers expected and the texts of row 1 (C02). The BLOB gets
    // no column at all; NULL shows as an empty text; a computed NULL column is still listed; the
    // stored 2024-02-02 shows as 02/02/2024. With two columns both named X, both cells show C02,
    // the first X's value.
    void colonneETesti_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QStringList>("intestazioni");
        QTest::addColumn<QStringList>("seconda");
        QTest::newRow("data e testo") << "SELECT Data, Codice, Importo FROM Prove ORDER BY Codice"
                                      << QStringList{"Data", "Codice", "Importo"} << QStringList{"02/02/2024", "C02", "2000"};
        QTest::newRow("binario senza colonna") << "SELECT Codice, Foto, Descrizione FROM Prove ORDER BY Codice"
                                               << QStringList{"Codice", "Descrizione"} << QStringList{"C02", "Descrizione 2"};
        QTest::newRow("nullo vuoto") << "SELECT Codice, Enorme FROM Prove ORDER BY Codice" << QStringList{"Codice", "Enorme"}
                                     << QStringList{"C02", ""};
        QTest::newRow("calcolata nulla conta") << "SELECT Codice, NULL AS Vuoto, Importo FROM Prove ORDER BY Codice"
                                               << QStringList{"Codice", "Vuoto", "Importo"} << QStringList{"C02", "", "2000"};
        QTest::newRow("stesso nome") << "SELECT Codice AS X, Descrizione AS X FROM Prove ORDER BY Codice"
                                     << QStringList{"X", "X"} << QStringList{"C02", "C02"};
    }

    void colonneETesti()
    {
        QFETCH(QString, sql);
        QFETCH(QStringList, intestazioni);
        QFETCH(QStringList, seconda);
        ListaReport lista;
        auto q = query(sql);
        // A limit of 0 lists every row, so all ten are there and row 1 is C02.
        RiempiListView(*q, &lista, 0);
        QCOMPARE(this->intestazioni(lista), intestazioni);
        QCOMPARE(lista.numeroRighe(), 10);
        QCOMPARE(lista.testiRiga(1), seconda);
    }

    void allineamenti()
    {
        ListaReport lista;
        auto q = query(QStringLiteral("SELECT Data, Codice, Importo, Data AS Quando FROM Prove"));
        // The same DATE column appears twice: as Data in the first column and as Quando in the
        // last, which shows that the first column ignores its type.
        CaricaListView(&lista, *q, 0);
        const auto orizzontale = [&lista](int c) {
            return Qt::Alignment(lista.model()->index(0, c).data(Qt::TextAlignmentRole).toInt()) & Qt::AlignHorizontal_Mask;
        };
        QCOMPARE(orizzontale(0), Qt::AlignLeft); // first column, whatever its type
        QCOMPARE(orizzontale(1), Qt::AlignLeft);
        // The INTEGER Importo and the date aliased as Quando are right-aligned, while the text
        // Codice stays left-aligned.
        QCOMPARE(orizzontale(2), Qt::AlignRight);
        QCOMPARE(orizzontale(3), Qt::AlignRight);
        // The header of the date column follows its cells' alignment.
        QCOMPARE(Qt::Alignment(lista.model()->headerData(3, Qt::Horizontal, Qt::TextAlignmentRole).toInt()) & Qt::AlignHorizontal_Mask,
                 Qt::AlignRight);
    }

    // A limit of 5 keeps only five of the ten rows; 0 means no limit.
    void limiteRighe_data()
    {
        QTest::addColumn<int>("limite");
        QTest::addColumn<int>("righe");
        QTest::newRow("cinque") << 5 << 5;
        QTest::newRow("tutte") << 0 << 10;
    }

    void limiteRighe()
    {
        QFETCH(int, limite);
        QFETCH(int, righe);
        ListaReport lista;
        auto q = query(QStringLiteral("SELECT Codice FROM Prove"));
        CaricaListView(&lista, *q, limite);
        QCOMPARE(lista.numeroRighe(), righe);
    }

    void larghezze()
    {
        ListaReport lista;
        auto q = query(QStringLiteral("SELECT Nota, Importo AS \"Intestazione molto più larga dei valori\", Codice, Enorme FROM Prove"));
        CaricaListView(&lista, *q, 0);
        // Before any fitting, widths come from the declared types: the TEXT column starts at
        // Twips(20000) and the VARCHAR(15) Codice at 200 twips per declared character.
        QCOMPARE(lista.columnWidth(0), Twips(20000, &lista)); // memo field
        QCOMPARE(lista.columnWidth(2), Twips(15 * 200, &lista));
        QVERIFY(lista.columnWidth(3) > 0); // a huge defined size does not overflow
        // After AdattaColonne, column 0 fits C03's note, and column 1 fits its header, which is
        // wider than any Importo value.
        AdattaColonne(&lista, true, 3);
        QCOMPARE(lista.columnWidth(0), larghezzaTesto(lista, QStringLiteral("Una nota piuttosto lunga per la colonna")));
        QCOMPARE(lista.columnWidth(1), larghezzaTesto(lista, QStringLiteral("Intestazione molto più larga dei valori")));
        QCOMPARE(lista.columnWidth(2), 0); // the hidden column is still there
        QCOMPARE(lista.numeroColonne(), 4);
    }

    // Columns that declare a huge size start at the widest width the list
    // takes (a wider one would be ignored), and together still fit the header.
    void larghezzeEnormi()
    {
        QStringList campi;
        for (int i = 0; i < 40; ++i)
            campi.append(QStringLiteral("Enorme AS E%1").arg(i));
        ListaReport lista;
        // WHERE 0 gives no rows, so only the 40 declared sizes set the widths.
        auto q = query(QStringLiteral("SELECT ") + campi.join(QStringLiteral(", ")) + QStringLiteral(" FROM Prove WHERE 0"));
        CaricaListView(&lista, *q, 0);
        QCOMPARE(lista.numeroColonne(), 40);
        QVERIFY(lista.columnWidth(0) > Twips(255 * 200, &lista));
        // QHeaderView::length is an int sum of all 40 widths, so this checks that the total stays
        // positive.
        QVERIFY(lista.header()->length() > 0);
    }

    void senzaRecord()
    {
        ListaReport lista;
        auto q = query(QStringLiteral("SELECT Codice, Importo FROM Prove WHERE 0"));
        CaricaListView(&lista, *q, 0);
        QCOMPARE(intestazioni(lista), (QStringList{"Codice", "Importo"}));
        QCOMPARE(lista.numeroRighe(), 0);
        AdattaColonne(&lista, true, 2);
        // With no rows, AdattaColonne leaves Codice at its declared 15 * 200 twips, and the
        // INTEGER column gets 4 * 200 twips instead of 0.
        QCOMPARE(lista.columnWidth(0), Twips(15 * 200, &lista));
        QCOMPARE(lista.columnWidth(1), Twips(4 * 200, &lista)); // not hidden
    }

    // The fitted width is what measuring every cell gives: also where the
    // widest text is not the longest, where letters kern, where the font does
    // more than add letter pairs (the serif face) and where texts are not Latin.
    void larghezzeEsatte_data() { RigheCaratteriDaMisurare(); }

    void larghezzeEsatte()
    {
        QFETCH(QString, famiglia);
        const QList<QStringList> gruppi = GruppiDaMisurare();
        // The groups go into a temp table on m_db. The guard drops it even when a failing QCOMPARE
        // returns early, so the next data row can create it again.
        ScriviGruppiDaMisurare(*m_db, QStringLiteral("temp.Misure"));
        auto elimina = qScopeGuard([this] { m_db->Esegui(QStringLiteral("DROP TABLE temp.Misure")); });

        for (int g = 0; g < gruppi.size(); ++g) {
            ListaReport lista;
            // An empty family means the list keeps its default font.
            if (!famiglia.isEmpty())
                lista.setFont(QFont(famiglia));
            const QFontMetrics metriche(lista.font());
            // The font must be proportional, or the groups where the widest text is not the
            // longest would test nothing.
            QVERIFY(metriche.horizontalAdvance(QStringLiteral("W")) > metriche.horizontalAdvance(QStringLiteral("i")));
            const int attesa = LarghezzaMisurandoTutto(lista.font(), gruppi.at(g));
            // The unqualified name Misure finds the temp table written just above, and group g
            // holds the texts of gruppi.at(g).
            Recordset rs(*m_db, QStringLiteral("SELECT Testo FROM Misure WHERE Gruppo = ?"), {g});
            RiempiListView(rs, &lista, 0);
            QCOMPARE(lista.numeroRighe(), gruppi.at(g).size());
            // The column must be exactly the widest measured cell plus the same Twips(200) margin,
            // no wider and no narrower.
            QCOMPARE(lista.columnWidth(0), attesa + Twips(200, &lista));
        }
    }

    // What the windows need of the list: the chosen row and its texts, click,
    // double click and a row in bold; a refill forgets the choice.
    void sceltaDellaRiga()
    {
        ListaReport lista;
        auto q = query(QStringLiteral("SELECT Codice, Descrizione FROM Prove ORDER BY Codice"));
        RiempiListView(*q, &lista, 0);
        // The list is shown and exposed so that visualRect gives real positions for the mouse
        // clicks below.
        lista.resize(500, 300);
        lista.show();
        QVERIFY(QTest::qWaitForWindowExposed(&lista));
        QSignalSpy clic(&lista, &ListaReport::rigaCliccata);
        QSignalSpy doppio(&lista, &ListaReport::rigaDoppioClic);
        QCOMPARE(lista.rigaSelezionata(), -1);
        QCOMPARE(lista.testiRigaSelezionata(), QStringList());

        // The centre of row 2, column 1: a click there must choose row 2, whose texts are C03 and
        // Descrizione 3.
        const QPoint punto = lista.visualRect(lista.model()->index(2, 1)).center();
        QTest::mouseClick(lista.viewport(), Qt::LeftButton, {}, punto);
        QCOMPARE(lista.rigaSelezionata(), 2);
        QCOMPARE(lista.testiRigaSelezionata(), (QStringList{"C03", "Descrizione 3"}));
        QCOMPARE(clic.size(), 1);
        QCOMPARE(clic.first().first().toInt(), 2);
        QTest::mouseDClick(lista.viewport(), Qt::LeftButton, {}, punto);
        QCOMPARE(doppio.size(), 1);
        QCOMPARE(doppio.first().first().toInt(), 2);

        // A click below the last row chooses nothing.
        QTest::mouseClick(lista.viewport(), Qt::LeftButton, {}, QPoint(5, lista.viewport()->height() - 2));
        // The click below the rows sent no further rigaCliccata.
        QCOMPARE(clic.size(), 1);

        // The widest text in bold still shows whole.
        QFont grassetto = lista.font();
        grassetto.setBold(true);
        // Row 9 holds Descrizione 10, the widest text in column 1. Setting it to bold must widen
        // the column to the bold advance plus the margin.
        lista.ImpostaGrassetto(9, true);
        QCOMPARE(lista.testo(9, 1), QStringLiteral("Descrizione 10"));
        QVERIFY(lista.columnWidth(1)
                >= QFontMetrics(grassetto).horizontalAdvance(lista.testo(9, 1)) + Twips(200, &lista));
        lista.ImpostaGrassetto(9, false);

        lista.ImpostaGrassetto(2, true);
        QVERIFY(lista.model()->index(2, 1).data(Qt::FontRole).value<QFont>().bold());
        // Bold sets FontRole only on its own row; the other rows have no FontRole at all.
        QVERIFY(!lista.model()->index(1, 1).data(Qt::FontRole).isValid());
        lista.ImpostaGrassetto(2, false);
        // Clearing bold removes FontRole completely, rather than storing a font that is not bold.
        QVERIFY(!lista.model()->index(2, 1).data(Qt::FontRole).isValid());

        lista.selezionaRiga(4);
        lista.ImpostaGrassetto(4, true);
        auto r = query(QStringLiteral("SELECT Codice FROM Prove ORDER BY Codice DESC"));
        // A refill with a different statement drops the chosen row 4 and its bold, and lists the
        // new rows in descending order.
        RiempiListView(*r, &lista, 0);
        QCOMPARE(lista.rigaSelezionata(), -1);
        QVERIFY(!lista.model()->index(4, 0).data(Qt::FontRole).isValid());
        QCOMPARE(lista.testo(0, 0), QStringLiteral("C10"));
    }

    // A message body is one row like any other: as high as a one-line row,
    // its line ends painted as spaces, its column wide enough for it.
    void testoSuPiuRighe()
    {
        m_db->Esegui(QStringLiteral("CREATE TEMP TABLE Corpi (Gruppo INTEGER, Testo TEXT)"));
        auto elimina = qScopeGuard([this] { m_db->Esegui(QStringLiteral("DROP TABLE temp.Corpi")); });
        // The body mixes \n, \r\n and \t. The flat text puts one space in place of each of them,
        // so \r\n turns into two spaces ("allegato  il").
        const QString corpo = QStringLiteral("Ciao,\nin allegato\r\nil preventivo.\tPerché no?\n");
        const QString suUnaRiga = QStringLiteral("Ciao, in allegato  il preventivo. Perché no? ");
        for (const auto &[gruppo, testo] : {std::pair{0, corpo}, std::pair{1, suUnaRiga}}) {
            // Each group also gets a second row, 'Città', so the two lists differ only in their
            // first row.
            m_db->Esegui(QStringLiteral("INSERT INTO Corpi VALUES (?, ?), (?, 'Città')"), {gruppo, testo, gruppo});
        }
        ListaReport liste[2];
        for (int g = 0; g < 2; ++g) {
            Recordset rs(*m_db, QStringLiteral("SELECT Testo FROM Corpi WHERE Gruppo = ? ORDER BY rowid"), {g});
            RiempiListView(rs, &liste[g], 0);
            liste[g].resize(600, 200);
        }
        // The model keeps the body's line ends unchanged, and then the row height, the column
        // width and the painted pixels are compared with the flat list.
        QCOMPARE(liste[0].testo(0, 0), corpo);
        QCOMPARE(liste[0].sizeHintForRow(0), liste[1].sizeHintForRow(0));
        QVERIFY(liste[0].columnWidth(0) >= liste[1].columnWidth(0)); // never cut
        QCOMPARE(liste[0].viewport()->grab().toImage(), liste[1].viewport()->grab().toImage());
    }

    // The list reads through the connection, so its rules hold: accented
    // letters compared without case.
    void regolaDellaConnessione()
    {
        ListaReport lista;
        // The expected row shows that piega lowers accented capitals too (CITTÀ PERCHÉ becomes
        // città perché), and that the comparison of folded texts matches only C03.
        Recordset rs(*m_db, QStringLiteral("SELECT Codice, piega(?) AS Piegato FROM Prove WHERE piega(Descrizione) = piega(?)"),
                     {QStringLiteral("CITTÀ PERCHÉ"), QStringLiteral("DESCRIZIONE 3")});
        RiempiListView(rs, &lista, 0);
        QCOMPARE(lista.numeroRighe(), 1);
        QCOMPARE(lista.testiRiga(0), (QStringList{"C03", "città perché"}));
    }

    void ricaricaSostituisce()
    {
        ListaReport lista;
        auto a = query(QStringLiteral("SELECT Codice, Descrizione, Importo FROM Prove"));
        RiempiListView(*a, &lista, 0);
        auto b = query(QStringLiteral("SELECT Descrizione FROM Prove WHERE Codice = 'C01'"));
        // The second fill, with one column and one row, must replace the first list's three
        // columns and ten rows, not add to them.
        RiempiListView(*b, &lista, 0);
        QCOMPARE(intestazioni(lista), QStringList{"Descrizione"});
        QCOMPARE(lista.numeroRighe(), 1);
    }
};

// Creates the application object the widgets need, then runs the private slots in order.
QTEST_MAIN(TestListView)
#include "test_listview.moc"
