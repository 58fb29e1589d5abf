/*
 * Checks the database layer: connection strings, how Connessione opens files, the schema built by
 * CreaDatabase and brought up to date by AggiornaDatabase, error numbers, transactions, letter
 * folding, hot-journal recovery and date conversion. Each test makes its own file in m_dir.
 * Connessione runs SQL through Esegui and reports failures by throwing Errore, whose number or
 * text the tests compare. The folding tests also show that piega is available only on the
 * program's own connections, so a plain QSQLITE connection sees a schema that uses only NOCASE and
 * stays consistent.
 */
#include "Connessione.h"
#include "DateDb.h"
#include "PiegaMaiuscole.h"
#include "SchemaDatabase.h"
#include "StringaConnessione.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

namespace
{
QStringList colonne(Connessione &c, const QString &tabella)
{
    QStringList nomi;
    QSqlQuery q = c.Esegui(QStringLiteral("SELECT name FROM pragma_table_info(?)"), {tabella});
    while (q.next())
        nomi.append(q.value(0).toString());
    return nomi;
}
} // namespace

class TestDatabase : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    // The path must come back from either built form, even one holding a space; an empty string,
    // or one with no source, gives an empty path.
    void stringaConnessione_data()
    {
        QTest::addColumn<QString>("stringa");
        QTest::addColumn<QString>("percorso");
        QTest::newRow("forma breve") << CostruisciStringaConnessione(QStringLiteral("/a b/dati.mdb")) << "/a b/dati.mdb";
        QTest::newRow("forma sicura") << CostruisciStringaConnessioneSicura(QStringLiteral("/x/dati.mdb")) << "/x/dati.mdb";
        QTest::newRow("vuota") << QString() << "";
        QTest::newRow("senza sorgente") << QStringLiteral("Provider=x;") << "";
    }

    void stringaConnessione()
    {
        QFETCH(QString, stringa);
        QFETCH(QString, percorso);
        QCOMPARE(PercorsoDaStringaConnessione(stringa), percorso);
    }

    void aperturaNonCreaIlFile()
    {
        // Neither the file nor its folder exists.
        const QString p = m_dir.filePath(QStringLiteral("manca/dati.mdb"));
        try {
            // Opening must throw ErroreDatabase instead of creating the file or the folder.
            Connessione c(CostruisciStringaConnessione(p));
            QFAIL("opened a missing database");
        } catch (const Errore &e) {
            QCOMPARE(e.Numero(), ErroreDatabase);
        }
        QVERIFY(!QFile::exists(p));
    }

    void fileCheNonEUnDatabase()
    {
        const QString p = m_dir.filePath(QStringLiteral("testo.mdb"));
        QFile f(p);
        f.open(QIODevice::WriteOnly);
        // 4096 bytes of 'x' fill a whole page with no valid header, so SQLite refuses the file
        // instead of treating it as a new, empty database.
        f.write(QByteArray(4096, 'x'));
        f.close();
        // Both access modes must refuse the file with the same text, which names the file.
        for (const auto accesso : {Connessione::Accesso::LetturaScrittura, Connessione::Accesso::SolaLettura}) {
            try {
                Connessione c(CostruisciStringaConnessione(p), accesso);
                QFAIL("a file that is not a database was opened");
            } catch (const Errore &e) {
                QCOMPARE(e.Testo(), QStringLiteral("-2147467259 - Il file '%1' non è un database valido.").arg(p));
            }
        }
    }

    void nuovoDatabaseHaTutteLeTabelle()
    {
        // The quote in the name exercises quoting of the path wherever the file name is used.
        const QString p = m_dir.filePath(QStringLiteral("nuovo 'db'.mdb"));
        CreaDatabase(p);
        Connessione c(CostruisciStringaConnessione(p), Connessione::Accesso::SolaLettura);
        const QStringList posta = colonne(c, QStringLiteral("Posta"));
        for (const char *col : {"Stampa", "tipo", "NumDoc", "data", "Codice", "email", "DataArchivio", "Protocollo",
                                "Argomento", "IdAnagrafica", "Mittente", "Dest", "DataSped", "DataRic", "Nota",
                                "Percorso", "IdEmail"})
            QVERIFY2(posta.contains(QLatin1String(col)), col);
        QVERIFY(colonne(c, QStringLiteral("anagrafica")).contains(QStringLiteral("CLFR")));
        // Protocollo has exactly these two columns, in this order.
        QCOMPARE(colonne(c, QStringLiteral("Protocollo")), (QStringList{QStringLiteral("Numero"), QStringLiteral("anno")}));
        QCOMPARE(colonne(c, QStringLiteral("email")).size(), 11);
        // An index on email whose SQL ends with (Data) must exist.
        QVERIFY(c.Esegui(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'index' AND tbl_name = 'email' "
                                        "AND sql LIKE '%(Data)'")).next());
        // Creating over an existing file throws rather than reusing the file.
        QVERIFY_THROWS_EXCEPTION(Errore, CreaDatabase(p));
    }

    void aggiornamentoRipetutoDiUnaPostaDiBase()
    {
        const QString p = m_dir.filePath(QStringLiteral("sorvena.mdb"));
        // Opening never creates a file, so an empty file is made first for the older-style Posta
        // table to be built in.
        Connessione::CreaFile(p);
        {
            // The block closes this connection before the upgrade opens the file.
            Connessione c(CostruisciStringaConnessione(p));
            c.Esegui(QStringLiteral("CREATE TABLE Posta (Stampa TEXT, Tipo VARCHAR(3), NumDoc TEXT, data DATE, "
                                    "Codice TEXT, email TEXT, Percorso TEXT)"));
            c.Esegui(QStringLiteral("INSERT INTO Posta (Stampa, Tipo) VALUES ('a.pdf', 'FT')"));
        }
        AggiornaDatabase(p);
        // A second run must find nothing left to do: no duplicate columns and no error.
        AggiornaDatabase(p);
        Connessione c(CostruisciStringaConnessione(p));
        const QStringList posta = colonne(c, QStringLiteral("Posta"));
        for (const char *col : {"DataArchivio", "Protocollo", "Argomento", "IdAnagrafica", "Mittente", "Dest",
                                "DataSped", "DataRic", "Nota", "Percorso", "IdEmail"})
            QVERIFY2(posta.count(QLatin1String(col)) == 1, col);
        QVERIFY(colonne(c, QStringLiteral("anagrafica")).contains(QStringLiteral("CLFR")));
        QCOMPARE(colonne(c, QStringLiteral("email")).size(), 11);
        QVERIFY(c.Esegui(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'index' AND tbl_name = 'email' "
                                        "AND sql LIKE '%(Data)'")).next());
        // The searches' indexes, so an upgraded archive is searched as fast as a new one.
        QSqlQuery piano = c.Esegui(QStringLiteral("EXPLAIN QUERY PLAN SELECT Stampa FROM Posta WHERE Protocollo = ?"),
                                   {QStringLiteral("1/2026")});
        QVERIFY(piano.next());
        // Column 3 of EXPLAIN QUERY PLAN is the detail text, which names the index when the search
        // on Protocollo uses one.
        QVERIFY2(piano.value(3).toString().contains(QLatin1String("USING INDEX")), qPrintable(piano.value(3).toString()));
        QSqlQuery q = c.Esegui(QStringLiteral("SELECT COUNT(*) FROM Protocollo"));
        QVERIFY(q.next());
        // The Protocollo table added by the upgrade starts empty and accepts a row.
        QCOMPARE(q.value(0).toInt(), 0);
        c.Esegui(QStringLiteral("INSERT INTO Protocollo (Numero, anno) VALUES (1, 2026)"));
        q = c.Esegui(QStringLiteral("SELECT Stampa FROM Posta"));
        QVERIFY(q.next());
        // The row written before the upgrade survives it.
        QCOMPARE(q.value(0).toString(), QStringLiteral("a.pdf"));
    }

    void aggiornamentoDiUnFileAssenteNonLoCrea()
    {
        const QString p = m_dir.filePath(QStringLiteral("assente.mdb"));
        // Upgrading a path with no file does nothing and throws nothing.
        AggiornaDatabase(p);
        QVERIFY(!QFile::exists(p));
    }

    void vincoloDaIlSuoNumero()
    {
        const QString p = m_dir.filePath(QStringLiteral("vincolo.mdb"));
        CreaDatabase(p);
        Connessione c(CostruisciStringaConnessione(p));
        try {
            // anagrafica's Codice refuses NULL, and the failure carries ErroreVincolo rather than
            // the general database number.
            c.Esegui(QStringLiteral("INSERT INTO anagrafica (Codice) VALUES (NULL)"));
            QFAIL("NULL code accepted");
        } catch (const Errore &e) {
            QCOMPARE(e.Numero(), ErroreVincolo);
        }
    }

    void transazioneAnnullataDalDistruttore()
    {
        const QString p = m_dir.filePath(QStringLiteral("tx.mdb"));
        CreaDatabase(p);
        {
            Connessione c(CostruisciStringaConnessione(p));
            c.IniziaTransazione();
            // The transaction is still open when the block ends, so destroying the connection must
            // roll the row back.
            c.Esegui(QStringLiteral("INSERT INTO Protocollo VALUES (?, ?)"), {7, 2026});
        }
        Connessione c(CostruisciStringaConnessione(p), Connessione::Accesso::SolaLettura);
        QSqlQuery q = c.Esegui(QStringLiteral("SELECT COUNT(*) FROM Protocollo"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 0);
        // A read-only connection throws on any write.
        QVERIFY_THROWS_EXCEPTION(Errore, c.Esegui(QStringLiteral("INSERT INTO Protocollo VALUES (1, 1)")));
    }

    // Letters with an upper and a lower form outside ASCII fold together;
    // none ever folds to an ASCII letter, which NOCASE alone compares.
    void piegatura_data()
    {
        QTest::addColumn<QString>("testo");
        QTest::addColumn<QString>("piegato");
        // varianti counts the case forms VariantiCarattere returns for the first code point, the
        // code point included: 2 for À (À and à), 1 for €.
        QTest::addColumn<int>("varianti");
        QTest::newRow("italiano") << "PERCHÉ Più CITTÀ" << "perché più città" << 1;
        QTest::newRow("lettera accentata") << "À" << "à" << 2;
        QTest::newRow("senza maiuscola") << "€" << "€" << 1;
        QTest::newRow("segno kelvin") << "\u212A" << "\u212A" << 1;
        QTest::newRow("s lunga") << "\u017F" << "\u017F" << 1;
        QTest::newRow("I con punto") << "\u0130" << "\u0130" << 1;
        QTest::newRow("micro") << "\u00B5" << "\u00B5" << 1;
        QTest::newRow("greco") << "\u039C" << "\u03BC" << 2;
        // Outside the basic plane a letter is a surrogate pair in QString; toUcs4 gives the whole
        // code point as its first element, and it folds to its lowercase partner.
        QTest::newRow("fuori dal piano di base") << "\U00010400" << "\U00010428" << 2;
    }

    void piegatura()
    {
        QFETCH(QString, testo);
        QFETCH(QString, piegato);
        QFETCH(int, varianti);
        QCOMPARE(Piega(testo), piegato);
        QCOMPARE(VariantiCarattere(testo.toUcs4().constFirst()).size(), varianti);
    }

    // The searches fold letters with a function of our connections only:
    // the file keeps SQLite's own NOCASE indexes, and a connection that is
    // not ours finds them whole after our writes.
    void indiciCoerentiPerUnAltroProgramma()
    {
        const QString p = m_dir.filePath(QStringLiteral("altro.mdb"));
        CreaDatabase(p);
        {
            Connessione c(CostruisciStringaConnessione(p));
            // Four spellings: the three with the accent fold to città, and the one without it does
            // not, which gives the count of 3.
            for (const char *tipo : {"CITTÀ", "Città", "città", "Citta"})
                c.Esegui(QStringLiteral("INSERT INTO Posta (tipo, DataArchivio) VALUES (?, '2024-01-01')"), {QString::fromUtf8(tipo)});
            QSqlQuery q = c.Esegui(QStringLiteral("SELECT COUNT(*) FROM Posta WHERE piega(tipo) = ?"), {QStringLiteral("città")});
            QVERIFY(q.next());
            QCOMPARE(q.value(0).toInt(), 3);
        }
        {
            // A separate plain QSQLITE connection without the program's registered functions,
            // standing for another program.
            QSqlDatabase altro = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("altro"));
            altro.setDatabaseName(p);
            QVERIFY(altro.open());
            QSqlQuery q(altro);
            // integrity_check also checks every index against its table, so NOCASE indexes written
            // by the program must be consistent.
            QVERIFY(q.exec(QStringLiteral("PRAGMA integrity_check")) && q.next());
            QCOMPARE(q.value(0).toString(), QStringLiteral("ok"));
            // No schema object may mention piega or use any collation other than NOCASE; otherwise
            // another program could not use or check the file.
            QVERIFY(q.exec(QStringLiteral("SELECT COUNT(*) FROM sqlite_schema WHERE sql LIKE '%piega%' OR (sql LIKE '%COLLATE%' AND sql NOT LIKE '%NOCASE%')")) && q.next());
            QCOMPARE(q.value(0).toInt(), 0);
            // piega is unknown on this connection, so it is registered per connection and not
            // stored in the file.
            QVERIFY(!q.exec(QStringLiteral("SELECT piega(tipo) FROM Posta")));
            // The query is released before close and removeDatabase, which Qt needs in order to
            // drop the connection without warning that it is still in use.
            q = QSqlQuery();
            altro.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("altro"));
    }

    // A station killed during a commit leaves a hot journal: read-only opens
    // must still work, after one read-write open rolls it back.
    void giornaleCaldoInSolaLettura()
    {
        const QString fonte = m_dir.filePath(QStringLiteral("fonte.mdb"));
        const QString caldo = m_dir.filePath(QStringLiteral("caldo.mdb"));
        CreaDatabase(fonte);
        {
            Connessione c(CostruisciStringaConnessione(fonte));
            // A tiny cache spills pages to the file, as a long commit does.
            c.Esegui(QStringLiteral("PRAGMA cache_size=2"));
            c.IniziaTransazione();
            c.Esegui(QStringLiteral("INSERT INTO Protocollo VALUES (9, 2024)"));
            for (int i = 0; i < 200; ++i)
                c.Esegui(QStringLiteral("INSERT INTO Posta (Argomento) VALUES (?)"), {QString(500, QLatin1Char('a'))});
            // While the transaction is open, the rollback journal exists beside the file.
            QVERIFY(QFile::exists(fonte + QStringLiteral("-journal")));
            // Copying the file and its journal in the middle of the transaction yields a pair that
            // looks like a crashed commit.
            QVERIFY(QFile::copy(fonte, caldo));
            QVERIFY(QFile::copy(fonte + QStringLiteral("-journal"), caldo + QStringLiteral("-journal")));
        }
        // Opened twice: the first read-only open must cope with the hot journal, and the second
        // must find a clean file.
        for (int volta = 0; volta < 2; ++volta) {
            Connessione sola(CostruisciStringaConnessione(caldo), Connessione::Accesso::SolaLettura);
            QSqlQuery q = sola.Esegui(QStringLiteral("SELECT COUNT(*) FROM Protocollo"));
            QVERIFY(q.next());
            // The uncommitted Protocollo row must not be visible once the journal has been rolled
            // back.
            QCOMPARE(q.value(0).toInt(), 0);
        }
        // Recovery deletes the journal.
        QVERIFY(!QFile::exists(caldo + QStringLiteral("-journal")));
    }

    void date_data()
    {
        QTest::addColumn<QString>("testo");
        QTest::addColumn<QVariant>("iso");
        // Day/month/year text with a four-digit year becomes ISO text; an impossible date, the
        // empty mask and a two-digit year give a null QString variant.
        QTest::newRow("normale") << "31/01/2026" << QVariant(QStringLiteral("2026-01-31"));
        QTest::newRow("cifre singole") << "1/2/2026" << QVariant(QStringLiteral("2026-02-01"));
        QTest::newRow("giorno impossibile") << "31/02/2026" << QVariant(QMetaType(QMetaType::QString));
        QTest::newRow("maschera vuota") << "__/__/____" << QVariant(QMetaType(QMetaType::QString));
        QTest::newRow("anno corto") << "01/01/26" << QVariant(QMetaType(QMetaType::QString));
    }

    void date()
    {
        QFETCH(QString, testo);
        QFETCH(QVariant, iso);
        const QVariant v = TestoAIso(testo);
        QCOMPARE(v.isNull(), iso.isNull());
        if (!iso.isNull()) {
            QCOMPARE(v.toString(), iso.toString());
            // Converting back with IsoATesto and parsing both texts with DaTesto must give the
            // same value, so 1/2/2026 and its padded form compare equal.
            QCOMPARE(DaTesto(IsoATesto(v)), DaTesto(testo));
        }
    }
};

// QTEST_GUILESS_MAIN supplies a QCoreApplication only, which is enough for the SQL drivers.
QTEST_GUILESS_MAIN(TestDatabase)
#include "test_database.moc"
