/*
 * Qt Test suite that checks how a VerticalMenu keeps its properties: writing them to a
 * PropertyBag, saving and loading that bag through a file, reading it back with range checks, and
 * editing it through the property pages, the about box and the design-time program. Each test
 * builds its own control, usually as the child of a local host widget. The tests compare the
 * messages the code reports against the exact texts the user would see. init and cleanup give each
 * test a new message recorder and reset the file chooser, so no test sees another's messages or
 * callbacks.
 */
#include "ComandoFinto.h"
#include "FileProprieta.h"
#include "Immagini.h"
#include "PropertyBag.h"
#include "RegistratoreMessaggi.h"
#include "Selettori.h"
#include "VerticalMenu.h"
#include "dlgAbout.h"
#include "dlgProprieta.h"
#include "frmProgettoMenu.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace
{
// Builds a 32×32 picture of one colour, alpha included, so round trips also show whether
// transparency survives.
QImage tinta(const QColor &colore)
{
    QImage img(32, 32, QImage::Format_ARGB32);
    img.fill(colore);
    return img;
}

// Both sides are converted to ARGB32 first, so a picture decoded into another format still matches
// when its pixels match.
bool stessaImmagine(const QImage &a, const QImage &b)
{
    return a.convertToFormat(QImage::Format_ARGB32) == b.convertToFormat(QImage::Format_ARGB32);
}

// Builds a bag from raw bytes in the stored text form, so a test can feed damaged or oddly cased
// lines exactly as a file would hold them.
PropertyBag bagDi(const QByteArray &testo)
{
    return PropertyBag::daTesto(testo);
}

// Select-all, then Delete, then typing leaves exactly testo in the box through real key events, so
// the dialog sees a user edit; an empty testo leaves the box empty.
void scriviIn(QLineEdit *box, const QString &testo)
{
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, testo);
}
} // namespace

class TestLanveroProprieta : public QObject
{
    Q_OBJECT
private slots:
    // A new recorder before every test, so testi() and messaggi() count only that test's messages.
    void init() { m_messaggi = std::make_unique<RegistratoreMessaggi>(); }
    void cleanup()
    {
        m_messaggi.reset();
        // Clearing the chooser matters because paginaVoci installs a lambda that captures its own
        // locals by reference; left in place, a later test would call it after those locals are
        // gone.
        ImpostaSelettoreFile({});
    }

    void giroCompleto();
    void predefinitiNonScritti();
    void lettura_data();
    void lettura();
    void senzaGenitoreNienteIcone();
    void iconaPredefinitaPropria();
    void paginaGenerali();
    void caselleNumericheNonValide();
    void paginaVoci();
    void chiusuraSottoIlMessaggio();
    void informazioni();
    void programmaDiProgetto();

private:
    // Recorder the tests query through testi(), messaggi(), ultimo() and svuota().
    std::unique_ptr<RegistratoreMessaggi> m_messaggi;
};

// Texts and pictures come back as they were, through the file too.
void TestLanveroProprieta::giroCompleto()
{
    QWidget ospite;
    auto *v = new VerticalMenu(&ospite);
    v->InitProperties();
    v->setMenusMax(3);
    // The string mixes the key/value separator, a literal backslash-n, a tab, non-ASCII letters,
    // CR/LF, quotes and a trailing space, so escaping in the text form is exercised.
    const QString strano = QStringLiteral("A=b \\n\tß€\r\n\"x\" ");
    v->setMenuCurrent(2);
    v->setMenuCaption(strano);
    v->setMenuItemsMax(3);
    v->setMenuItemCurrent(3);
    v->setMenuItemCaption(QStringLiteral(" Terza "));
    v->setMenuItemKey(QStringLiteral("chiave=3"));
    v->setMenuItemTag(strano);
    v->setMenuItemIcon(tinta(QColor(10, 200, 30, 128)));
    v->setMenuStartup(2);
    v->setToolTipText(QStringLiteral("Suggerimento"));
    v->setWhatsThisHelpID(77);
    v->setMousePointer(3);
    v->setClipControls(true);
    PropertyBag bag;
    v->WriteProperties(bag);
    // Every key is written in lower case.
    for (const QString &k : bag.chiavi())
        QCOMPARE(k, k.toLower());

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("menu.vmenu"));
    QVERIFY(SalvaProprieta(file, bag));
    // A successful save leaves no ".tmp" file next to the target.
    QVERIFY(!QFile::exists(file + QStringLiteral(".tmp")));
    PropertyBag letto;
    QVERIFY(CaricaProprieta(file, &letto));

    // A separate host and control, so nothing read back can come from v.
    QWidget altro;
    auto *w = new VerticalMenu(&altro);
    w->ReadProperties(letto);
    QCOMPARE(w->MenusMax(), 3);
    QCOMPARE(w->MenuCurrent(), 2);
    QCOMPARE(w->MenuStartup(), 2);
    QCOMPARE(w->MenuCaption(), strano);
    QCOMPARE(w->MenuItemsMax(), 3);
    // Item properties address the current item, so item 3 is selected before its values are read.
    w->setMenuItemCurrent(3);
    QCOMPARE(w->MenuItemCaption(), QStringLiteral(" Terza "));
    QCOMPARE(w->MenuItemKey(), QStringLiteral("chiave=3"));
    QCOMPARE(w->MenuItemTag(), strano);
    QVERIFY(stessaImmagine(w->MenuItemIcon(), tinta(QColor(10, 200, 30, 128))));
    w->setMenuItemCurrent(1);
    // Item 1 was never given a picture, so it reads back as the built-in default icon.
    QVERIFY(stessaImmagine(w->MenuItemIcon(), ImmaginiLanvero::IconaPredefinita()));
    QCOMPARE(w->ToolTipText(), QStringLiteral("Suggerimento"));
    QCOMPARE(w->WhatsThisHelpID(), 77);
    QCOMPARE(w->MousePointer(), qint16(3));
    QCOMPARE(w->ClipControls(), true);
    QVERIFY(w->Enabled());
    w->setMenuCurrent(1);
    // Reading with no caption key gives "Menu" (see lettura), so "Menu1" here must have been
    // written from v.
    QCOMPARE(w->MenuCaption(), QStringLiteral("Menu1"));

    // Written again, the same bytes.
    PropertyBag ancora;
    // MenuCurrent is itself written, so it is set back to 2; only then can a second write match
    // the first byte for byte.
    w->setMenuCurrent(2);
    w->WriteProperties(ancora);
    QCOMPARE(ancora.comeTesto(), bag.comeTesto());
}

void TestLanveroProprieta::predefinitiNonScritti()
{
    QWidget ospite;
    auto *v = new VerticalMenu(&ospite);
    v->InitProperties();
    v->setMenuCaption(QStringLiteral("Menu"));
    // Caption and icon are set to their defaults, so the bag shows which defaults are left out.
    v->setMenuItemIcon(v->IconaPredefinita());
    PropertyBag bag;
    v->WriteProperties(bag);
    // Only the item's picture: its default is none.
    QCOMPARE(bag.chiavi(), QStringList{QStringLiteral("menuitemicon11")});

    // The table's order, one value per key.
    v->setMenusMax(2);
    v->setMenuCurrent(2);
    v->setMenuItemsMax(2);
    v->setEnabled(false);
    v->setToolTipText(QStringLiteral("t"));
    v->setMenuStartup(2);
    PropertyBag piena;
    v->WriteProperties(piena);
    // Control-wide keys come first, then group by group: caption and item count, then each item's
    // icon before its caption. The suffix is group then item, so menuitemicon21 is group 2, item
    // 1; values left at their default are absent.
    QCOMPARE(piena.chiavi(), (QStringList{"enabled", "tooltiptext", "menusmax", "menucurrent", "menustartup",
                                          "menuitemicon11", "menucaption2", "menuitemsmax2", "menuitemicon21",
                                          "menuitemicon22", "menuitemcaption22"}));
}

void TestLanveroProprieta::lettura_data()
{
    QTest::addColumn<QByteArray>("testo");
    QTest::addColumn<int>("gruppi");
    QTest::addColumn<int>("mostrato");
    QTest::addColumn<QStringList>("titoli");
    QTest::addColumn<QStringList>("vociGruppo1");
    QTest::addColumn<QStringList>("messaggi");

    // Text of the refusal for a group count outside 1..6, used by the rows below.
    const QString gruppi = QStringLiteral("Il numero di menù deve essere compreso tra 1 e 6.");
    QTest::newRow("MenusMax 2 alone") << QByteArray("menusmax=2\n") << 2 << 1 << QStringList{"Menu", "Menu"}
                                      << QStringList{"Voce"} << QStringList{};
    // Mixed-case keys and CR/LF line ends are read; the stored MenuCurrent 2 gives way, and the
    // shown group is the start-up group 1.
    QTest::newRow("saved on 2, start-up 1") << QByteArray("MenusMax=3\r\nMenuCurrent=2\r\nMenuStartup=1\r\n") << 3 << 1
                                            << QStringList{"Menu", "Menu", "Menu"} << QStringList{"Voce"} << QStringList{};
    QTest::newRow("start-up 3") << QByteArray("menusmax=3\nmenustartup=3\n") << 3 << 3
                                << QStringList{"Menu", "Menu", "Menu"} << QStringList{"Voce"} << QStringList{};
    // The key is upper case and carries group 1's suffix; items with no keys of their own read as
    // "Voce".
    QTest::newRow("three items, no item keys") << QByteArray("MENUITEMSMAX1=3\n") << 1 << 1 << QStringList{"Menu"}
                                               << QStringList{"Voce", "Voce", "Voce"} << QStringList{};
    // A non-numeric or empty value is ignored without a message, leaving the default.
    QTest::newRow("not a number") << QByteArray("menusmax=due\nmenuitemsmax1=\n") << 1 << 1 << QStringList{"Menu"}
                                  << QStringList{"Voce"} << QStringList{};
    // An out-of-range count is refused with a message and falls back to 1 group, while the other
    // keys, here group 1's caption, still apply.
    QTest::newRow("MenusMax 9") << QByteArray("menusmax=9\nmenucaption1=Uno\n") << 1 << 1 << QStringList{"Uno"}
                                << QStringList{"Voce"} << QStringList{gruppi};
    QTest::newRow("MenusMax 0") << QByteArray("menusmax=0\n") << 1 << 1 << QStringList{"Menu"} << QStringList{"Voce"}
                                << QStringList{gruppi};
    // A line with no key, one with no '=', and one led by control bytes all leave the result equal
    // to what the clean menusmax=2 and menucaption2 lines give, with no message.
    QTest::newRow("damaged lines") << QByteArray("=x\nsenza uguale\n\x01\x02menusmax=4\nmenusmax=2\nmenucaption2=B\n")
                                   << 2 << 1 << QStringList{"Menu", "B"} << QStringList{"Voce"} << QStringList{};
    // Start-up 5 is past the 2 groups, so it is refused and group 1 is shown.
    QTest::newRow("start-up past the groups") << QByteArray("menusmax=2\nmenustartup=5\n") << 2 << 1
        << QStringList{"Menu", "Menu"} << QStringList{"Voce"}
        << QStringList{QStringLiteral("Il numero del menù iniziale deve essere compreso tra 1 e il numero dei menù presenti.")};
}

void TestLanveroProprieta::lettura()
{
    QFETCH(QByteArray, testo);
    QFETCH(int, gruppi);
    QFETCH(int, mostrato);
    QFETCH(QStringList, titoli);
    QFETCH(QStringList, vociGruppo1);
    QFETCH(QStringList, messaggi);
    QWidget ospite;
    auto *v = new VerticalMenu(&ospite);
    // Sized and shown so that the control paints, which the last check needs.
    v->resize(120, 400);
    ospite.show();
    v->ReadProperties(bagDi(testo));
    QCOMPARE(m_messaggi->testi(), messaggi);
    QCOMPARE(v->MenusMax(), gruppi);
    QCOMPARE(v->MenuCurrent(), mostrato);
    // Whatever the text holds, reading always leaves item 1 current.
    QCOMPARE(v->MenuItemCurrent(), 1);
    for (int m = 1; m <= gruppi; ++m)
        QCOMPARE(v->gruppi().Caption(m), titoli.at(m - 1));
    // Item counts and captions belong to the current group, so group 1 is selected before they are
    // read.
    v->setMenuCurrent(1);
    QCOMPARE(v->MenuItemsMax(), qint32(vociGruppo1.size()));
    for (int i = 1; i <= vociGruppo1.size(); ++i) {
        v->setMenuItemCurrent(i);
        QCOMPARE(v->MenuItemCaption(), vociGruppo1.at(i - 1));
        QVERIFY(stessaImmagine(v->MenuItemIcon(), ImmaginiLanvero::IconaPredefinita()));
    }
    // The control is painted: the first icon is on screen.
    QTest::qWait(0);
    v->Refresh();
    const MenuItem *prima = v->gruppi().Item(1)->MenuItemItem(1);
    QVERIFY(prima->dipinta());
}

// A container that does not expose the parent: icons are neither written
// nor read, every item shows the default icon.
void TestLanveroProprieta::senzaGenitoreNienteIcone()
{
    QWidget ospite;
    auto *conIcone = new VerticalMenu(&ospite);
    conIcone->InitProperties();
    conIcone->setMenuItemIcon(tinta(Qt::red));
    PropertyBag bag;
    conIcone->WriteProperties(bag);
    // The mixed-case lookup finds the lower-case key written, so contiene ignores case.
    QVERIFY(bag.contiene(QStringLiteral("MenuItemIcon11")));

    VerticalMenu solo;
    // solo has no parent widget, so the red icon in the bag is not taken.
    solo.ReadProperties(bag);
    QVERIFY(stessaImmagine(solo.MenuItemIcon(), ImmaginiLanvero::IconaPredefinita()));
    solo.setMenuItemIcon(tinta(Qt::blue));
    PropertyBag senza;
    solo.WriteProperties(senza);
    // Nor is the blue icon written, though it differs from the default.
    QVERIFY(!senza.contiene(QStringLiteral("MenuItemIcon11")));
}

// A default icon of its own is stored and comes back; an undecodable one
// reads as the control's own picture.
void TestLanveroProprieta::iconaPredefinitaPropria()
{
    PropertyBag bag;
    // The bag gets mixed-case keys and typed values (an image and an int) directly, with no text
    // form.
    bag.WriteProperty(QStringLiteral("MenuItemIcon0"), tinta(Qt::green));
    bag.WriteProperty(QStringLiteral("MenusMax"), 2);
    QWidget ospite;
    auto *v = new VerticalMenu(&ospite);
    v->ReadProperties(bag);
    QVERIFY(stessaImmagine(v->IconaPredefinita(), tinta(Qt::green)));
    v->setMenuCurrent(2);
    // Group 2 is created by the read count and never given an icon, so its item shows the custom
    // default.
    QVERIFY(stessaImmagine(v->MenuItemIcon(), tinta(Qt::green)));
    PropertyBag scritto;
    v->WriteProperties(scritto);
    // The custom default is written back under menuitemicon0.
    QVERIFY(scritto.contiene(QStringLiteral("menuitemicon0")));

    auto *rotta = new VerticalMenu(&ospite);
    // Neither icon value yields a picture, so both the default and item 1 fall back to the
    // built-in image.
    rotta->ReadProperties(bagDi("menuitemicon0=non*base64\nmenuitemicon11=iVBORw0KGgo=\n"));
    QVERIFY(stessaImmagine(rotta->IconaPredefinita(), ImmaginiLanvero::IconaPredefinita()));
    QVERIFY(stessaImmagine(rotta->MenuItemIcon(), ImmaginiLanvero::IconaPredefinita()));
}

// Presenti 2 -> 4 with Iniziale 4 at once: the start-up value is written
// first and refused; a second apply sets it.
void TestLanveroProprieta::paginaGenerali()
{
    QWidget ospite;
    auto *v = new VerticalMenu(&ospite);
    v->InitProperties();
    v->setMenusMax(2);
    dlgProprieta pagine(v);
    pagine.show();
    auto *presenti = pagine.findChild<QLineEdit *>(QStringLiteral("txtMenusMax"));
    auto *iniziale = pagine.findChild<QLineEdit *>(QStringLiteral("txtMenuStartup"));
    auto *applica = pagine.findChild<QPushButton *>(QStringLiteral("cmdApplica"));
    QCOMPARE(presenti->text(), QStringLiteral("2"));
    // The count box accepts at most two characters.
    QCOMPARE(presenti->maxLength(), 2);
    // Apply stays disabled until something is edited.
    QVERIFY(!applica->isEnabled());
    scriviIn(presenti, QStringLiteral("4"));
    scriviIn(iniziale, QStringLiteral("4"));
    QVERIFY(applica->isEnabled());
    QTest::mouseClick(applica, Qt::LeftButton);
    QCOMPARE(m_messaggi->testi(),
             QStringList{QStringLiteral("Il numero del menù iniziale deve essere compreso tra 1 e il numero dei menù presenti.")});
    QCOMPARE(v->MenusMax(), 4);
    QCOMPARE(v->MenuStartup(), 1);
    // After the refusal, MenusMax has already taken 4 while start-up stays 1, and its box is reset
    // to show 1.
    QCOMPARE(iniziale->text(), QStringLiteral("1"));
    scriviIn(iniziale, QStringLiteral("4"));
    QTest::mouseClick(applica, Qt::LeftButton);
    QCOMPARE(v->MenuStartup(), 4);

    // Page "Menù" on the group addressed.
    scriviIn(pagine.findChild<QLineEdit *>(QStringLiteral("txtMenuCur")), QStringLiteral("3"));
    // Group 3 is made current and applied first, so the Menù page's next edits address group 3.
    QTest::mouseClick(applica, Qt::LeftButton);
    scriviIn(pagine.findChild<QLineEdit *>(QStringLiteral("txtMenuCaption")), QStringLiteral("Terzo"));
    scriviIn(pagine.findChild<QLineEdit *>(QStringLiteral("txtMenuItemsMax")), QStringLiteral("3"));
    scriviIn(pagine.findChild<QLineEdit *>(QStringLiteral("txtMenuItemCur")), QStringLiteral("3"));
    QTest::mouseClick(applica, Qt::LeftButton);
    QCOMPARE(v->MenuCurrent(), 3);
    QCOMPARE(v->MenuCaption(), QStringLiteral("Terzo"));
    QCOMPARE(v->MenuItemsMax(), 3);
    QCOMPARE(v->MenuItemCurrent(), 3);
    // Item count and current item change in the same apply, and the caption box then shows item
    // 3's caption "Voce3".
    QCOMPARE(pagine.findChild<QLineEdit *>(QStringLiteral("txtMenuItemCaption"))->text(), QStringLiteral("Voce3"));
    // The only message is the start-up refusal from earlier.
    QCOMPARE(m_messaggi->messaggi().size(), 1);
}

void TestLanveroProprieta::caselleNumericheNonValide()
{
    QWidget ospite;
    auto *v = new VerticalMenu(&ospite);
    v->InitProperties();
    v->setMenusMax(3);
    dlgProprieta pagine(v);
    auto *presenti = pagine.findChild<QLineEdit *>(QStringLiteral("txtMenusMax"));
    // An empty box, a letter and a lone minus all count as invalid: each gives the range message
    // and MenusMax stays 3.
    for (const QString &testo : {QString(), QStringLiteral("x"), QStringLiteral("-")}) {
        // Cleared each pass, so each comparison sees only that pass's message.
        m_messaggi->svuota();
        scriviIn(presenti, testo);
        // Applica is called directly; the dialog never needs to be shown.
        pagine.Applica();
        QCOMPARE(m_messaggi->testi(), QStringList{QStringLiteral("Il numero di menù deve essere compreso tra 1 e 6.")});
        QCOMPARE(v->MenusMax(), 3);
    }
    m_messaggi->svuota();
    scriviIn(pagine.findChild<QLineEdit *>(QStringLiteral("txtMenuItemsMax")), QStringLiteral("a"));
    pagine.Applica();
    QCOMPARE(m_messaggi->testi(), QStringList{QStringLiteral("MenuItemsMax deve essere compreso tra 1 e 10.")});
    // The refused item count leaves the group at 1 item.
    QCOMPARE(v->MenuItemsMax(), 1);
}

// The icon chooser: cancel keeps the picture, an unreadable file is told and
// keeps it, a real icon is applied.
void TestLanveroProprieta::paginaVoci()
{
    QTemporaryDir dir;
    const QString buona = dir.filePath(QStringLiteral("verde.ico"));
    // A real icon file written through Qt's ICO image writer.
    QVERIFY(tinta(Qt::green).save(buona, "ICO"));
    const QString rotta = dir.filePath(QStringLiteral("rotta.ico"));
    QFile f(rotta);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // Bytes that no image reader accepts.
    f.write("non un'icona");
    f.close();

    QWidget ospite;
    auto *v = new VerticalMenu(&ospite);
    v->InitProperties();
    dlgProprieta pagine(v);
    auto *sfoglia = pagine.findChild<QPushButton *>(QStringLiteral("cmdBrowse"));
    auto *immagine = pagine.findChild<QLabel *>(QStringLiteral("imgPicture"));
    const QImage prima = immagine->pixmap().toImage();
    QString titolo, filtro;
    QString risposta;
    // Every Browse click calls this lambda, which records the title and filter and answers with
    // whatever risposta holds at that moment.
    ImpostaSelettoreFile([&](const QString &t, const QString &fl) {
        titolo = t;
        filtro = fl;
        return risposta;
    });
    sfoglia->click();
    QCOMPARE(titolo, QStringLiteral("Carica icona"));
    QCOMPARE(filtro, QStringLiteral("Icone (*.ico)"));
    QCOMPARE(immagine->pixmap().toImage(), prima);
    // Closing the chooser without a file leaves Apply disabled.
    QVERIFY(!pagine.findChild<QPushButton *>(QStringLiteral("cmdApplica"))->isEnabled());

    risposta = rotta;
    sfoglia->click();
    QCOMPARE(m_messaggi->messaggi().size(), 1);
    // The message names the unreadable file's path, and the picture shown is unchanged.
    QVERIFY(m_messaggi->ultimo().testo.contains(rotta));
    QCOMPARE(immagine->pixmap().toImage(), prima);

    risposta = buona;
    sfoglia->click();
    scriviIn(pagine.findChild<QLineEdit *>(QStringLiteral("txtMenuItemKey")), QStringLiteral("Chiave1"));
    // The chosen icon reaches the control only on Applica, together with the key typed on the same
    // page.
    pagine.Applica();
    QVERIFY(stessaImmagine(v->MenuItemIcon(), tinta(Qt::green)));
    QCOMPARE(v->MenuItemKey(), QStringLiteral("Chiave1"));
}

// A refusal's box whose wait sees the dialog and the control closed.
void TestLanveroProprieta::chiusuraSottoIlMessaggio()
{
    // The host is on the heap so the message handler can delete it; v and the dialog are its
    // children and go with it.
    auto *ospite = new QWidget;
    auto *v = new VerticalMenu(ospite);
    v->InitProperties();
    // QPointer becomes null when the dialog is destroyed, which the last check relies on.
    QPointer<dlgProprieta> pagine = new dlgProprieta(v, ospite);
    // A count of 9 makes accept hit a refusal, and its message box is where the host is deleted.
    scriviIn(pagine->findChild<QLineEdit *>(QStringLiteral("txtMenusMax")), QStringLiteral("9"));
    scriviIn(pagine->findChild<QLineEdit *>(QStringLiteral("txtMenuCaption")), QStringLiteral("Dopo"));
    int messaggi = 0;
    ImpostaGestoreMessaggi([&](const Messaggio &) {
        ++messaggi;
        delete ospite;
        return Risposta::Ok;
    });
    pagine->accept();
    // Exactly one message: nothing more is shown after the host is gone.
    QCOMPARE(messaggi, 1);
    QVERIFY(pagine.isNull());
}

void TestLanveroProprieta::informazioni()
{
    // Records each run of the xdg-email command, whose arguments the checks read.
    ComandoFinto xdg(QStringLiteral("xdg-email"));
    QString titolo, intestazione;
    bool chiusuraNellaCornice = true;
    bool apertaDopoEsc = false;
    int posta = 0;
    // The checks after ShowAboutBox rely on this timer firing while the about box is open, before
    // that call returns.
    QTimer::singleShot(0, [&] {
        dlgAbout *box = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<dlgAbout *>(w); d && d->isVisible())
                box = d;
        // If no visible box is found, the values keep their initial settings and the checks below
        // fail.
        if (!box)
            return;
        titolo = box->windowTitle();
        chiusuraNellaCornice = box->windowFlags() & Qt::WindowCloseButtonHint;
        intestazione = box->findChild<QLabel *>(QStringLiteral("lblTitle"))->text();
        QTest::keyClick(box, Qt::Key_Escape);
        // Escape must not close the box.
        apertaDopoEsc = box->isVisible();
        QTest::mouseClick(box->findChild<QLabel *>(QStringLiteral("lblEmail")), Qt::LeftButton);
        (void)QTest::qWaitFor([&] { return !xdg.chiamate().isEmpty(); }, 5000);
        posta = int(xdg.chiamate().size());
        box->findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
    });
    VerticalMenu v;
    v.ShowAboutBox();
    QCOMPARE(titolo, QStringLiteral("Controllo Menù Verticale"));
    QVERIFY(!chiusuraNellaCornice);
    QCOMPARE(intestazione, QStringLiteral("Controllo ActiveX Menù Verticale Versione 1.1"));
    QVERIFY(apertaDopoEsc);
    QCOMPARE(posta, 1);
    // The last argument of the first call is the about box's mail address.
    QCOMPARE(xdg.chiamate().constFirst().constLast(), QLatin1String(dlgAbout::Indirizzo));
    for (QWidget *w : QApplication::topLevelWidgets())
        QVERIFY(!qobject_cast<dlgAbout *>(w));
    QVERIFY(m_messaggi->messaggi().isEmpty());
}

// The design-time program loads a stored menu (a new one when there is no
// file), edits and saves it; a file it cannot read or write is told.
void TestLanveroProprieta::programmaDiProgetto()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("menu.vmenu"));
    {
        frmProgettoMenu finestra(file);
        // With no file yet, Carica succeeds with a new menu.
        QVERIFY(finestra.Carica());
        finestra.show();
        QCOMPARE(finestra.vMenu()->MenuCaption(), QStringLiteral("Menu1"));
        finestra.vMenu()->setMenusMax(2);
        finestra.vMenu()->setMenuCaption(QStringLiteral("Archivio"));
        finestra.findChild<QPushButton *>(QStringLiteral("cmdSalva"))->click();
        QCOMPARE(m_messaggi->ultimo().testo, QStringLiteral("Menù salvato in \"%1\".").arg(file));
        QCOMPARE(m_messaggi->ultimo().icona, Icona::Informazione);
        finestra.findChild<QPushButton *>(QStringLiteral("cmdProprieta"))->click();
        // The property pages open as a child of the window and show the edited count.
        QPointer<dlgProprieta> pagine = finestra.findChild<dlgProprieta *>();
        QVERIFY(pagine && pagine->isVisible());
        QCOMPARE(pagine->findChild<QLineEdit *>(QStringLiteral("txtMenusMax"))->text(), QStringLiteral("2"));
    }
    frmProgettoMenu riletta(file);
    QVERIFY(riletta.Carica());
    QCOMPARE(riletta.vMenu()->MenusMax(), 2);
    QCOMPARE(riletta.vMenu()->MenuCaption(), QStringLiteral("Archivio"));

    m_messaggi->svuota();
    const QString senzaCartella = dir.filePath(QStringLiteral("manca/menu.vmenu"));
    frmProgettoMenu altrove(senzaCartella);
    // Loading a path in a missing folder succeeds with a new menu, since no file exists; only
    // saving fails.
    QVERIFY(altrove.Carica());
    QVERIFY(!altrove.Salva());
    QVERIFY(m_messaggi->ultimo().testo.startsWith(QStringLiteral("Impossibile salvare \"%1\"").arg(senzaCartella)));
    QCOMPARE(m_messaggi->ultimo().icona, Icona::Critica);
    // The failed save creates nothing at the target path.
    QVERIFY(!QFileInfo::exists(senzaCartella));

    frmProgettoMenu cartella(dir.path());
    // A folder given as the file cannot be read, and the failure is reported.
    QVERIFY(!cartella.Carica());
    QVERIFY(m_messaggi->ultimo().testo.startsWith(QStringLiteral("Impossibile leggere")));
}

// Creates the application and runs every private slot as a test, with init before and cleanup
// after each.
QTEST_MAIN(TestLanveroProprieta)
#include "test_lanvero_proprieta.moc"
