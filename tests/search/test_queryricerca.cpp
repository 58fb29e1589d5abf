/*
 * Tests the archive search layer: ControllaCriteri checks the criteria, CostruisciQuery turns a
 * Ricerca kind and a CriteriRicerca into an Interrogazione, CaricaElenco fills the pick lists, and
 * ModelloLike and PercorsoFileArchiviato build LIKE patterns and file paths. The queries run on
 * two temporary databases made in initTestCase, one filled by RiempiArchivioDiProva and one of
 * accented texts that differ in case. esegui reads every column as text for header and cell
 * checks, while the accented cases go through RecordsetZoziror::Apri. Tests that add rows to the
 * shared archive delete them again.
 */
#include "ArchivioDiProva.h"
#include "ConfrontoSenzaMaiuscole.h"
#include "Connessione.h"
#include "QueryPosta.h"
#include "QueryRicerca.h"
#include "RecordsetZoziror.h"
#include "SchemaDatabase.h"
#include "StringaConnessione.h"

#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

namespace
{
// Header names and rows as text, with nulls turned into empty strings so missing contact fields
// compare as "".
struct Risultato
{
    QStringList nomi;
    QList<QStringList> righe;
};

// Opens a read-only connection for each call; the header is taken from the record, so it is there
// even when no row comes back.
Risultato esegui(const QString &stringa, const Interrogazione &q)
{
    Connessione c(stringa, Connessione::Accesso::SolaLettura);
    QSqlQuery query = c.Esegui(q.sql, q.parametri);
    Risultato r;
    const QSqlRecord rec = query.record();
    for (int i = 0; i < rec.count(); ++i)
        r.nomi.append(rec.fieldName(i));
    while (query.next()) {
        QStringList riga;
        for (int i = 0; i < rec.count(); ++i)
            riga.append(query.value(i).isNull() ? QString() : query.value(i).toString());
        r.righe.append(riga);
    }
    return r;
}

QDate iso(const QString &t)
{
    // Empty or malformed text gives an invalid QDate, which the cases without a period pass along.
    return QDate::fromString(t, Qt::ISODate);
}

// The contact and path columns every search result ends with; the headers test appends them to
// each kind's own columns.
const QStringList ColonneFinali = {"Codice", "RagSoc", "Contatto", "email", "TelCasa", "TelUfficio",
                                   "Cellulare", "fax", "Percorso", "id"};
} // namespace

class TestQueryRicerca : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_stringa;
    QString m_accenti; // an archive of accented texts in upper and lower case

private slots:
    void initTestCase()
    {
        const QString p = m_dir.filePath(QStringLiteral("dati.mdb"));
        CreaDatabase(p);
        RiempiArchivioDiProva(p);
        m_stringa = CostruisciStringaConnessione(p);

        const QString accenti = m_dir.filePath(QStringLiteral("accenti.mdb"));
        CreaDatabase(accenti);
        m_accenti = CostruisciStringaConnessione(accenti);
        // A writable connection, needed for the inserts below.
        Connessione c(m_accenti);
        // Protocollo, tipo, Argomento, Mittente, Dest, Nota, Stampa
        const QList<QStringList> righe = {
            {"1/2024", "CITTÀ", "PERCHÉ NO", "Società Più", "ÈRBA", "PERCHÉ NO", "CITTÀ.pdf"},
            {"2/2024", "Città", "perché no", "SOCIETÀ PIÙ", "èrba", "perché no", "città_2.pdf"},
            {"3/2024", "Citta", "perche no", "Societa Piu", "Erba", "Perche no", "Citta.pdf"},
            {"4/2024", "CITTÁ", "Varie", "Altri", "Altri", "verbale della CITTÀ di Là", "ÀÈÌÒÙ àèìòù.pdf"},
            {"5/2024", "Varie", "Varie", "Altri", "Altri", "àèìòù ÀÈÌÒÙ", "àèìòù ÀÈÌÒÙ.pdf"},
        };
        // All rows are filed on 2024-03-01, so the year 2024 and a whole-year period cover them.
        // Rows 1 and 2 differ only in case, row 3 has no accents and row 4 uses Á where row 1 has
        // À.
        for (const QStringList &r : righe)
            c.Esegui(QStringLiteral("INSERT INTO Posta (DataArchivio, Protocollo, tipo, Argomento, Mittente, Dest, Nota, Stampa) "
                                    "VALUES ('2024-03-01', ?, ?, ?, ?, ?, ?, ?)"),
                     {r.at(0), r.at(1), r.at(2), r.at(3), r.at(4), r.at(5), r.at(6)});
        // Two mails whose subjects differ in case and in the accent on the last letter.
        c.Esegui(QStringLiteral("INSERT INTO email (Id, Mittente, Oggetto, Data, Testo) VALUES "
                                "(1, 'Comune', 'VERBALE DELLA CITTÀ', '2024-03-01', 'testo'), "
                                "(2, 'Comune', 'verbale della citta', '2024-03-01', 'testo')"));
        // Two transports whose sender references differ in case and in the accent on the O.
        c.Esegui(QStringLiteral("INSERT INTO email (Id, NrBD, DataBD, NrLDV, DataLDV, RifMitt) VALUES "
                                "(3, 'BD1', '2024-03-01', 'LDV1', '2024-03-01', 'Però-ÀB'), "
                                "(4, 'BD2', '2024-03-01', 'LDV2', '2024-03-01', 'Pero-AB')"));
    }

    void casi_data()
    {
        QTest::addColumn<int>("ricerca");
        QTest::addColumn<QString>("inizio");
        QTest::addColumn<QString>("fine");
        QTest::addColumn<bool>("periodo");
        QTest::addColumn<QString>("valore");
        QTest::addColumn<QString>("anno");
        QTest::addColumn<int>("corrispondenza");
        QTest::addColumn<QStringList>("protocolli");
        QTest::addColumn<bool>("ordinati");

        // The match kinds are passed as int, to fit in a data table column.
        const int esatta = int(Corrispondenza::Esatta), inizia = int(Corrispondenza::IniziaCon),
                  contiene = int(Corrispondenza::Contiene);
        const QString g1 = "2024-01-01", g31 = "2024-01-31";
        // Adds one row per call; with ordinati false both lists are sorted before they are
        // compared.
        auto caso = [](const char *nome, Ricerca r, const QString &da, const QString &a, bool periodo,
                       const QString &valore, const QString &anno, int corr, const QStringList &attesi, bool ordinati) {
            QTest::newRow(nome) << int(r) << da << a << periodo << valore << anno << corr << attesi << ordinati;
        };

        // Period bounds: both days included, compared as dates.
        caso("data: gennaio", Ricerca::DataArch, g1, g31, true, "", "", 0, {"1/2024", "12/2024", "2/2024"}, true);
        caso("data: un giorno", Ricerca::DataArch, "2024-02-01", "2024-02-01", true, "", "", 0, {"3/2024"}, true);
        caso("data: dicembre 2023", Ricerca::DataArch, "2023-12-01", "2023-12-31", true, "", "", 0, {"4/2023"}, true);
        // A start after the end gives no rows, not an error.
        caso("data: inizio dopo la fine", Ricerca::DataArch, g31, g1, true, "", "", 0, {}, true);

        // The protocol is matched as text.
        caso("protocollo", Ricerca::Protocollo, "", "", false, "1", "2024", 0, {"1/2024"}, true);
        caso("protocollo: altro anno", Ricerca::Protocollo, "", "", false, "4", "2023", 0, {"4/2023"}, true);
        // The protocol is text like "1/2024", so "01" and " 1" do not match "1".
        caso("protocollo: zero davanti", Ricerca::Protocollo, "", "", false, "01", "2024", 0, {}, true);
        caso("protocollo: spazio davanti", Ricerca::Protocollo, "", "", false, " 1", "2024", 0, {}, true);
        caso("protocollo: anno sbagliato", Ricerca::Protocollo, "", "", false, "1", "2023", 0, {}, true);
        // A quoted condition is just a protocol that does not exist.
        caso("protocollo: apici", Ricerca::Protocollo, "", "", false, "1' OR '1'='1", "2024", 0, {}, true);

        caso("tipo e periodo", Ricerca::TipoDoc, g1, g31, true, "Fattura", "", 0, {"1/2024"}, true);
        // With a period, Tutti lists every type of January, in the order given.
        caso("tipo: Tutti nel periodo", Ricerca::TipoDoc, g1, g31, true, "Tutti", "", 0,
             {"12/2024", "2/2024", "1/2024"}, true);
        // Without a period the dates are ignored and every year counts; the order is not checked.
        caso("tipo senza periodo", Ricerca::TipoDoc, g1, g1, false, "Fattura", "", 0, {"1/2024", "3/2024", "4/2023"},
             false);
        caso("tipo: Tutti senza periodo", Ricerca::TipoDoc, g1, g1, false, "Tutti", "", 0,
             {"1/2024", "2/2024", "3/2024", "4/2023", "5/2024", "7/2024", "8/2025", "12/2024"}, false);
        caso("tipo: apice", Ricerca::TipoDoc, g1, g1, false, "D'DT", "", 0, {}, true);

        caso("argomento e periodo", Ricerca::Argomento, g1, "2024-02-29", true, "Contratti", "", 0,
             {"1/2024", "3/2024"}, true);
        caso("argomento: Tutti nel periodo", Ricerca::Argomento, g1, g31, true, "Tutti", "", 0,
             {"1/2024", "12/2024", "2/2024"}, true);
        caso("argomento senza periodo", Ricerca::Argomento, g1, g1, false, "Varie", "", 0,
             {"4/2023", "5/2024", "7/2024", "8/2025"}, true);

        caso("descrizione esatta", Ricerca::Descrizione, "", "", false, "Rinnovo contratto", "2024", esatta,
             {"1/2024"}, false);
        caso("descrizione esatta: altro anno", Ricerca::Descrizione, "", "", false, "Rinnovo contratto", "2023",
             esatta, {}, false);
        // The year takes in its last day, 31 December, and the next row shows 1 January belongs to
        // the next year.
        caso("anno: ultimo giorno", Ricerca::Descrizione, "", "", false, "Fine anno", "2024", esatta, {"7/2024"},
             false);
        caso("anno: primo giorno", Ricerca::Descrizione, "", "", false, "Fine anno", "2025", esatta, {"8/2025"},
             false);
        // An exact empty description finds the filing that has no note.
        caso("descrizione vuota: senza nota", Ricerca::Descrizione, "", "", false, "", "2024", esatta, {"5/2024"},
             false);
        caso("descrizione inizia", Ricerca::Descrizione, "", "", false, "Rinnovo", "2024", inizia,
             {"1/2024", "12/2024"}, false);
        // The percent sign and the underscore are literal in every LIKE search.
        caso("descrizione contiene %", Ricerca::Descrizione, "", "", false, "100%", "2024", contiene, {"2/2024"},
             false);
        caso("descrizione contiene _", Ricerca::Descrizione, "", "", false, "o_c", "2023", contiene, {"4/2023"},
             false);
        // The same "o_c" finds nothing in 2024, since no 2024 note holds a real underscore there.
        caso("descrizione: _ non e' un jolly", Ricerca::Descrizione, "", "", false, "o_c", "2024", contiene, {},
             false);
        caso("descrizione: apice", Ricerca::Descrizione, "", "", false, "O'Brien", "2024", contiene, {"2/2024"},
             false);
        // "%" as a prefix is literal too, so it matches nothing.
        caso("descrizione: solo %", Ricerca::Descrizione, "", "", false, "%", "2024", inizia, {}, false);

        // Name searches use the stored file name, with the same literal % and _.
        caso("nome esatto", Ricerca::NomeDoc, "", "", false, "1_2024.pdf", "2024", esatta, {"1/2024"}, false);
        caso("nome inizia con 1_", Ricerca::NomeDoc, "", "", false, "1_", "2024", inizia, {"1/2024"}, false);
        caso("nome contiene _b", Ricerca::NomeDoc, "", "", false, "_b", "2024", contiene, {"5/2024"}, false);
        caso("nome inizia con a%", Ricerca::NomeDoc, "", "", false, "a%", "2024", inizia, {}, false);

        caso("mittente", Ricerca::Mitt, g1, g31, true, "Rossi", "", 0, {"1/2024"}, true);
        // The sender "Rossi%" is picked as a value, not as a pattern, so "Rossi" and "Rossi%" find
        // different rows.
        caso("mittente con %", Ricerca::Mitt, g1, g31, true, "Rossi%", "", 0, {"12/2024"}, true);
        caso("mittente con apice", Ricerca::Mitt, g1, g31, true, "O'Brien", "", 0, {"2/2024"}, true);
        // Tutti keeps only the period; the next row checks that December 2023 finds its own
        // filing.
        caso("mittente: Tutti per tipo e data", Ricerca::Mitt, g1, g31, true, "Tutti", "", 0,
             {"12/2024", "2/2024", "1/2024"}, true);
        caso("mittente: Tutti a dicembre", Ricerca::Mitt, "2023-12-01", "2023-12-31", true, "Tutti", "", 0,
             {"4/2023"}, true);

        caso("destinatario", Ricerca::Dest, g1, "2024-02-29", true, "Verdi", "", 0, {"2/2024", "3/2024"}, true);
        caso("destinatario: Tutti", Ricerca::Dest, g1, g31, true, "Tutti", "", 0, {"12/2024", "2/2024", "1/2024"},
             true);
    }

    void casi()
    {
        QFETCH(int, ricerca);
        QFETCH(QString, inizio);
        QFETCH(QString, fine);
        QFETCH(bool, periodo);
        QFETCH(QString, valore);
        QFETCH(QString, anno);
        QFETCH(int, corrispondenza);
        QFETCH(QStringList, protocolli);
        QFETCH(bool, ordinati);

        // The kind travels as int in the table and is turned back here.
        const Ricerca r = Ricerca(ricerca);
        CriteriRicerca c;
        c.inizio = iso(inizio);
        c.fine = iso(fine);
        c.periodo = periodo;
        c.valore = valore;
        c.anno = anno;
        c.corrispondenza = Corrispondenza(corrispondenza);
        // Every case must pass the checks before its query is built.
        QCOMPARE(ControllaCriteri(r, c), QString());

        const Interrogazione q = CostruisciQuery(r, c);
        // Every value is bound, none pasted.
        QCOMPARE(q.sql.count(QLatin1Char('?')), q.parametri.size());
        const Risultato ris = esegui(m_stringa, q);
        // The Protocollo column is found by name, because its place differs from one kind to
        // another.
        const int colonnaProtocollo = int(ris.nomi.indexOf(QStringLiteral("Protocollo")));
        QStringList trovati;
        for (const QStringList &riga : ris.righe)
            trovati.append(riga.at(colonnaProtocollo));
        // Unordered cases compare as sets, by sorting both sides.
        if (!ordinati) {
            trovati.sort();
            protocolli.sort();
        }
        QCOMPARE(trovati, protocolli);
    }

    // Accented letters without case in every kind of search, run as the
    // search windows run them: through the lookup's own connection.
    void lettereAccentate_data()
    {
        QTest::addColumn<int>("ricerca");
        QTest::addColumn<QString>("valore");
        QTest::addColumn<int>("corrispondenza");
        QTest::addColumn<QStringList>("protocolli");
        const int esatta = int(Corrispondenza::Esatta), inizia = int(Corrispondenza::IniziaCon),
                  contiene = int(Corrispondenza::Contiene);
        auto caso = [](const char *nome, Ricerca r, const QString &valore, int k, const QStringList &attesi) {
            QTest::newRow(nome) << int(r) << valore << k << attesi;
        };
        // Grave-accented città matches the CITTÀ and Città rows, whatever the case.
        caso("tipo città", Ricerca::TipoDoc, "città", esatta, {"1/2024", "2/2024"});
        caso("tipo CITTÀ", Ricerca::TipoDoc, "CITTÀ", esatta, {"1/2024", "2/2024"});
        // Á and À are different letters, so the acute form finds only row 4.
        caso("tipo CITTÁ: altro accento", Ricerca::TipoDoc, "cittá", esatta, {"4/2024"});
        // CITTA without an accent finds only the unaccented row: case is folded, accents are not.
        caso("tipo Citta: senza accento", Ricerca::TipoDoc, "CITTA", esatta, {"3/2024"});
        caso("argomento", Ricerca::Argomento, "Perché No", esatta, {"1/2024", "2/2024"});
        caso("mittente", Ricerca::Mitt, "società più", esatta, {"1/2024", "2/2024"});
        caso("destinatario: accento in testa", Ricerca::Dest, "Èrba", esatta, {"1/2024", "2/2024"});
        caso("descrizione esatta", Ricerca::Descrizione, "PERCHÉ NO", esatta, {"1/2024", "2/2024"});
        caso("descrizione esatta senza accento", Ricerca::Descrizione, "perche NO", esatta, {"3/2024"});
        caso("descrizione inizia senza accento", Ricerca::Descrizione, "PERCH", inizia, {"1/2024", "2/2024", "3/2024"});
        caso("descrizione inizia con accento", Ricerca::Descrizione, "perchÉ", inizia, {"1/2024", "2/2024"});
        // Contains finds città inside the CITTÀ of row 4's note.
        caso("descrizione contiene", Ricerca::Descrizione, "città", contiene, {"4/2024"});
        // LÀ is found in "Là" in row 4's note.
        caso("descrizione contiene, non è un jolly", Ricerca::Descrizione, "LÀ", contiene, {"4/2024"});
        // More accented letters than the index ranges are made for.
        caso("descrizione esatta, dieci accenti", Ricerca::Descrizione, "ÀÈÌÒÙ àèìòù", esatta, {"5/2024"});
        caso("descrizione inizia, sette accenti", Ricerca::Descrizione, "àèìòù àè", inizia, {"5/2024"});
        // An exact name matches both rows whose names differ only in the case of their accented
        // letters.
        caso("nome esatto", Ricerca::NomeDoc, "àèìòù àèìòù.pdf", esatta, {"4/2024", "5/2024"});
        caso("nome inizia", Ricerca::NomeDoc, "città", inizia, {"1/2024", "2/2024"});
        caso("nome contiene", Ricerca::NomeDoc, "ìò", contiene, {"4/2024", "5/2024"});
    }

    void lettereAccentate()
    {
        QFETCH(int, ricerca);
        QFETCH(QString, valore);
        QFETCH(int, corrispondenza);
        QFETCH(QStringList, protocolli);
        CriteriRicerca c;
        // The whole of 2024 as period and as year, so only the value and the match kind decide.
        c.inizio = iso("2024-01-01");
        c.fine = iso("2024-12-31");
        c.valore = valore;
        c.anno = QStringLiteral("2024");
        c.corrispondenza = Corrispondenza(corrispondenza);
        const Interrogazione q = CostruisciQuery(Ricerca(ricerca), c);
        // Opened the way the search windows open it, on the accented archive.
        const RecordsetZoziror rs = RecordsetZoziror::Apri(m_accenti, q.sql, q.parametri);
        int colonna = 0;
        // Scans the header for Protocollo; every kind's result holds that column.
        while (rs.colonna(colonna).nome != QLatin1String("Protocollo"))
            ++colonna;
        QStringList trovati;
        for (int r = 0; r < rs.numeroRighe(); ++r)
            trovati.append(rs.cella(r, colonna));
        trovati.sort();
        QCOMPARE(trovati, protocolli);
    }

    // The mail and transport filters compare letters the same way.
    void postaETrasportiSenzaMaiuscole()
    {
        auto id = [this](const Interrogazione &q) {
            const RecordsetZoziror rs = RecordsetZoziror::Apri(m_accenti, q.sql, q.parametri);
            int colonna = 0;
            while (rs.colonna(colonna).nome != QLatin1String("Id"))
                ++colonna;
            QStringList ids;
            for (int r = 0; r < rs.numeroRighe(); ++r)
                ids.append(rs.cella(r, colonna));
            return ids;
        };
        // città finds mail 1 (CITTÀ) but not mail 2, whose citta has no accent.
        QCOMPARE(id(QueryEmailFiltro(QStringLiteral("città"), QStringLiteral("2024"))), QStringList{"1"});
        // Filter 2 compares the sender reference: PERÒ-àb matches Però-ÀB only, not Pero-AB.
        QCOMPARE(id(QueryTrasportiFiltro(QStringLiteral("2"), QStringLiteral("PERÒ-àb"), QStringLiteral("2024"))),
                 QStringList{"3"});
    }

    // The lists give one entry for spellings that differ in case only, the
    // search lists and the filing window's lookups alike.
    void elenchiSenzaDoppioni()
    {
        // Spellings that differ in case only give one entry, here CITTÀ for CITTÀ and Città; Citta
        // and CITTÁ stay apart.
        QCOMPARE(CaricaElenco(Ricerca::TipoDoc, m_accenti), (QStringList{"Citta", "CITTÀ", "CITTÁ", "Varie"}));
        QCOMPARE(CaricaElenco(Ricerca::Mitt, m_accenti), (QStringList{"Altri", "Societa Piu", "SOCIETÀ PIÙ"}));
        QCOMPARE(CaricaElenco(Ricerca::Dest, m_accenti), (QStringList{"Altri", "Erba", "ÈRBA"}));
        // ElencoSenzaMaiuscole gives SQL for a table, column and output name; the result must be
        // one column carrying that name.
        const RecordsetZoziror rs = RecordsetZoziror::Apri(
            m_accenti, ElencoSenzaMaiuscole(QStringLiteral("Posta"), QStringLiteral("Tipo"), QStringLiteral("Tipo_Documento")), {});
        QCOMPARE(rs.numeroColonne(), 1);
        QCOMPARE(rs.colonna(0).nome, QStringLiteral("Tipo_Documento"));
        QStringList tipi;
        for (int r = 0; r < rs.numeroRighe(); ++r)
            tipi.append(rs.cella(r, 0));
        QCOMPARE(tipi, (QStringList{"Citta", "CITTÀ", "CITTÁ", "Varie"}));
    }

    void tipoTuttiSenzaPeriodoOrdinaPerTipo()
    {
        CriteriRicerca c;
        c.periodo = false;
        c.valore = QStringLiteral("Tutti");
        // Tutti without a period, with no dates or year set.
        const Risultato ris = esegui(m_stringa, CostruisciQuery(Ricerca::TipoDoc, c));
        QStringList tipi;
        for (const QStringList &riga : ris.righe)
            tipi.append(riga.at(1));
        // The type column is at index 1 for this kind; the rows come sorted by type, and "Tutti"
        // also shows up as a stored type.
        QCOMPARE(tipi, (QStringList{"DDT", "DDT", "Fattura", "Fattura", "Fattura", "Tutti", "Verbale", "Verbale"}));
    }

    void intestazioniDelleColonne_data()
    {
        QTest::addColumn<int>("ricerca");
        // One row per search kind, named after its variant.
        for (const Ricerca r : TutteLeRicerche())
            QTest::newRow(VarianteDi(r).nome) << int(r);
    }

    void intestazioniDelleColonne()
    {
        QFETCH(int, ricerca);
        const Ricerca r = Ricerca(ricerca);
        CriteriRicerca c;
        // A wide period, Tutti and a valid year, so every kind builds a query that runs.
        c.inizio = iso("2000-01-01");
        c.fine = iso("2099-12-31");
        c.valore = QStringLiteral("Tutti");
        c.anno = QStringLiteral("2024");
        const Risultato ris = esegui(m_stringa, CostruisciQuery(r, c));
        // Each kind's own columns followed by ColonneFinali, NumeroColonneArchivio in all; Stampa
        // sits where PosizioneStampa says for the kind, Percorso at its fixed place.
        QCOMPARE(ris.nomi, VarianteDi(r).colonne + ColonneFinali);
        QCOMPARE(ris.nomi.size(), NumeroColonneArchivio);
        QCOMPARE(ris.nomi.at(PosizioneStampa(r)), QStringLiteral("Stampa"));
        QCOMPARE(ris.nomi.at(PosizionePercorso), QStringLiteral("Percorso"));
    }

    void rigaDellaModifica()
    {
        // The edit query for January 2024: three rows, all with the archive columns and then the
        // contact columns.
        const Risultato ris = esegui(m_stringa, QueryModifica(iso("2024-01-01"), iso("2024-01-31")));
        QCOMPARE(ris.nomi,
                 (QStringList{"Stampa", "DataArchivio", "Descrizione", "Protocollo", "TipoDoc", "Argomento", "NumDoc",
                              "Data_Doc", "Mittente", "Destinatario", "Data_Sped", "Data_Ric"}
                  + ColonneFinali));
        QCOMPARE(ris.righe.size(), 3);
        QHash<QString, QStringList> perProtocollo;
        for (const QStringList &riga : ris.righe)
            perProtocollo.insert(riga.at(3), riga);

        const QStringList conContatto = perProtocollo.value("1/2024");
        QCOMPARE(conContatto,
                 (QStringList{"1_2024.pdf", "2024-01-01", "Rinnovo contratto", "1/2024", "Fattura", "Contratti", "N1",
                              "2023-12-28", "Rossi", "Bianchi", "", "", "C001", "Alfa Srl", "Mario",
                              "alfa@example.com", "011", "012", "333", "014", "", "1"}));

        // No contact: 13-19 and 21 empty, 12 and 20 as the archive row holds them.
        const QStringList senza = perProtocollo.value("2/2024");
        QCOMPARE(senza.size(), NumeroColonneArchivio);
        QCOMPARE(senza.at(0), QStringLiteral("2_2024.pdf"));
        QCOMPARE(senza.at(12), QStringLiteral("X9"));
        QCOMPARE(senza.at(20), QStringLiteral("/srv/documenti"));
        // Checks each empty column, naming its index when one fails.
        for (int i : {13, 14, 15, 16, 17, 18, 19, 21})
            QVERIFY2(senza.at(i).isEmpty(), qPrintable(QString::number(i)));
    }

    void controlli_data()
    {
        QTest::addColumn<int>("ricerca");
        QTest::addColumn<QString>("valore");
        QTest::addColumn<QString>("anno");
        QTest::addColumn<int>("corrispondenza");
        QTest::addColumn<QString>("messaggio");
        const QString anno = QStringLiteral("Anno non valido, inserire l'anno con quattro cifre");
        const QString testo = QStringLiteral("Inserire la stringa da cercare");
        const int esatta = int(Corrispondenza::Esatta);
        auto caso = [](const char *nome, Ricerca r, const QString &valore, const QString &a, int k, const QString &m) {
            QTest::newRow(nome) << int(r) << valore << a << k << m;
        };
        // The year must be exactly four digits: 24, 1e03, empty, " 202" and 20245 are all refused.
        caso("anno di due cifre", Ricerca::Protocollo, "1", "24", esatta, anno);
        caso("anno 1e03", Ricerca::Descrizione, "x", "1e03", esatta, anno);
        caso("anno vuoto", Ricerca::NomeDoc, "x", "", esatta, anno);
        caso("anno con spazio", Ricerca::NomeDoc, "x", " 202", esatta, anno);
        caso("anno di cinque cifre", Ricerca::Protocollo, "1", "20245", esatta, anno);
        caso("anno buono", Ricerca::Protocollo, "1", "2024", esatta, "");
        // A protocol search needs a number even when the year is valid.
        caso("protocollo vuoto", Ricerca::Protocollo, "", "2024", esatta, "Inserire il numero di protocollo da cercare");
        caso("testo vuoto, inizia con", Ricerca::Descrizione, "", "2024", int(Corrispondenza::IniziaCon), testo);
        caso("testo vuoto, contiene", Ricerca::Descrizione, "", "2024", int(Corrispondenza::Contiene), testo);
        // An exact description may be empty, yet its year is still checked, as the next rows show.
        caso("testo vuoto, frase esatta", Ricerca::Descrizione, "", "2024", esatta, "");
        caso("testo vuoto, anno sbagliato", Ricerca::Descrizione, "", "24", esatta, anno);
        caso("nome vuoto", Ricerca::NomeDoc, "", "2024", esatta, testo);
        // Type and sender are chosen from a list, so they need no year but a value.
        caso("tipo vuoto", Ricerca::TipoDoc, "", "", esatta, "Selezionare il tipo di documento da cercare");
        caso("mittente vuoto", Ricerca::Mitt, "", "", esatta, "Selezionare il mittente da cercare");
        // A search by date needs neither value nor year.
        caso("solo periodo", Ricerca::DataArch, "", "", esatta, "");
    }

    void controlli()
    {
        QFETCH(int, ricerca);
        QFETCH(QString, valore);
        QFETCH(QString, anno);
        QFETCH(int, corrispondenza);
        QFETCH(QString, messaggio);
        CriteriRicerca c;
        c.valore = valore;
        c.anno = anno;
        c.corrispondenza = Corrispondenza(corrispondenza);
        QCOMPARE(ControllaCriteri(Ricerca(ricerca), c), messaggio);
    }

    void elenchi()
    {
        // Distinct values in sorted order, including a stored type "Tutti" and the sender
        // "Rossi%".
        QCOMPARE(CaricaElenco(Ricerca::TipoDoc, m_stringa), (QStringList{"DDT", "Fattura", "Tutti", "Verbale"}));
        QCOMPARE(CaricaElenco(Ricerca::Mitt, m_stringa), (QStringList{"Gialli", "O'Brien", "Rossi", "Rossi%"}));
        QCOMPARE(CaricaElenco(Ricerca::Dest, m_stringa), (QStringList{"Bianchi", "Neri", "Verdi"}));
        QCOMPARE(CaricaElenco(Ricerca::Argomento, m_stringa), (QStringList{"Contratti", "Forniture", "Varie"}));
    }

    void elencoDiUnArchivioVuoto()
    {
        const QString p = m_dir.filePath(QStringLiteral("vuoto.mdb"));
        CreaDatabase(p);
        // An archive with no rows gives an empty list, not an error.
        QCOMPARE(CaricaElenco(Ricerca::TipoDoc, CostruisciStringaConnessioneSicura(p)), QStringList());
    }

    void databaseAssenteOGuasto()
    {
        // A missing file and a file that is no database both throw Errore.
        QVERIFY_THROWS_EXCEPTION(Errore, CaricaElenco(Ricerca::TipoDoc, CostruisciStringaConnessioneSicura(
                                                                            m_dir.filePath("manca.mdb"))));
        const QString guasto = m_dir.filePath(QStringLiteral("guasto.mdb"));
        QFile f(guasto);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("questo non e' un database");
        f.close();
        QVERIFY_THROWS_EXCEPTION(Errore, CaricaElenco(Ricerca::Mitt, CostruisciStringaConnessioneSicura(guasto)));
    }

    void modelliLike_data()
    {
        QTest::addColumn<QString>("testo");
        QTest::addColumn<int>("corrispondenza");
        QTest::addColumn<QString>("modello");
        // A prefix gets a trailing %, contains wraps the text in %, and %, _ and the backslash are
        // escaped with a backslash: 1%_ becomes 1\%\_% and a\b becomes %a\\b%.
        QTest::newRow("inizia") << "ab" << int(Confronto::IniziaCon) << "ab%";
        QTest::newRow("contiene") << "ab" << int(Confronto::Contiene) << "%ab%";
        QTest::newRow("jolly") << "1%_" << int(Confronto::IniziaCon) << "1\\%\\_%";
        QTest::newRow("barra") << "a\\b" << int(Confronto::Contiene) << "%a\\\\b%";
    }

    void modelliLike()
    {
        QFETCH(QString, testo);
        QFETCH(int, corrispondenza);
        QFETCH(QString, modello);
        QCOMPARE(ModelloLike(testo, Confronto(corrispondenza)), modello);
    }

    void likeConBarraRovesciata()
    {
        Connessione c(m_stringa);
        // Stores the notes C:\doc\x and C:docx; a prefix search for C:\doc must find only the
        // first, so the backslash is matched as a letter.
        c.Esegui(QStringLiteral("INSERT INTO Posta (Protocollo, DataArchivio, Nota) VALUES "
                                "('90/2022', '2022-05-05', 'C:\\doc\\x'), ('91/2022', '2022-05-05', 'C:docx')"));
        CriteriRicerca k;
        k.valore = QStringLiteral("C:\\doc");
        k.anno = QStringLiteral("2022");
        k.corrispondenza = Corrispondenza::IniziaCon;
        const Risultato ris = esegui(m_stringa, CostruisciQuery(Ricerca::Descrizione, k));
        QCOMPARE(ris.righe.size(), 1);
        QCOMPARE(ris.righe.at(0).at(1), QStringLiteral("90/2022"));
        // Removes the rows so that later tests see the archive unchanged.
        c.Esegui(QStringLiteral("DELETE FROM Posta WHERE Protocollo IN ('90/2022', '91/2022')"));
    }

    // Year 0000 has four digits too; it must not reach the filings without a date.
    void annoZeroNonTrovaLeDateVuote()
    {
        Connessione c(m_stringa);
        // A filing with an empty date and an empty note.
        c.Esegui(QStringLiteral("INSERT INTO Posta (Protocollo, DataArchivio, Nota, Stampa) VALUES "
                                "('92/2022', '', '', 'senza_data.pdf')"));
        CriteriRicerca k;
        k.anno = QStringLiteral("0000");
        // 0000 passes the four-digit check, so only the query keeps the empty date out.
        QCOMPARE(ControllaCriteri(Ricerca::Descrizione, k), QString());
        const Risultato ris = esegui(m_stringa, CostruisciQuery(Ricerca::Descrizione, k));
        // Deleted before the comparison, so the row goes even when the check fails.
        c.Esegui(QStringLiteral("DELETE FROM Posta WHERE Protocollo = '92/2022'"));
        QCOMPARE(ris.righe.size(), 0);
    }

    void percorsi_data()
    {
        QTest::addColumn<QString>("stampa");
        QTest::addColumn<QString>("percorso");
        QTest::addColumn<QString>("atteso");
        // An empty path takes the documents folder given as third argument; a set path takes its
        // place.
        QTest::newRow("cartella documenti") << "1_2024.pdf" << "" << "/archivio/PDF/1_2024.pdf";
        QTest::newRow("cartella propria") << "1_2024.pdf" << "/srv/doc" << "/srv/doc/1_2024.pdf";
        // A name with a slash or backslash, or an empty name, gives an empty path.
        QTest::newRow("nome con barra") << "../segreto" << "" << "";
        QTest::newRow("nome vuoto") << "" << "/srv/doc" << "";
        QTest::newRow("nome con rovesciata") << "a\\b.pdf" << "" << "";
    }

    void percorsi()
    {
        QFETCH(QString, stampa);
        QFETCH(QString, percorso);
        QFETCH(QString, atteso);
        QCOMPARE(PercorsoFileArchiviato(stampa, percorso, QStringLiteral("/archivio/PDF")), atteso);
    }
};

QTEST_GUILESS_MAIN(TestQueryRicerca)
#include "test_queryricerca.moc"
