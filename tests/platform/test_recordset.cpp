/*
 * Runs Recordset against a real database file made in a temporary folder. initTestCase creates the
 * table Prove with one full row and one all-NULL row, and every later test reads through the
 * shared connection m_db. Leggi returns a typed value (tipo with intero, reale or utf8), while
 * Valore returns a QVariant. The cursor moves with Successivo and Primo until Fine. The refusal
 * rows check that a rejected statement throws Errore, leaves the row count at 2 and creates no
 * attached file.
 */
#include "Connessione.h"
#include "Recordset.h"
#include "StringaConnessione.h"

#include <QTemporaryDir>
#include <QTest>

// The read-only recordset the report lists are filled from.
class TestRecordset : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Created once in initTestCase and kept for the whole class, so the rows inserted there are
    // what every test reads.
    std::unique_ptr<Connessione> m_db;

    // Counts the rows through Recordset itself; rifiuti uses it to show that a refused statement
    // changed nothing.
    qint64 righe()
    {
        Recordset rs(*m_db, QStringLiteral("SELECT COUNT(*) FROM Prove"));
        return rs.Leggi(0).intero;
    }

private slots:
    void initTestCase()
    {
        const QString percorso = m_dir.filePath(QStringLiteral("dati.mdb"));
        Connessione::CreaFile(percorso);
        m_db = std::make_unique<Connessione>(CostruisciStringaConnessione(percorso));
        m_db->Esegui(QStringLiteral("CREATE TABLE Prove (Nome VARCHAR(20), Numero INTEGER, Prezzo REAL, Foto BLOB, Data DATE)"));
        // The first row has a value in every column, including a two-byte blob, and the second has
        // NULL everywhere, so typed reads and null reads are both covered.
        m_db->Esegui(QStringLiteral("INSERT INTO Prove VALUES ('Città', 7, 2.5, x'00ff', '2024-02-29'), (NULL, NULL, NULL, NULL, NULL)"));
    }

    void letturaDeiCampi()
    {
        // The bound value matches the first row and IS NULL matches the second. The descending
        // order must put the 'Città' row first, as the reads below expect.
        Recordset rs(*m_db, QStringLiteral("SELECT Nome, Numero, Prezzo, Foto, Data, Numero * 2 AS doppio FROM Prove WHERE Nome = ? OR Nome IS NULL ORDER BY Nome DESC"),
                     {QStringLiteral("Città")});
        QCOMPARE(rs.NumeroCampi(), 6);
        QCOMPARE(rs.NomeCampo(5), QStringLiteral("doppio"));
        QCOMPARE(rs.TipoDichiarato(0), QStringLiteral("VARCHAR(20)"));
        QCOMPARE(rs.TipoDichiarato(5), QString()); // an expression has no declared type
        // Field lookup ignores case: "DOPPIO" finds the alias "doppio" at index 5, and an unknown
        // name gives -1.
        QCOMPARE(rs.IndiceCampo(QStringLiteral("DOPPIO")), 5);
        QCOMPARE(rs.IndiceCampo(QStringLiteral("manca")), -1);

        QVERIFY(!rs.Fine());
        QCOMPARE(rs.Leggi(0).tipo, Recordset::TipoValore::Testo);
        QCOMPARE(QString::fromUtf8(rs.Leggi(0).utf8), QStringLiteral("Città"));
        QCOMPARE(rs.Leggi(1).intero, 7);
        QCOMPARE(rs.Leggi(2).reale, 2.5);
        QCOMPARE(rs.Leggi(3).tipo, Recordset::TipoValore::Binario);
        // The blob comes back through Valore as a QByteArray and the date as text. The computed
        // column gives 7 * 2 = 14.
        QCOMPARE(rs.Valore(3).toByteArray(), QByteArray("\x00\xff", 2));
        QCOMPARE(rs.Valore(4).toString(), QStringLiteral("2024-02-29"));
        QCOMPARE(rs.Valore(5).toLongLong(), 14);

        rs.Successivo();
        QVERIFY(!rs.Fine());
        // Every column of the second row, the computed one included, reads as null both through
        // Leggi and through Valore.
        for (int i = 0; i < rs.NumeroCampi(); ++i) {
            QCOMPARE(rs.Leggi(i).tipo, Recordset::TipoValore::Nullo);
            QVERIFY(rs.Valore(i).isNull());
        }
        rs.Successivo();
        QVERIFY(rs.Fine());
        rs.Successivo(); // past the end it stays there
        QVERIFY(rs.Fine());

        // Back to the first record, as a list filler does.
        rs.Primo();
        QVERIFY(!rs.Fine());
        QCOMPARE(rs.Leggi(1).intero, 7);
    }

    void senzaRighe()
    {
        // WHERE 0 matches nothing. The recordset starts at Fine yet still reports its one column,
        // and Primo on an empty result stays at Fine.
        Recordset rs(*m_db, QStringLiteral("SELECT Nome FROM Prove WHERE 0"));
        QVERIFY(rs.Fine());
        QCOMPARE(rs.NumeroCampi(), 1);
        rs.Primo();
        QVERIFY(rs.Fine());
    }

    // A recordset reads: whatever could change the database, or is not one
    // query with its values, is refused before anything runs.
    void rifiuti_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariantList>("valori");
        QTest::newRow("cancella") << "DELETE FROM Prove" << QVariantList();
        QTest::newRow("inserisce e legge") << "INSERT INTO Prove (Nome) VALUES ('x') RETURNING Nome" << QVariantList();
        QTest::newRow("due istruzioni") << "SELECT 1; DELETE FROM Prove" << QVariantList();
        QTest::newRow("vuota") << "  " << QVariantList();
        QTest::newRow("collega un altro file") << "ATTACH DATABASE 'altro.mdb' AS altro" << QVariantList();
        QTest::newRow("valori mancanti") << "SELECT Nome FROM Prove WHERE Nome = ?" << QVariantList();
        QTest::newRow("valori in più") << "SELECT Nome FROM Prove" << QVariantList{1};
        QTest::newRow("errore di sintassi") << "SELEC Nome FROM Prove" << QVariantList();
    }

    void rifiuti()
    {
        QFETCH(QString, sql);
        QFETCH(QVariantList, valori);
        // The constructor must throw before anything runs. The count therefore stays at 2, and the
        // ATTACH row never creates the other file.
        QVERIFY_THROWS_EXCEPTION(Errore, Recordset(*m_db, sql, valori));
        QCOMPARE(righe(), 2);
        QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("altro.mdb"))));
    }
};

QTEST_MAIN(TestRecordset)
#include "test_recordset.moc"
