#pragma once

#include <QList>
#include <QString>
#include <QTextStream>

#include <functional>

// The middle one of the rounds' times (0 for none): one slow moment of a
// loaded machine does not move it.
double Mediana(QList<double> tempi);

// Runs a benchmark that works on disk, as "nome [folder] [count]": the
// work is done in a new folder inside the given one (the current folder by
// default; it should be on disk, not tmpfs), removed afterwards. corpo gets
// that folder and the count and returns the exit code (0 within the goal,
// 1 past it); an Errore is printed and gives 2, as a bad argument does.
// It makes a QCoreApplication unless the caller has made an application.
int EseguiSuDisco(int argc, char **argv, const QString &nome, const QString &cosa, int quantiPredefiniti,
                  const std::function<int(const QString &base, int quanti, QTextStream &out)> &corpo);

// One side of a comparison: its name as printed and the time in ms of one
// round done in the empty work folder it is given.
struct LatoDelBanco
{
    QString nome;
    std::function<double(const QString &lavoro)> misura;
};

// Runs giri rounds of the program's side and the limit's, alternating which
// goes first, each in a new work folder inside base removed afterwards;
// prints every round, the medians and their ratio, last as
// "rapporto peggiore: X". Returns 0 within obiettivo, 1 past it.
int ConfrontaAlternati(const QString &base, int giri, double obiettivo, const LatoDelBanco &programma,
                       const LatoDelBanco &limite, QTextStream &out);
