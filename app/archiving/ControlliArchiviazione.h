#pragma once

#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// The filing windows' controls carry the names the tests and the black-box
// checks look them up by.

// A text box; lunghezza, when given, is the column's length.
QLineEdit *CasellaNominata(const QString &nome, QWidget *parent, int lunghezza = 0);

QPushButton *PulsanteNominato(const QString &nome, const QString &testo, QWidget *parent);

// The label of a box, right-aligned beside it and pointing at it.
QLabel *EtichettaDi(const QString &testo, QWidget *casella, QWidget *parent);
