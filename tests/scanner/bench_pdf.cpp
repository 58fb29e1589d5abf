// Times the joining of 50 scanned A4 pages (200 dpi JPEGs of quality 50,
// made by the converter) into one PDF, beside a plain copy of the same
// bytes into one file, in alternating rounds; fails when the median ratio
// is over 1.5 or when a page's JPEG data in the PDF differs by a single
// byte from its file (the pages must not be compressed again).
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
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextStream>
#include <QFileInfo>

#include <unistd.h>

namespace
{
constexpr int Pagine = 50;
constexpr int Giri = 7;
constexpr double Obiettivo = 1.5;
constexpr int Larghezza = 1654; // A4 at 200 dpi
constexpr int Altezza = 2339;

// A page of typed text, its lines in other places on every page.
QImage Pagina(int numero)
{
    QImage img(Larghezza, Altezza, QImage::Format_Grayscale8);
    img.fill(Qt::white);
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
} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTextStream out(stdout);
    QTemporaryDir temporanea;
    const QString cartella = argc > 1 ? QString::fromLocal8Bit(argv[1]) : temporanea.path();
    QDir().mkpath(cartella);
    const QDir dir(cartella);

    QStringList jpeg;
    QElapsedTimer conversione;
    conversione.start();
    for (int i = 1; i <= Pagine; ++i) {
        const QString bmp = dir.filePath(QStringLiteral("prova%1.bmp").arg(i));
        if (!Pagina(i).save(bmp, "BMP")) {
            out << "impossibile scrivere " << bmp << "\n";
            return 1;
        }
        cConverti conv;
        conv.setConvertiBMPSource(bmp);
        conv.setConvertiBMPDestination(dir.filePath(QStringLiteral("bench%1.jpg").arg(i)));
        conv.setConvertiBMPQuality(50);
        conv.Converti();
        QFile::remove(bmp);
        jpeg.append(conv.ConvertiBMPDestination());
    }
    const qint64 msConversione = conversione.elapsed();

    qint64 byteJpeg = 0;
    for (const QString &j : std::as_const(jpeg))
        byteJpeg += QFileInfo(j).size();

    // The limit: the same bytes copied into one new file, synced as the PDF
    // is. Both sides make a new file, as a scan does.
    const QString pdf = dir.filePath(QStringLiteral("bench.pdf"));
    const QString copia = dir.filePath(QStringLiteral("copia.bin"));
    const auto assembla = [&] {
        QFile::remove(pdf);
        QElapsedTimer tempo;
        tempo.start();
        PdfWriter::Scrivi(pdf, jpeg, {QStringLiteral("bench"), {}, {}, {}, {}});
        return tempo.nsecsElapsed() / 1e6;
    };
    const auto copiaByte = [&] {
        QFile::remove(copia);
        QElapsedTimer tempo;
        tempo.start();
        QFile f(copia);
        if (!f.open(QIODevice::WriteOnly))
            throw Errore(1, QStringLiteral("impossibile scrivere %1").arg(copia));
        for (const QString &j : std::as_const(jpeg))
            f.write(LeggiFile(j));
        f.flush();
        ::fsync(f.handle());
        return tempo.nsecsElapsed() / 1e6;
    };
    // Rounds alternate which side goes first, so neither always finds the
    // disk just flushed by the other.
    QList<double> tempiPdf, tempiCopia, rapporti;
    try {
        for (int giro = 0; giro < Giri; ++giro) {
            double msPdf = 0, msCopia = 0;
            if (giro % 2 == 0) {
                msPdf = assembla();
                msCopia = copiaByte();
            } else {
                msCopia = copiaByte();
                msPdf = assembla();
            }
            tempiPdf.append(msPdf);
            tempiCopia.append(msCopia);
            rapporti.append(msPdf / qMax(msCopia, 0.001));
        }
    } catch (const Errore &e) {
        out << "assemblaggio non riuscito: " << e.Testo() << "\n";
        return 1;
    }
    const double rapporto = Mediana(rapporti);

    const QList<QByteArray> flussi = StreamJpeg(LeggiFile(pdf));
    int diverse = 0;
    for (int i = 0; i < Pagine; ++i) {
        if (i >= flussi.size() || flussi.at(i) != LeggiFile(jpeg.at(i)))
            ++diverse;
    }

    out << "pagine: " << Pagine << " JPEG A4 200 dpi qualità 50, " << byteJpeg / 1024 << " KiB in tutto"
        << " (conversione " << msConversione << " ms)\n";
    out << "PDF: " << QFileInfo(pdf).size() / 1024 << " KiB, flussi jpeg " << flussi.size()
        << ", diversi dal file: " << diverse << "\n";
    out << QStringLiteral("assemblaggio PDF %1 ms | copia degli stessi byte %2 ms | rapporto %3 (mediane di %4 giri)\n")
               .arg(Mediana(tempiPdf), 0, 'f', 1)
               .arg(Mediana(tempiCopia), 0, 'f', 1)
               .arg(rapporto, 0, 'f', 2)
               .arg(Giri);
    if (argc <= 1) {
        for (const QString &j : std::as_const(jpeg))
            QFile::remove(j);
    }
    const bool intatte = flussi.size() == Pagine && diverse == 0;
    if (!intatte)
        out << "ERRORE: il PDF non contiene le pagine così come sono\n";
    out << QStringLiteral("obiettivo: rapporto fino a %1\n").arg(Obiettivo, 0, 'f', 1);
    const int esito = EsitoRapporto(out, rapporto, Obiettivo);
    return intatte ? esito : 1;
}
