#pragma once

#include "QueryRicerca.h"

struct sqlite3;
struct sqlite3_stmt;

// The statement of a search prepared straight through the SQLite C API with
// its values bound, for the benchmarks' side of the limit. Throws Errore.
sqlite3_stmt *PreparaIstruzioneC(sqlite3 *db, const Interrogazione &interrogazione);
