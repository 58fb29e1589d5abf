#include "Connessione.h"
#include "StringaConnessione.h"
#include "Twips.h"
#include "moduloListView.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

class TestListView : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<Connessione> m_db;

    QSqlQuery query(const QString &sql)
    {
        QSqlQuery q(m_db->db());
        if (!q.exec(sql))
            qFatal("%s", qPrintable(sql));
        return q;
    }

    static QStringList intestazioni(const QTreeWidget &l)
    {
        QStringList t;
        for (int c = 0; c < l.columnCount(); ++c)
            t.append(l.headerItem()->text(c));
        return t;
    }

    static QStringList riga(const QTreeWidget &l, int r)
    {
        QStringList t;
        for (int c = 0; c < l.columnCount(); ++c)
            t.append(l.topLevelItem(r)->text(c));
        return t;
    }

    static int larghezzaTesto(const QTreeWidget &l, const QString &t)
    {
        return QFontMetrics(l.font()).horizontalAdvance(t) + Twips(200, &l);
    }

private slots:
    void initTestCase()
    {
        const QString percorso = m_dir.filePath(QStringLiteral("dati.mdb"));
        Connessione::CreaFile(percorso);
        m_db = std::make_unique<Connessione>(CostruisciStringaConnessione(percorso));
        m_db->Esegui(QStringLiteral("CREATE TABLE Prove (Codice VARCHAR(15), Descrizione VARCHAR(50), Nota TEXT, Foto BLOB,"
                                    " Data DATE, Importo INTEGER, Enorme VARCHAR(2000000000))"));
        for (int i = 1; i <= 10; ++i) {
            m_db->Esegui(QStringLiteral("INSERT INTO Prove VALUES (?, ?, ?, ?, ?, ?, ?)"),
                         {QStringLiteral("C%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("Descrizione %1").arg(i),
                          i == 3 ? QStringLiteral("Una nota piuttosto lunga per la colonna") : QStringLiteral("n"),
                          QByteArray("\x01", 1), QStringLiteral("2024-02-%1").arg(i, 2, 10, QLatin1Char('0')), i * 1000,
                          i == 2 ? QVariant(QMetaType(QMetaType::QString)) : QVariant(QStringLiteral("e"))});
        }
    }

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
        QTreeWidget lista;
        QSqlQuery q = query(sql);
        RiempiListView(q, &lista, 0);
        QCOMPARE(this->intestazioni(lista), intestazioni);
        QCOMPARE(lista.topLevelItemCount(), 10);
        QCOMPARE(riga(lista, 1), seconda);
    }

    void allineamenti()
    {
        QTreeWidget lista;
        QSqlQuery q = query(QStringLiteral("SELECT Data, Codice, Importo, Data AS Quando FROM Prove"));
        CaricaListView(&lista, q, 0);
        const auto orizzontale = [&lista](int c) {
            return Qt::Alignment(lista.topLevelItem(0)->textAlignment(c)) & Qt::AlignHorizontal_Mask;
        };
        QCOMPARE(orizzontale(0), Qt::AlignLeft); // first column, whatever its type
        QCOMPARE(orizzontale(1), Qt::AlignLeft);
        QCOMPARE(orizzontale(2), Qt::AlignRight);
        QCOMPARE(orizzontale(3), Qt::AlignRight);
        QCOMPARE(Qt::Alignment(lista.headerItem()->textAlignment(3)) & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    }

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
        QTreeWidget lista;
        QSqlQuery q = query(QStringLiteral("SELECT Codice FROM Prove"));
        CaricaListView(&lista, q, limite);
        QCOMPARE(lista.topLevelItemCount(), righe);
    }

    void larghezze()
    {
        QTreeWidget lista;
        QSqlQuery q = query(QStringLiteral("SELECT Nota, Importo AS \"Intestazione molto più larga dei valori\", Codice, Enorme FROM Prove"));
        CaricaListView(&lista, q, 0);
        QCOMPARE(lista.columnWidth(0), Twips(20000, &lista)); // memo field
        QCOMPARE(lista.columnWidth(2), Twips(15 * 200, &lista));
        QVERIFY(lista.columnWidth(3) > 0); // a huge defined size does not overflow
        AdattaColonne(&lista, true, 3);
        QCOMPARE(lista.columnWidth(0), larghezzaTesto(lista, QStringLiteral("Una nota piuttosto lunga per la colonna")));
        QCOMPARE(lista.columnWidth(1), larghezzaTesto(lista, QStringLiteral("Intestazione molto più larga dei valori")));
        QCOMPARE(lista.columnWidth(2), 0); // the hidden column is still there
        QCOMPARE(lista.columnCount(), 4);
    }

    // Columns that declare a huge size start at the widest width the list
    // takes (a wider one would be ignored), and together still fit the header.
    void larghezzeEnormi()
    {
        QStringList campi;
        for (int i = 0; i < 40; ++i)
            campi.append(QStringLiteral("Enorme AS E%1").arg(i));
        QTreeWidget lista;
        QSqlQuery q = query(QStringLiteral("SELECT ") + campi.join(QStringLiteral(", ")) + QStringLiteral(" FROM Prove WHERE 0"));
        CaricaListView(&lista, q, 0);
        QCOMPARE(lista.columnCount(), 40);
        QVERIFY(lista.columnWidth(0) > Twips(255 * 200, &lista));
        QVERIFY(lista.header()->length() > 0);
    }

    void senzaRecord()
    {
        QTreeWidget lista;
        QSqlQuery q = query(QStringLiteral("SELECT Codice, Importo FROM Prove WHERE 0"));
        CaricaListView(&lista, q, 0);
        QCOMPARE(intestazioni(lista), (QStringList{"Codice", "Importo"}));
        QCOMPARE(lista.topLevelItemCount(), 0);
        AdattaColonne(&lista, true, 2);
        QCOMPARE(lista.columnWidth(0), Twips(15 * 200, &lista));
        QCOMPARE(lista.columnWidth(1), Twips(4 * 200, &lista)); // not hidden
    }

    void ricaricaSostituisce()
    {
        QTreeWidget lista;
        QSqlQuery a = query(QStringLiteral("SELECT Codice, Descrizione, Importo FROM Prove"));
        RiempiListView(a, &lista, 0);
        QSqlQuery b = query(QStringLiteral("SELECT Descrizione FROM Prove WHERE Codice = 'C01'"));
        RiempiListView(b, &lista, 0);
        QCOMPARE(intestazioni(lista), QStringList{"Descrizione"});
        QCOMPARE(lista.topLevelItemCount(), 1);
    }
};

QTEST_MAIN(TestListView)
#include "test_listview.moc"
