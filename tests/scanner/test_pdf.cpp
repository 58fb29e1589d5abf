#include "Errore.h"
#include "FileDiProva.h"
#include "LimiteDimensioneFile.h"
#include "PdfWriter.h"

#include <QDir>
#include <QImage>
#include <QImageWriter>
#include <QPdfDocument>
#include <QTemporaryDir>
#include <QTest>

class TestPdf : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QStringList m_pagine;

    QString percorso(const QString &nome) const { return m_dir.filePath(nome); }

    // A PDF of that name made before: what a failure must leave alone.
    QByteArray PdfPrecedente(const QString &pdf)
    {
        PdfWriter::Scrivi(pdf, {m_pagine.first()}, {});
        return LeggiFile(pdf);
    }

    // Every entry of the cross-reference table points at its object.
    static bool RiferimentiEsatti(const QByteArray &pdf)
    {
        const qsizetype inizio = pdf.lastIndexOf("startxref\n");
        if (inizio < 0)
            return false;
        const qsizetype xref = pdf.mid(inizio + 10).split('\n').first().toLongLong();
        const QList<QByteArray> righe = pdf.mid(xref).split('\n');
        if (righe.size() < 3 || righe.at(0) != "xref")
            return false;
        const int oggetti = righe.at(1).split(' ').last().toInt();
        for (int n = 1; n < oggetti; ++n) {
            const qsizetype posizione = righe.at(2 + n).left(10).toLongLong();
            if (!pdf.mid(posizione).startsWith(QByteArray::number(n) + " 0 obj"))
                return false;
        }
        return oggetti > 1;
    }

    QStringList Avanzi() const
    {
        return QDir(m_dir.path()).entryList({QStringLiteral(".*")}, QDir::Files | QDir::Hidden);
    }

private slots:
    void initTestCase()
    {
        // Each page a colour of its own, so their order shows; the last one
        // progressive.
        const QList<QColor> colori{Qt::red, Qt::green, Qt::blue};
        for (int i = 0; i < colori.size(); ++i) {
            QImage pagina(210, 295, i == 1 ? QImage::Format_Grayscale8 : QImage::Format_RGB888);
            pagina.fill(colori.at(i));
            const QString jpg = percorso(QStringLiteral("doc%1.jpg").arg(i + 1));
            QImageWriter scrittore(jpg, "jpeg");
            scrittore.setQuality(50);
            scrittore.setProgressiveScanWrite(i == 2);
            QVERIFY(scrittore.write(pagina));
            m_pagine.append(jpg);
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
        const QSizeF a4 = documento.pagePointSize(0);
        QCOMPARE(qRound(a4.width() * 254 / 72), 2100);  // tenths of a millimetre
        QCOMPARE(qRound(a4.height() * 254 / 72), 2950);
        QCOMPARE(documento.metaData(QPdfDocument::MetaDataField::Title).toString(), nome);
        const QList<QRgb> attesi{qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)};
        for (int i = 0; i < 3; ++i) {
            const QImage vista = documento.render(i, QSize(42, 59));
            const QRgb centro = vista.pixel(21, 30);
            const QRgb atteso = i == 1 ? qRgb(qGray(attesi.at(1)), qGray(attesi.at(1)), qGray(attesi.at(1))) : attesi.at(i);
            QVERIFY2(qAbs(qRed(centro) - qRed(atteso)) < 40 && qAbs(qGreen(centro) - qGreen(atteso)) < 40
                         && qAbs(qBlue(centro) - qBlue(atteso)) < 40,
                     qPrintable(QStringLiteral("pagina %1").arg(i + 1)));
        }
        // Each JPEG is in the file byte for byte.
        const QByteArray byte = LeggiFile(pdf);
        for (const QString &jpg : std::as_const(m_pagine))
            QVERIFY2(byte.contains(LeggiFile(jpg)), qPrintable(jpg));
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
        const QByteArray prima = PdfPrecedente(pdf);
        QStringList pagine = m_pagine;
        if (caso == QLatin1String("mancante")) {
            pagine.insert(1, percorso(QStringLiteral("doc9.jpg")));
        } else if (caso == QLatin1String("rotta")) {
            const QString rotta = percorso(QStringLiteral("rotta.jpg"));
            ScriviFile(rotta, "\xff\xd8 non è un jpeg");
            pagine.append(rotta);
        }
        try {
            if (caso == QLatin1String("disco")) {
                LimiteDimensioneFile limite(2048);
                PdfWriter::Scrivi(pdf, pagine, {});
            } else {
                PdfWriter::Scrivi(pdf, pagine, {});
            }
            QFAIL("nessun errore");
        } catch (const Errore &e) {
            QVERIFY(!e.Descrizione().isEmpty());
        }
        QCOMPARE(LeggiFile(pdf), prima);
        QCOMPARE(Avanzi(), QStringList());
    }
};

QTEST_MAIN(TestPdf)
#include "test_pdf.moc"
