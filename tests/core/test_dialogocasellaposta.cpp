/*
 * Drives the mailbox dialog through its buttons, its text box and OK. Folder and file pickers are
 * swapped for lambdas through ImpostaSelettoreCartella/ImpostaSelettoreFile, and message boxes are
 * caught by a RegistratoreMessaggi. Each test then checks Posizione(), the dialog's visibility and
 * result, and the text of lblMotivo.
 */
#include "DialogoCasellaPosta.h"
#include "FileDiProva.h"
#include "RegistratoreMessaggi.h"
#include "Selettori.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

// The inbox's log-on dialog takes its folder or file from the program's
// pickers; a cancelled picker leaves the box as it was. It closes on OK only
// for a mailbox that opens.
class TestDialogoCasellaPosta : public QObject
{
    Q_OBJECT

private slots:
    // The picker lambdas capture the test's locals by reference; resetting them to empty after
    // each test keeps later code from calling into a finished test's frame.
    void cleanup()
    {
        ImpostaSelettoreCartella({});
        ImpostaSelettoreFile({});
    }

    void sceltaDaiSelettori_data()
    {
        QTest::addColumn<QString>("pulsante");
        QTest::addColumn<QString>("scelta");
        QTest::addColumn<QString>("attesa");
        QTest::newRow("cartella") << "cmdCartella" << "/posta/Maildir" << "/posta/Maildir";
        QTest::newRow("file") << "cmdFile" << "/posta/inbox.mbox" << "/posta/inbox.mbox";
        // A cancelled picker is modelled as an empty answer; the position must stay the one the
        // dialog was built with.
        QTest::newRow("cartella annullata") << "cmdCartella" << "" << "/vecchia/casella";
        QTest::newRow("file annullato") << "cmdFile" << "" << "/vecchia/casella";
    }

    void sceltaDaiSelettori()
    {
        QFETCH(QString, pulsante);
        QFETCH(QString, scelta);
        QFETCH(QString, attesa);
        int richieste = 0;
        // Each picker returns a wrong path unless its own button was pressed, and richieste must
        // end at 1. Together they catch buttons wired to the wrong picker or to both.
        ImpostaSelettoreCartella([&](const QString &) {
            ++richieste;
            return pulsante == QLatin1String("cmdCartella") ? scelta : QStringLiteral("/sbagliata");
        });
        ImpostaSelettoreFile([&](const QString &, const QString &) {
            ++richieste;
            return pulsante == QLatin1String("cmdFile") ? scelta : QStringLiteral("/sbagliato");
        });
        DialogoCasellaPosta dialogo(QStringLiteral("/vecchia/casella"));
        auto *p = dialogo.findChild<QPushButton *>(pulsante);
        QVERIFY(p);
        QTest::mouseClick(p, Qt::LeftButton);
        QCOMPARE(richieste, 1);
        QCOMPARE(dialogo.Posizione(), attesa);
    }

    // A folder or file that is not a mailbox is refused with its reason, and
    // the dialog stays open for another choice.
    void sceltaRifiutata_data()
    {
        QTest::addColumn<QString>("scelta");
        QTest::addColumn<QString>("motivo");
        QTest::newRow("sopra la maildir")
            << "posta" << "La cartella \"%1/posta\" non è una casella Maildir: mancano le sottocartelle cur, new e tmp.";
        QTest::newRow("file di testo")
            << "note.txt" << "Il file \"%1/note.txt\" non è una casella mbox: non comincia con una riga \"From \".";
        QTest::newRow("assente") << "assente" << "\"%1/assente\" non esiste.";
        QTest::newRow("vuota") << "" << "Nessuna casella di posta indicata.";
    }
    void sceltaRifiutata()
    {
        QFETCH(QString, scelta);
        QFETCH(QString, motivo);
        QTemporaryDir dir;
        // Builds posta/Maildir with cur, new and tmp. "posta" is then a folder one level above a
        // real Maildir, and that Maildir serves as the valid choice later.
        for (const char *sotto : {"posta/Maildir/cur", "posta/Maildir/new", "posta/Maildir/tmp"})
            QVERIFY(QDir(dir.path()).mkpath(QLatin1String(sotto)));
        ScriviFile(dir.filePath(QStringLiteral("note.txt")), "non sono posta\n");
        // Only rows with %1 get the temporary path: "%1/assente" with dir /tmp/q becomes
        // "/tmp/q/assente". The "vuota" row is kept as written.
        const QString atteso = motivo.contains(QLatin1String("%1")) ? motivo.arg(dir.path()) : motivo;
        RegistratoreMessaggi messaggi;
        DialogoCasellaPosta dialogo(QString{});
        dialogo.show();
        auto *txtCasella = dialogo.findChild<QLineEdit *>(QStringLiteral("txtCasella"));
        QPushButton *ok =
            dialogo.findChild<QDialogButtonBox *>(QStringLiteral("pulsanti"))->button(QDialogButtonBox::Ok);
        // An empty row leaves the box empty instead of naming the temporary folder itself.
        txtCasella->setText(scelta.isEmpty() ? QString() : dir.filePath(scelta));
        QTest::mouseClick(ok, Qt::LeftButton);
        QCOMPARE(messaggi.messaggi().size(), 1);
        QCOMPARE(messaggi.ultimo().icona, Icona::Esclamativa);
        QCOMPARE(messaggi.ultimo().testo, atteso + QStringLiteral("\n\nScegliere una cartella Maildir (con le "
                                                                  "sottocartelle cur, new e tmp) o un file mbox."));
        QVERIFY(dialogo.isVisible());
        // The dialog was never accepted, so its result stays Rejected while it remains shown.
        QCOMPARE(dialogo.result(), int(QDialog::Rejected));
        QCOMPARE(dialogo.findChild<QLabel *>(QStringLiteral("lblMotivo"))->text(), atteso);

        txtCasella->setText(dir.filePath(QStringLiteral("posta/Maildir")));
        QTest::mouseClick(ok, Qt::LeftButton);
        // Still one message after the valid choice, so accepting a real Maildir adds no box.
        QCOMPARE(messaggi.messaggi().size(), 1);
        QVERIFY(!dialogo.isVisible());
        QCOMPARE(dialogo.result(), int(QDialog::Accepted));
        QCOMPARE(dialogo.Posizione(), dir.filePath(QStringLiteral("posta/Maildir")));
    }

    // Shown again for a saved mailbox that no longer opens: at the saved
    // place, with the reason above it; the first time, without one.
    void motivoDellaRiapertura()
    {
        DialogoCasellaPosta prima(QString{});
        prima.show();
        // isVisible needs the dialog shown, hence show() before every visibility check.
        QVERIFY(!prima.findChild<QLabel *>(QStringLiteral("lblMotivo"))->isVisible());

        const QString motivo = QStringLiteral("La casella di posta non si può aprire. \"/posta\" non esiste.");
        DialogoCasellaPosta dialogo(QStringLiteral("/posta"), motivo);
        dialogo.show();
        const auto *lblMotivo = dialogo.findChild<QLabel *>(QStringLiteral("lblMotivo"));
        QVERIFY(lblMotivo->isVisible());
        QCOMPARE(lblMotivo->text(), motivo);
        QCOMPARE(dialogo.findChild<QLineEdit *>(QStringLiteral("txtCasella"))->text(), QStringLiteral("/posta"));
    }
};

// QTEST_MAIN rather than the guiless form, since the tests build and show widgets.
QTEST_MAIN(TestDialogoCasellaPosta)
#include "test_dialogocasellaposta.moc"
