/*
 * Checks the mail and transport queries against a temporary database filled once by
 * RiempiArchivioPosta. Each data-driven case builds an Interrogazione, runs it through colonna and
 * compares one column of the rows, in order, with the expected values. initTestCase must run
 * first, because every test reads the connection string it sets in m_stringa. The last tests cover
 * the attachment and message lookups by id, and IdDaTesto, which the table expects to turn only
 * bare decimal digits into an id and anything else into -1.
 */
#include "ArchivioPosta.h"
#include "Connessione.h"
#include "QueryPosta.h"
#include "SchemaDatabase.h"
#include "StringaConnessione.h"

#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

class TestPosta : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Connection string to the temporary database; it stays empty until initTestCase has built and
    // filled the file.
    QString m_stringa;

    // Column c of every row.
    QStringList colonna(const Interrogazione &q, int c, QStringList *nomi = nullptr)
    {
        // Each call opens its own read-only connection, which is held while the query is read to
        // its end.
        Connessione conn(m_stringa, Connessione::Accesso::SolaLettura);
        QSqlQuery r = conn.Esegui(q.sql, q.parametri);
        // Field names come from the record, not from a row, so they are filled even when the query
        // returns nothing; this lets the header checks also run on the cases with no rows.
        if (nomi) {
            for (int i = 0; i < r.record().count(); ++i)
                nomi->append(r.record().fieldName(i));
        }
        QStringList valori;
        // Values are read as text, so ids compare as strings like "1", and an empty attachment
        // column comes back as "".
        while (r.next())
            valori.append(r.value(c).toString());
        return valori;
    }

private slots:
    void initTestCase()
    {
        // The file lives in m_dir, which is removed with the test object, so each run starts from
        // a new database.
        const QString p = m_dir.filePath(QStringLiteral("dati.mdb"));
        CreaDatabase(p);
        RiempiArchivioPosta(p);
        m_stringa = CostruisciStringaConnessione(p);
    }

    void email_data()
    {
        QTest::addColumn<QString>("testo");
        QTest::addColumn<QString>("anno");
        QTest::addColumn<QStringList>("id");
        QTest::addColumn<QStringList>("allegato");
        // An empty year selects the default query, which must list messages 1 and 3 only, each
        // with "*" in the attachment column.
        QTest::newRow("predefinito") << QString() << QString() << QStringList{"1", "3"} << QStringList{"*", "*"};
        // Sender, subject and data of Posta would be ambiguous unqualified.
        QTest::newRow("oggetto e testo") << "fattura" << "2020" << QStringList{"1"} << QStringList{"*"};
        // The percent sign is matched literally: only message 2 holds "100%", and its empty
        // attachment column marks a message without documents.
        QTest::newRow("solo nel testo, senza documenti") << "100%" << "2020" << QStringList{"2"} << QStringList{""};
        // The underscore is no single-character wildcard either, so "100_" does not match the
        // "100%" of message 2.
        QTest::newRow("_ letterale") << "100_" << "2020" << QStringList{} << QStringList{};
        QTest::newRow("mittente, anno dopo") << "verdi" << "2024" << QStringList{} << QStringList{};
        // Matching ignores case, and the year works as a from-year: 2023 finds message 3 here,
        // 2024 in the row above drops it, 2000 keeps all three and 2026 keeps none.
        QTest::newRow("mittente, anno suo") << "VERDI" << "2023" << QStringList{"3"} << QStringList{"*"};
        QTest::newRow("anno dopo tutti") << "" << "2026" << QStringList{} << QStringList{};
        // The filter query returns 2, 1, 3, an order unlike the default one, and the lists are
        // compared in order.
        QTest::newRow("tutte dal 2000") << "" << "2000" << QStringList{"2", "1", "3"} << QStringList{"", "*", "*"};
        // An apostrophe in the text must not break the query; here it simply matches nothing.
        QTest::newRow("apice") << "l'allegato" << "2000" << QStringList{} << QStringList{};
    }

    void email()
    {
        QFETCH(QString, testo);
        QFETCH(QString, anno);
        QFETCH(QStringList, id);
        QFETCH(QStringList, allegato);
        // The same rule as the table: an empty year means the default query, otherwise the filter
        // with text and year.
        const Interrogazione q = anno.isEmpty() ? QueryEmailPredefinita() : QueryEmailFiltro(testo, anno);
        QStringList nomi;
        // Column 1 is Id, by the header order checked on the next line.
        QCOMPARE(colonna(q, 1, &nomi), id);
        // The header in this exact order, lower-case data included; the column indexes used here
        // rely on it.
        QCOMPARE(nomi, (QStringList{"Allegato", "Id", "Mittente", "Oggetto", "data", "Testo"}));
        // Column 0 is Allegato, "*" or empty for each message.
        QCOMPARE(colonna(q, 0), allegato);
    }

    void trasporti_data()
    {
        QTest::addColumn<QString>("filtro");
        QTest::addColumn<QString>("valore");
        QTest::addColumn<QString>("anno");
        QTest::addColumn<QStringList>("id");
        QTest::newRow("predefinito") << "" << "" << "" << QStringList{"5", "4"};
        // The unknown filter code "7" gives the same rows as the default query.
        QTest::newRow("filtro sconosciuto") << "7" << "x" << "2000" << QStringList{"5", "4"};
        // A batch without a borderò date is never found by borderò.
        QTest::newRow("borderò inizia con") << "0" << "12" << "2020" << QStringList{"4"};
        QTest::newRow("borderò, anno dopo") << "0" << "12" << "2025" << QStringList{};
        // An empty borderò value still leaves out transport 5, which has no borderò date, while it
        // finds 6, a transport the default list does not show.
        QTest::newRow("borderò vuoto") << "0" << "" << "2000" << QStringList{"4", "6"};
        // Case-insensitive prefix: "l-" finds waybills that start with "L-".
        QTest::newRow("vettura inizia con") << "1" << "l-" << "2023" << QStringList{"5", "4"};
        QTest::newRow("vettura, anno") << "1" << "L-7" << "2024" << QStringList{"4"};
        // The percent sign is literal in the prefix too, so "L%" finds nothing.
        QTest::newRow("vettura, % letterale") << "1" << "L%" << "2000" << QStringList{};
        // The sender reference filters the year on the waybill date.
        QTest::newRow("riferimento contiene") << "2" << "500" << "2023" << QStringList{"5", "4"};
        QTest::newRow("riferimento, anno") << "2" << "500" << "2024" << QStringList{"4"};
        // Filter 2 with an empty value lists every transport, 6 included, and none of the mail
        // rows.
        QTest::newRow("nessuna email fra i trasporti") << "2" << "" << "2000" << QStringList{"5", "4", "6"};
    }

    void trasporti()
    {
        QFETCH(QString, filtro);
        QFETCH(QString, valore);
        QFETCH(QString, anno);
        QFETCH(QStringList, id);
        const Interrogazione q = anno.isEmpty() ? QueryTrasportiPredefinita() : QueryTrasportiFiltro(filtro, valore, anno);
        QStringList nomi;
        // Column 0 is Id for transports.
        QCOMPARE(colonna(q, 0, &nomi), id);
        QCOMPARE(nomi, (QStringList{"Id", "Nr_Borderò", "Data_Borderò", "Nr_LDV", "Data_LDV", "Rif_Mittente",
                                    "Data_Rif_Mitt"}));
    }

    void allegatiEMessaggio()
    {
        // Attachments of message 1 come back in name order. Id 4, a transport above, has its
        // attachment found the same way, and message 2 has none.
        QCOMPARE(colonna(QueryAllegati(1), 0), (QStringList{"m1a.pdf", "m1b.pdf"}));
        QCOMPARE(colonna(QueryAllegati(4), 0), QStringList{"t4.pdf"});
        QCOMPARE(colonna(QueryAllegati(2), 0), QStringList{});
        // The body comes back as stored, markup included; the unknown id 99 gives no row.
        QCOMPARE(colonna(QueryMessaggio(3), 0), QStringList{"<b>Verdi</b>"});
        QCOMPARE(colonna(QueryMessaggio(99), 0), QStringList{});
    }

    void idDaTesto_data()
    {
        QTest::addColumn<QString>("testo");
        QTest::addColumn<qint64>("id");
        QTest::newRow("numero") << "12" << qint64(12);
        // A value beyond 32 bits must come back whole, so the id is a qint64.
        QTest::newRow("64 bit") << "5000000000" << qint64(5000000000);
        QTest::newRow("vuoto") << "" << qint64(-1);
        // A string that starts with digits but goes on is refused as a whole, not cut to its
        // leading number.
        QTest::newRow("statement") << "1; DROP TABLE email" << qint64(-1);
        // Even a leading plus sign is refused, so only bare digits give an id.
        QTest::newRow("segno") << "+5" << qint64(-1);
        QTest::newRow("negativo") << "-5" << qint64(-1);
    }

    void idDaTesto()
    {
        QFETCH(QString, testo);
        QFETCH(qint64, id);
        QCOMPARE(IdDaTesto(testo), id);
    }
};

QTEST_GUILESS_MAIN(TestPosta)
#include "test_posta.moc"
