#include "RegistroFinestre.h"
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
};

QTEST_MAIN(TestRegistroFinestre)
#include "test_registrofinestre.moc"
