/*
 * Checks the JPEG converter used by the scanning window, starting from one white 210x297 bitmap
 * made once in a temporary folder. A setter must refuse a bad source, destination or quality by
 * throwing an Errore with that property's number, and must keep the value it had. A destination in
 * a missing folder passes the setter and fails only in Converti. A successful Converti emits
 * ConversioneOk exactly once, before it returns, carrying the destination path, and must cope with
 * a handler that destroys the converter. A failed one throws ErroreConversione and leaves no
 * event, no JPEG and no hidden temporary file; the JPEG's JFIF density must follow the bitmap's.
 */
#include "Errore.h"
#include "LimiteDimensioneFile.h"
#include "cConverti.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

class TestConverti : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // The shared source bitmap; cleanup leaves it in place because its patterns match only JPEGs
    // and hidden files.
    QString m_bmp;

    QString percorso(const QString &nome) const { return m_dir.filePath(nome); }

    // The error number a call throws; 0 when it does not throw.
    static qint64 NumeroErrore(const std::function<void()> &chiamata)
    {
        // Only Errore is turned into a number here; any other exception is not caught by this
        // helper.
        try {
            chiamata();
        } catch (const Errore &e) {
            return e.Numero();
        }
        return 0;
    }

private slots:
    void initTestCase()
    {
        QImage pagina(210, 297, QImage::Format_RGB888);
        pagina.fill(Qt::white);
        m_bmp = percorso(QStringLiteral("prova1.bmp"));
        QVERIFY(pagina.save(m_bmp, "BMP"));
    }

    // Runs after every test function and every data row, so a JPEG or hidden temporary file left
    // by one row cannot sway the next row's checks on existence or leftovers.
    void cleanup()
    {
        for (const QString &f : QDir(m_dir.path()).entryList({QStringLiteral("*.jpg"), QStringLiteral(".*")}, QDir::Files | QDir::Hidden))
            QFile::remove(percorso(f));
    }

    void proprietaRifiutateTengonoIlValore_data()
    {
        QTest::addColumn<QString>("proprieta");
        QTest::addColumn<QString>("valore");
        QTest::addColumn<qint64>("errore");
        // Each row gives the property, the raw value and the expected error number, where 0 means
        // the setter accepts the value. The quality rows set the accepted range at 10 to 100, with
        // 9, 101 and -50 refused.
        QTest::newRow("sorgente vuota") << "sorgente" << "" << cConverti::ErroreSorgente;
        QTest::newRow("sorgente inesistente") << "sorgente" << "manca.bmp" << cConverti::ErroreSorgente;
        QTest::newRow("sorgente cartella") << "sorgente" << "." << cConverti::ErroreSorgente;
        QTest::newRow("destinazione vuota") << "destinazione" << "" << cConverti::ErroreDestinazione;
        QTest::newRow("qualità 9") << "qualita" << "9" << cConverti::ErroreArgomento;
        QTest::newRow("qualità 101") << "qualita" << "101" << cConverti::ErroreArgomento;
        QTest::newRow("qualità negativa") << "qualita" << "-50" << cConverti::ErroreArgomento;
        QTest::newRow("qualità 10") << "qualita" << "10" << qint64(0);
        QTest::newRow("qualità 100") << "qualita" << "100" << qint64(0);
        // The setter accepts this even though the folder does not exist; the failure only comes in
        // Converti, as the "cartella" row of conversioneFallitaSenzaEventoNeFile shows.
        QTest::newRow("destinazione in una cartella che manca") << "destinazione" << "manca/x.jpg" << qint64(0);
    }

    void proprietaRifiutateTengonoIlValore()
    {
        QFETCH(QString, proprieta);
        QFETCH(QString, valore);
        QFETCH(qint64, errore);
        cConverti conv;
        // Valid values are set first so that a refusing setter has a known value to keep.
        conv.setConvertiBMPSource(m_bmp);
        conv.setConvertiBMPDestination(percorso(QStringLiteral("a.jpg")));
        conv.setConvertiBMPQuality(50);
        // An empty value stays empty so the setter sees the empty string itself. Any other value
        // is made absolute, so "." becomes the temporary folder, which is then offered as a
        // source.
        const QString assoluto = valore.isEmpty() ? valore : percorso(valore);
        qint64 numero = 0;
        // Quality goes through toInt, so "-50" reaches the setter as the number -50.
        if (proprieta == QLatin1String("sorgente"))
            numero = NumeroErrore([&] { conv.setConvertiBMPSource(assoluto); });
        else if (proprieta == QLatin1String("destinazione"))
            numero = NumeroErrore([&] { conv.setConvertiBMPDestination(assoluto); });
        else
            numero = NumeroErrore([&] { conv.setConvertiBMPQuality(valore.toInt()); });
        QCOMPARE(numero, errore);
        // Only a refused value must leave the properties as they were; an accepted one has already
        // replaced its own property.
        if (errore != 0) {
            QCOMPARE(conv.ConvertiBMPSource(), m_bmp);
            QCOMPARE(conv.ConvertiBMPDestination(), percorso(QStringLiteral("a.jpg")));
            QCOMPARE(conv.ConvertiBMPQuality(), 50);
        }
    }

    void unEventoPrimaDelRitorno()
    {
        cConverti conv;
        QStringList eventi;
        bool ritornato = false;
        // The handler records each event and fails if it runs after Converti has returned, which
        // would happen if the signal were delivered later through the event loop.
        connect(&conv, &cConverti::ConversioneOk, this, [&](QString &strNomeFile) {
            QVERIFY(!ritornato);
            eventi.append(strNomeFile);
        });
        // A name with a space and a non-ASCII letter checks that the path reaches both the file
        // and the event unchanged.
        const QString jpg = percorso(QStringLiteral("documento città 1.jpg"));
        conv.setConvertiBMPSource(m_bmp);
        conv.setConvertiBMPDestination(jpg);
        conv.setConvertiBMPQuality(50);
        conv.Converti();
        ritornato = true;
        QCOMPARE(eventi, QStringList{jpg});
        // QImageReader judges the file by its content, so this proves that a real 210x297 JPEG was
        // written.
        QImageReader lettore(jpg);
        QCOMPARE(lettore.format(), QByteArray("jpeg"));
        QCOMPARE(lettore.size(), QSize(210, 297));
        // Converted again: one more event.
        ritornato = false;
        // A second call on the same object overwrites its own JPEG and must emit again, because
        // the event belongs to each conversion.
        conv.Converti();
        QCOMPARE(eventi.size(), 2);
    }

    void gestoreCheRilasciaIlConvertitore()
    {
        // Deleted outright inside its own event.
        auto *conv = new cConverti;
        int eventi = 0;
        // The handler deletes the converter while Converti is still running on it; the test only
        // requires that Converti then returns normally and that the event came once.
        connect(conv, &cConverti::ConversioneOk, this, [&eventi, conv](QString &) {
            ++eventi;
            delete conv;
        });
        conv->setConvertiBMPSource(m_bmp);
        conv->setConvertiBMPDestination(percorso(QStringLiteral("b1.jpg")));
        conv->Converti();
        QCOMPARE(eventi, 1);

        // The last shared reference dropped inside the event: alive until Converti returns.
        auto condiviso = std::make_shared<cConverti>();
        // The QPointer becomes null when the QObject is destroyed, which shows exactly when the
        // converter dies.
        QPointer<cConverti> osservato = condiviso.get();
        bool vivoNelGestore = false;
        connect(condiviso.get(), &cConverti::ConversioneOk, this, [&](QString &) {
            // Drops the only outside shared_ptr. The object must still be alive right after this,
            // so Converti has to keep a reference of its own until it returns.
            condiviso.reset();
            vivoNelGestore = !osservato.isNull();
        });
        // The raw pointer is taken before the call because condiviso is null once the handler has
        // run.
        cConverti *grezzo = condiviso.get();
        grezzo->setConvertiBMPSource(m_bmp);
        grezzo->setConvertiBMPDestination(percorso(QStringLiteral("b2.jpg")));
        grezzo->Converti();
        QVERIFY(vivoNelGestore);
        // Once Converti has returned nothing holds the converter any more, so it must have been
        // destroyed rather than leaked.
        QVERIFY(osservato.isNull());
    }

    void conversioneFallitaSenzaEventoNeFile_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::newRow("sorgente non immagine") << "sorgente";
        QTest::newRow("cartella di destinazione mancante") << "cartella";
        QTest::newRow("disco pieno") << "disco";
    }

    void conversioneFallitaSenzaEventoNeFile()
    {
        QFETCH(QString, caso);
        QString sorgente = m_bmp;
        QString jpg = percorso(QStringLiteral("c.jpg"));
        if (caso == QLatin1String("sorgente")) {
            // A file with a .bmp name but text content passes the source setter, so it can only
            // fail inside Converti.
            sorgente = percorso(QStringLiteral("testo.bmp"));
            QFile f(sorgente);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("non è una bitmap");
        } else if (caso == QLatin1String("cartella")) {
            jpg = percorso(QStringLiteral("manca/c.jpg"));
        }
        cConverti conv;
        int eventi = 0;
        connect(&conv, &cConverti::ConversioneOk, this, [&eventi](QString &) { ++eventi; });
        conv.setConvertiBMPSource(sorgente);
        conv.setConvertiBMPDestination(jpg);
        // Quality 100 is set so the final check can show that a failed conversion leaves it
        // unchanged.
        conv.setConvertiBMPQuality(100);
        qint64 numero = 0;
        if (caso == QLatin1String("disco")) {
            // The 512-byte file-size cap lasts only while limite exists, so it covers just this
            // Converti call.
            LimiteDimensioneFile limite(512);
            numero = NumeroErrore([&] { conv.Converti(); });
        } else {
            numero = NumeroErrore([&] { conv.Converti(); });
        }
        QCOMPARE(numero, cConverti::ErroreConversione);
        QCOMPARE(eventi, 0);
        QVERIFY(!QFile::exists(jpg));
        // Hidden names ending in tmp are what an unfinished write would leave behind, and none may
        // remain.
        QCOMPARE(QDir(m_dir.path()).entryList({QStringLiteral(".*tmp")}, QDir::Files | QDir::Hidden), QStringList());
        QCOMPARE(conv.ConvertiBMPSource(), sorgente);
        QCOMPARE(conv.ConvertiBMPQuality(), 100);
    }

    // The JPEG's density is the bitmap's: the scan's resolution reaches the
    // PDF page, and a bitmap without one gives a JPEG without one.
    void densitaDellaBitmap_data()
    {
        QTest::addColumn<int>("dpi");         // the bitmap's; 0: none
        QTest::addColumn<QByteArray>("jfif"); // units, X and Y density
        QTest::newRow("300 dpi") << 300 << QByteArray("\x01\x01\x2c\x01\x2c", 5);
        QTest::newRow("senza densità") << 0 << QByteArray("\x00\x00\x01\x00\x01", 5);
    }

    void densitaDellaBitmap()
    {
        QFETCH(int, dpi);
        QFETCH(QByteArray, jfif);
        QImage pagina(40, 30, QImage::Format_Grayscale8);
        pagina.fill(Qt::white);
        // qMax keeps the 0 row from setting a zero density; that row's density is cleared in the
        // file afterwards. Worked example: 300 dpi gives 300 / 0.0254 = 11811.02, stored as 11811
        // pixels per metre, and 11811 × 0.0254 = 299.9994 rounds back to 300.
        pagina.setDotsPerMeterX(qRound(qMax(dpi, 1) / 0.0254));
        pagina.setDotsPerMeterY(qRound(qMax(dpi, 1) / 0.0254));
        const QString bmp = percorso(QStringLiteral("densita.bmp"));
        QVERIFY(pagina.save(bmp, "BMP"));
        if (dpi == 0) {
            QFile file(bmp);
            QVERIFY(file.open(QIODevice::ReadWrite));
            // The info header begins at byte 14, and its horizontal and vertical fields sit at 38
            // and 42, so writing 8 zero bytes clears both.
            QVERIFY(file.seek(38)); // the info header's pixels per metre
            QCOMPARE(file.write(QByteArray(8, '\0')), 8);
        }
        cConverti conv;
        conv.setConvertiBMPSource(bmp);
        conv.setConvertiBMPDestination(percorso(QStringLiteral("densita.jpg")));
        conv.setConvertiBMPQuality(50);
        conv.Converti();
        QFile jpeg(conv.ConvertiBMPDestination());
        QVERIFY(jpeg.open(QIODevice::ReadOnly));
        // The first 18 bytes cover the start marker and the JFIF header up to the Y density. The
        // identifier lies at bytes 6 to 10, and the units and both densities at bytes 13 to 17.
        const QByteArray intestazione = jpeg.read(18);
        QCOMPARE(intestazione.mid(6, 5), QByteArray("JFIF\0", 5));
        QCOMPARE(intestazione.mid(13, 5).toHex(), jfif.toHex());
        // Removed here because cleanup only clears JPEGs and hidden files.
        QFile::remove(bmp);
    }
};

QTEST_MAIN(TestConverti)
#include "test_converti.moc"
