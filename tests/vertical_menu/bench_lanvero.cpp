// Not a test: times what the user waits for in the vertical menu, with every
// step of an animation shown on screen, beside the bare memory work of the
// same pixel moves. Run under xvfb-run. Slides and scrolls are judged alike:
// the slowest over 200 ms or the median over 100 ms, each as a ratio; the
// worst of the four fails over 1.
#include "BancoMenu.h"
#include "BancoSuDisco.h"
#include "GiriAlterni.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTextStream>

#include <algorithm>
#include <cstring>
#include <functional>

namespace
{
constexpr int Giri = 7; // each a slide 1 -> 6 and one back
constexpr int Scorrimenti = 20;
constexpr double Massimo = 200.0; // ms, no slide or scroll over it
constexpr double MassimaMediana = 100.0; // ms, the median under it

// The same strip moves of a slide over the same picture, in memory only.
double limiteScivolata(const QImage &modello, int t, int c, int b)
{
    QImage img = modello.copy();
    const size_t byte = size_t(img.width()) * 4;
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
    const size_t byte = size_t(img.width()) * 4;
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
    const size_t byte = size_t(img.width()) * 4;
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
    // The memory side before the screen's on even rounds, after it on odd ones.
    const auto inTurno = [](int giro, const std::function<void()> &schermo, const std::function<void()> &memoria) {
        if (giro % 2 == 0)
            memoria();
        schermo();
        if (giro % 2 == 1)
            memoria();
    };
    for (int giro = 0; giro < Giri; ++giro) {
        const QImage prima = alto.menu().picMenu().copy();
        inTurno(giro, [&] { andata.append(tempo([&] { alto.clicca(alto.tasto(6)); })); },
                [&] { limA.append(limiteScivolata(prima, 18, g.lineaTaglio(1), g.lineaTaglio(6))); });
        const QImage dopo = alto.menu().picMenu().copy();
        inTurno(giro, [&] { ritorno.append(tempo([&] { alto.clicca(alto.tasto(1)); })); },
                [&] { limR.append(limiteScivolataGiu(dopo, 18, g.lineaTaglio(6), g.lineaTaglio(6) - 6 * 18)); });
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
    for (int n = 0; n < Scorrimenti; ++n) {
        const VMenu *gruppo = basso.menu().gruppi().Item(1);
        if (giu && !gruppo->frecciaGiu().IsDisplayed)
            giu = false;
        else if (!giu && !gruppo->frecciaSu().IsDisplayed)
            giu = true;
        const QImage prima = basso.menu().picMenu().copy();
        inTurno(n, [&] { scorrimenti.append(tempo([&] { basso.clicca(giu ? basso.frecciaGiu() : basso.frecciaSu()); })); },
                [&] { limS.append(limiteScorrimento(prima, y0, c)); });
    }

    const double a = Mediana(andata), r = Mediana(ritorno), s = Mediana(scorrimenti), f = Mediana(intero);
    const double la = Mediana(limA), lr = Mediana(limR), ls = Mediana(limS);
    out << QStringLiteral("Lanvero 140 x 1000, six groups of ten items (median of %1 rounds)\n").arg(Giri);
    out << QStringLiteral("  slide 1 -> 6 (%1 steps shown): %2 ms   memory only: %3 ms   ratio %4\n")
               .arg(g.lineaTaglio(1) - 18).arg(a, 0, 'f', 1).arg(la, 0, 'f', 2).arg(a / qMax(la, 0.01), 0, 'f', 1);
    out << QStringLiteral("  slide 6 -> 1: %1 ms   memory only: %2 ms   ratio %3\n")
               .arg(r, 0, 'f', 1).arg(lr, 0, 'f', 2).arg(r / qMax(lr, 0.01), 0, 'f', 1);
    out << QStringLiteral("  scroll (32 steps, 140 x 400, %1 scrolls): %2 ms each   memory only: %3 ms   ratio %4\n")
               .arg(Scorrimenti).arg(s, 0, 'f', 1).arg(ls, 0, 'f', 2).arg(s / qMax(ls, 0.01), 0, 'f', 1);
    out << QStringLiteral("  full repaint: %1 ms\n").arg(f, 0, 'f', 1);
    // The slowest and the median against their budgets; the worse of the two.
    const auto giudica = [&](const char *nome, const QList<double> &tempi) {
        const double peggiore = *std::max_element(tempi.cbegin(), tempi.cend());
        const double mediana = Mediana(tempi);
        out << QStringLiteral("%1: slowest %2 ms / %3 ms = %4   median %5 ms / %6 ms = %7\n")
                   .arg(QLatin1String(nome)).arg(peggiore, 0, 'f', 1).arg(Massimo).arg(peggiore / Massimo, 0, 'f', 2)
                   .arg(mediana, 0, 'f', 1).arg(MassimaMediana).arg(mediana / MassimaMediana, 0, 'f', 2);
        return qMax(peggiore / Massimo, mediana / MassimaMediana);
    };
    const double scivolate = giudica("slides", andata + ritorno);
    const double rapporto = qMax(scivolate, giudica("scrolls", scorrimenti));
    return EsitoRapporto(out, rapporto, 1.0);
}
