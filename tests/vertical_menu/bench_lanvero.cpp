// Not a test: times what the user waits for in the vertical menu, with every
// step of an animation shown on screen, beside the bare memory work of the
// same pixel moves. Run under xvfb-run. The goal is a ratio to 200 ms: the
// slowest slide over 200 ms, or the median slide over 100 ms, whichever is
// worse; it fails over 1.
#include "BancoMenu.h"
#include "BancoSuDisco.h"
#include "GiriAlterni.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTextStream>

#include <algorithm>
#include <cstring>

namespace
{
constexpr int Giri = 7; // each a slide 1 -> 6 and one back
constexpr double MassimoScivolata = 200.0; // ms, no slide over it
constexpr double MedianaScivolata = 100.0; // ms, the median under it

// The same strip moves of a slide over the same picture, in memory only.
double limiteScivolata(const QImage &modello, int t, int c, int b)
{
    QImage img = modello.copy();
    const size_t byte = size_t(img.width() - 1) * 4;
    QElapsedTimer orologio;
    orologio.start();
    for (int passo = 1; passo <= c - t; ++passo) {
        for (int r = 0; r < b - passo - t; ++r)
            std::memcpy(img.scanLine(t + r), img.constScanLine(t + 1 + r), byte);
        std::memcpy(img.scanLine(b - passo), img.constScanLine(0), byte);
    }
    return orologio.nsecsElapsed() / 1e6;
}

double limiteScivolataGiu(const QImage &modello, int t, int b, int passi)
{
    QImage img = modello.copy();
    const size_t byte = size_t(img.width() - 1) * 4;
    QElapsedTimer orologio;
    orologio.start();
    for (int passo = 1; passo <= passi; ++passo) {
        for (int r = b - t - passo - 1; r >= 0; --r)
            std::memcpy(img.scanLine(t + passo + r), img.constScanLine(t + passo - 1 + r), byte);
        std::memcpy(img.scanLine(t + passo - 1), img.constScanLine(0), byte);
    }
    return orologio.nsecsElapsed() / 1e6;
}

double limiteScorrimento(const QImage &modello, int y0, int c)
{
    QImage img = modello.copy();
    const size_t byte = size_t(img.width() - 1) * 4;
    QElapsedTimer orologio;
    orologio.start();
    for (int passo = 0; passo < 32; ++passo) {
        for (int r = 0; r < c - y0 - 2; ++r)
            std::memcpy(img.scanLine(y0 + r), img.constScanLine(y0 + 2 + r), byte);
        std::memcpy(img.scanLine(c - 2), img.constScanLine(0), byte);
        std::memcpy(img.scanLine(c - 1), img.constScanLine(0), byte);
    }
    return orologio.nsecsElapsed() / 1e6;
}

double tempo(const std::function<void()> &lavoro)
{
    QElapsedTimer orologio;
    orologio.start();
    lavoro();
    QApplication::sync();
    return orologio.nsecsElapsed() / 1e6;
}
} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTextStream out(stdout);
    const QList<int> voci{10, 10, 10, 10, 10, 10};

    BancoMenu alto(140, 1000, voci);
    if (!QTest::qWaitForWindowExposed(alto.puntatore()))
        return 2;
    const Menus &g = alto.menu().gruppi();
    QList<double> andata, ritorno, limA, limR, intero;
    for (int giro = 0; giro < Giri; ++giro) {
        const QImage prima = alto.menu().picMenu().copy();
        limA.append(limiteScivolata(prima, 18, g.lineaTaglio(1), g.lineaTaglio(6)));
        andata.append(tempo([&] { alto.clicca(alto.tasto(6)); }));
        limR.append(limiteScivolataGiu(alto.menu().picMenu(), 18, g.lineaTaglio(6), g.lineaTaglio(6) - 6 * 18));
        ritorno.append(tempo([&] { alto.clicca(alto.tasto(1)); }));
        intero.append(tempo([&] {
            alto.dipintoDaCapo();
            alto.menu().repaint();
        }));
    }

    // Scrolls need more items than fit: the same groups in a lower control.
    BancoMenu basso(140, 400, voci);
    if (!QTest::qWaitForWindowExposed(basso.puntatore()))
        return 2;
    QList<double> scorrimenti, limS;
    const int y0 = 18;
    const int c = basso.menu().gruppi().lineaTaglio(1);
    bool giu = true;
    for (int n = 0; n < 20; ++n) {
        const VMenu *gruppo = basso.menu().gruppi().Item(1);
        if (giu && !gruppo->frecciaGiu().IsDisplayed)
            giu = false;
        else if (!giu && !gruppo->frecciaSu().IsDisplayed)
            giu = true;
        limS.append(limiteScorrimento(basso.menu().picMenu(), y0, c));
        scorrimenti.append(tempo([&] { basso.clicca(giu ? basso.frecciaGiu() : basso.frecciaSu()); }));
    }

    const double a = Mediana(andata), r = Mediana(ritorno), s = Mediana(scorrimenti), f = Mediana(intero);
    const double la = Mediana(limA), lr = Mediana(limR), ls = Mediana(limS);
    const QList<double> scivolate = andata + ritorno;
    const double peggiore = *std::max_element(scivolate.cbegin(), scivolate.cend());
    const double mediana = Mediana(scivolate);
    out << QStringLiteral("Lanvero 140 x 1000, six groups of ten items (median of %1 rounds)\n").arg(Giri);
    out << QStringLiteral("  slide 1 -> 6 (%1 steps shown): %2 ms   memory only: %3 ms   ratio %4\n")
               .arg(g.lineaTaglio(1) - 18).arg(a, 0, 'f', 1).arg(la, 0, 'f', 2).arg(a / qMax(la, 0.01), 0, 'f', 1);
    out << QStringLiteral("  slide 6 -> 1: %1 ms   memory only: %2 ms   ratio %3\n")
               .arg(r, 0, 'f', 1).arg(lr, 0, 'f', 2).arg(r / qMax(lr, 0.01), 0, 'f', 1);
    out << QStringLiteral("  scroll (32 steps, 140 x 400, 20 scrolls): %1 ms each   memory only: %2 ms   ratio %3\n")
               .arg(s, 0, 'f', 1).arg(ls, 0, 'f', 2).arg(s / qMax(ls, 0.01), 0, 'f', 1);
    out << QStringLiteral("  full repaint: %1 ms\n").arg(f, 0, 'f', 1);
    out << QStringLiteral("slides: slowest %1 ms / %2 ms = %3   median %4 ms / %5 ms = %6\n")
               .arg(peggiore, 0, 'f', 1).arg(MassimoScivolata).arg(peggiore / MassimoScivolata, 0, 'f', 2)
               .arg(mediana, 0, 'f', 1).arg(MedianaScivolata).arg(mediana / MedianaScivolata, 0, 'f', 2);
    const double rapporto = qMax(peggiore / MassimoScivolata, mediana / MedianaScivolata);
    return EsitoRapporto(out, rapporto, 1.0);
}
