#pragma once

#include <QFont>
#include <QList>
#include <QStringList>

class Connessione;

// Groups of column texts whose widest is easy to get wrong: a "W" row
// against longer "i" rows, letters that kern (a plain text wider than many
// kerned ones whose letters add up to more, and a text whose letters kern
// apart, narrower than a plain text by its letters), a serif face that draws "ffi"
// wider than its letter pairs add up to, accented, Greek and Cyrillic texts,
// a tab and a soft hyphen, and thousands of texts of one width.
QList<QStringList> GruppiDaMisurare();

// The widest of the texts, measuring each one.
int LarghezzaMisurandoTutto(const QFont &carattere, const QStringList &testi);

// The groups as the rows (Gruppo, Testo) of a new table of that name.
void ScriviGruppiDaMisurare(Connessione &connessione, const QString &tabella);

// The rows of a data function: a column "famiglia" with the list's own font
// ("") and a serif face.
void RigheCaratteriDaMisurare();
