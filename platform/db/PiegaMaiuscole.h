#pragma once

#include <QList>
#include <QString>
#include <QStringView>

struct sqlite3;

// Letters compared without case beyond ASCII ("CITTÀ" = "città"). Two
// letters are the same when one is the other's upper case and both are
// outside ASCII: ASCII letters are left to SQLite's NOCASE, and no other
// letter ever becomes an ASCII one (Kelvin sign, long s, dotted I), so a
// NOCASE index still holds every row that folds to a given ASCII text.

// The letter that stands for c and its upper or lower case.
char32_t PiegaCarattere(char32_t c);
// Every letter that folds like c: c alone, or its lower and upper case.
QList<char32_t> VariantiCarattere(char32_t c);
// The text with every letter folded.
QString Piega(QStringView testo);

// Makes piega(x) callable on this connection. It exists only for the
// statements of this program: it may not appear in the schema (an index,
// trigger or view of dati.mdb), which another program must be able to use.
bool RegistraPiega(sqlite3 *db);
