/*
 * Qt Test cases for the anagrafica routines and the frmAnagrafica window. For each test, init
 * loads a ProgrammaDiProva in server mode and opens a Connessione from the shared connection
 * string; cleanup drops that connection first, checks that the shared state holds none, then drops
 * the program. Routine tests call InserisciAnagrafica and AggiornaAnagrafica inside transactions
 * and read rows back through riga and conta. Window tests type into the eight boxes named in
 * NomiCaselle, press buttons, and compare the messages captured by RegistratoreMessaggi with the
 * table's contents.
 */
#include "Connessione.h"
#include "LookupDiProva.h"
#include "ProgrammaDiProva.h"
#include "RegistratoreMessaggi.h"
#include "RegistroFinestre.h"
#include "RoutineAnagrafica.h"
#include "StatoCondiviso.h"
#include "StringaConnessione.h"
#include "frmAnagrafica.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>

#include <memory>

namespace
{
// The order of the boxes matches the column order in riga, so a list of box texts compares
// directly with a row.
const QStringList NomiCaselle = {"txtCodCli", "txtRagSoc", "txtContact", "txtEmail",
                                 "txtCasa", "txtUfficio", "txtCell", "txtFax"};

// One row of anagrafica: the eight columns, Null read as "<null>".
QStringList riga(Connessione &c, qlonglong id)
{
    // The id is bound as a qlonglong, so ids past 32 bits still match their row.
    QSqlQuery q = c.Esegui(QStringLiteral("SELECT Codice, RagSoc, Contatto, email, TelCasa, TelUfficio, "
                                          "Cellulare, fax FROM anagrafica WHERE id = ?"),
                           {id});
    QStringList valori;
    // A missing row gives an empty list, so a comparison fails visibly rather than reading an
    // invalid record.
    if (q.next()) {
        for (int i = 0; i < 8; ++i)
            valori.append(q.value(i).isNull() ? QStringLiteral("<null>") : q.value(i).toString());
    }
    return valori;
}


// Counts every row. The tests rely on each one starting with an empty table: one insert gives 1,
// and a rollback gives 0 again.
qlonglong conta(Connessione &c)
{
    QSqlQuery q = c.Esegui(QStringLiteral("SELECT COUNT(*) FROM anagrafica"));
    q.next();
    return q.value(0).toLongLong();
}
} // namespace

class TestAnagrafica : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgrammaDiProva> m_programma;
    // Declared after m_programma, so even without cleanup the connection is destroyed before the
    // program.
    std::unique_ptr<Connessione> m_db;

    Connessione &db() { return *m_db; }

    // i indexes NomiCaselle: 0 is the code and 7 the fax.
    QLineEdit *casella(QWidget &w, int i) { return w.findChild<QLineEdit *>(NomiCaselle.at(i)); }

    // valori.value(i) returns an empty string past the end, so a short list clears the remaining
    // boxes. Example: {"C1", "Alfa", "Anna"} fills three boxes and empties the other five.
    void compila(QWidget &w, const QStringList &valori)
    {
        for (int i = 0; i < NomiCaselle.size(); ++i) {
            casella(w, i)->clear();
            QTest::keyClicks(casella(w, i), valori.value(i));
        }
    }

    QStringList caselle(QWidget &w)
    {
        QStringList t;
        for (int i = 0; i < NomiCaselle.size(); ++i)
            t.append(casella(w, i)->text());
        return t;
    }

    void salva(QWidget &w) { QTest::mouseClick(w.findChild<QPushButton *>("cmdSalva"), Qt::LeftButton); }

private slots:
    void init()
    {
        // The program is loaded before the connection is made, because the connection string is
        // read from the state it sets up.
        m_programma = std::make_unique<ProgrammaDiProva>();
        m_programma->caricaModoServer();
        m_db = std::make_unique<Connessione>(Stato().StringaConnessione);
    }

    void cleanup()
    {
        m_db.reset();
        // Releasing the test's own connection must leave no connection held in the shared state.
        QVERIFY(!Stato().ConnessioneDB);
        m_programma.reset();
    }

    // Routines

    void inserisceLaRigaERestituisceIlSuoId()
    {
        // Ids past 32 bits stay whole.
        db().Esegui(QStringLiteral("INSERT INTO anagrafica (id, Codice) VALUES (5000000000, 'VECCHIO')"));
        db().IniziaTransazione();
        // Elements left out are stored as empty texts, not Null.
        const QString primo = InserisciAnagrafica(db(), {"C1", "L'Arte", "Anna"});
        const QString secondo = InserisciAnagrafica(db(), {"C2", "Beta", "", "b@x.it", "", "", "", "06 123"});
        db().ConfermaTransazione();
        // The new ids follow the existing 5000000000 and come back as text with every digit.
        QCOMPARE(primo, QStringLiteral("5000000001"));
        QCOMPARE(secondo, QStringLiteral("5000000002"));
        QCOMPARE(riga(db(), primo.toLongLong()), (QStringList{"C1", "L'Arte", "Anna", "", "", "", "", ""}));
        QCOMPARE(riga(db(), secondo.toLongLong()), (QStringList{"C2", "Beta", "", "b@x.it", "", "", "", "06 123"}));
    }

    void ilRollbackAnnullaLInserimento()
    {
        db().IniziaTransazione();
        InserisciAnagrafica(db(), {"C1", "Alfa", "Anna", "", "", "", "", ""});
        // The insert is already visible inside its own transaction, before the rollback.
        QCOMPARE(conta(db()), 1);
        db().AnnullaTransazione();
        QCOMPARE(conta(db()), 0);
    }

    void aggiornaSoloLaRigaDelSuoId()
    {
        db().IniziaTransazione();
        const QString id = InserisciAnagrafica(db(), {"C1", "Alfa", "Anna", "", "", "", "", ""});
        const QString altro = InserisciAnagrafica(db(), {"C2", "Beta", "Bruno", "", "", "", "", ""});
        // The ninth element is the id of the row to update.
        AggiornaAnagrafica(db(), {"C1B", "Alfa's", "", "a@x.it", "1", "2", "3", "4", id});
        // An id that matches no row is refused, never taken as saved.
        try {
            // An id with no matching row must throw ErroreIdAnagrafica; the transaction is still
            // committed afterwards.
            AggiornaAnagrafica(db(), {"X", "X", "X", "", "", "", "", "", "99999999999"});
            QFAIL("no refusal");
        } catch (const Errore &e) {
            QCOMPARE(e.Numero(), ErroreIdAnagrafica);
        }
        db().ConfermaTransazione();
        QCOMPARE(riga(db(), id.toLongLong()), (QStringList{"C1B", "Alfa's", "", "a@x.it", "1", "2", "3", "4"}));
        QCOMPARE(riga(db(), altro.toLongLong()), (QStringList{"C2", "Beta", "Bruno", "", "", "", "", ""}));
        QCOMPARE(conta(db()), 2);
    }

    void aggiornaSenzaIdValidoRifiuta_data()
    {
        QTest::addColumn<QStringList>("dati");
        const QStringList contatto = {"X", "X", "X", "", "", "", "", ""};
        // Four ids that must all be refused with the same error: an empty one, a missing ninth
        // element, a non-numeric one, and one carrying SQL text.
        QTest::newRow("id vuoto") << contatto + QStringList{""};
        QTest::newRow("id mancante") << contatto;
        QTest::newRow("id non numerico") << contatto + QStringList{"abc"};
        QTest::newRow("id con SQL") << contatto + QStringList{"1 OR 1=1"};
    }

    void aggiornaSenzaIdValidoRifiuta()
    {
        QFETCH(QStringList, dati);
        db().IniziaTransazione();
        const QString id = InserisciAnagrafica(db(), {"C1", "Alfa", "Anna", "", "", "", "", ""});
        try {
            AggiornaAnagrafica(db(), dati);
            QFAIL("no refusal");
        } catch (const Errore &e) {
            QCOMPARE(e.Numero(), ErroreIdAnagrafica);
            QCOMPARE(e.Descrizione(), QStringLiteral("Contatto da aggiornare non indicato: nessuna anagrafica modificata."));
        }
        // The caller's transaction is still there to commit or roll back.
        QVERIFY(db().InTransazione());
        // Committing shows that the inserted row came through the refused update unchanged.
        db().ConfermaTransazione();
        QCOMPARE(riga(db(), id.toLongLong()), (QStringList{"C1", "Alfa", "Anna", "", "", "", "", ""}));
    }

    // Window

    void finestraChiusaSottoIlMessaggio()
    {
        // Heap-allocated because the callback deletes the window while its message is open. The
        // save must still report once and write the row.
        RegistratoreMessaggi messaggi;
        auto *w = new frmAnagrafica;
        w->show();
        compila(*w, {"C1", "Alfa", "Anna"});
        messaggi.mentreAperto([w](const Messaggio &) { delete w; });
        w->findChild<QPushButton *>("cmdSalva")->click();
        QCOMPARE(messaggi.testi(), QStringList{"Anagrafica aggiunta correttamente."});
        QCOMPARE(conta(db()), 1);
    }

    void salvaRifiutaICampiMancanti_data()
    {
        QTest::addColumn<QStringList>("valori");
        QTest::addColumn<QString>("messaggio");
        QTest::newRow("codice vuoto") << QStringList{"", "Alfa", "Anna", "a@x.it", "1", "2", "3", "4"}
                                      << "Manca il codice Cliente/fornitore.";
        // An empty list clears every box, so the first check to fail is the one on the code.
        QTest::newRow("tutto vuoto") << QStringList{} << "Manca il codice Cliente/fornitore.";
        QTest::newRow("ragione sociale vuota") << QStringList{"C1", "", "Anna"} << "Manca la Ragione sociale.";
        QTest::newRow("solo codice e ragione sociale")
            << QStringList{"C1", "Alfa"} << "Specificare almeno un altro parametro per l'inserimento in anagrafica.";
    }

    void salvaRifiutaICampiMancanti()
    {
        QFETCH(QStringList, valori);
        QFETCH(QString, messaggio);
        RegistratoreMessaggi messaggi;
        frmAnagrafica w;
        w.show();
        compila(w, valori);
        salva(w);
        QCOMPARE(messaggi.testi(), QStringList{messaggio});
        QCOMPARE(messaggi.ultimo().icona, Icona::Esclamativa);
        QCOMPARE(messaggi.ultimo().titolo, QStringLiteral("Dossarin"));
        QCOMPARE(conta(db()), 0);
        // After a refusal, the boxes keep what was typed.
        QCOMPARE(caselle(w).mid(0, valori.size()), valori);
    }

    void salvaInserisceUnNuovoContatto()
    {
        RegistratoreMessaggi messaggi;
        frmAnagrafica w;
        w.show();
        compila(w, {"C1", "L'Arte", "", "", "", "", "", "0612345"});
        salva(w);
        QCOMPARE(messaggi.testi(), QStringList{"Anagrafica aggiunta correttamente."});
        QCOMPARE(messaggi.ultimo().icona, Icona::Informazione);
        // QStringList(8) is eight empty strings: after a save, every box is cleared and the window
        // is back in new-contact mode.
        QCOMPARE(caselle(w), QStringList(8));
        QVERIFY(!w.Modifica());
        QSqlQuery q = db().Esegui(QStringLiteral("SELECT id FROM anagrafica"));
        QVERIFY(q.next());
        QCOMPARE(riga(db(), q.value(0).toLongLong()), (QStringList{"C1", "L'Arte", "", "", "", "", "", "0612345"}));
    }

    void laRispostaDellaRicercaCaricaIlContatto()
    {
        db().IniziaTransazione();
        const QString id = InserisciAnagrafica(db(), {"C1", "Alfa", "Anna", "a@x.it", "1", "2", "3", "4"});
        const QString altro = InserisciAnagrafica(db(), {"C2", "Beta", "Bruno", "", "", "", "", "9"});
        db().ConfermaTransazione();

        RegistratoreMessaggi messaggi;
        frmAnagrafica w;
        w.show();
        // Eight field values plus the id: this fills the boxes and switches the window to edit
        // mode.
        w.Cerca_ValoreDiRitorno({"C1", "Alfa", "Anna", "a@x.it", "1", "2", "3", "4", id});
        QCOMPARE(caselle(w), (QStringList{"C1", "Alfa", "Anna", "a@x.it", "1", "2", "3", "4"}));
        QVERIFY(w.Modifica());

        casella(w, 5)->clear();
        QTest::keyClicks(casella(w, 5), QStringLiteral("06 999"));
        salva(w);
        // An update shows the same confirmation text as an insert.
        QCOMPARE(messaggi.testi(), QStringList{"Anagrafica aggiunta correttamente."});
        QCOMPARE(riga(db(), id.toLongLong()), (QStringList{"C1", "Alfa", "Anna", "a@x.it", "1", "06 999", "3", "4"}));
        QCOMPARE(riga(db(), altro.toLongLong()), (QStringList{"C2", "Beta", "Bruno", "", "", "", "", "9"}));
        QCOMPARE(caselle(w), QStringList(8));
        QVERIFY(!w.Modifica());

        // Back in new-contact mode: the next save inserts.
        compila(w, {"C3", "Gamma", "Gino"});
        salva(w);
        QCOMPARE(conta(db()), 3);
    }

    void contattoEliminatoDaUnAltraPostazione()
    {
        const QString id = InserisciAnagrafica(db(), {"C1", "Alfa", "Anna", "", "", "", "", ""});
        RegistratoreMessaggi messaggi;
        frmAnagrafica w;
        w.show();
        w.Cerca_ValoreDiRitorno({"C1", "Alfa", "Anna", "", "", "", "", "", id});
        // The row is deleted behind the window's back, so the save must end with a Critica
        // message.
        db().Esegui(QStringLiteral("DELETE FROM anagrafica WHERE id = ?"), {id.toLongLong()});
        casella(w, 5)->clear();
        QTest::keyClicks(casella(w, 5), QStringLiteral("06 999"));
        salva(w);
        QCOMPARE(messaggi.messaggi().size(), 1);
        QVERIFY(messaggi.testi().constFirst().contains(QStringLiteral("non esiste più")));
        QCOMPARE(messaggi.ultimo().icona, Icona::Critica);
        // The boxes keep what the user typed; nothing was written.
        QCOMPARE(caselle(w), (QStringList{"C1", "Alfa", "Anna", "", "", "06 999", "", ""}));
        QCOMPARE(conta(db()), 0);
    }

    void cercaConIlDialogoDiRicerca()
    {
        // One row has an explicit large id and one gets an automatic id; the search list orders by
        // company name, so row 1 is the one with id 5000000000.
        db().Esegui(QStringLiteral("INSERT INTO anagrafica (id, Codice, RagSoc, Contatto, email, TelCasa, TelUfficio, "
                                   "Cellulare, fax) VALUES (5000000000, 'C2', 'Beta', 'Bruno', 'b@x.it', '1', '2', '3', '4')"));
        db().Esegui(QStringLiteral("INSERT INTO anagrafica (Codice, RagSoc, Contatto, email, TelCasa, TelUfficio, "
                                   "Cellulare, fax) VALUES ('C1', 'Alfa', 'Anna', '', '', '', '', '')"));
        RegistratoreMessaggi messaggi;
        frmAnagrafica w;
        w.show();
        compila(w, {"X", "Scritto", "a mano"});

        // Annulla leaves the boxes and the mode alone.
        QTest::mouseClick(w.findChild<QPushButton *>("cmdCerca"), Qt::LeftButton);
        QWidget *dialogo = dialogoDelLookup();
        QVERIFY(dialogo);
        QCOMPARE(dialogo->windowTitle(), QStringLiteral("Zoziror Anagrafica."));
        QTest::mouseClick(dialogo->findChild<QPushButton *>("CancelButton"), Qt::LeftButton);
        // QTRY_VERIFY polls until the dialog has gone, since it does not close within the click.
        QTRY_VERIFY(!dialogoDelLookup());
        QCOMPARE(caselle(w).mid(0, 3), (QStringList{"X", "Scritto", "a mano"}));
        QVERIFY(!w.Modifica());

        // Ordered by company name: Beta is the second row.
        QTest::mouseClick(w.findChild<QPushButton *>("cmdCerca"), Qt::LeftButton);
        dialogo = dialogoDelLookup();
        QVERIFY(dialogo);
        auto *lista = dialogo->findChild<QAbstractItemView *>("Lista");
        QTRY_COMPARE(lista->model()->rowCount(), 2);
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, lista->visualRect(lista->model()->index(1, 0)).center());
        QTest::mouseClick(dialogo->findChild<QPushButton *>("OKButton"), Qt::LeftButton);
        QTRY_VERIFY(!dialogoDelLookup());
        QCOMPARE(caselle(w), (QStringList{"C2", "Beta", "Bruno", "b@x.it", "1", "2", "3", "4"}));
        QVERIFY(w.Modifica());

        // The id came back whole and the save updates that row.
        casella(w, 2)->clear();
        QTest::keyClicks(casella(w, 2), QStringLiteral("Bruna"));
        salva(w);
        QCOMPARE(messaggi.testi(), QStringList{"Anagrafica aggiunta correttamente."});
        QCOMPARE(riga(db(), 5000000000), (QStringList{"C2", "Beta", "Bruna", "b@x.it", "1", "2", "3", "4"}));
        QCOMPARE(conta(db()), 2);
    }

    void annullaNonCambiaNulla()
    {
        RegistratoreMessaggi messaggi;
        frmAnagrafica w;
        w.show();
        compila(w, {"C1", "Alfa", "Anna"});
        // A reply of {"", ""} leaves the boxes and the mode alone, so the following save inserts a
        // new row.
        w.Cerca_ValoreDiRitorno({"", ""});
        QCOMPARE(caselle(w).mid(0, 3), (QStringList{"C1", "Alfa", "Anna"}));
        QVERIFY(!w.Modifica());
        salva(w);
        QCOMPARE(conta(db()), 1);
    }

    void unRifiutoDelDatabaseLasciaTuttoComEra()
    {
        // A unique code stands in for a database that refuses a duplicate.
        db().Esegui(QStringLiteral("CREATE UNIQUE INDEX codice_unico ON anagrafica(Codice)"));
        db().Esegui(QStringLiteral("INSERT INTO anagrafica (Codice, RagSoc) VALUES ('C1', 'Alfa')"));
        RegistratoreMessaggi messaggi;
        frmAnagrafica w;
        w.show();
        compila(w, {"C1", "Alfa bis", "Anna"});
        salva(w);
        // The message is a number, " - ", then the text.
        QCOMPARE(messaggi.testi(), QStringList{"-2147217887 - Anagrafica già presente in archivio"});
        QCOMPARE(messaggi.ultimo().icona, Icona::Esclamativa);
        QCOMPARE(caselle(w).mid(0, 3), (QStringList{"C1", "Alfa bis", "Anna"}));
        QCOMPARE(conta(db()), 1);
        // The write lock is gone: another station can write.
        db().IniziaTransazione();
        db().AnnullaTransazione();
    }

    void esciChiudeLaFinestraFiglia()
    {
        QMdiArea area;
        area.show();
        // Points the window registry at this area; it is reset to nullptr at the end so later
        // tests do not reach the destroyed area.
        RegistroFinestre::ImpostaArea(&area);
        RegistroFinestre::Registra(QStringLiteral("frmAnagrafica"), [] { return new frmAnagrafica; });
        QWidget *w = RegistroFinestre::Apri(QStringLiteral("frmAnagrafica"));
        QCOMPARE(area.subWindowList().size(), 1);
        QCOMPARE(area.subWindowList().constFirst()->pos(), QPoint(0, 0));
        QTest::mouseClick(w->findChild<QPushButton *>("cmdEsci"), Qt::LeftButton);
        QTRY_VERIFY(!RegistroFinestre::Trova(QStringLiteral("frmAnagrafica")));
        QTRY_VERIFY(area.subWindowList().isEmpty());
        RegistroFinestre::ImpostaArea(nullptr);
    }

    void unDatabaseMancanteVieneRiportato()
    {
        RegistratoreMessaggi messaggi;
        frmAnagrafica w;
        w.show();
        // The connection string is changed after the window is open, so the save fails when it
        // opens the missing database; the boxes and edit mode must survive.
        Stato().StringaConnessione = CostruisciStringaConnessione(m_programma->percorso("manca.mdb"));
        w.Cerca_ValoreDiRitorno({"C1", "Alfa", "Anna", "", "", "", "", "", "1"});
        salva(w);
        QCOMPARE(messaggi.messaggi().size(), 1);
        QVERIFY2(messaggi.ultimo().testo.startsWith(QStringLiteral("-2147467259 - ")), qPrintable(messaggi.ultimo().testo));
        QCOMPARE(messaggi.ultimo().icona, Icona::Critica);
        QCOMPARE(caselle(w).mid(0, 3), (QStringList{"C1", "Alfa", "Anna"}));
        QVERIFY(w.Modifica());
    }
};

// QTEST_MAIN creates the application and runs each private slot, with init and cleanup around
// every test.
QTEST_MAIN(TestAnagrafica)
#include "test_anagrafica.moc"
