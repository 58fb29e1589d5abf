#include "Messaggi.h"
#include "Selettori.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QTreeView>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

// Every modal loop of the program against its owner going away: the owner is
// closed (a deferred delete, run by the dialog's own loop) while it is open.
class TestFinestreModali : public QObject
{
    Q_OBJECT

private slots:
    void proprietarioChiusoSottoIlDialogo_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::newRow("messaggio") << 0;
        QTest::newRow("domanda") << 1;
        QTest::newRow("cartella") << 2;
        QTest::newRow("file") << 3;
        QTest::newRow("conferma") << 4;
    }

    void proprietarioChiusoSottoIlDialogo()
    {
        QFETCH(int, tipo);
        QTemporaryDir cartella;
        auto *proprietario = new QWidget;
        proprietario->setAttribute(Qt::WA_DeleteOnClose);
        proprietario->show();
        proprietario->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(proprietario));
        const QPointer<QWidget> guardia(proprietario);

        // Closes the owner once the dialog is up; a dialog still up later is
        // closed so a failure does not hang the run.
        bool chiuso = false;
        QTimer sonda;
        connect(&sonda, &QTimer::timeout, this, [&] {
            QWidget *modale = QApplication::activeModalWidget();
            if (!modale)
                return;
            if (!chiuso && guardia) {
                chiuso = true;
                guardia->close();
            } else {
                modale->close();
            }
        });
        sonda.start(50);

        QString scelta = QStringLiteral("non toccata");
        Risposta risposta = Risposta::Si;
        switch (tipo) {
        case 0: risposta = MostraMessaggio(QStringLiteral("Avviso"), Icona::Informazione); break;
        case 1: risposta = MostraMessaggio(QStringLiteral("Sicuro?"), Icona::Nessuna, Pulsanti::SiNo); break;
        case 2: scelta = SelezionaCartella(proprietario, QStringLiteral("Cartella")); break;
        case 3: scelta = SelezionaFile(proprietario, QStringLiteral("Apri"), QString(), cartella.path()); break;
        case 4: risposta = MostraMessaggio(QStringLiteral("Procedo?"), Icona::Nessuna, Pulsanti::OkAnnulla); break;
        }
        sonda.stop();
        QVERIFY(chiuso);
        QVERIFY(guardia.isNull());
        QVERIFY(!QApplication::activeModalWidget());
        // A question ended that way was not answered Yes or OK.
        if (tipo == 1)
            QCOMPARE(risposta, Risposta::No);
        if (tipo == 4)
            QCOMPARE(risposta, Risposta::Annulla);
        if (tipo == 2 || tipo == 3)
            QCOMPARE(scelta, QString());
    }

    // The folder chooser opens at the user's home, then at the folder chosen
    // last (selected in its parent), never in the working folder; its title
    // and the names and sizes of its list are shown whole.
    void sceltaCartella()
    {
        QTemporaryDir casa;
        QVERIFY(QDir(casa.path()).mkpath(QStringLiteral("archivi/fatture")));
        const QByteArray home = qgetenv("HOME");
        qputenv("HOME", QFile::encodeName(casa.path()));
        const QString richiesta = QStringLiteral("Seleziona il percorso della cartella da archiviare :");
        const QString fatture = QDir(casa.path()).filePath(QStringLiteral("archivi/fatture"));

        QString cartella;
        QStringList scelti;
        int larghezza = 0;
        bool colonneIntere = false;
        QTimer sonda;
        connect(&sonda, &QTimer::timeout, this, [&] {
            auto *dialogo = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dialogo)
                return;
            cartella = dialogo->directory().absolutePath();
            scelti = dialogo->selectedFiles();
            larghezza = dialogo->width();
            auto *vista = dialogo->findChild<QTreeView *>();
            const QHeaderView *intestazione = vista->header();
            colonneIntere = vista->isVisible()
                            && intestazione->sectionViewportPosition(1) + intestazione->sectionSize(1)
                                   <= vista->viewport()->width();
            dialogo->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(fatture);
            QMetaObject::invokeMethod(dialogo, "accept");
        });
        sonda.start(50);

        QCOMPARE(SelezionaCartella(nullptr, richiesta), fatture);
        QCOMPARE(cartella, QDir(casa.path()).absolutePath());
        QVERIFY(larghezza > QFontMetrics(QApplication::font()).horizontalAdvance(richiesta) + 100);
        QVERIFY(colonneIntere);

        QCOMPARE(SelezionaCartella(nullptr, richiesta), fatture);
        QCOMPARE(cartella, QDir(casa.path()).filePath(QStringLiteral("archivi")));
        QCOMPARE(scelti, QStringList{fatture});
        sonda.stop();
        qputenv("HOME", home);
    }
};

QTEST_MAIN(TestFinestreModali)
#include "test_finestremodali.moc"
