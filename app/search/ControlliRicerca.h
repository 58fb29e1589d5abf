#pragma once

#include <QHBoxLayout>
#include <QLabel>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QBoxLayout;
class QLineEdit;
class QRadioButton;
class QWidget;

// Controls that the search windows build alike.

// The heading "lblIntestazione": the window's font, bold and larger.
QLabel *IntestazioneRicerca(const QString &testo, QWidget *finestra, qreal scala = 1.3);

// A button that closes the window, at the right of a row.
QHBoxLayout *RigaEsci(QWidget *finestra, const QString &testo, const QString &nome);
// "cmdCerca" (the default button, runs cerca) and "cmdAnnulla" (closes the
// window), at the right of a row.
QHBoxLayout *PulsantiRicerca(QWidget *finestra, const QString &testoAnnulla, const std::function<void()> &cerca);

// The archiving-year box "txtAnno": the current year, four digits at most.
QLineEdit *CasellaAnno(QWidget *genitore);
// The year box with its up-down buttons, at the left of a row.
QHBoxLayout *RigaAnno(QLineEdit *anno, QWidget *genitore);

// The frame "fraOperazione" with one option "optOperazione_i" per text in a
// row, the first one chosen, added to colonna.
QList<QRadioButton *> GruppoOperazioni(QBoxLayout *colonna, QWidget *finestra, const QString &titolo,
                                       const QStringList &testi);
