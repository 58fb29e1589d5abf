/*
 * Tests protocol numbering and archive file naming on a fresh database file for every test, with
 * the clock fixed at 1 March 2006 and released again in cleanup. The Protocollo table is expected
 * to hold a single counter row of number and year. Tests call NuovoProtocollo inside a transaction
 * on a Connessione, then check the number returned, the row left behind, and how a rollback or a
 * second connection affects the next number.
 */
#include "Connessione.h"
#include "Orologio.h"
#include "Protocollo.h"
#include "SchemaDatabase.h"
#include "StringaConnessione.h"

#include <QTemporaryDir>
#include <QTest>

#include <limits>

class TestProtocollo : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_stringa;

private slots:
    void init()
    {
        // The temporary folder lasts for the whole class, so a running count gives each test its
        // own file: p1.mdb, p2.mdb and so on.
        static int n = 0;
        const QString p = m_dir.filePath(QStringLiteral("p%1.mdb").arg(++n));
        CreaDatabase(p);
        m_stringa = CostruisciStringaConnessione(p);
        ImpostaOrologio([] { return QDateTime(QDate(2006, 3, 1), QTime(10, 0)); });
    }

    void cleanup() { ImpostaOrologio({}); }

    void prossimoNumero_data()
    {
        QTest::addColumn<QVariant>("numero");
        QTest::addColumn<QVariant>("anno");
        QTest::addColumn<QString>("atteso");
        // Invalid values mean that no row is inserted at all.
        const QVariant nessuna; // no row at all
        QTest::newRow("tabella vuota") << nessuna << nessuna << "1/2006";
        QTest::newRow("anno precedente") << QVariant(57) << QVariant(2005) << "1/2006";
        QTest::newRow("stesso anno") << QVariant(57) << QVariant(2006) << "58/2006";
        // A counter from a later year also restarts at 1 in 2006 rather than carrying on.
        QTest::newRow("anno successivo") << QVariant(3) << QVariant(2007) << "1/2006";
        // A NULL year counts as the current year: 57 gives 58/2006.
        QTest::newRow("anno nullo") << QVariant(57) << QVariant(QMetaType(QMetaType::Int)) << "58/2006";
        // 70000 does not fit in 16 bits, so the counter is taken as belonging to another year and
        // restarts.
        QTest::newRow("anno fuori dai 16 bit") << QVariant(4) << QVariant(70000) << "1/2006";
    }

    void prossimoNumero()
    {
        QFETCH(QVariant, numero);
        QFETCH(QVariant, anno);
        QFETCH(QString, atteso);
        Connessione c(m_stringa);
        if (numero.isValid())
            c.Esegui(QStringLiteral("INSERT INTO Protocollo VALUES (?, ?)"), {numero, anno});
        c.IniziaTransazione();
        QCOMPARE(NuovoProtocollo(c), atteso);
        c.ConfermaTransazione();
        // The subquery checks that the counter is updated in place, leaving exactly one row.
        QSqlQuery q = c.Esegui(QStringLiteral("SELECT Numero, anno, (SELECT COUNT(*) FROM Protocollo) FROM Protocollo"));
        QVERIFY(q.next());
        QCOMPARE(QString::number(q.value(0).toInt()) + QLatin1Char('/') + q.value(1).toString(), atteso);
        QCOMPARE(q.value(2).toInt(), 1);
    }

    void erroriVannoAlChiamanteEIlContatoreResta_data()
    {
        QTest::addColumn<QVariant>("numero");
        QTest::newRow("numero nullo") << QVariant(QMetaType(QMetaType::Int));
        // The largest 32-bit value cannot be incremented without overflow.
        QTest::newRow("overflow") << QVariant(std::numeric_limits<qint32>::max());
    }

    void erroriVannoAlChiamanteEIlContatoreResta()
    {
        QFETCH(QVariant, numero);
        Connessione c(m_stringa);
        c.Esegui(QStringLiteral("INSERT INTO Protocollo VALUES (?, 2006)"), {numero});
        c.IniziaTransazione();
        QVERIFY_THROWS_EXCEPTION(Errore, NuovoProtocollo(c));
        c.AnnullaTransazione();
        QSqlQuery q = c.Esegui(QStringLiteral("SELECT Numero FROM Protocollo"));
        QVERIFY(q.next());
        // After the rollback the row is unchanged: NULL stays NULL and the largest value stays
        // put.
        QCOMPARE(q.value(0).isNull(), numero.isNull());
        QCOMPARE(q.value(0).toInt(), numero.toInt());
    }

    // A rolled-back transaction gives the same number back, so no gap is left.
    void annullataRidaLoStessoNumero()
    {
        Connessione c(m_stringa);
        c.IniziaTransazione();
        QCOMPARE(NuovoProtocollo(c), QStringLiteral("1/2006"));
        c.AnnullaTransazione();
        c.IniziaTransazione();
        QCOMPARE(NuovoProtocollo(c), QStringLiteral("1/2006"));
        c.ConfermaTransazione();
    }

    void dueStazioniNumeriDistinti()
    {
        Connessione a(m_stringa);
        Connessione b(m_stringa);
        a.IniziaTransazione();
        QCOMPARE(NuovoProtocollo(a), QStringLiteral("1/2006"));
        // The second station cannot even start while the first holds the lock.
        QSqlQuery q(b.db());
        // A short busy timeout makes the second BEGIN fail quickly instead of waiting on the first
        // connection's lock.
        QVERIFY(q.exec(QStringLiteral("PRAGMA busy_timeout=50")));
        QVERIFY_THROWS_EXCEPTION(Errore, b.IniziaTransazione());
        a.ConfermaTransazione();
        b.IniziaTransazione();
        // Once the first commits, the second sees its update and gets the following number.
        QCOMPARE(NuovoProtocollo(b), QStringLiteral("2/2006"));
        b.ConfermaTransazione();
    }

    void nomeFileArchivio_data()
    {
        QTest::addColumn<QString>("protocollo");
        QTest::addColumn<QString>("sorgente");
        QTest::addColumn<QString>("atteso");
        QTest::newRow("pdf") << "152/2006" << "offerta.pdf" << "152_2006.pdf";
        QTest::newRow("piu punti, maiuscole") << "12/2006" << "fattura.2006.PDF" << "12_2006.PDF";
        QTest::newRow("senza punto") << "12/2006" << "LEGGIMI" << "12_2006.";
        // Dots in folder names do not count: only the last part is searched for an extension, and
        // "doc" has none, so the name ends in a bare dot.
        QTest::newRow("cartella nel nome") << "3/2026" << "/tmp/a.b/doc" << "3_2026.";
    }

    void nomeFileArchivio()
    {
        QFETCH(QString, protocollo);
        QFETCH(QString, sorgente);
        QFETCH(QString, atteso);
        QCOMPARE(NomeFileArchivio(protocollo, sorgente), atteso);
    }
};

QTEST_GUILESS_MAIN(TestProtocollo)
#include "test_protocollo.moc"
