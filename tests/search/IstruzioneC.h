#pragma once

#include "GiriAlterni.h"
#include "QueryRicerca.h"

#include <functional>

struct sqlite3;
struct sqlite3_stmt;

// The statement of a search prepared straight through the SQLite C API with
// its values bound, for the benchmarks' side of the limit. Throws Errore.
sqlite3_stmt *PreparaIstruzioneC(sqlite3 *db, const Interrogazione &interrogazione);

// The limit of the benchmarks, in milliseconds: the database opened read-only
// through the C API (with the functions the program's statements call), the
// statement stepped to its end reading every cell as text, no row kept.
// righe gets the number of rows. Throws Errore.
double PassiC(const QString &percorso, const Interrogazione &interrogazione, qsizetype &righe);

// GiriAlterni of the program's side against PassiC on the same statement.
// programma returns its milliseconds and sets the rows it showed; righe gets
// them. Throws Errore, naming the case, when the two sides' rows differ.
ConfrontoTempi GiriControC(int giri, const QString &nome, const QString &percorso, const Interrogazione &interrogazione,
                           const std::function<double(qsizetype &righe)> &programma, qsizetype &righe,
                           double limiteMinimo = 0);
