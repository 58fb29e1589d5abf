#pragma once

#include <QString>
#include <QVariantList>

// How a typed text meets a column.
enum class Confronto { Uguale, IniziaCon, Contiene };

// Part of a WHERE clause with "?" placeholders and the values bound to them in order.
struct CondizioneSql
{
    QString sql;
    QVariantList valori;
};

// The rows whose column is equal to, starts with or contains the text,
// letters compared without case (see PiegaMaiuscole.h). The comparisons
// are those of SQLite's own NOCASE, which the indexes of dati.mdb are
// ordered by: equal and starting-with texts are found as ranges of the
// column's index, one for each way of writing the text's accented letters;
// piega() checks only what those ranges cannot tell.
CondizioneSql ConfrontaSenzaMaiuscole(const QString &colonna, const QString &testo, Confronto confronto);

// A LIKE pattern (escape character "\") that matches the text literally,
// at the start or anywhere.
QString ModelloLike(const QString &testo, Confronto confronto);

enum class Vuoti { Esclusi, Compresi };

// The distinct values of a column, given once whatever their case ("CITTÀ"
// and "Città" are one value), in the order of the column; Null and "" are
// left out unless asked for.
QString ElencoSenzaMaiuscole(const QString &tabella, const QString &colonna, const QString &alias,
                             Vuoti vuoti = Vuoti::Esclusi);
