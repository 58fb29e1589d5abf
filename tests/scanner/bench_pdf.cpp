// Times the two steps of a scan of 50 A4 pages (200 dpi, grey) that the
// user waits for after the scanner: each page's bitmap converted to a JPEG
// of quality 50 by the converter, beside libjpeg compressing the same
// bitmap's rows at the same quality (goal 2.0); and the JPEGs joined into
// one PDF, beside a plain copy of the same bytes into one file (goal 1.5).
// Rounds alternate which side goes first. The last line gives the worse of
// the two medians of the rounds' ratios as a share of its goal; fails over 1,
// or when a page's JPEG data in the PDF differs by a single byte from its
// file (the pages must not be compressed again).
// Usage: bench_pdf [folder]

#include "BancoSuDisco.h"
#include "Errore.h"
#include "FileDiProva.h"
#include "GiriAlterni.h"
#include "PdfWriter.h"
#include "cConverti.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtEndian>

#include <cstdio>
#include <cstdlib>
#include <functional>

#include <jpeglib.h>
#include <unistd.h>

namespace
{
constexpr int Pagine = 50;
constexpr int Giri = 7;
constexpr int Qualita = 50; // the scanning window's
constexpr double ObiettivoConversione = 2.0;
constexpr double ObiettivoAssemblaggio = 1.5;
constexpr int Larghezza = 1654; // A4 at 200 dpi
constexpr int Altezza = 2339;
constexpr int PuntiPerMetro = 7874; // 200 dpi, as the scanner marks its bitmaps

// A page of typed text, its lines in other places on every page.
QImage Pagina(int numero)
{
    QImage img(Larghezza, Altezza, QImage::Format_Grayscale8);
    img.fill(Qt::white);
    img.setDotsPerMeterX(PuntiPerMetro);
    img.setDotsPerMeterY(PuntiPerMetro);
    QPainter p(&img);
    QRandomGenerator caso{quint32(numero)};
    QFont carattere(QStringLiteral("DejaVu Sans"));
    carattere.setPixelSize(28);
    p.setFont(carattere);
    p.drawText(150, 150, QStringLiteral("Pagina %1").arg(numero));
    for (int y = 260; y < Altezza - 200; y += 44) {
        QString riga;
        const int parole = 6 + int(caso.bounded(8));
        for (int i = 0; i < parole; ++i)
            riga += QString(2 + int(caso.bounded(9)), QChar(u'a' + int(caso.bounded(26)))) + QLatin1Char(' ');
        p.drawText(150, y, riga);
    }
    return img;
}

// The limit of one page: libjpeg compressing the rows of an 8-bit grey
// bitmap as they lie in its file (bottom-up), the JPEG written and synced.
void JpegDiretto(const QString &bmp, const QString &jpg)
{
    const QByteArray b = LeggiFile(bmp);
    const char *d = b.constData();
    const auto le16 = [d](int o) { return qFromLittleEndian<quint16>(d + o); };
    const auto le32 = [d](int o) { return qFromLittleEndian<qint32>(d + o); };
    if (b.size() < 54 || !b.startsWith("BM") || le16(28) != 8 || le32(30) != 0)
        throw Errore(1, QStringLiteral("%1 non è una bitmap grigia a 8 bit").arg(bmp));
    const qint32 dati = le32(10), larghezza = le32(18), altezza = le32(22);
    const qsizetype passo = (larghezza + 3) & ~3;
    if (altezza <= 0 || dati + passo * altezza > b.size())
        throw Errore(1, QStringLiteral("%1: righe mancanti").arg(bmp));

    jpeg_compress_struct c{};
    jpeg_error_mgr errori{};
    c.err = jpeg_std_error(&errori);
    jpeg_create_compress(&c);
    unsigned char *uscita = nullptr;
    unsigned long dimensione = 0;
    jpeg_mem_dest(&c, &uscita, &dimensione);
    c.image_width = JDIMENSION(larghezza);
    c.image_height = JDIMENSION(altezza);
    c.input_components = 1;
    c.in_color_space = JCS_GRAYSCALE;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, Qualita, TRUE);
    c.density_unit = 1;
    c.X_density = c.Y_density = UINT16(qRound(le32(38) * 0.0254));
    jpeg_start_compress(&c, TRUE);
    while (c.next_scanline < c.image_height) {
        auto *riga = reinterpret_cast<JSAMPROW>(const_cast<char *>(d + dati + (altezza - 1 - qsizetype(c.next_scanline)) * passo));
        jpeg_write_scanlines(&c, &riga, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    QFile f(jpg);
    const bool scritto = f.open(QIODevice::WriteOnly) && f.write(reinterpret_cast<const char *>(uscita), qint64(dimensione)) == qint64(dimensione)
                         && f.flush() && ::fsync(f.handle()) == 0;
    std::free(uscita);
    if (!scritto)
        throw Errore(1, QStringLiteral("impossibile scrivere %1").arg(jpg));
}

// The image streams of the PDF, in the order they are written.
QList<QByteArray> StreamJpeg(const QByteArray &pdf)
{
    QList<QByteArray> flussi;
    for (qsizetype da = pdf.indexOf("/DCTDecode"); da >= 0; da = pdf.indexOf("/DCTDecode", da + 1)) {
        qsizetype inizio = pdf.indexOf("stream", da);
        if (inizio < 0)
            break;
        inizio += 6;
        if (pdf.at(inizio) == '\r')
            ++inizio;
        if (pdf.at(inizio) == '\n')
            ++inizio;
        qsizetype fine = pdf.indexOf("endstream", inizio);
        if (fine < 0)
            break;
        if (pdf.at(fine - 1) == '\n')
            --fine;
        if (pdf.at(fine - 1) == '\r')
            --fine;
        flussi.append(pdf.mid(inizio, fine - inizio));
    }
    return flussi;
}

double Millisecondi(const std::function<void()> &lavoro)
{
    QElapsedTimer tempo;
    tempo.start();
    lavoro();
    return tempo.nsecsElapsed() / 1e6;
}

qint64 Byte(const QStringList &file)
{
    qint64 byte = 0;
    for (const QString &f : file)
        byte += QFileInfo(f).size();
    return byte;
}
} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTextStream out(stdout);
    QTemporaryDir temporanea;
    const QString cartella = argc > 1 ? QString::fromLocal8Bit(argv[1]) : temporanea.path();
    QDir().mkpath(cartella);
    const QDir dir(cartella);

    QStringList bitmap, jpeg, jpegLimite;
    for (int i = 1; i <= Pagine; ++i) {
        bitmap.append(dir.filePath(QStringLiteral("prova%1.bmp").arg(i)));
        jpeg.append(dir.filePath(QStringLiteral("bench%1.jpg").arg(i)));
        jpegLimite.append(dir.filePath(QStringLiteral("libjpeg%1.jpg").arg(i)));
        if (!Pagina(i).save(bitmap.last(), "BMP")) {
            out << "impossibile scrivere " << bitmap.last() << "\n";
            return 1;
        }
    }
    const QString pdf = dir.filePath(QStringLiteral("bench.pdf"));
    const QString copia = dir.filePath(QStringLiteral("copia.bin"));
    const auto rimuovi = [&] {
        for (const QStringList &elenco : {bitmap, jpeg, jpegLimite})
            for (const QString &f : elenco)
                QFile::remove(f);
        QFile::remove(pdf);
        QFile::remove(copia);
    };

    // Every page as the scanning window converts it: a new converter each.
    const auto converti = [&] {
        for (const QString &j : std::as_const(jpeg))
            QFile::remove(j);
        return Millisecondi([&] {
            for (int i = 0; i < Pagine; ++i) {
                const auto conv = std::make_shared<cConverti>();
                conv->setConvertiBMPSource(bitmap.at(i));
                conv->setConvertiBMPDestination(jpeg.at(i));
                conv->setConvertiBMPQuality(Qualita);
                conv->Converti();
            }
        });
    };
    const auto libjpeg = [&] {
        for (const QString &j : std::as_const(jpegLimite))
            QFile::remove(j);
        return Millisecondi([&] {
            for (int i = 0; i < Pagine; ++i)
                JpegDiretto(bitmap.at(i), jpegLimite.at(i));
        });
    };
    QList<PaginaPdf> pagine;
    for (const QString &j : std::as_const(jpeg))
        pagine.append({j, 0});
    const auto assembla = [&] {
        QFile::remove(pdf);
        return Millisecondi([&] { PdfWriter::Scrivi(pdf, pagine, {QStringLiteral("bench"), {}, {}, {}, {}}); });
    };
    // The same bytes copied into one new file, synced as the PDF is. Both
    // sides make a new file, as a scan does.
    const auto copiaByte = [&] {
        QFile::remove(copia);
        return Millisecondi([&] {
            QFile f(copia);
            if (!f.open(QIODevice::WriteOnly))
                throw Errore(1, QStringLiteral("impossibile scrivere %1").arg(copia));
            for (const QString &j : std::as_const(jpeg))
                f.write(LeggiFile(j));
            f.flush();
            ::fsync(f.handle());
        });
    };

    ConfrontoTempi conversione, assemblaggio;
    try {
        conversione = GiriAlterni(Giri, converti, libjpeg);
        assemblaggio = GiriAlterni(Giri, assembla, copiaByte);
    } catch (const Errore &e) {
        out << "banco non riuscito: " << e.Testo() << "\n";
        rimuovi();
        return 1;
    }

    const QList<QByteArray> flussi = StreamJpeg(LeggiFile(pdf));
    int diverse = 0;
    for (int i = 0; i < Pagine; ++i) {
        if (i >= flussi.size() || flussi.at(i) != LeggiFile(jpeg.at(i)))
            ++diverse;
    }

    out << "pagine: " << Pagine << " bitmap A4 200 dpi in grigio, JPEG di qualità " << Qualita << ": "
        << Byte(jpeg) / 1024 << " KiB dal convertitore, " << Byte(jpegLimite) / 1024 << " KiB da libjpeg\n";
    out << "PDF: " << QFileInfo(pdf).size() / 1024 << " KiB, flussi jpeg " << flussi.size()
        << ", diversi dal file: " << diverse << "\n";
    out << QStringLiteral("conversione %1 ms | libjpeg sulla stessa bitmap %2 ms | rapporto %3 (obiettivo %4)\n")
               .arg(conversione.programma, 0, 'f', 1)
               .arg(conversione.limite, 0, 'f', 1)
               .arg(conversione.rapporto, 0, 'f', 2)
               .arg(ObiettivoConversione, 0, 'f', 1);
    out << QStringLiteral("assemblaggio PDF %1 ms | copia degli stessi byte %2 ms | rapporto %3 (obiettivo %4)\n")
               .arg(assemblaggio.programma, 0, 'f', 1)
               .arg(assemblaggio.limite, 0, 'f', 1)
               .arg(assemblaggio.rapporto, 0, 'f', 2)
               .arg(ObiettivoAssemblaggio, 0, 'f', 1);
    out << QStringLiteral("(mediane di %1 giri; sotto: il rapporto peggiore in parti del suo obiettivo)\n").arg(Giri);
    rimuovi();
    const bool intatte = flussi.size() == Pagine && diverse == 0;
    if (!intatte)
        out << "ERRORE: il PDF non contiene le pagine così come sono\n";
    const double peggiore = qMax(conversione.rapporto / ObiettivoConversione, assemblaggio.rapporto / ObiettivoAssemblaggio);
    const int esito = EsitoRapporto(out, peggiore, 1.0);
    return intatte ? esito : 1;
}
