/*
 * Drives the protocol counter window the way a user does: it opens the settings window, clicks its
 * button, types into the fields and presses save or cancel. It then checks the stored Protocollo
 * row through a read-only connection, the settings window's label and the recorded message boxes.
 * Each test starts from a fresh ProgrammaDiProva in server mode, a clock fixed at 1 May 2031 and a
 * new message recorder, and cleanup tears these down in reverse order. Data-driven cases cover
 * loading, the number and year ranges, the ordering rules, numbers already held by Posta
 * documents, the year arrows, a NULL number, a missing database and the pure DecidiProtocollo
 * rule.
 */
#include "Connessione.h"
#include "ControlliDiProva.h"
#include "ModificaProtocollo.h"
#include "Orologio.h"
#include "Percorsi.h"
#include "ProgrammaDiProva.h"
#include "RegistratoreMessaggi.h"
#include "RegistroFinestre.h"
#include "StatoCondiviso.h"
#include "StringaConnessione.h"
#include "frmImposta.h"
#include "frmProtocollo.h"
#include "Impostazioni.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <memory>

// Test class run through QTest::qExec; the private helpers are not slots, so only the methods
// under private slots run as tests.
class TestFrmProtocollo : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgrammaDiProva> m_programma;
    // Created after the ini write in init and reset before the program in cleanup, so each test
    // sees only the messages its own clicks produce.
    std::unique_ptr<RegistratoreMessaggi> m_messaggi;
    // QPointer so that it reads null once the window is destroyed; cleanup can then delete it even
    // after the form has already gone.
    QPointer<QWidget> m_impostazioni;
    // Set by apri; salva and the other tests wait for it to turn null to know the form has closed.
    QPointer<QWidget> m_finestra;

    // Looks a field up by object name in the protocol window; a wrong name gives null and the next
    // use crashes the test.
    QLineEdit *casella(const char *nome) const { return m_finestra->findChild<QLineEdit *>(QLatin1String(nome)); }
    QAbstractButton *pulsante(QWidget *finestra, const char *nome) const
    {
        return finestra->findChild<QAbstractButton *>(QLatin1String(nome));
    }
    // The settings window's label that shows the stored protocol; it is checked after the form
    // closes to see whether the settings window was refreshed.
    QLabel *etichetta() const { return m_impostazioni->findChild<QLabel *>(QStringLiteral("lblProtocollo")); }

    // The stored row as "Numero/anno", "" for an empty table.
    QString riga() const
    {
        // Read-only, so the check itself can never change the table it inspects.
        Connessione c(Stato().StringaConnessione, Connessione::Accesso::SolaLettura);
        // The third column counts all rows, so a save that added a row instead of updating shows
        // up as a failure.
        QSqlQuery q = c.Esegui(QStringLiteral("SELECT Numero, anno, (SELECT COUNT(*) FROM Protocollo) FROM Protocollo"));
        if (!q.next())
            return {};
        // For example, Numero 50 and anno 2024 give "50/2024"; with two rows the count is 2 and
        // "più righe" is returned instead.
        const QString testo = q.value(0).toString() + QLatin1Char('/') + q.value(1).toString();
        return q.value(2).toInt() == 1 ? testo : QStringLiteral("più righe");
    }
    void scriviRiga(const QString &testo) const
    {
        // An empty string stands for an empty table, so nothing is inserted.
        if (testo.isEmpty())
            return;
        Connessione c(Stato().StringaConnessione);
        // section splits at the slash: "50/2024" gives 50 for Numero and 2024 for anno.
        c.Esegui(QStringLiteral("INSERT INTO Protocollo (Numero, anno) VALUES (?, ?)"),
                 {testo.section('/', 0, 0).toInt(), testo.section('/', 1).toInt()});
    }
    // Opened as the user does: from the settings window's button.
    void apri()
    {
        // The settings window is opened first, because the protocol form is reached only through
        // its cmdModProtocollo button.
        m_impostazioni = RegistroFinestre::Apri(QStringLiteral("frmImposta"));
        QTest::mouseClick(pulsante(m_impostazioni, "cmdModProtocollo"), Qt::LeftButton);
        // The form opened by the click is looked up by its registered name in the window registry.
        m_finestra = RegistroFinestre::Trova(QStringLiteral("frmProtocollo"));
        QVERIFY(m_finestra);
        QVERIFY(m_finestra->isWindow());
        QCOMPARE(m_finestra->windowTitle(), QStringLiteral("Protocollo"));
    }
    void scrivi(const char *nome, const QString &testo)
    {
        // The field is cleared first because loading fills it, and keyClicks would otherwise
        // append to the old text.
        casella(nome)->clear();
        QTest::keyClicks(casella(nome), testo);
    }

private slots:
    void initTestCase()
    {
        // Each factory is registered only if it is missing, so a second run in the same process
        // does not register it twice.
        if (!RegistroFinestre::Registrata(QStringLiteral("frmImposta")))
            RegistroFinestre::Registra(QStringLiteral("frmImposta"), [] { return new frmImposta; });
        if (!RegistroFinestre::Registrata(QStringLiteral("frmProtocollo")))
            RegistroFinestre::Registra(QStringLiteral("frmProtocollo"), [] { return new frmProtocollo; },
                                       RegistroFinestre::Tipo::Principale);
    }

    void init()
    {
        // Fixed clock; its year 2031 is the default year expected on an empty table and after an
        // arrow click on non-numeric text.
        ImpostaOrologio([] { return QDateTime(QDate(2031, 5, 1), QTime(9, 0)); });
        m_programma = std::make_unique<ProgrammaDiProva>();
        m_programma->caricaModoServer();
        // The ini must mark the program as configured; the test stops here if the write fails.
        QVERIFY(ScriviIni(QStringLiteral("Settaggio"), QStringLiteral("ProgrammaSettato"), QStringLiteral("Vero")));
        m_messaggi = std::make_unique<RegistratoreMessaggi>();
    }

    void cleanup()
    {
        // Windows are deleted before the program they run in is reset, and the clock is cleared
        // last.
        delete m_finestra;
        delete m_impostazioni;
        m_messaggi.reset();
        m_programma.reset();
        ImpostaOrologio({});
    }

    void caricamento_data()
    {
        QTest::addColumn<QString>("registrata");
        QTest::addColumn<QString>("numero");
        QTest::addColumn<QString>("anno");
        // Empty table: the number stays blank, the year comes from the clock and the label is
        // empty.
        QTest::newRow("tabella vuota") << "" << "" << "2031";
        QTest::newRow("riga") << "50/2024" << "50" << "2024";
    }

    void caricamento()
    {
        QFETCH(QString, registrata);
        QFETCH(QString, numero);
        QFETCH(QString, anno);
        scriviRiga(registrata);
        apri();
        QCOMPARE(casella("txtProtocollo")->text(), numero);
        QCOMPARE(casella("txtAnno")->text(), anno);
        QCOMPARE(etichetta()->text(), registrata);
        // Every control has a name a screen reader can say; Tab skips the year's arrows.
        QCOMPARE(senzaNome(m_finestra), QStringList());
        // Only four controls are in the tab chain; the year's arrow buttons must not appear here.
        QCOMPARE(ordineTabulazione(m_finestra), (QStringList{"txtProtocollo", "txtAnno", "cmdSalva", "cmdAnnulla"}));
    }

    void salva_data()
    {
        QTest::addColumn<QString>("registrata");
        QTest::addColumn<QString>("numero");
        QTest::addColumn<QString>("anno");
        QTest::addColumn<QString>("messaggio");
        QTest::addColumn<QString>("dopo");

        const QString indietro = QStringLiteral("Impossibile portare indietro l'anno del protocollo");
        const QString inferiore = QStringLiteral("Impossibile modificare il protocollo assegnandogli un valore inferiore a: 50/2024");
        const QString nonNumero = QStringLiteral("Il numero di protocollo deve essere un numero intero compreso tra 0 e 2147483647.");
        const QString nonAnno = QStringLiteral("L'anno deve essere un numero intero compreso tra 1900 e 5000.");
        // Expected rules: the year may not go back with the same number, the number may not drop
        // within the same year, and any number is accepted when the year moves forward.
        QTest::newRow("vuota: inserisce") << "" << "120" << "2031" << "" << "120/2031";
        QTest::newRow("stesso valore") << "50/2024" << "50" << "2024" << "" << "50/2024";
        QTest::newRow("stesso numero, anno prima") << "50/2024" << "50" << "2023" << indietro << "50/2024";
        QTest::newRow("stesso numero, anno dopo") << "50/2024" << "50" << "2025" << "" << "50/2025";
        QTest::newRow("numero minore, stesso anno") << "50/2024" << "49" << "2024" << inferiore << "50/2024";
        QTest::newRow("numero minore, anno dopo") << "50/2024" << "10" << "2025" << "" << "10/2025";
        // A lower year is accepted when the number is higher: 60/2023 replaces 50/2024.
        QTest::newRow("numero maggiore, anno prima") << "50/2024" << "60" << "2023" << "" << "60/2023";
        // The number range is 0 to 2147483647 (int32 maximum); one more is rejected in the row
        // "numero oltre 32 bit".
        QTest::newRow("numero massimo") << "50/2024" << "2147483647" << "2024" << "" << "2147483647/2024";
        QTest::newRow("anni ai limiti") << "" << "0" << "1900" << "" << "0/1900";
        QTest::newRow("anno 5000") << "50/2024" << "50" << "5000" << "" << "50/5000";
        QTest::newRow("numero vuoto") << "50/2024" << "" << "2024" << nonNumero << "50/2024";
        QTest::newRow("numero non intero") << "50/2024" << "60.5" << "2024" << nonNumero << "50/2024";
        // A rejected value on an empty table leaves it empty; no row is inserted.
        QTest::newRow("numero negativo") << "" << "-1" << "2024" << nonNumero << "";
        QTest::newRow("numero oltre 32 bit") << "50/2024" << "2147483648" << "2024" << nonNumero << "50/2024";
        QTest::newRow("numero testo") << "50/2024" << "abc" << "2024" << nonNumero << "50/2024";
        QTest::newRow("anno 99999") << "50/2024" << "60" << "99999" << nonAnno << "50/2024";
        QTest::newRow("anno 1899") << "" << "1" << "1899" << nonAnno << "";
        QTest::newRow("anno 5001") << "50/2024" << "60" << "5001" << nonAnno << "50/2024";
        QTest::newRow("anno vuoto") << "50/2024" << "60" << "" << nonAnno << "50/2024";
        QTest::newRow("anno con lettere") << "50/2024" << "60" << "20a5" << nonAnno << "50/2024";
    }

    // Every case ends with the form closed, whether the value was saved or rejected with a
    // message.
    void salva()
    {
        QFETCH(QString, registrata);
        QFETCH(QString, numero);
        QFETCH(QString, anno);
        QFETCH(QString, messaggio);
        QFETCH(QString, dopo);
        scriviRiga(registrata);
        apri();
        scrivi("txtProtocollo", numero);
        scrivi("txtAnno", anno);
        QTest::mouseClick(pulsante(m_finestra, "cmdSalva"), Qt::LeftButton);

        // QTRY waits, since the form may be destroyed only after further events are processed.
        QTRY_VERIFY(!m_finestra);
        QCOMPARE(riga(), dopo);
        // The label shows the new value only when no message was expected; otherwise it keeps the
        // row that was there before.
        QCOMPARE(etichetta()->text(), messaggio.isEmpty() ? dopo : registrata);
        if (messaggio.isEmpty()) {
            QVERIFY(m_messaggi->messaggi().isEmpty());
        } else {
            QCOMPARE(m_messaggi->testi(), QStringList{messaggio});
            // Rejections are warnings with the exclamation icon and the program's title.
            QCOMPARE(m_messaggi->ultimo().icona, Icona::Esclamativa);
            QCOMPARE(m_messaggi->ultimo().titolo, QStringLiteral("Dossarin"));
        }
    }

    // The counter may not be set where the next filing would take a number
    // a document already holds; the clock is in 2024.
    void numeriGiaAssegnati_data()
    {
        QTest::addColumn<QString>("registrata");
        QTest::addColumn<QString>("numero");
        QTest::addColumn<QString>("anno");
        QTest::addColumn<QString>("messaggio");
        QTest::addColumn<QString>("dopo");
        const QString occupato = QStringLiteral("Impossibile impostare il protocollo a %1: il prossimo documento "
                                                "archiviato riceverebbe il numero %2, già assegnato a un altro documento.");
        // With the clock in 2024, 60/2023 would make the next filing restart the new year at
        // 1/2024, which Posta already holds.
        QTest::newRow("60/2023 su 2/2024") << "2/2024" << "60" << "2023" << occupato.arg("60/2023", "1/2024") << "2/2024";
        // From 1/2024 the next filing would take 2/2024, already held; from 2/2024 the next one is
        // 3/2024, which is free.
        QTest::newRow("stesso anno, successivo occupato") << "1/2024" << "1" << "2024" << occupato.arg("1/2024", "2/2024") << "1/2024";
        QTest::newRow("stesso anno, successivo libero") << "2/2024" << "2" << "2024" << "" << "2/2024";
        // The expected message names 1/2024 as the next number when 5/2025 is set with the clock
        // in 2024.
        QTest::newRow("anno futuro, ricomincerebbe da 1") << "2/2024" << "5" << "2025" << occupato.arg("5/2025", "1/2024") << "2/2024";
        // A year typed too far ahead is mended with a higher number.
        QTest::newRow("anno futuro corretto") << "5/2025" << "6" << "2024" << "" << "6/2024";
    }

    void numeriGiaAssegnati()
    {
        QFETCH(QString, registrata);
        QFETCH(QString, numero);
        QFETCH(QString, anno);
        QFETCH(QString, messaggio);
        QFETCH(QString, dopo);
        // Replaces init's 2031 clock with 2024 so that the current year matches the seeded Posta
        // numbers.
        ImpostaOrologio([] { return QDateTime(QDate(2024, 3, 1), QTime(9, 0)); });
        scriviRiga(registrata);
        {
            Connessione c(Stato().StringaConnessione);
            // Three documents already hold 1/2024, 2/2024 and 70/2023.
            for (const char *p : {"1/2024", "2/2024", "70/2023"})
                c.Esegui(QStringLiteral("INSERT INTO Posta (Stampa, Protocollo) VALUES ('d.pdf', ?)"), {QLatin1String(p)});
        }
        apri();
        scrivi("txtProtocollo", numero);
        scrivi("txtAnno", anno);
        QTest::mouseClick(pulsante(m_finestra, "cmdSalva"), Qt::LeftButton);
        QTRY_VERIFY(!m_finestra);
        QCOMPARE(riga(), dopo);
        // Exactly one message when a rejection is expected, none on success.
        QCOMPARE(m_messaggi->testi(), messaggio.isEmpty() ? QStringList() : QStringList{messaggio});
    }

    void annullaNonScrive()
    {
        scriviRiga(QStringLiteral("50/2024"));
        apri();
        scrivi("txtProtocollo", QStringLiteral("70"));
        // Cancel closes the form without writing the typed 70 and without any message.
        QTest::mouseClick(pulsante(m_finestra, "cmdAnnulla"), Qt::LeftButton);
        QTRY_VERIFY(!m_finestra);
        QCOMPARE(riga(), QStringLiteral("50/2024"));
        QVERIFY(m_messaggi->messaggi().isEmpty());
    }

    void frecceDellAnno_data()
    {
        QTest::addColumn<QString>("prima");
        QTest::addColumn<QString>("freccia");
        QTest::addColumn<QString>("dopo");
        // The arrows move the year by one and keep it within 1900 to 5000.
        QTest::newRow("su") << "2024" << "udAnnoSu" << "2025";
        QTest::newRow("giu") << "2024" << "udAnnoGiu" << "2023";
        QTest::newRow("massimo") << "5000" << "udAnnoSu" << "5000";
        QTest::newRow("minimo") << "1900" << "udAnnoGiu" << "1900";
        // An out-of-range 99999 is brought back to 5000 by the down arrow.
        QTest::newRow("oltre il massimo") << "99999" << "udAnnoGiu" << "5000";
        // Non-numeric text is replaced by the clock's year, 2031.
        QTest::newRow("non numero") << "abc" << "udAnnoSu" << "2031";
    }

    void frecceDellAnno()
    {
        QFETCH(QString, prima);
        QFETCH(QString, freccia);
        QFETCH(QString, dopo);
        apri();
        scrivi("txtAnno", prima);
        // The arrow's object name comes from the data column, so it is converted to a char pointer
        // for the lookup.
        QTest::mouseClick(pulsante(m_finestra, qPrintable(freccia)), Qt::LeftButton);
        QCOMPARE(casella("txtAnno")->text(), dopo);
    }

    // A row whose number was emptied stops every filing; here it can be set again.
    void rigaSenzaNumeroRiparata()
    {
        {
            Connessione c(Stato().StringaConnessione);
            // Written directly, because the form itself never stores a NULL number.
            c.Esegui(QStringLiteral("INSERT INTO Protocollo (Numero, anno) VALUES (NULL, 2031)"));
        }
        apri();
        // A NULL number loads as 0, so the user can type a new one over it.
        QCOMPARE(casella("txtProtocollo")->text(), QStringLiteral("0"));
        QCOMPARE(casella("txtAnno")->text(), QStringLiteral("2031"));
        scrivi("txtProtocollo", QStringLiteral("12"));
        QTest::mouseClick(pulsante(m_finestra, "cmdSalva"), Qt::LeftButton);
        QTRY_VERIFY(!m_finestra);
        QVERIFY(m_messaggi->messaggi().isEmpty());
        // The NULL row is updated in place: riga would report "più righe" if a second row had been
        // added.
        QCOMPARE(riga(), QStringLiteral("12/2031"));
        QCOMPARE(etichetta()->text(), QStringLiteral("12/2031"));
    }

    void databaseAssente()
    {
        // Points the connection at a file in a folder that does not exist.
        Stato().StringaConnessione = CostruisciStringaConnessione(m_programma->percorso("assente/dati.mdb"));
        apri();
        // Expected text: the database error code, " - ", and the missing path in quotes.
        const QString errore = QString::number(ErroreDatabase) + " - Impossibile trovare il file '"
                               + m_programma->percorso("assente/dati.mdb") + "'.";
        QCOMPARE(m_messaggi->testi(), QStringList{errore});
        // The load fails, yet the year field still gets the clock's year.
        QCOMPARE(casella("txtAnno")->text(), QStringLiteral("2031"));
        scrivi("txtProtocollo", QStringLiteral("5"));
        QTest::mouseClick(pulsante(m_finestra, "cmdSalva"), Qt::LeftButton);
        QTRY_VERIFY(!m_finestra);
        // Both the load and the save show the same error, the last with the critical icon, and the
        // label stays empty.
        QCOMPARE(m_messaggi->testi(), (QStringList{errore, errore}));
        QCOMPARE(m_messaggi->ultimo().icona, Icona::Critica);
        QVERIFY(etichetta()->text().isEmpty());
    }

    void decisione_data()
    {
        QTest::addColumn<bool>("presente");
        QTest::addColumn<qint64>("n");
        QTest::addColumn<qint64>("y");
        QTest::addColumn<qint64>("numero");
        QTest::addColumn<qint64>("anno");
        QTest::addColumn<int>("attesa");
        // The enum values are stored as int so that they fit a QTest data column.
        const int ins = int(DecisioneProtocollo::Inserisci);
        const int agg = int(DecisioneProtocollo::Aggiorna);
        // With no stored row the result is insert, whatever the values.
        QTest::newRow("nessuna riga") << false << qint64(0) << qint64(0) << qint64(1) << qint64(1900) << ins;
        QTest::newRow("N>n, anno prima") << true << qint64(5) << qint64(2024) << qint64(6) << qint64(2000) << agg;
        QTest::newRow("N=n, Y=y") << true << qint64(5) << qint64(2024) << qint64(5) << qint64(2024) << agg;
        QTest::newRow("N=n, Y<y") << true << qint64(5) << qint64(2024) << qint64(5) << qint64(2023)
                                   << int(DecisioneProtocollo::AnnoIndietro);
        QTest::newRow("N<n, Y>y") << true << qint64(5) << qint64(2024) << qint64(1) << qint64(2025) << agg;
        QTest::newRow("N<n, Y=y") << true << qint64(5) << qint64(2024) << qint64(4) << qint64(2024)
                                   << int(DecisioneProtocollo::NumeroInferiore);
        // A stored year of 0 stands for a non-numeric year; the lower number 4 is still accepted
        // as an update.
        QTest::newRow("anno registrato non numerico") << true << qint64(5) << qint64(0) << qint64(4) << qint64(2024) << agg;
    }

    void decisione()
    {
        QFETCH(bool, presente);
        QFETCH(qint64, n);
        QFETCH(qint64, y);
        QFETCH(qint64, numero);
        QFETCH(qint64, anno);
        QFETCH(int, attesa);
        // An absent row is passed as nullopt, a present one as its number and year.
        const std::optional<RigaProtocollo> registrata = presente ? std::optional(RigaProtocollo{n, y}) : std::nullopt;
        QCOMPARE(int(DecidiProtocollo(registrata, numero, anno)), attesa);
    }
};

// Entry point that runs this class alone; QTest::qExec returns non-zero when any test fails.
int eseguiTestFrmProtocollo(int argc, char **argv)
{
    TestFrmProtocollo t;
    return QTest::qExec(&t, argc, argv);
}

#include "test_frmprotocollo.moc"
