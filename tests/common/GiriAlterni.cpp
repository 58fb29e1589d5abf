#include "GiriAlterni.h"

#include "BancoSuDisco.h"

#include <QList>

#include <algorithm>

ConfrontoTempi GiriAlterni(int giri, const std::function<double()> &programma, const std::function<double()> &limite,
                           double limiteMinimo)
{
    QList<double> nostri;
    QList<double> limiti;
    QList<double> rapporti;
    for (int giro = 0; giro < giri; ++giro) {
        // Each side goes first in every other round: what the first run of a
        // round leaves warm or cold (caches, a busy moment) falls on both.
        if (giro % 2 == 0) {
            nostri.append(programma());
            limiti.append(limite());
        } else {
            limiti.append(limite());
            nostri.append(programma());
        }
        rapporti.append(nostri.last() / std::max({limiti.last(), limiteMinimo, 0.001}));
    }
    return {Mediana(nostri), Mediana(limiti), Mediana(rapporti)};
}

int EsitoRapporto(QTextStream &out, double peggiore, double obiettivo)
{
    out << "rapporto peggiore: " << QString::number(peggiore, 'f', 2) << "\n";
    out.flush();
    return peggiore <= obiettivo ? 0 : 1;
}
