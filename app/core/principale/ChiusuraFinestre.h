#pragma once

#include <QList>

class QWidget;

// A window that may refuse to close offers Q_INVOKABLE bool PuoChiudere(),
// which tells the user why it refuses. True when the window has no such
// method or agrees.
bool PuoChiudere(QWidget *finestra);

// Asks every window first; closes them only when none refuses. A window that
// still refuses in its own close stops the rest. True when all are closed.
bool ChiudiFinestre(const QList<QWidget *> &finestre);
