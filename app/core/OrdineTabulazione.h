#pragma once

#include <QStringList>

class QWidget;

// Moves the named controls, in this order, to the end of the window's tab
// order: a window's shared part builds its buttons before the window's own
// controls above them.
void UltimiNellaTabulazione(QWidget *finestra, const QStringList &nomi);
