/*
 * Checks the statements QueryDocumenti builds by running them on a real database. initTestCase
 * creates one database in a temporary folder and files seven documents. Each row of query_data
 * names a window, criteria, the expected column names and the expected Stampa values in order, and
 * query runs the statement read-only and compares both. Every query row reads that one shared
 * database, so each expected list accounts for all seven documents. modoETipi uses its own fresh
 * database to follow ModoDaTipi and VociTipo as types are added.
 */
#include "Connessione.h"
#include "QueryDocumenti.h"
#include "SchemaDatabase.h"
#include "StringaConnessione.h"

#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

namespace
{
QDate iso(const char *t)
{
    // A text that is not an ISO date gives an invalid QDate.
    return QDate::fromString(QLatin1String(t), Qt::ISODate);
}

// Stampa, tipo, NumDoc, data, Codice, DataArchivio, Percorso
void inserisci(const QString &stringa, const QList<QVariantList> &righe)
{
    Connessione c(stringa);
    for (const QVariantList &r : righe)
        c.Esegui(QStringLiteral("INSERT INTO Posta (Stampa, tipo, NumDoc, data, Codice, DataArchivio, Percorso) "
                                "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                 r);
}

// Stands for NULL in the inserted rows.
const QVariant Nulla;

// The period defaults to January 2024, both ends included.
CriteriDocumenti criteri(qint16 modo, const QString &tipo, const char *inizio = "2024-01-01",
                         const char *fine = "2024-01-31")
{
    CriteriDocumenti c;
    c.modo = modo;
    c.tipo = tipo;
    c.inizio = iso(inizio);
    c.fine = iso(fine);
    return c;
}

CriteriDocumenti perNumero(const QString &tipo, const QString &anno, const QString &numero)
{
    CriteriDocumenti c = criteri(ModoPerNumero, tipo);
    c.anno = anno;
    c.numero = numero;
    return c;
}

CriteriDocumenti perCodice(const QString &tipo, const QString &codice, const char *inizio, const char *fine)
{
    CriteriDocumenti c = criteri(ModoPerCodice, tipo, inizio, fine);
    c.codice = codice;
    return c;
}

// The expected headers. ConTipo is used when every type is listed, SenzaTipo when one type is
// asked for, the Anno lists when the lookup is by year and number, Archiviazione when the lookup
// is by archiving date, and SenzaTipi in the mode without types.
const QStringList ConTipo = {"Stampa", "Tipo", "Num_Documento", "data", "Clien_Forn", "Percorso", "email"};
const QStringList SenzaTipo = {"Stampa", "Num_Documento", "data", "Clien_Forn", "Percorso", "email"};
const QStringList AnnoConTipo = {"Stampa", "Tipo", "Num_Documento", "anno", "Clien_Forn", "Percorso", "email"};
const QStringList AnnoSenzaTipo = {"Stampa", "Num_Documento", "anno", "Clien_Forn", "Percorso", "email"};
const QStringList Archiviazione = {"Stampa", "Tipo", "Num_Documento", "dataArchivio", "Clien_Forn", "Percorso", "email"};
const QStringList SenzaTipi = {"Stampa", "Tipo", "data", "Percorso", "email"};
} // namespace

// Registered as metatypes so they can be QTest data columns.
Q_DECLARE_METATYPE(FinestraDocumenti)
Q_DECLARE_METATYPE(CriteriDocumenti)

class TestDocumenti : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Connection string of the database created in initTestCase, shared by every row of query.
    QString m_stringa;

private slots:
    void initTestCase()
    {
        const QString p = m_dir.filePath(QStringLiteral("dati.mdb"));
        CreaDatabase(p);
        m_stringa = CostruisciStringaConnessione(p);
        // a and b sit on the two ends of January 2024, and c falls the day before it. d's stored
        // type is literally Tutti. e has no type and the code 50%. f is in 2025, and g has
        // accented capitals in its number and code. Only b has a Percorso.
        inserisci(m_stringa, {
                                 {"a.pdf", "Fattura", "10", "2024-01-01", "O'Brien", "2024-01-05", Nulla},
                                 {"b.pdf", "Fattura", "10", "2024-01-31", "C1", "2024-02-01", "/srv"},
                                 {"c.pdf", "DDT", "10", "2023-12-31", "C1", "2024-01-02", Nulla},
                                 {"d.pdf", "Tutti", "11", "2024-01-15", "C1", "2024-01-15", Nulla},
                                 {"e.pdf", Nulla, "10", "2024-02-01", "50%", "2024-02-01", Nulla},
                                 {"f.pdf", "Fattura", "10", "2025-01-01", "C1", "2025-01-02", Nulla},
                                 {"g.pdf", "Fattura", "N.PERÒ", "2022-03-01", "CITTÀ", "2022-03-02", Nulla},
                             });
    }

    void query_data()
    {
        QTest::addColumn<FinestraDocumenti>("finestra");
        QTest::addColumn<CriteriDocumenti>("criteri");
        QTest::addColumn<QStringList>("intestazioni");
        QTest::addColumn<QStringList>("stampe");
        const auto R = FinestraDocumenti::Ristampa;
        const auto S = FinestraDocumenti::SelStampe;
        // Both ends of the period count; the order puts types together.
        QTest::newRow("data, Tutti") << R << criteri(ModoPerData, "Tutti") << ConTipo
                                     << QStringList{"a.pdf", "b.pdf", "d.pdf"};
        // Surrounding spaces are trimmed, so this gives the same rows as plain Tutti.
        QTest::newRow("data, Tutti con spazi") << R << criteri(ModoPerData, "  Tutti ") << ConTipo
                                               << QStringList{"a.pdf", "b.pdf", "d.pdf"};
        // Lower case is a type: the stored type "Tutti".
        QTest::newRow("data, tutti minuscolo") << R << criteri(ModoPerData, "tutti") << SenzaTipo
                                               << QStringList{"d.pdf"};
        // The leading space is trimmed. A % in the type is taken literally and finds nothing.
        QTest::newRow("data, tipo") << R << criteri(ModoPerData, " Fattura") << SenzaTipo
                                    << QStringList{"a.pdf", "b.pdf"};
        QTest::newRow("data, tipo con %") << R << criteri(ModoPerData, "Fatt%") << SenzaTipo << QStringList{};
        // Year 2024 with number 10 gives a, b and e; c is 2023, f is 2025 and d has number 11. The
        // row with no type comes first.
        QTest::newRow("anno e numero, Tutti") << R << perNumero("Tutti", "2024", "10") << AnnoConTipo
                                              << QStringList{"e.pdf", "a.pdf", "b.pdf"};
        // Spaces around the number are trimmed.
        QTest::newRow("anno e numero, tipo") << R << perNumero("Fattura", "2024", " 10 ") << AnnoSenzaTipo
                                             << QStringList{"a.pdf", "b.pdf"};
        QTest::newRow("anno e numero, anno prima") << R << perNumero("Tutti", "2023", "10") << AnnoConTipo
                                                   << QStringList{"c.pdf"};
        // The apostrophe must reach the database as part of the value.
        QTest::newRow("codice con apice") << R << perCodice("Tutti", "O'Brien", "2024-01-01", "2024-12-31")
                                          << ConTipo << QStringList{"a.pdf"};
        // Code matching ignores case: c1 finds the three C1 rows dated between December 2023 and
        // December 2024, and leaves out f in 2025.
        QTest::newRow("codice, Tutti") << R << perCodice("Tutti", "c1", "2023-12-01", "2024-12-31") << ConTipo
                                       << QStringList{"c.pdf", "b.pdf", "d.pdf"};
        QTest::newRow("codice e tipo") << R << perCodice("Fattura", "C1", "2023-12-01", "2024-12-31") << SenzaTipo
                                       << QStringList{"b.pdf"};
        // % and _ are literal in a code: 50% finds e, and 5_% finds nothing.
        QTest::newRow("codice con %") << R << perCodice("Tutti", "50%", "2024-01-01", "2024-12-31") << ConTipo
                                      << QStringList{"e.pdf"};
        QTest::newRow("codice con _") << R << perCodice("Tutti", "5_%", "2024-01-01", "2024-12-31") << ConTipo
                                      << QStringList{};
        // Accented letters are folded too, as in every other search.
        QTest::newRow("numero accentato") << R << perNumero("Tutti", "2022", "n.però") << AnnoConTipo
                                          << QStringList{"g.pdf"};
        QTest::newRow("codice accentato") << R << perCodice("Fattura", "Città", "2022-01-01", "2022-12-31")
                                          << SenzaTipo << QStringList{"g.pdf"};
        // In the mode without types the Fattura filter is not applied: January 1 to February 1
        // gives e, a, b and d whatever their type.
        QTest::newRow("senza tipi") << R << criteri(ModoSenzaTipi, "Fattura", "2024-01-01", "2024-02-01") << SenzaTipi
                                    << QStringList{"e.pdf", "a.pdf", "b.pdf", "d.pdf"};
        // The selection window always lists the type.
        QTest::newRow("selezione, data e tipo") << S << criteri(ModoPerData, "Fattura") << ConTipo
                                                << QStringList{"a.pdf", "b.pdf"};
        QTest::newRow("selezione, anno e tipo") << S << perNumero("Fattura", "2024", "10") << AnnoConTipo
                                                << QStringList{"a.pdf", "b.pdf"};
        // The period is read against DataArchivio: b's archiving date, February 1, falls outside
        // January. The rows come in archiving order: c on the 2nd, a on the 5th, d on the 15th.
        QTest::newRow("selezione, archiviazione Tutti") << S << criteri(ModoPerArchiviazione, "Tutti")
                                                        << Archiviazione << QStringList{"c.pdf", "a.pdf", "d.pdf"};
        QTest::newRow("selezione, archiviazione e tipo")
            << S << criteri(ModoPerArchiviazione, "Fattura", "2024-01-01", "2024-02-01") << Archiviazione
            << QStringList{"a.pdf", "b.pdf"};
    }

    void query()
    {
        QFETCH(FinestraDocumenti, finestra);
        QFETCH(CriteriDocumenti, criteri);
        QFETCH(QStringList, intestazioni);
        QFETCH(QStringList, stampe);
        const Interrogazione q = QueryDocumenti(finestra, criteri);
        Connessione c(m_stringa, Connessione::Accesso::SolaLettura);
        // The statement runs on a read-only connection, and the column names come from the
        // result's record.
        QSqlQuery r = c.Esegui(q.sql, q.parametri);
        QStringList nomi;
        for (int i = 0; i < r.record().count(); ++i)
            nomi.append(r.record().fieldName(i));
        QCOMPARE(nomi, intestazioni);
        QStringList trovate;
        while (r.next()) {
            trovate.append(r.value(0).toString());
            // The folder of a row is the column before the last.
            if (trovate.constLast() == QLatin1String("b.pdf"))
                QCOMPARE(r.value(nomi.size() - 2).toString(), QStringLiteral("/srv"));
            // Where a year column exists, every row carries the year that was asked for.
            if (nomi.contains(QLatin1String("anno")))
                QCOMPARE(r.value(nomi.indexOf(QLatin1String("anno"))).toString(), criteri.anno);
        }
        // The order is compared too, not only the set of rows.
        QCOMPARE(trovate, stampe);
    }

    void modoETipi()
    {
        QTemporaryDir dir;
        // The connection string is built from the path before the database file exists.
        const QString stringa = CostruisciStringaConnessione(dir.filePath(QStringLiteral("dati.mdb")));
        CreaDatabase(dir.filePath(QStringLiteral("dati.mdb")));
        // An empty database has no types, so it gets the mode without types and no entries.
        QCOMPARE(ModoDaTipi(LeggiTipi(stringa)), ModoSenzaTipi);
        QCOMPARE(VociTipo(LeggiTipi(stringa)), QStringList{});

        inserisci(stringa, {{"a.pdf", Nulla, "1", "2024-01-01", "", "2024-01-01", Nulla},
                            {"b.pdf", "", "1", "2024-01-01", "", "2024-01-01", Nulla}});
        // Null and empty types alone still leave the mode without types, but the list gains Tutti
        // and the empty entry.
        QCOMPARE(ModoDaTipi(LeggiTipi(stringa)), ModoSenzaTipi);
        QCOMPARE(VociTipo(LeggiTipi(stringa)), (QStringList{"Tutti", ""}));

        // The first real type switches the mode to lookup by date.
        inserisci(stringa, {{"c.pdf", "Fattura", "1", "2024-01-01", "", "2024-01-01", Nulla}});
        QCOMPARE(ModoDaTipi(LeggiTipi(stringa)), ModoPerData);
        QCOMPARE(VociTipo(LeggiTipi(stringa)), (QStringList{"Tutti", "", "Fattura"}));

        // Two spellings of one type: one entry, and either finds both.
        inserisci(stringa, {{"d.pdf", "CITTÀ", "1", "2024-01-02", "", "2024-01-02", Nulla},
                            {"e.pdf", "Città", "1", "2024-01-03", "", "2024-01-03", Nulla}});
        // CITTÀ and Città make a single entry, spelled CITTÀ, and a search for città returns both
        // documents.
        QCOMPARE(VociTipo(LeggiTipi(stringa)), (QStringList{"Tutti", "", "CITTÀ", "Fattura"}));
        const Interrogazione q = QueryDocumenti(FinestraDocumenti::Ristampa, criteri(ModoPerData, QStringLiteral("città")));
        Connessione c(stringa, Connessione::Accesso::SolaLettura);
        QSqlQuery righe = c.Esegui(q.sql, q.parametri);
        QStringList stampe;
        while (righe.next())
            stampe.append(righe.value(0).toString());
        QCOMPARE(stampe, (QStringList{"d.pdf", "e.pdf"}));
    }
};

QTEST_GUILESS_MAIN(TestDocumenti)
#include "test_documenti.moc"
