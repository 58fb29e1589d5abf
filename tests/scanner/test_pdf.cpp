/*
 * Checks PdfWriter::Scrivi, which joins JPEG pages into one PDF. The pages must come out in order,
 * each JPEG stored byte for byte, the title keeping characters beyond Latin-1, and the
 * cross-reference table pointing exactly at its objects. A failure must leave an earlier PDF of
 * the same name untouched and no hidden temporary file. Each page's size comes from the JPEG's
 * JFIF density, else from the scan resolution, else from a default, and is brought within 3 to
 * 14400 points. Truncated, arithmetic-coded and 12-bit JPEGs must be refused with a reason that
 * names the file; the external cjpeg and qpdf programs build and check some of the cases.
 */
#include "Errore.h"
#include "FileDiProva.h"
#include "LimiteDimensioneFile.h"
#include "PdfWriter.h"

#include <QBuffer>

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QPdfDocument>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace
{
// Both texts are matched with contains against the Errore description, so they must stay part of
// the writer's messages.
const QString NonValida = QStringLiteral("non è un'immagine jpg valida");
const QString NonSupportata = QStringLiteral("è un'immagine jpg di un tipo che non si può inserire in un file pdf");

// A JPEG of that size whose JFIF header gives dpiX x dpiY (0: no density).
QByteArray Jpeg(int larghezza, int altezza, int dpiX, int dpiY)
{
    QImage immagine(larghezza, altezza, QImage::Format_Grayscale8);
    immagine.fill(128);
    QByteArray byte;
    QBuffer buffer(&byte);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter scrittore(&buffer, "jpeg");
    scrittore.setQuality(50);
    if (!scrittore.write(immagine))
        qFatal("jpeg non scritto");
    // Qt writes a JFIF header of its own: its density is set here.
    if (!byte.mid(6, 5).startsWith("JFIF"))
        qFatal("jpeg senza intestazione JFIF");
    // JFIF bytes 13 to 17 hold the units, then the X and Y densities big-endian. The units are 1
    // (dots per inch) or 0 (none), chosen by dpiX alone.
    const char densita[] = {char(dpiX ? 1 : 0), char(dpiX >> 8), char(dpiX), char(dpiY >> 8), char(dpiY)};
    // Bytes 0–1 are the start marker, 2–5 the APP0 marker and its length, 6–10 the identifier and
    // 11–12 the version, so the units begin at byte 13.
    byte.replace(13, 5, QByteArray(densita, 5));
    return byte;
}

// The offset of the first frame header's precision byte.
qsizetype Precisione(const QByteArray &jpeg)
{
    // The frame header is the two marker bytes, then two length bytes, then the precision byte,
    // hence +4; the JPEG must contain a baseline frame marker.
    return jpeg.indexOf("\xff\xc0") + 4;
}

// A grey JPEG coded arithmetically, as libjpeg's cjpeg writes it.
QByteArray JpegAritmetico(const QString &cartella)
{
    // cjpeg reads PGM, so the image passes through a PGM file. Both files are removed before
    // returning, so neither appears among the leftovers.
    const QString pgm = cartella + QStringLiteral("/aritmetico.pgm");
    const QString jpg = cartella + QStringLiteral("/aritmetico.jpg");
    QImage immagine(64, 48, QImage::Format_Grayscale8);
    immagine.fill(90);
    if (!immagine.save(pgm, "PGM"))
        qFatal("pgm non scritto");
    QProcess cjpeg;
    cjpeg.start(QStringLiteral("cjpeg"), {QStringLiteral("-arithmetic"), QStringLiteral("-outfile"), jpg, pgm});
    // Without cjpeg the arithmetic row cannot be built, so the whole run stops; the wait is
    // bounded at 60 seconds.
    if (!cjpeg.waitForFinished(60000) || cjpeg.exitStatus() != QProcess::NormalExit || cjpeg.exitCode() != 0)
        qFatal("cjpeg -arithmetic non riuscito (libjpeg-turbo-progs, scripts/deps.sh)");
    QFile::remove(pgm);
    const QByteArray byte = LeggiFile(jpg);
    QFile::remove(jpg);
    return byte;
}
} // namespace

class TestPdf : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Filled once by initTestCase with three JPEGs, each with a second field of 0, and then only
    // read.
    QList<PaginaPdf> m_pagine;

    QString percorso(const QString &nome) const { return m_dir.filePath(nome); }

    // A PDF of that name made before: what a failure must leave alone.
    QByteArray PdfPrecedente(const QString &pdf)
    {
        // Written from the first page with empty information, so every failure row starts from a
        // known PDF.
        PdfWriter::Scrivi(pdf, {m_pagine.first()}, {});
        return LeggiFile(pdf);
    }

    // Every entry of the cross-reference table points at its object.
    static bool RiferimentiEsatti(const QByteArray &pdf)
    {
        // The table's offset is taken from the last startxref, as a reader does.
        const qsizetype inizio = pdf.lastIndexOf("startxref\n");
        if (inizio < 0)
            return false;
        const qsizetype xref = pdf.mid(inizio + 10).split('\n').first().toLongLong();
        const QList<QByteArray> righe = pdf.mid(xref).split('\n');
        if (righe.size() < 3 || righe.at(0) != "xref")
            return false;
        const int oggetti = righe.at(1).split(' ').last().toInt();
        // Entry 0 heads the free list and points at no object, so it is skipped; the first 10
        // characters of each entry give its byte offset.
        for (int n = 1; n < oggetti; ++n) {
            const qsizetype posizione = righe.at(2 + n).left(10).toLongLong();
            if (!pdf.mid(posizione).startsWith(QByteArray::number(n) + " 0 obj"))
                return false;
        }
        // A table that lists only entry 0 counts as a failure.
        return oggetti > 1;
    }

    QStringList Avanzi() const
    {
        // Hidden dot-files are what an unfinished or failed write leaves beside the PDF; every
        // test expects none.
        return QDir(m_dir.path()).entryList({QStringLiteral(".*")}, QDir::Files | QDir::Hidden);
    }

private slots:
    void initTestCase()
    {
        // Each page a colour of its own, so their order shows; the last one
        // progressive.
        const QList<QColor> colori{Qt::red, Qt::green, Qt::blue};
        for (int i = 0; i < colori.size(); ++i) {
            // The second page is grey, which covers a one-component JPEG; the third is written
            // progressive.
            QImage pagina(210, 295, i == 1 ? QImage::Format_Grayscale8 : QImage::Format_RGB888);
            pagina.fill(colori.at(i));
            const QString jpg = percorso(QStringLiteral("doc%1.jpg").arg(i + 1));
            QImageWriter scrittore(jpg, "jpeg");
            scrittore.setQuality(50);
            scrittore.setProgressiveScanWrite(i == 2);
            QVERIFY(scrittore.write(pagina));
            m_pagine.append({jpg, 0});
        }
    }

    void pagineInOrdineEJpegIntatti()
    {
        const QString pdf = percorso(QStringLiteral("doc à.pdf"));
        // A name beyond Latin-1 keeps its characters in the document information.
        const QString nome = QStringLiteral("doc à € Łódź");
        PdfWriter::Scrivi(pdf, m_pagine, {nome, QStringLiteral("Scansione Documenti"), {}, {}, {}});

        QPdfDocument documento;
        QCOMPARE(documento.load(pdf), QPdfDocument::Error::None);
        QCOMPARE(documento.pageCount(), 3);
        QCOMPARE(documento.metaData(QPdfDocument::MetaDataField::Title).toString(), nome);
        const QList<QRgb> attesi{qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)};
        for (int i = 0; i < 3; ++i) {
            // A small render is enough, since only the centre pixel is compared.
            const QImage vista = documento.render(i, QSize(42, 59));
            const QRgb centro = vista.pixel(21, 30);
            // The grey page holds the grey of pure green. qGray gives (0×11 + 255×16 + 0×5) / 32 =
            // 127, so 127 is expected on all three channels.
            const QRgb atteso = i == 1 ? qRgb(qGray(attesi.at(1)), qGray(attesi.at(1)), qGray(attesi.at(1))) : attesi.at(i);
            // The tolerance of 40 absorbs the loss of quality-50 JPEG and rendering.
            QVERIFY2(qAbs(qRed(centro) - qRed(atteso)) < 40 && qAbs(qGreen(centro) - qGreen(atteso)) < 40
                         && qAbs(qBlue(centro) - qBlue(atteso)) < 40,
                     qPrintable(QStringLiteral("pagina %1").arg(i + 1)));
        }
        // Each JPEG is in the file byte for byte.
        const QByteArray byte = LeggiFile(pdf);
        // contains looks for each file's exact bytes, so a page that had been decoded and encoded
        // again would fail here.
        for (const PaginaPdf &pagina : std::as_const(m_pagine))
            QVERIFY2(byte.contains(LeggiFile(pagina.Jpeg)), qPrintable(pagina.Jpeg));
        // Readers that trust the table (rather than rebuild it) find every object.
        QVERIFY(RiferimentiEsatti(byte));
        QCOMPARE(Avanzi(), QStringList());
    }

    void fallimentoLasciaIlPdfPrecedente_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::newRow("pagina mancante") << "mancante";
        QTest::newRow("pagina non jpeg") << "rotta";
        QTest::newRow("disco pieno") << "disco";
    }

    void fallimentoLasciaIlPdfPrecedente()
    {
        QFETCH(QString, caso);
        const QString pdf = percorso(QStringLiteral("offerta.pdf"));
        // The earlier PDF is made first so the end of the test can prove the failed write neither
        // replaced nor truncated it.
        const QByteArray prima = PdfPrecedente(pdf);
        QList<PaginaPdf> pagine = m_pagine;
        if (caso == QLatin1String("mancante")) {
            // The missing page is inserted second, so the failure comes after a valid page has
            // already been handled.
            pagine.insert(1, {percorso(QStringLiteral("doc9.jpg")), 0});
        } else if (caso == QLatin1String("rotta")) {
            const QString rotta = percorso(QStringLiteral("rotta.jpg"));
            // The file starts with the JPEG start marker but holds no image, so only a real parse
            // can refuse it.
            ScriviFile(rotta, "\xff\xd8 non è un jpeg");
            pagine.append({rotta, 0});
        }
        try {
            if (caso == QLatin1String("disco")) {
                // The 2048-byte file-size cap lasts only for this call.
                LimiteDimensioneFile limite(2048);
                PdfWriter::Scrivi(pdf, pagine, {});
            } else {
                PdfWriter::Scrivi(pdf, pagine, {});
            }
            // Reached only if Scrivi returned normally, which every row forbids.
            QFAIL("nessun errore");
        } catch (const Errore &e) {
            QVERIFY(!e.Descrizione().isEmpty());
        }
        QCOMPARE(LeggiFile(pdf), prima);
        QCOMPARE(Avanzi(), QStringList());
    }

    // Each page as large as its image at its resolution, or the page refused
    // with the reason and no file made.
    void dimensioneORifiuto_data()
    {
        QTest::addColumn<QByteArray>("jpeg");
        QTest::addColumn<double>("risoluzione"); // the scan's
        QTest::addColumn<QSizeF>("pagina");      // points
        QTest::addColumn<QString>("rifiuto");
        // Worked example: 585 px at 50 dpi is 585 / 50 × 72 = 842.4 points, and 413 px is 594.72
        // points.
        QTest::newRow("A4 orizzontale a 50 dpi") << Jpeg(585, 413, 50, 50) << 0.0 << QSizeF(842.4, 594.72) << "";
        // The scan says 300 dpi, yet the size follows the JPEG's 50 dpi, so the JFIF density takes
        // precedence.
        QTest::newRow("A4 verticale a 50 dpi") << Jpeg(413, 585, 50, 50) << 300.0 << QSizeF(594.72, 842.4) << "";
        QTest::newRow("scontrino") << Jpeg(400, 1800, 200, 200) << 0.0 << QSizeF(144, 648) << "";
        // Each axis uses its own density: 100 px at 100 dpi is 72 points, and 100 px at 200 dpi is
        // 36.
        QTest::newRow("densità diverse") << Jpeg(100, 100, 100, 200) << 0.0 << QSizeF(72, 36) << "";
        // With no JFIF density the scan resolution is used: 300 / 150 × 72 = 144.
        QTest::newRow("senza densità: la scansione") << Jpeg(300, 150, 0, 0) << 150.0 << QSizeF(144, 72) << "";
        // With neither, 400 × 200 px must become 144 × 72 points, so 200 dpi is assumed.
        QTest::newRow("senza densità né scansione") << Jpeg(400, 200, 0, 0) << 0.0 << QSizeF(144, 72) << "";
        // Readers draw sides from 3 to 14400 points: the page grows or shrinks whole.
        QTest::newRow("1x1") << Jpeg(1, 1, 200, 200) << 0.0 << QSizeF(3, 3) << "";
        // 100 × 50000 px at 100 dpi is 72 × 36000 points, and 14400 / 36000 = 0.4 gives 28.8 ×
        // 14400.
        QTest::newRow("rotolo") << Jpeg(100, 50000, 100, 100) << 0.0 << QSizeF(28.8, 14400) << "";

        const QByteArray intera = Jpeg(200, 300, 100, 100);
        QTest::newRow("tagliata a metà") << intera.left(intera.size() / 2) << 0.0 << QSizeF() << NonValida;
        QTest::newRow("tagliata nell'intestazione") << intera.left(100) << 0.0 << QSizeF() << NonValida;
        // chopped(2) drops the two-byte end marker.
        QTest::newRow("senza marcatore finale") << intera.chopped(2) << 0.0 << QSizeF() << NonValida;
        QTest::newRow("aritmetica") << JpegAritmetico(m_dir.path()) << 0.0 << QSizeF() << NonSupportata;
        // Only the frame header says 12 bits (its data stays 8-bit): the page
        // is refused on its header.
        QByteArray dodici = intera;
        // The marker's second byte lies three bytes before the precision byte.
        const qsizetype precisione = Precisione(dodici);
        dodici[precisione - 3] = char(0xc1); // extended: baseline frames are 8-bit only
        dodici[precisione] = 12;
        QTest::newRow("12 bit") << dodici << 0.0 << QSizeF() << NonSupportata;
    }

    void dimensioneORifiuto()
    {
        QFETCH(QByteArray, jpeg);
        QFETCH(double, risoluzione);
        QFETCH(QSizeF, pagina);
        QFETCH(QString, rifiuto);
        const QString jpg = percorso(QStringLiteral("pagina.jpg"));
        const QString pdf = percorso(QStringLiteral("tabella.pdf"));
        // Removing the file first means the no-file check on a refused row is about this row
        // alone.
        QFile::remove(pdf); // a row before may have failed with its file
        ScriviFile(jpg, jpeg);
        try {
            PdfWriter::Scrivi(pdf, {{jpg, risoluzione}}, {});
            // Runs only if Scrivi did not throw, so an accepted page on a refusal row fails here.
            QVERIFY2(rifiuto.isEmpty(), "pagina accettata");
        } catch (const Errore &e) {
            // The description must both give the reason and name the page's path.
            QVERIFY2(!rifiuto.isEmpty() && e.Descrizione().contains(rifiuto) && e.Descrizione().contains(jpg),
                     qPrintable(e.Descrizione()));
        }
        // The JPEG is removed before the leftovers are listed, so only files left by the writer
        // count.
        QFile::remove(jpg);
        QCOMPARE(Avanzi(), QStringList());
        if (!rifiuto.isEmpty()) {
            QVERIFY(!QFileInfo::exists(pdf));
            return;
        }
        QProcess qpdf;
        // qpdf --check validates the file's structure apart from the Qt reader.
        qpdf.start(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf});
        QVERIFY2(qpdf.waitForFinished(60000), "qpdf non eseguito (scripts/deps.sh)");
        QVERIFY2(qpdf.exitStatus() == QProcess::NormalExit && qpdf.exitCode() == 0, qpdf.readAll().constData());
        QPdfDocument documento;
        QCOMPARE(documento.load(pdf), QPdfDocument::Error::None);
        const QSizeF letta = documento.pagePointSize(0);
        // The 0.01-point tolerance allows for rounding of the decimals written into the page box.
        QVERIFY2(qAbs(letta.width() - pagina.width()) < 0.01 && qAbs(letta.height() - pagina.height()) < 0.01,
                 qPrintable(QStringLiteral("%1 x %2").arg(letta.width()).arg(letta.height())));
        documento.close();
        QFile::remove(pdf);
    }
};

QTEST_MAIN(TestPdf)
#include "test_pdf.moc"
