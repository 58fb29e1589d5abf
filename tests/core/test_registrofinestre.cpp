#include "ProgrammaDiProva.h"
#include "RegistratoreMessaggi.h"
#include "RegistroFinestre.h"
#include "StatoCondiviso.h"
#include "Twips.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

class TestRegistroFinestre : public QObject
{
    Q_OBJECT

private slots:
    void unaIstanzaPerTipo()
    {
        QMdiArea area;
        RegistroFinestre::ImpostaArea(&area);
        int create = 0;
        RegistroFinestre::Registra(QStringLiteral("frmProva"), [&create] {
            ++create;
            return new QWidget;
        });
        QWidget *a = RegistroFinestre::Apri(QStringLiteral("frmProva"));
        QWidget *b = RegistroFinestre::Apri(QStringLiteral("frmProva"));
        QCOMPARE(a, b);
        QCOMPARE(create, 1);
        QCOMPARE(area.subWindowList().size(), 1);
        QVERIFY(!RegistroFinestre::Apri(QStringLiteral("frmNonRegistrata")));
        RegistroFinestre::ImpostaArea(nullptr);
    }

    // A child that closes itself must not leave an empty frame behind,
    // and closing the frame takes the child with it.
    void chiusuraDellaFinestraChiudeLaCornice()
    {
        QMdiArea area;
        RegistroFinestre::ImpostaArea(&area);
        RegistroFinestre::Registra(QStringLiteral("frmChiude"), [] { return new QWidget; });

        QWidget *w = RegistroFinestre::Apri(QStringLiteral("frmChiude"));
        w->close();
        QTRY_VERIFY(area.subWindowList().isEmpty());
        QVERIFY(!RegistroFinestre::Trova(QStringLiteral("frmChiude")));

        RegistroFinestre::Apri(QStringLiteral("frmChiude"));
        area.subWindowList().constFirst()->close();
        QTRY_VERIFY(area.subWindowList().isEmpty());
        QTRY_VERIFY(!RegistroFinestre::Trova(QStringLiteral("frmChiude")));
        RegistroFinestre::ImpostaArea(nullptr);
    }

    // At its first show the frame goes to the top-left corner (or to its
    // margin) instead of where the area would place it; moved by the user,
    // it stays there when the window is shown again.
    void primaAperturaInAltoASinistra()
    {
        QMdiArea area;
        area.resize(900, 700);
        area.show();
        RegistroFinestre::ImpostaArea(&area);
        const auto registra = [](const char *nome, int margine) {
            RegistroFinestre::Registra(QLatin1String(nome), [margine] {
                auto *w = new QWidget;
                w->resize(200, 100);
                if (margine >= 0)
                    RegistroFinestre::InAltoASinistraAllaPrimaApertura(w, margine);
                return w;
            });
        };
        registra("frmLibera", -1);
        registra("frmInAlto", 0);
        registra("frmAlMargine", 100);

        // The first takes the corner, so the area places the next ones elsewhere.
        QWidget *libera = RegistroFinestre::Apri(QStringLiteral("frmLibera"));
        QCOMPARE(libera->parentWidget()->pos(), QPoint(0, 0));
        QWidget *inAlto = RegistroFinestre::Apri(QStringLiteral("frmInAlto"));
        QCOMPARE(inAlto->parentWidget()->pos(), QPoint(0, 0));
        QWidget *margine = RegistroFinestre::Apri(QStringLiteral("frmAlMargine"));
        QVERIFY(Twips(100, margine) > 0);
        QCOMPARE(margine->parentWidget()->pos(), QPoint(Twips(100, margine), Twips(100, margine)));

        inAlto->parentWidget()->move(40, 30);
        inAlto->parentWidget()->hide();
        QCOMPARE(RegistroFinestre::Apri(QStringLiteral("frmInAlto")), inAlto);
        QCOMPARE(inAlto->parentWidget()->pos(), QPoint(40, 30));
        RegistroFinestre::ImpostaArea(nullptr);
    }

    // A working window's load sees the settings file as it is now, changed
    // outside the program since start-up; showing it again is no new load,
    // and other windows leave the state alone. A file that cannot be loaded
    // is told and the window opens on the state held so far.
    void caricamentoRicaricaLeImpostazioni()
    {
        using R = RegistroFinestre;
        ProgrammaDiProva programma;
        programma.caricaModoServer();
        const QString pdf = programma.percorso(QStringLiteral("PDF"));
        const QString altra = programma.percorso(QStringLiteral("Altra"));
        const auto archivio = [&programma](const QString &cartella) {
            programma.scriviImpostazioni("[Percorsi]\nCollegaSorvena=0\nCartellaArchivio=" + cartella.toUtf8() + "\n");
        };
        QString vista;
        R::Registra(QStringLiteral("frmLavoro"), [&vista] {
            vista = Stato().CartellaDocumenti;
            return new QWidget;
        }, R::Tipo::Figlia, R::Caricamento::RicaricaImpostazioni);
        R::Registra(QStringLiteral("frmSemplice"), [] { return new QWidget; });

        archivio(altra);
        QScopedPointer<QWidget> semplice(R::Apri(QStringLiteral("frmSemplice")));
        QCOMPARE(Stato().CartellaDocumenti, pdf);
        QPointer<QWidget> lavoro = R::Apri(QStringLiteral("frmLavoro"));
        QCOMPARE(vista, altra);
        QCOMPARE(Stato().CartellaDocumenti, altra);

        archivio(pdf);
        QCOMPARE(R::Apri(QStringLiteral("frmLavoro")), lavoro.data());
        QCOMPARE(Stato().CartellaDocumenti, altra);
        delete lavoro;
        lavoro = R::Apri(QStringLiteral("frmLavoro"));
        QCOMPARE(vista, pdf);

        // Mode 1 without its database; the box's own loop opens the window
        // meanwhile, which still leaves one instance.
        RegistratoreMessaggi messaggi;
        QPointer<QWidget> apertaSotto;
        bool dentro = false;
        messaggi.mentreAperto([&](const Messaggio &) {
            if (!std::exchange(dentro, true))
                apertaSotto = R::Apri(QStringLiteral("frmLavoro"));
        });
        programma.scriviImpostazioni("[Percorsi]\nCollegaSorvena=1\nDataBase=" + altra.toUtf8() + "\nCartellaPDF="
                                     + altra.toUtf8() + "\n");
        delete lavoro;
        lavoro = R::Apri(QStringLiteral("frmLavoro"));
        QVERIFY(lavoro);
        QCOMPARE(apertaSotto.data(), lavoro.data());
        QCOMPARE(messaggi.testi(), QStringList(2, QStringLiteral("Una o più impostazioni del programma assenti, "
                                                                 "controllare le impostazioni del programma.")));
        QCOMPARE(Stato().TipoCollegamento, qint16(0));
        QCOMPARE(vista, pdf);
        delete lavoro;
    }
};

QTEST_MAIN(TestRegistroFinestre)
#include "test_registrofinestre.moc"
