#pragma once

#include <QString>

class QLabel;
class QWidget;

// A window's heading: the window's font, bold and enlarged by scala.
QLabel *Intestazione(const QString &testo, const QString &nome, QWidget *finestra, qreal scala);
