#pragma once

#include <QFont>
#include <QVector>

class RecordsetZoziror;
class QWidget;

// Twips of the dialog layout (1440 per inch) as pixels at the widget's logical DPI.
int TwipsZoziror(int twips, const QWidget *riferimento);

// Column widths of the list in pixels: each column as wide as its widest
// text, header included, plus 200 twips. Long lists are measured per
// character first and only the widest texts of each column exactly, so a
// hundred thousand rows fit in a moment.
QVector<int> LarghezzeAdattate(const RecordsetZoziror &recordset, const QFont &carattere, const QWidget *riferimento);
