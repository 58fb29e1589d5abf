#include "BancoMenu.h"
#include "PropertyBag.h"
#include "RegistratoreMessaggi.h"
#include "Superficie.h"
#include "VerticalMenu.h"

#include <QBackingStore>
#include <QFontMetrics>
#include <QPaintEvent>
#include <QPointer>
#include <QScreen>

#include <algorithm>
#include <functional>
#include <QSignalSpy>
#include <QTest>

namespace
{
// Rows [da, a) of two pictures are the same.
bool righeUguali(const QImage &a, const QImage &b, int da, int alla)
{
    if (a.size() != b.size())
        return false;
    for (int y = qMax(0, da); y < qMin(alla, a.height()); ++y)
        if (memcmp(a.constScanLine(y), b.constScanLine(y), size_t(a.bytesPerLine())) != 0)
            return false;
    return true;
}

// The top row of the caption-button face from the cache (columns 0 to W - 2).
bool rigaDiTasto(const VerticalMenu &v, int y)
{
    const QImage &s = v.picMenu();
    const QImage &c = v.picCache();
    return memcmp(s.constScanLine(y), c.constScanLine(0), size_t(s.width() - 1) * 4) == 0;
}
} // namespace

class TestLanvero : public QObject
{
    Q_OBJECT
private slots:
    void init() { m_messaggi = std::make_unique<RegistratoreMessaggi>(); }
    void cleanup() { m_messaggi.reset(); }

    void strisce_data();
    void strisce();
    void geometria_data();
    void geometria();
    void voceTagliata();
    void frecce();
    void animazioniComeDipintoDaCapo();
    void passiSulloSchermo();
    void schermoComeDipintoDaCapo();
    void mouse_data();
    void mouse();
    void gestoreCheDistruggeIlControllo();
    void rifiuti_data();
    void rifiuti();
    void crescitaERiduzione();
    void iconeDopoRidimensionamento();
    void controlloMinuscolo();
    void gruppiAssenti();
    void cornicePassaggio();

private:
    std::unique_ptr<RegistratoreMessaggi> m_messaggi;
};

// Strip moves of the animations: overlapping either way, cut at the edges of
// the surface, nothing for a height of 0 or less.
void TestLanvero::strisce_data()
{
    QTest::addColumn<int>("da");
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("righe");
    QTest::addColumn<QList<int>>("atteso"); // the row each row shows afterwards

    QTest::newRow("up one, overlapping") << 1 << 0 << 5 << QList<int>{1, 2, 3, 4, 5, 5, 6, 7};
    QTest::newRow("down one, overlapping") << 0 << 1 << 5 << QList<int>{0, 0, 1, 2, 3, 4, 6, 7};
    QTest::newRow("down past the bottom") << 5 << 6 << 4 << QList<int>{0, 1, 2, 3, 4, 5, 5, 6};
    QTest::newRow("up from past the bottom") << 6 << 4 << 5 << QList<int>{0, 1, 2, 3, 6, 7, 6, 7};
    QTest::newRow("from above the top") << -2 << 0 << 4 << QList<int>{0, 1, 0, 1, 4, 5, 6, 7};
    QTest::newRow("height 0") << 1 << 0 << 0 << QList<int>{0, 1, 2, 3, 4, 5, 6, 7};
    QTest::newRow("negative height") << 1 << 0 << -3 << QList<int>{0, 1, 2, 3, 4, 5, 6, 7};
    QTest::newRow("wholly outside") << 9 << 20 << 5 << QList<int>{0, 1, 2, 3, 4, 5, 6, 7};
}

void TestLanvero::strisce()
{
    QFETCH(int, da);
    QFETCH(int, a);
    QFETCH(int, righe);
    QFETCH(QList<int>, atteso);
    Superficie s;
    s.ricrea(4, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 4; ++x)
            s.immagine().setPixel(x, y, qRgb(y, x, 0));
    s.spostaRighe(da, a, righe, 3);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 3; ++x)
            QCOMPARE(qRed(s.immagine().pixel(x, y)), atteso.at(y));
        // Columns past the count are never moved.
        QCOMPARE(qRed(s.immagine().pixel(3, y)), y);
    }
}

void TestLanvero::geometria_data()
{
    QTest::addColumn<int>("larghezza");
    QTest::addColumn<int>("altezza");
    QTest::addColumn<QList<int>>("voci");
    QTest::addColumn<int>("gruppo");
    QTest::addColumn<QList<int>>("tasti"); // ButtonTop of each group
    QTest::addColumn<int>("taglio");
    QTest::addColumn<int>("primaIconaTop");

    QTest::newRow("120 wide, group 1") << 120 << 400 << QList<int>{2} << 1 << QList<int>{0} << 400 << 32;
    QTest::newRow("five groups, group 2") << 120 << 400 << QList<int>{1, 3, 1, 1, 1} << 2
                                          << QList<int>{0, 18, 346, 364, 382} << 346 << 50;
    QTest::newRow("five groups, group 5") << 140 << 300 << QList<int>{1, 1, 1, 1, 2} << 5
                                          << QList<int>{0, 18, 36, 54, 72} << 300 << 104;
}

void TestLanvero::geometria()
{
    QFETCH(int, larghezza);
    QFETCH(int, altezza);
    QFETCH(QList<int>, voci);
    QFETCH(int, gruppo);
    QFETCH(QList<int>, tasti);
    QFETCH(int, taglio);
    QFETCH(int, primaIconaTop);

    BancoMenu b(larghezza, altezza, voci);
    b.menu().setMenuCurrent(gruppo);
    const Menus &g = b.menu().gruppi();
    for (int k = 1; k <= tasti.size(); ++k)
        QCOMPARE(g.Item(k)->ButtonTop(), tasti.at(k - 1));
    QCOMPARE(g.lineaTaglio(gruppo), taglio);
    const MenuItem *prima = g.Item(gruppo)->MenuItemItem(1);
    QCOMPARE(prima->Left(), larghezza / 2 - 16);
    QCOMPARE(prima->Top(), primaIconaTop);
    QCOMPARE(prima->Bottom(), primaIconaTop + 32);
    QCOMPARE(prima->CaptionY, primaIconaTop + 36);
    if (g.Item(gruppo)->MenuItemCount() > 1)
        QCOMPARE(g.Item(gruppo)->MenuItemItem(2)->Top(), primaIconaTop + 64);
    // The icon on screen is the cache's.
    const int k = g.inizioIcone(gruppo);
    QCOMPARE(b.menu().picMenu().copy(prima->Left(), prima->Top(), 32, 32),
             b.menu().picCache().copy(0, 68 + 32 * k, 32, 32));
}

// An icon cut by the lower caption buttons: only its upper part, no caption,
// a frame without its bottom side; its hit area stops at the buttons.
void TestLanvero::voceTagliata()
{
    // Item 2 of group 1 starts at 96; the lower button of group 2 at 120.
    BancoMenu b(120, 138, {3, 1});
    const Menus &g = b.menu().gruppi();
    QCOMPARE(g.lineaTaglio(1), 120);
    const MenuItem *seconda = g.Item(1)->MenuItemItem(2);
    QVERIFY(seconda->dipinta());
    QCOMPARE(seconda->zonaSensibile().bottom, 120);
    QCOMPARE(seconda->cornice().bottom, 120);
    QVERIFY(!g.Item(1)->MenuItemItem(3)->dipinta());
    QVERIFY(rigaDiTasto(b.menu(), 120));
    // The first item's caption is cut only: its hit area stops at the buttons too.
    BancoMenu c(120, 98, {2, 1});
    QCOMPARE(c.menu().gruppi().Item(1)->MenuItemItem(1)->zonaSensibile().bottom, 80);

    // Hover and press frame it without touching the lower button.
    b.muovi(QPoint(60, 110));
    QCOMPARE(seconda->State, 1);
    b.premi(QPoint(60, 110));
    QCOMPARE(seconda->State, -1);
    QVERIFY(rigaDiTasto(b.menu(), 120));
    b.rilascia(QPoint(60, 110));
    QCOMPARE(b.clic(), (QList<QPair<int, int>>{{1, 2}}));
    // A point on the lower button is not the item.
    b.clicca(QPoint(60, 121));
    QCOMPARE(b.clic().size(), 1);
}

void TestLanvero::frecce()
{
    // Group 2 of 5, 400 high, more items than fit: the down arrow spans 322 to 338.
    BancoMenu b(120, 400, {1, 10, 1, 1, 1});
    b.menu().setMenuCurrent(2);
    const VMenu *g = b.menu().gruppi().Item(2);
    QVERIFY(g->frecciaGiu().IsDisplayed);
    QCOMPARE(g->frecciaGiu().rettangolo().top, 322);
    QCOMPARE(g->frecciaGiu().rettangolo().bottom, 338);
    QCOMPARE(g->frecciaGiu().rettangolo().left, 120 - 22);
    QVERIFY(!g->frecciaSu().IsDisplayed);
    // After one scroll down the up arrow shows, 6 pixels under the upper buttons.
    b.clicca(b.frecciaGiu());
    QCOMPARE(g->TopMenuItem(), 2);
    QVERIFY(g->frecciaSu().IsDisplayed);
    QCOMPARE(g->frecciaSu().rettangolo().top, 2 * 18 + 6);
    // A group whose last item is wholly visible has no down arrow.
    b.menu().setMenuCurrent(1);
    QVERIFY(!b.menu().gruppi().Item(1)->frecciaGiu().IsDisplayed);
    QVERIFY(!b.menu().gruppi().Item(1)->frecciaSu().IsDisplayed);
    QVERIFY(b.clic().isEmpty());
}

// Every slide and scroll ends on the picture a fresh paint gives, and no
// step overwrites the lower caption buttons.
void TestLanvero::animazioniComeDipintoDaCapo()
{
    BancoMenu b(140, 500, {3, 10, 2, 8, 10});
    VerticalMenu &v = b.menu();
    const Menus &g = v.gruppi();
    const auto controlla = [&](const char *passo) {
        // The pointer leaves the items: no hover frame.
        b.muovi(QPoint(0, 0));
        const int m = v.MenuCurrent();
        const QImage dopo = v.picMenu().copy();
        for (int k = m + 1; k <= g.Count(); ++k)
            QVERIFY2(rigaDiTasto(v, g.Item(k)->ButtonTop()), passo);
        const QImage fresca = b.dipintoDaCapo();
        QVERIFY2(righeUguali(dopo, fresca, m * 18, g.lineaTaglio(m)), passo);
    };
    b.clicca(b.tasto(4));
    controlla("slide 1 to 4");
    b.clicca(b.frecciaGiu());
    controlla("scroll down in 4");
    b.clicca(b.frecciaGiu());
    controlla("second scroll down in 4");
    b.clicca(b.frecciaSu());
    controlla("scroll up in 4");
    b.clicca(b.tasto(2));
    controlla("slide 4 to 2");
    b.clicca(b.frecciaGiu());
    controlla("scroll down in 2");
    b.clicca(b.tasto(5));
    controlla("slide 2 to 5");
    // The last group's items reach the bottom of the surface.
    b.clicca(b.frecciaGiu());
    controlla("scroll down in 5");
    b.clicca(b.tasto(1));
    controlla("slide 5 to 1");
    b.clicca(b.tasto(1));
    controlla("same group again");
    QVERIFY(b.clic().isEmpty());
}

namespace
{
// Watches the control's paint notices: what each one paints, and whether the
// screen (the offscreen platform's backing store) already shows the surface
// everywhere else.
class OsservaPassi : public QObject
{
public:
    explicit OsservaPassi(VerticalMenu &v)
        : m_v(v)
    {
        m_v.installEventFilter(this);
    }
    QList<QRect> zone;
    QList<bool> restoMostrato;

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() != QEvent::Paint)
            return false;
        const QRect zona = static_cast<QPaintEvent *>(e)->region().boundingRect();
        zone.append(zona);
        const auto *schermo = static_cast<const QImage *>(m_v.backingStore()->paintDevice());
        const QImage &superficie = m_v.picMenu();
        bool uguale = schermo->size() == superficie.size() && schermo->format() == superficie.format();
        // Columns [da, a) of row y are the same.
        const auto uguali = [&](int y, int da, int a) {
            return da >= a || memcmp(schermo->constScanLine(y) + da * 4, superficie.constScanLine(y) + da * 4, size_t(a - da) * 4) == 0;
        };
        const int w = superficie.width();
        for (int y = 0; uguale && y < superficie.height(); ++y) {
            uguale = y < zona.top() || y > zona.bottom() ? uguali(y, 0, w)
                                                         : uguali(y, 0, qMin(zona.left(), w)) && uguali(y, zona.right() + 1, w);
        }
        restoMostrato.append(uguale);
        return false;
    }

private:
    VerticalMenu &m_v;
};
} // namespace

// Every step of a slide or scroll reaches the screen, and sends it only the
// rows the step uncovered: the screen moves the rest of its picture itself.
void TestLanvero::passiSulloSchermo()
{
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        QSKIP("reads the offscreen platform's backing store");
    BancoMenu b(140, 500, {3, 10, 2, 8, 10});
    VerticalMenu &v = b.menu();
    const Menus &g = v.gruppi();
    // The area of group k's items is the distance a slide from k travels.
    const auto corsa = [&](int k) { return g.lineaTaglio(k) - k * 18; };
    struct Caso
    {
        const char *nome;
        std::function<void()> azione;
        int passi;
        int righe; // uncovered by each step
    };
    const QList<Caso> casi{
        {"slide 1 to 4", [&] { b.clicca(b.tasto(4)); }, corsa(1), 1},
        {"scroll down in 4", [&] { b.clicca(b.frecciaGiu()); }, 32, 2},
        {"scroll up in 4", [&] { b.clicca(b.frecciaSu()); }, 32, 2},
        {"slide 4 to 2", [&] { b.clicca(b.tasto(2)); }, corsa(4), 1},
        {"slide 2 to 5", [&] { b.clicca(b.tasto(5)); }, corsa(2), 1},
    };
    for (const Caso &caso : casi) {
        b.muovi(QPoint(0, 0));
        OsservaPassi osserva(v);
        caso.azione();
        // A scroll first shows the arrow's frames.
        const auto primo = std::find_if(osserva.zone.cbegin(), osserva.zone.cend(),
                                        [&](const QRect &z) { return z.height() <= caso.righe; })
                           - osserva.zone.cbegin();
        QVERIFY2(primo + caso.passi <= osserva.zone.size(), caso.nome);
        for (qsizetype i = primo; i < primo + caso.passi; ++i) {
            QVERIFY2(osserva.restoMostrato.at(i), caso.nome);
            QVERIFY2(osserva.zone.at(i).height() <= caso.righe, caso.nome);
        }
    }
}

namespace
{
// Where two pictures first differ, or nothing when they are the same.
QString primaDifferenza(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return QStringLiteral("size %1 x %2 against %3 x %4").arg(a.width()).arg(a.height()).arg(b.width()).arg(b.height());
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return QStringLiteral("pixel %1,%2: %3 against %4").arg(x).arg(y)
                    .arg(a.pixel(x, y), 8, 16, QLatin1Char('0')).arg(b.pixel(x, y), 8, 16, QLatin1Char('0'));
    return {};
}
} // namespace

// After every change of group and every scroll the screen shows exactly what
// a repaint of the whole control from a cleared surface shows, also where a
// caption wider than the menu reaches its last column.
void TestLanvero::schermoComeDipintoDaCapo()
{
    BancoMenu b(120, 560, {3, 10, 1, 2, 1});
    VerticalMenu &v = b.menu();
    QVERIFY(QTest::qWaitForWindowExposed(&v));
    // A caption wider than the menu that reaches its last column (full
    // blocks, but for the gaps between them).
    const QFontMetrics metrica(v.font());
    QString larga;
    while (metrica.horizontalAdvance(larga) < v.width())
        larga += QChar(0x2588);
    v.setMenuCurrent(4);
    v.setMenuItemCaption(larga);
    const auto nellUltimaColonna = [&] {
        const QImage dipinto = b.dipintoDaCapo();
        const int y = v.gruppi().Item(4)->MenuItemItem(1)->CaptionY + metrica.ascent() - 1;
        return dipinto.pixel(v.width() - 1, y) == qRgb(255, 255, 255);
    };
    for (int prove = 0; prove < 4 && !nellUltimaColonna(); ++prove) {
        larga += QChar(0x2588);
        v.setMenuItemCaption(larga);
    }
    QVERIFY(nellUltimaColonna());
    for (int m : {1, 2, 4}) {
        v.setMenuCurrent(m);
        for (int i = 1; i <= v.MenuItemsMax(); ++i) {
            v.setMenuItemCurrent(i);
            v.setMenuItemCaption(larga);
        }
    }

    struct Caso
    {
        const char *nome;
        std::function<QPoint()> dove;
    };
    const QList<Caso> casi{
        {"4 to 1", [&] { return b.tasto(1); }},
        {"1 to 4", [&] { return b.tasto(4); }},
        {"4 to 1 again", [&] { return b.tasto(1); }},
        {"1 to 2", [&] { return b.tasto(2); }},
        {"scroll down in 2", [&] { return b.frecciaGiu(); }},
        {"second scroll down in 2", [&] { return b.frecciaGiu(); }},
        {"scroll up in 2", [&] { return b.frecciaSu(); }},
        {"2 to 5", [&] { return b.tasto(5); }},
        {"5 to 2", [&] { return b.tasto(2); }},
        {"2 to 4", [&] { return b.tasto(4); }},
        {"4 to 2", [&] { return b.tasto(2); }},
        {"same group again", [&] { return b.tasto(2); }},
    };
    for (const Caso &caso : casi) {
        b.clicca(caso.dove());
        // The pointer leaves the items: no hover frame.
        b.muovi(QPoint(0, 0));
        const QImage schermo = v.screen()->grabWindow(v.winId()).toImage().convertToFormat(QImage::Format_RGB32);
        const QString differenza = primaDifferenza(schermo, b.dipintoDaCapo());
        QVERIFY2(differenza.isEmpty(), qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(caso.nome), differenza)));
    }
    QVERIFY(b.clic().isEmpty());
}

void TestLanvero::mouse_data()
{
    // Steps: P press, R release, M move, D double click, p/r right press/release;
    // the target: a digit is an item of the group shown, "c2" the caption
    // button of group 2, "g" the down arrow, "x" an empty spot.
    QTest::addColumn<QStringList>("passi");
    QTest::addColumn<QList<int>>("voci"); // item numbers raised, group 1

    QTest::newRow("press and release on item 2") << QStringList{"P2", "R2"} << QList<int>{2};
    QTest::newRow("press on 2, move to 3, release on 3") << QStringList{"P2", "M3", "R3"} << QList<int>{};
    QTest::newRow("press on 3 then on 3 again") << QStringList{"P2", "R3", "P3", "R3"} << QList<int>{3};
    QTest::newRow("caption button then item") << QStringList{"P2", "R2", "Pc2", "Rc2", "Pc1", "R1"} << QList<int>{2};
    QTest::newRow("empty spot then item") << QStringList{"P1", "Px", "R1"} << QList<int>{};
    QTest::newRow("drag off and back") << QStringList{"P1", "Mx", "M1", "R1"} << QList<int>{1};
    QTest::newRow("double click") << QStringList{"D3"} << QList<int>{3, 3};
    QTest::newRow("right button") << QStringList{"p2", "r2"} << QList<int>{};
    QTest::newRow("right release after left press") << QStringList{"P2", "r2"} << QList<int>{};
    QTest::newRow("arrow drag") << QStringList{"Pg", "Mx", "Mg", "Rg", "R1"} << QList<int>{};
    QTest::newRow("shrink and regrow") << QStringList{"P3", "S2", "G3", "R3"} << QList<int>{};
}

void TestLanvero::mouse()
{
    QFETCH(QStringList, passi);
    QFETCH(QList<int>, voci);
    BancoMenu b(120, 360, {6, 1});
    const auto punto = [&](const QString &bersaglio) {
        if (bersaglio == QLatin1String("x"))
            return QPoint(5, 300);
        if (bersaglio == QLatin1String("g"))
            return b.frecciaGiu();
        if (bersaglio.startsWith(QLatin1Char('c')))
            return b.tasto(bersaglio.mid(1).toInt());
        return b.voce(bersaglio.toInt());
    };
    const int scorrimentoPrima = b.menu().gruppi().Item(1)->TopMenuItem();
    qsizetype clicPrimaDellUltimo = 0;
    for (const QString &passo : passi) {
        clicPrimaDellUltimo = b.clic().size();
        const QChar azione = passo.at(0);
        const QString bersaglio = passo.mid(1);
        if (azione == QLatin1Char('S') || azione == QLatin1Char('G')) {
            b.menu().setMenuItemsMax(bersaglio.toInt());
            continue;
        }
        const QPoint p = punto(bersaglio);
        switch (azione.unicode()) {
        case 'P': b.premi(p); break;
        case 'R': b.rilascia(p); break;
        case 'M': b.muovi(p); break;
        case 'D': b.doppio(p); break;
        case 'p': b.premi(p, Qt::RightButton); break;
        case 'r': b.rilascia(p, Qt::RightButton); break;
        }
    }
    QList<int> raccolte;
    for (const auto &c : b.clic()) {
        QCOMPARE(c.first, 1);
        raccolte.append(c.second);
    }
    QCOMPARE(raccolte, voci);
    if (passi.contains(QStringLiteral("Rg")))
        QCOMPARE(b.menu().gruppi().Item(1)->TopMenuItem(), scorrimentoPrima + 1);
    // Frames are gone after a click.
    if (b.clic().size() > clicPrimaDellUltimo)
        for (int i = 1; i <= b.menu().MenuItemsMax(); ++i)
            QCOMPARE(b.menu().gruppi().Item(1)->MenuItemItem(i)->State, 0);
}

void TestLanvero::gestoreCheDistruggeIlControllo()
{
    auto *b = new BancoMenu(120, 300, {2});
    QPointer<VerticalMenu> v = b->puntatore();
    int chiamate = 0;
    QObject::connect(v, &VerticalMenu::MenuItemClick, v, [&](qint32 &, qint32 &) {
        ++chiamate;
        delete v.data();
    });
    b->clicca(b->voce(1));
    QCOMPARE(chiamate, 1);
    QVERIFY(v.isNull());
    delete b;
}

void TestLanvero::rifiuti_data()
{
    QTest::addColumn<QByteArray>("proprieta");
    QTest::addColumn<int>("valore");
    QTest::addColumn<QString>("messaggio");

    const QString gruppi = QStringLiteral("Il numero di menù deve essere compreso tra 1 e 6.");
    QTest::newRow("MenusMax 7") << QByteArray("MenusMax") << 7 << gruppi;
    QTest::newRow("MenusMax 0") << QByteArray("MenusMax") << 0 << gruppi;
    QTest::newRow("MenusMax below start-up") << QByteArray("MenusMax") << 2
        << QStringLiteral("Non è possibile modificare il numero di menù.\r\n\r\nModificare prima il valore del menù iniziale.");
    const QString corrente = QStringLiteral("Il menù selezionato deve essere compreso tra 1 ed il numero dei menù presenti.");
    QTest::newRow("MenuCurrent -1") << QByteArray("MenuCurrent") << -1 << corrente;
    QTest::newRow("MenuCurrent 0") << QByteArray("MenuCurrent") << 0 << corrente;
    QTest::newRow("MenuCurrent 5") << QByteArray("MenuCurrent") << 5 << corrente;
    QTest::newRow("MenuStartup 5") << QByteArray("MenuStartup") << 5
        << QStringLiteral("Il numero del menù iniziale deve essere compreso tra 1 e il numero dei menù presenti.");
    QTest::newRow("MenuItemsMax 11") << QByteArray("MenuItemsMax") << 11
                                     << QStringLiteral("MenuItemsMax deve essere compreso tra 1 e 10.");
    QTest::newRow("MenuItemCurrent 4") << QByteArray("MenuItemCurrent") << 4
        << QStringLiteral("Il numero della voce selezionata deve essere compreso tra 1 e il numero delle voci presenti.");
}

void TestLanvero::rifiuti()
{
    QFETCH(QByteArray, proprieta);
    QFETCH(int, valore);
    QFETCH(QString, messaggio);
    BancoMenu b(120, 300, {3, 1, 1, 1});
    b.menu().setMenuStartup(3);
    const qint32 prima = b.menu().property(proprieta.constData()).toInt();
    QSignalSpy cambi(&b.menu(), &VerticalMenu::PropertyChanged);
    m_messaggi->svuota();
    b.menu().setProperty(proprieta.constData(), valore);
    QCOMPARE(m_messaggi->testi(), QStringList{messaggio});
    QCOMPARE(m_messaggi->ultimo().titolo, QStringLiteral("Lanvero Versione 1.1"));
    QCOMPARE(m_messaggi->ultimo().icona, Icona::Esclamativa);
    QCOMPARE(b.menu().property(proprieta.constData()).toInt(), prima);
    QCOMPARE(cambi.count(), 0);
    QCOMPARE(b.menu().MenusMax(), 4);
}

void TestLanvero::crescitaERiduzione()
{
    BancoMenu b(120, 500, {1, 1});
    VerticalMenu &v = b.menu();
    v.setMenuCaption(QStringLiteral("Primo"));
    v.setMenusMax(4);
    QCOMPARE(v.MenuCaption(), QStringLiteral("Primo"));
    for (int m : {3, 4}) {
        v.setMenuCurrent(m);
        QCOMPARE(v.MenuCaption(), QStringLiteral("Menu%1").arg(m));
        QCOMPARE(v.MenuItemsMax(), 1);
        QCOMPARE(v.MenuItemCaption(), QStringLiteral("Voce"));
    }
    v.setMenuCurrent(2);
    v.setMenuItemsMax(8);
    for (int i = 2; i <= 8; ++i) {
        v.setMenuItemCurrent(i);
        QCOMPARE(v.MenuItemCaption(), QStringLiteral("Voce%1").arg(i));
    }
    v.setMenuItemCurrent(4);
    // Scrolled down, then shrunk below the first visible item.
    b.clicca(b.frecciaGiu());
    b.clicca(b.frecciaGiu());
    QCOMPARE(v.gruppi().Item(2)->TopMenuItem(), 3);
    v.setMenuItemsMax(2);
    QCOMPARE(v.MenuItemCurrent(), 2);
    QCOMPARE(v.MenuItemsMax(), 2);
    QVERIFY(v.gruppi().Item(2)->TopMenuItem() <= 2);
    QVERIFY(v.gruppi().Item(2)->MenuItemItem(v.gruppi().Item(2)->TopMenuItem())->dipinta());
    // Nothing of the deleted items stays drawn.
    const QImage dopo = v.picMenu().copy();
    QVERIFY(righeUguali(dopo, b.dipintoDaCapo(), 0, dopo.height()));

    // Dropping the group shown shows the last one left.
    v.setMenuCurrent(4);
    v.setMenusMax(3);
    QCOMPARE(v.MenuCurrent(), 3);
    QCOMPARE(v.MenuCaption(), QStringLiteral("Menu3"));
    const QImage ridotto = v.picMenu().copy();
    QVERIFY(righeUguali(ridotto, b.dipintoDaCapo(), 0, ridotto.height()));
}

void TestLanvero::iconeDopoRidimensionamento()
{
    BancoMenu b(120, 400, {3, 2});
    VerticalMenu &v = b.menu();
    QImage rossa(32, 32, QImage::Format_RGB32);
    rossa.fill(Qt::red);
    v.setMenuItemCurrent(2);
    v.setMenuItemIcon(rossa);
    const QImage iconePrima = v.picCache().copy(0, 68, 32, 5 * 32);
    v.resize(160, 420);
    // A window manager answers the resize when it likes.
    QTRY_COMPARE(v.size(), QSize(160, 420));
    v.Refresh();
    QCOMPARE(v.picCache().height(), 68 + 5 * 32);
    QCOMPARE(v.picCache().copy(0, 68, 32, 5 * 32), iconePrima);
    const MenuItem *seconda = v.gruppi().Item(1)->MenuItemItem(2);
    QCOMPARE(seconda->Left(), 64);
    QCOMPARE(v.picMenu().copy(seconda->Left(), seconda->Top(), 32, 32), rossa.convertToFormat(QImage::Format_RGB32));
    // The caption-button face took the new width.
    QVERIFY(rigaDiTasto(v, v.gruppi().Item(2)->ButtonTop()));
}

void TestLanvero::controlloMinuscolo()
{
    for (const QSize taglia : {QSize(10, 10), QSize(40, 30), QSize(0, 0), QSize(120, 20)}) {
        BancoMenu b(taglia.width(), taglia.height(), {10, 10, 10, 10, 10, 10});
        VerticalMenu &v = b.menu();
        for (int m : {6, 1, 3})
            v.setMenuCurrent(m);
        b.clicca(QPoint(taglia.width() / 2, taglia.height() / 2));
        b.clicca(QPoint(taglia.width() - 10, taglia.height() - 10));
        v.resize(taglia.width() + 1, qMax(0, taglia.height() - 1));
        v.Refresh();
        QCOMPARE(v.MenusMax(), 6);
    }
}

// Group numbers that name no group give nothing; with no group at all the
// menu paints its background only and the mouse finds nothing.
void TestLanvero::gruppiAssenti()
{
    QWidget vista;
    vista.resize(120, 200);
    vista.show();
    Superficie menu, cache;
    menu.impostaSfondo(Qt::darkGray);
    cache.impostaSfondo(Qt::darkGray);
    menu.impostaVista(&vista);
    menu.ricrea(120, 200);
    cache.ricrea(120, 68);
    menu.immagine().fill(Qt::red);
    Menus m;
    m.Menu = &menu;
    m.Cache = &cache;
    m.setMenuCurrent(1);
    m.Paint();
    QImage sfondo(120, 200, QImage::Format_RGB32);
    sfondo.fill(Qt::darkGray);
    QCOMPARE(menu.immagine(), sfondo);
    qint32 tipo = 0;
    for (int fase : {-1, 0, 1})
        QCOMPARE(m.MouseProcess(fase, 60, 30, tipo), 0);
    QCOMPARE(tipo, 0);

    m.Add(QStringLiteral("Uno"), 1, &menu);
    for (qint32 n : {0, -1, 2})
        QVERIFY(!m.Item(n));
    m.setMenuCurrent(2);
    m.Paint();
    QCOMPARE(menu.immagine(), sfondo);
}

// The hover frame follows the pointer also after the surface was cleared or
// the group changed under it.
void TestLanvero::cornicePassaggio()
{
    BancoMenu b(120, 400, {2, 2});
    VerticalMenu &v = b.menu();
    const MenuItem *prima = v.gruppi().Item(1)->MenuItemItem(1);
    const auto incorniciata = [&] {
        const Rettangolo &c = prima->cornice();
        return v.picMenu().pixel(c.left, c.top) != v.picCache().pixel(0, 21);
    };
    b.muovi(b.voce(1));
    QVERIFY(incorniciata());
    for (const auto &cambia : QList<std::function<void()>>{
             [&] { v.resize(120, 401); QVERIFY(QTest::qWaitFor([&] { return v.height() == 401; })); v.Refresh(); },
             [&] { v.setMenuCurrent(2); v.setMenuCurrent(1); },
             [&] { v.setMenuItemCaption(QStringLiteral("Nuova")); }}) {
        cambia();
        QVERIFY(!incorniciata());
        b.muovi(b.voce(1) + QPoint(1, 1));
        QVERIFY(incorniciata());
        b.muovi(QPoint(0, 0));
        QVERIFY(!incorniciata());
        b.muovi(b.voce(1));
    }
}

QTEST_MAIN(TestLanvero)
#include "test_lanvero.moc"
