#include "RegistroFinestre.h"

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
};

QTEST_MAIN(TestRegistroFinestre)
#include "test_registrofinestre.moc"
