#pragma once

#include <QTextStream>

#include <functional>

// One case of a benchmark: the program's side and its limit in milliseconds,
// each the median of its rounds, and the median of the rounds' ratios.
struct ConfrontoTempi
{
    double programma = 0;
    double limite = 0;
    double rapporto = 0;
};

// Runs the program's side and the limit giri times each, every side
// returning its milliseconds; the program goes first in the even rounds
// (0, 2, ...), the limit in the odd ones. A round's ratio compares two runs
// taken moments apart, and the median leaves out the rounds a busy moment of
// a shared machine spoiled. A round's ratio divides by at least
// limiteMinimo: under it, fixed costs such as drawing a window decide, not
// the database.
ConfrontoTempi GiriAlterni(int giri, const std::function<double()> &programma, const std::function<double()> &limite,
                           double limiteMinimo = 0);

// Prints the last line of a benchmark, "rapporto peggiore: X"; returns the
// exit code: 0 within the goal, 1 past it.
int EsitoRapporto(QTextStream &out, double peggiore, double obiettivo);
