#include "DialogoCasellaPosta.h"
#include "Selettori.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// The inbox's log-on dialog takes its folder or file from the program's
// pickers; a cancelled picker leaves the box as it was.
class TestDialogoCasellaPosta : public QObject
{
    Q_OBJECT

private slots:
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
        QTest::newRow("cartella annullata") << "cmdCartella" << "" << "/vecchia/casella";
        QTest::newRow("file annullato") << "cmdFile" << "" << "/vecchia/casella";
    }

    void sceltaDaiSelettori()
    {
        QFETCH(QString, pulsante);
        QFETCH(QString, scelta);
        QFETCH(QString, attesa);
        int richieste = 0;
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
};

QTEST_MAIN(TestDialogoCasellaPosta)
#include "test_dialogocasellaposta.moc"
