#pragma once

#include <QFont>
#include <QVector>

class RecordsetZoziror;
class QWidget;

// Twips of the dialog layout (1440 per inch) as pixels at the widget's logical DPI.
int TwipsZoziror(int twips, const QWidget *riferimento);

// Column widths of the list in pixels: each column as wide as its widest
// text, header included, plus 200 twips; exactly what measuring every cell
// gives, fitted the way the program's report lists are. piuLarghi gets, per
// column, a width no text of it exceeds (0 for a column cut short).
QVector<int> LarghezzeAdattate(const RecordsetZoziror &recordset, const QFont &carattere, const QWidget *riferimento,
                               QVector<int> *piuLarghi = nullptr);
