#pragma once

#include "QueryRicerca.h"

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
