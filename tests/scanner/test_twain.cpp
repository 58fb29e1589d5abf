/*
 * Tests the TWAIN_ functions and the EZTwain wrapper against a test scanner whose behaviour is set
 * through backend options given as name/value pairs. Each test gets a fresh ScannerDiProva from
 * init, which cleanup destroys. Files go into one temporary folder that lasts for the whole test
 * object. Bitmaps are checked for size, bits per pixel and known pixels. Every failure or cancel
 * must return its own code and leave no new file, and an earlier file under the same name must
 * stay untouched. Other tests check source choice, settings and version. The last one swaps the
 * loaded library and then restores it.
 */
#include "EZTwain.h"
#include "FileDiProva.h"
#include "ScannerDiProva.h"
#include "Twain.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QImage>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

using Opzioni = QList<QPair<QString, QString>>;
// Needed so that Opzioni can be a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(Opzioni)

namespace
{
// SHA-256 of the file's bytes; equal hashes before and after an acquisition show that the file was
// not rewritten.
QByteArray Impronta(const QString &percorso)
{
    return QCryptographicHash::hash(LeggiFile(percorso), QCryptographicHash::Sha256);
}
} // namespace

class TestTwain : public QObject
{
    Q_OBJECT

    std::unique_ptr<ScannerDiProva> m_scanner;
    // Shared by all tests, and only prova1.bmp is removed between them. The checks on the folder's
    // exact contents therefore depend on the slots running in declaration order, with nativa.bmp
    // written only later by immagineNativa.
    QTemporaryDir m_dir;

    QString percorso(const QString &nome) const { return m_dir.filePath(nome); }

private slots:
    void init()
    {
        m_scanner = std::make_unique<ScannerDiProva>();
        // Each test starts without the bitmap that earlier tests may have left.
        QFile::remove(percorso(QStringLiteral("prova1.bmp")));
    }
    // Drops the test scanner after each test, so a risposta or options set by one test do not
    // reach the next.
    void cleanup() { m_scanner.reset(); }

    void bitmapDelBackendDiProva_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<Opzioni>("opzioni");
        QTest::addColumn<QSize>("dimensione");
        QTest::addColumn<int>("bit"); // in the file
        // Known pixels: the grid's top-left 10 mm square is white, the next one black.
        QTest::addColumn<QList<QPoint>>("neri");
        QTest::addColumn<QList<QPoint>>("bianchi");

        const Opzioni griglia{{QStringLiteral("test-picture"), QStringLiteral("Grid")}};
        const QList<QPoint> neriGriglia{{50, 0}, {0, 60}, {99, 40}};
        const QList<QPoint> bianchiGriglia{{0, 0}, {49, 40}, {60, 60}};
        // Each row gives the pixel type, the backend options, the expected size (height 0 means
        // unknown), the bits per pixel in the file, and the pixels that must be black or white.
        QTest::newRow("grigio 8 bit") << int(TWPT_GRAY) << griglia << QSize(400, 500) << 8 << neriGriglia << bianchiGriglia;
        // A 16-bit gray scan is still written as an 8-bit file.
        QTest::newRow("grigio 16 bit")
            << int(TWPT_GRAY) << Opzioni{{QStringLiteral("depth"), QStringLiteral("16")}, griglia.first()}
            << QSize(400, 500) << 8 << neriGriglia << bianchiGriglia;
        QTest::newRow("bianco e nero, un bit acceso è nero")
            << int(TWPT_BW) << griglia << QSize(400, 500) << 1 << neriGriglia << bianchiGriglia;
        // A solid black page: both corners are black and no white pixel is expected.
        QTest::newRow("nero pieno a un bit")
            << int(TWPT_BW) << Opzioni{{QStringLiteral("test-picture"), QStringLiteral("Solid black")}}
            << QSize(400, 500) << 1 << QList<QPoint>{{0, 0}, {399, 499}} << QList<QPoint>{};
        QTest::newRow("colori") << int(TWPT_RGB) << griglia << QSize(400, 500) << 24 << neriGriglia << bianchiGriglia;
        // Colour delivered one channel per pass must still produce the same 24-bit file.
        QTest::newRow("colori a tre passate")
            << int(TWPT_RGB) << Opzioni{{QStringLiteral("three-pass"), QStringLiteral("yes")}, griglia.first()}
            << QSize(400, 500) << 24 << neriGriglia << bianchiGriglia;
        // Limits each read to 7 bytes, so rows have to be assembled from many short reads.
        QTest::newRow("lettura a piccoli blocchi")
            << int(TWPT_GRAY)
            << Opzioni{griglia.first(), {QStringLiteral("read-limit"), QStringLiteral("yes")},
                       {QStringLiteral("read-limit-size"), QStringLiteral("7")}}
            << QSize(400, 500) << 8 << neriGriglia << bianchiGriglia;
        // The backend drops 5 pixels per line, so the bitmap is 395 wide instead of 400.
        QTest::newRow("pixel persi a fine riga")
            << int(TWPT_GRAY) << Opzioni{griglia.first(), {QStringLiteral("ppl-loss"), QStringLiteral("5")}}
            << QSize(395, 500) << 8 << neriGriglia << bianchiGriglia;
        // The height is not known in advance, so the test only requires more than 100 rows.
        QTest::newRow("scanner a mano, altezza ignota")
            << int(TWPT_GRAY) << Opzioni{{QStringLiteral("hand-scanner"), QStringLiteral("yes")}, griglia.first()}
            << QSize(550, 0) << 8 << neriGriglia << bianchiGriglia;
    }

    void bitmapDelBackendDiProva()
    {
        QFETCH(int, tipo);
        QFETCH(Opzioni, opzioni);
        QFETCH(QSize, dimensione);
        QFETCH(int, bit);
        QFETCH(QList<QPoint>, neri);
        QFETCH(QList<QPoint>, bianchi);
        m_scanner->impostazioni.tipoPixel = tipo;
        m_scanner->impostazioni.altreOpzioni = opzioni;
        const QString bmp = percorso(QStringLiteral("prova1.bmp"));

        // Passes no window handle.
        QCOMPARE(TWAIN_AcquireToFilename(nullptr, bmp), int(TWAIN_OK));

        QImage img(bmp, "BMP");
        QVERIFY(!img.isNull());
        QCOMPARE(img.width(), dimensione.width());
        if (dimensione.height() > 0)
            QCOMPARE(img.height(), dimensione.height());
        else
            QVERIFY(img.height() > 100);
        // Bits per pixel as written in the file's header.
        QFile file(bmp);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // A BMP starts with a 14-byte file header followed by the info header, whose bit-count
        // field starts 14 bytes in. Byte 28 is therefore the low byte of the bits per pixel.
        const QByteArray intestazione = file.read(30);
        QCOMPARE(int(uchar(intestazione.at(28))), bit);
        // Gray below 20 counts as black and above 235 as white; the message names the pixel that
        // failed.
        for (const QPoint &p : neri)
            QVERIFY2(qGray(img.pixel(p)) < 20, qPrintable(QStringLiteral("%1,%2").arg(p.x()).arg(p.y())));
        for (const QPoint &p : bianchi)
            QVERIFY2(qGray(img.pixel(p)) > 235, qPrintable(QStringLiteral("%1,%2").arg(p.x()).arg(p.y())));
        // Nothing but the bitmap is left in the folder.
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("prova1.bmp")});
    }

    void fallimentiNonLascianoFile_data()
    {
        QTest::addColumn<QString>("stato");
        QTest::addColumn<int>("esito");
        // Each row makes the backend's read return the given SANE status, which must map to its
        // own TWAIN code.
        QTest::newRow("inceppato") << "SANE_STATUS_JAMMED" << int(TWAIN_INCEPPATO);
        QTest::newRow("alimentatore vuoto") << "SANE_STATUS_NO_DOCS" << int(TWAIN_SENZA_FOGLI);
        QTest::newRow("occupato") << "SANE_STATUS_DEVICE_BUSY" << int(TWAIN_OCCUPATO);
        QTest::newRow("coperchio aperto") << "SANE_STATUS_COVER_OPEN" << int(TWAIN_COPERCHIO_APERTO);
        QTest::newRow("errore di lettura") << "SANE_STATUS_IO_ERROR" << int(TWAIN_ERRORE_SCANNER);
        QTest::newRow("annullato dallo scanner") << "SANE_STATUS_CANCELLED" << int(TWAIN_ANNULLATO);
        QTest::newRow("fine prematura") << "SANE_STATUS_EOF" << int(TWAIN_IMMAGINE_INCOMPLETA);
    }

    void fallimentiNonLascianoFile()
    {
        QFETCH(QString, stato);
        QFETCH(int, esito);
        // A bitmap of an earlier page under that name stays as it was.
        const QString bmp = percorso(QStringLiteral("prova1.bmp"));
        // An 8x8 bitmap stands in for the earlier page; its hash is compared after the failed
        // scan.
        QVERIFY(QImage(8, 8, QImage::Format_RGB888).save(bmp, "BMP"));
        const QByteArray prima = Impronta(bmp);
        m_scanner->impostazioni.risoluzione = 25;
        m_scanner->impostazioni.altreOpzioni = {{QStringLiteral("read-return-value"), stato}};

        QCOMPARE(TWAIN_AcquireToFilename(nullptr, bmp), esito);
        // Every failure code must have a description for the user.
        QVERIFY(!TWAIN_DescrizioneEsito(esito).isEmpty());
        QCOMPARE(Impronta(bmp), prima);
        // No partial or temporary file may be left beside it.
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("prova1.bmp")});
    }

    void annullamentoDelUtente()
    {
        const QString bmp = percorso(QStringLiteral("prova1.bmp"));
        // In the settings dialog.
        m_scanner->risposta = [](int) { return false; };
        QCOMPARE(TWAIN_AcquireToFilename(nullptr, bmp), int(TWAIN_ANNULLATO));
        QVERIFY(!QFile::exists(bmp));

        // While the pages come in: "Annulla" of the progress window.
        m_scanner->risposta = {};
        // High resolution plus a delay on each read keeps the acquisition running long enough for
        // the timer to find the progress window.
        m_scanner->impostazioni.risoluzione = 600;
        m_scanner->impostazioni.altreOpzioni = {{QStringLiteral("read-delay"), QStringLiteral("yes")},
                                                {QStringLiteral("read-delay-duration"), QStringLiteral("200000")}};
        bool premuto = false;
        QTimer cerca;
        // The timer can only fire if events are processed while TWAIN_AcquireToFilename runs, so
        // the check on premuto also proves that they are.
        connect(&cerca, &QTimer::timeout, this, [&premuto] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                auto *attesa = qobject_cast<QProgressDialog *>(w);
                // premuto limits the click to the first visible progress window with that label.
                if (!premuto && attesa && attesa->isVisible()
                    && attesa->labelText() == QLatin1String("Acquisizione in corso...")) {
                    auto *annulla = attesa->findChild<QPushButton *>(QStringLiteral("cmdAnnulla"));
                    if (annulla) {
                        premuto = true;
                        QTest::mouseClick(annulla, Qt::LeftButton);
                    }
                }
            }
        });
        cerca.start(200);
        QCOMPARE(TWAIN_AcquireToFilename(nullptr, bmp), int(TWAIN_ANNULLATO));
        QVERIFY(premuto);
        QVERIFY(!QFile::exists(bmp));
        // The folder must be empty: prova1.bmp was removed by init and nothing was written.
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    void cartellaNonScrivibile()
    {
        // The subfolder does not exist, so the bitmap cannot be written.
        const QString bmp = percorso(QStringLiteral("manca/prova1.bmp"));
        QCOMPARE(TWAIN_AcquireToFilename(nullptr, bmp), int(TWAIN_ERRORE_FILE));
        QVERIFY(!QFile::exists(bmp));
    }

    void sceltaDellaSorgenteRestaPerLeAcquisizioni()
    {
        QStringList viste;
        // Records the current source each time the choice is offered, and picks test:1 if it is
        // listed; an empty return value means no choice was made.
        TWAIN_ImpostaSceltaSorgente([&viste](const QList<SorgenteTwain> &sorgenti, const QString &attuale) {
            viste.append(attuale);
            for (const SorgenteTwain &s : sorgenti)
                if (s.nome == QLatin1String("test:1"))
                    return s.nome;
            return QString();
        });
        EZTwain scanner;
        QCOMPARE(scanner.SelectTwainsource(nullptr), 1);
        QCOMPARE(scanner.SelectTwainsource(nullptr), 1);
        // The second call sees test:1 as current, so the choice made in the first call is kept.
        QCOMPARE(viste, (QStringList{QString(), QStringLiteral("test:1")}));
        // EZTwain's acquisition returns 0 on success, while SelectTwainsource returns 1.
        QCOMPARE(scanner.AcquireToFileName(nullptr, percorso(QStringLiteral("prova1.bmp"))), 0);
    }

    void immagineNativa()
    {
        EZTwain scanner;
        const QString bmp = percorso(QStringLiteral("nativa.bmp"));
        // Returns 0 on success, and the file holds the full 400x500 page.
        QCOMPARE(scanner.AcquireNativeToFile(bmp, EZTwain::GRAYSCALE), 0);
        QCOMPARE(QImage(bmp).size(), QSize(400, 500));

        // No image: the failure comes back and nothing is written.
        m_scanner->risposta = [](int) { return false; };
        const QString altra = percorso(QStringLiteral("nessuna.bmp"));
        QVERIFY(scanner.AcquireNativeToFile(altra, EZTwain::GRAYSCALE) != 0);
        QVERIFY(!QFile::exists(altra));
        QCOMPARE(scanner.AcquireNative(EZTwain::GRAYSCALE), QString());

        m_scanner->risposta = {};
        // With no file given, the image goes to a temporary BMP whose path is returned; the test
        // deletes it itself.
        const QString temporaneo = scanner.AcquireNative(EZTwain::ANYTYPE);
        QVERIFY(!temporaneo.isEmpty());
        QCOMPARE(QImage(temporaneo, "BMP").size(), QSize(400, 500));
        QFile::remove(temporaneo);
    }

    void impostazioniEVersione()
    {
        EZTwain scanner;
        QVERIFY(scanner.IsAvailable());
        QVERIFY(scanner.IsTwainInstalled());
        QCOMPARE(scanner.SetCurrentResolution(300), 1);
        QCOMPARE(scanner.GetCurrentResolution(), 300.0);
        QCOMPARE(scanner.SetCurrentPixelType(TWPT_RGB), 1);
        QCOMPARE(scanner.GetPixelType(), int(TWPT_RGB));
        // A pixel type outside the accepted set is refused with 0.
        QCOMPARE(scanner.SetCurrentPixelType(7), 0);
        QCOMPARE(scanner.SetBitDepth(16), 1);
        QCOMPARE(scanner.GetBitDepth(), 16);
        // A brightness of 2000 is refused, while a contrast of -200 is accepted.
        QCOMPARE(scanner.SetBrightness(2000), 0);
        QCOMPARE(scanner.SetContrast(-200), 1);
        // Resets the global settings so later tests do not inherit 300 dpi, RGB and 16 bits.
        TWAIN_Impostazioni() = ImpostazioniTwain();
        QVERIFY(scanner.Version().startsWith(QLatin1Char(' ')));
        QVERIFY(scanner.Version().toDouble() >= 1.0);
    }

    // Last: unloads the library.
    void libreriaMancanteNonDisponibile()
    {
        // Loads a library name that cannot be found, so every call must report the scanner as
        // unavailable.
        TWAIN_ImpostaLibreria(QStringLiteral("libsane-assente.so.1"));
        EZTwain scanner;
        QVERIFY(!scanner.IsAvailable());
        QVERIFY(!scanner.IsTwainInstalled());
        QCOMPARE(scanner.SelectTwainsource(nullptr), 0);
        const QString bmp = percorso(QStringLiteral("prova1.bmp"));
        QCOMPARE(scanner.AcquireToFileName(nullptr, bmp), int(TWAIN_NON_DISPONIBILE));
        QVERIFY(!QFile::exists(bmp));
        // No dialog may be shown when the library is missing.
        QCOMPARE(m_scanner->dialoghiMostrati, 0);
        // Restores the normal library; the same EZTwain object must then see it as available.
        TWAIN_ImpostaLibreria(QStringLiteral("libsane.so.1"));
        QVERIFY(scanner.IsAvailable());
    }
};

// A full QApplication is needed because the tests open dialogs and a progress window.
QTEST_MAIN(TestTwain)
#include "test_twain.moc"
