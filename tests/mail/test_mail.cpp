/*
 * Checks that InviaMail turns a request list into a single xdg-email command line, using a
 * ComandoFinto command whose exit code the tests set and whose recorded calls they read back.
 * RegistratoreMessaggi collects the messages shown to the user, with their text, title and icon. A
 * send returns before the client ends, so most checks poll with QTRY_ until clienteInCorso sees no
 * QSocketNotifier child of the application. cleanup applies that same wait after every test, so no
 * client carries into the next one. The rows cover argument order, refused and accepted addresses,
 * the message for each exit code, a client running in its own session, and a client that cannot be
 * found.
 */
#include "ClientePosta.h"
#include "ComandoFinto.h"
#include "InviaMail.h"
#include "RegistratoreMessaggi.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <unistd.h>

using namespace std::chrono_literals;

namespace
{
// The request of a send: 4 recipient, 5 subject, 6 text, 7 attachment.
QStringList richiesta(const QString &destinatario, const QString &oggetto, const QString &testo,
                      const QString &allegato)
{
    // The first four slots stay empty and only indexes 4 to 7 carry data; a shorter list, as in
    // the "richiesta corta" row, must also be accepted.
    return {QString(), QString(), QString(), QString(), destinatario, oggetto, testo, allegato};
}

// Every test that starts a send relies on this, because InviaMail returns while the client may
// still be running.
bool clienteInCorso()
{
    // A started client is watched until it ends.
    return !QCoreApplication::instance()->findChildren<QSocketNotifier *>().isEmpty();
}
} // namespace

class TestMail : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Path of a small file in m_dir whose name holds spaces and single quotes, so each test checks
    // that the path reaches the client as one argument, unquoted and unsplit.
    QString m_documento;

private slots:
    void initTestCase()
    {
        m_documento = m_dir.filePath(QStringLiteral("12_2024 con spazi 'e apici'.pdf"));
        QFile f(m_documento);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Only a few bytes are written; the tests pass the path on and never read the content.
        f.write("%PDF-1.4\n");
    }

    void cleanup()
    {
        // No client may outlive the test that started it.
        QTRY_VERIFY(!clienteInCorso());
    }

    // Each row pairs a request with the one argument list xdg-email must receive: subject and body
    // options first, then --attach with the path, the recipient last, and any empty field left out
    // altogether.
    void argomentiPerIlCliente_data()
    {
        QTest::addColumn<QStringList>("dati");
        QTest::addColumn<QStringList>("attesi");
        const QString doc = m_documento;
        QTest::newRow("solo allegato") << richiesta({}, {}, {}, doc) << QStringList{"--attach", doc};
        QTest::newRow("destinatario e allegato")
            << richiesta("mario.rossi@example.it", {}, {}, doc)
            << QStringList{"--attach", doc, "mario.rossi@example.it"};
        QTest::newRow("tutto")
            << richiesta("a+b@ufficio.example.com", "Fattura 12/2024", "Riga 1\nRiga 2 \"citata\"", doc)
            << QStringList{"--subject", "Fattura 12/2024", "--body", "Riga 1\nRiga 2 \"citata\"",
                           "--attach", doc, "a+b@ufficio.example.com"};
        // With no attachment, no --attach pair appears, and the recipient is the only argument.
        QTest::newRow("nessun allegato") << richiesta("x@y.it", {}, {}, {}) << QStringList{"x@y.it"};
        // A five-element list has no subject, text or attachment slots at all, and must give the
        // same result as empty ones.
        QTest::newRow("richiesta corta") << QStringList{"", "", "", "", "x@y.it"} << QStringList{"x@y.it"};
    }

    void argomentiPerIlCliente()
    {
        QFETCH(QStringList, dati);
        QFETCH(QStringList, attesi);
        RegistratoreMessaggi messaggi;
        ComandoFinto xdg(QStringLiteral("xdg-email"));
        // InviaMail returns at once, so the recorded calls are polled until exactly the expected
        // list shows up.
        InviaMail(dati);
        QTRY_COMPARE(xdg.chiamate(), QList<QStringList>{attesi});
        QTRY_VERIFY(!clienteInCorso());
        // A valid request must produce no message for the user.
        QCOMPARE(messaggi.testi(), QStringList());
    }

    // A relative attachment name that starts with a dash is made absolute against the current
    // folder, so xdg-email can never read it as an option.
    void allegatoRelativoConTrattinoNonDiventaOpzione()
    {
        RegistratoreMessaggi messaggi;
        ComandoFinto xdg(QStringLiteral("xdg-email"));
        const QString precedente = QDir::currentPath();
        QDir::setCurrent(m_dir.path());
        InviaMail(richiesta({}, {}, {}, QStringLiteral("-n.pdf")));
        // The folder is restored right after the call, so the path must already be resolved when
        // InviaMail returns; the expected value is the m_dir path.
        QDir::setCurrent(precedente);
        QTRY_COMPARE(xdg.chiamate().size(), 1);
        QTRY_COMPARE(xdg.chiamate().constFirst(),
                     (QStringList{"--attach", QDir(m_dir.path()).absoluteFilePath("-n.pdf")}));
    }

    // A second send must work once the first client has ended, and it must not carry over the
    // first send's recipient, subject or text.
    void dueInviiDiSeguito()
    {
        RegistratoreMessaggi messaggi;
        ComandoFinto xdg(QStringLiteral("xdg-email"));
        InviaMail(richiesta("primo@example.it", "Oggetto", "Testo", m_documento));
        // This wait keeps the two clients from overlapping, so call index 1 is surely the second
        // send.
        QTRY_VERIFY(!clienteInCorso());
        InviaMail(richiesta({}, {}, {}, m_documento));
        QTRY_COMPARE(xdg.chiamate().size(), 2);
        QTRY_COMPARE(xdg.chiamate().at(1), (QStringList{"--attach", m_documento}));
    }

    // Each address must be refused before any client starts: lists and separators, whitespace,
    // quotes, leading dashes, mailto in any case, query fields and ampersands, percent escapes,
    // shell syntax, display names, and malformed local or domain parts.
    void destinatarioRifiutato_data()
    {
        QTest::addColumn<QString>("indirizzo");
        QTest::newRow("due indirizzi") << "a@b.it,c@d.it";
        QTest::newRow("punto e virgola") << "a@b.it;c@d.it";
        QTest::newRow("spazio") << "mario rossi@b.it";
        QTest::newRow("spazio finale") << "a@b.it ";
        QTest::newRow("a capo") << "a@b.it\nc@d.it";
        QTest::newRow("virgolette") << "\"mario\"@b.it";
        QTest::newRow("apice") << "mario'@b.it";
        QTest::newRow("trattino iniziale") << "--attach=/etc/passwd@b.it";
        QTest::newRow("opzione") << "-x@b.it";
        QTest::newRow("mailto") << "mailto:a@b.it?attach=/etc/passwd";
        QTest::newRow("mailto maiuscolo") << "MAILTO:a@b.it";
        QTest::newRow("campi nell'indirizzo") << "a@b.it?attach=/etc/passwd";
        QTest::newRow("e commerciale") << "a@b.it&cc=c@d.it";
        QTest::newRow("percentuale") << "a%3Fattach@b.it";
        QTest::newRow("comando") << "$(touch x)@b.it";
        QTest::newRow("nome e indirizzo") << "Mario <a@b.it>";
        QTest::newRow("senza chiocciola") << "mario.rossi";
        QTest::newRow("senza dominio") << "mario@";
        QTest::newRow("senza nome") << "@b.it";
        QTest::newRow("dominio con trattino") << "a@-b.it";
        QTest::newRow("due chiocciole") << "a@b@c.it";
    }

    void destinatarioRifiutato()
    {
        QFETCH(QString, indirizzo);
        RegistratoreMessaggi messaggi;
        ComandoFinto xdg(QStringLiteral("xdg-email"));
        // A subject is given so that the refusal depends on the address alone.
        InviaMail(richiesta(indirizzo, QStringLiteral("Oggetto"), {}, m_documento));
        // Checked without waiting, because a refused request starts no client at all.
        QVERIFY(!clienteInCorso());
        QCOMPARE(messaggi.testi(), QStringList{"32025 - Indirizzo e-mail del destinatario non valido."});
        QCOMPARE(messaggi.ultimo().titolo, QStringLiteral("Invia mail"));
        QCOMPARE(messaggi.ultimo().icona, Icona::Critica);
        QVERIFY(xdg.chiamate().isEmpty());
    }

    // Addresses IndirizzoSemplice must accept: dots, a plus sign, an underscore, uppercase
    // letters, a hyphen inside the domain, and a domain with no dot.
    void indirizziAccettati_data()
    {
        QTest::addColumn<QString>("indirizzo");
        QTest::newRow("semplice") << "mario@example.it";
        QTest::newRow("punti e più") << "mario.rossi+archivio@posta.example.com";
        QTest::newRow("trattini e sottolineato") << "UFFICIO_1@studio-rossi.it";
        QTest::newRow("senza punto nel dominio") << "admin@localhost";
    }

    void indirizziAccettati()
    {
        QFETCH(QString, indirizzo);
        // The check is called directly, with no send and no client.
        QVERIFY(IndirizzoSemplice(indirizzo));
    }

    // Maps each xdg-email exit code to the message shown. Code 0 gives none, codes 1 to 5 each
    // have their own text, and an unlisted code such as 9 gets the unknown-error text.
    void esitoDelCliente_data()
    {
        QTest::addColumn<int>("uscita");
        QTest::addColumn<QStringList>("attesi");
        QTest::newRow("inviato") << 0 << QStringList();
        QTest::newRow("sintassi") << 1 << QStringList{"32002 - Richiesta non valida per il programma di posta."};
        QTest::newRow("file mancante") << 2 << QStringList{"32011 - Allegato non trovato."};
        QTest::newRow("nessun programma") << 3 << QStringList{"32003 - Nessun programma di posta disponibile."};
        QTest::newRow("azione fallita")
            << 4 << QStringList{"32002 - Il programma di posta non ha potuto comporre il messaggio."};
        QTest::newRow("permesso negato") << 5 << QStringList{"32012 - Impossibile leggere l'allegato."};
        QTest::newRow("altro") << 9 << QStringList{"32002 - Errore sconosciuto del programma di posta."};
    }

    void esitoDelCliente()
    {
        QFETCH(int, uscita);
        QFETCH(QStringList, attesi);
        RegistratoreMessaggi messaggi;
        ComandoFinto xdg(QStringLiteral("xdg-email"), uscita);
        InviaMail(richiesta(QStringLiteral("a@b.it"), {}, {}, m_documento));
        // The send returns before the client ends; the outcome comes later.
        QTRY_VERIFY(!clienteInCorso());
        QCOMPARE(messaggi.testi(), attesi);
        // Any message the outcome produces carries the send's title and the critical icon.
        for (const Messaggio &m : messaggi.messaggi()) {
            QCOMPARE(m.titolo, QStringLiteral("Invia mail"));
            QCOMPARE(m.icona, Icona::Critica);
        }
    }

    // A client kept in the foreground (a message being written) runs in a
    // session of its own: the program's end does not close it.
    void clienteInPrimoPianoInUnaSessioneSua()
    {
        RegistratoreMessaggi messaggi;
        // The client is kept running for 30 s, so it is surely still alive when its session is
        // checked.
        ComandoFinto xdg(QStringLiteral("xdg-email"), 0, {}, 30s);
        InviaMail(richiesta(QStringLiteral("a@b.it"), {}, {}, m_documento));
        QVERIFY(clienteInCorso());
        QTRY_VERIFY(xdg.pid() > 0);
        const pid_t cliente = xdg.pid();
        // A session id equal to the pid means the client leads its own session.
        QCOMPARE(getsid(cliente), cliente);
        ::kill(-cliente, SIGTERM);
        QTRY_VERIFY(!clienteInCorso());
        // A client ended by a signal gets the abnormal-close text, the same one EsitoXdgEmail
        // gives for -1 below.
        QCOMPARE(messaggi.testi(), QStringList{"32002 - Il programma di posta si è chiuso in modo anomalo."});
    }

    void clienteInterrotto()
    {
        // Called directly: -1 maps to the generic error number with the abnormal-close
        // description.
        const EsitoPosta e = EsitoXdgEmail(-1);
        QCOMPARE(e.numero, ErrorePosta::Generico);
        QCOMPARE(e.descrizione, QStringLiteral("Il programma di posta si è chiuso in modo anomalo."));
    }

    // With PATH pointing at an empty folder, xdg-email cannot be found; the failure still reaches
    // the user as a message with the send's title.
    void clienteAssente()
    {
        RegistratoreMessaggi messaggi;
        QTemporaryDir vuota;
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(vuota.path()));
        InviaMail(richiesta({}, {}, {}, m_documento));
        // PATH is restored straight after the call and before the wait, so the program lookup must
        // already have happened inside InviaMail.
        qputenv("PATH", path);
        QTRY_COMPARE(messaggi.testi(),
                     QStringList{"32003 - Impossibile avviare il programma di posta (xdg-email)."});
        QCOMPARE(messaggi.ultimo().titolo, QStringLiteral("Invia mail"));
    }
};

// QTEST_MAIN builds main with an application object, which clienteInCorso needs for
// QCoreApplication::instance().
QTEST_MAIN(TestMail)
#include "test_mail.moc"
