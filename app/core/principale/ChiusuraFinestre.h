#pragma once

#include <QList>

class QWidget;

// True when the window is not a FinestraChiudibile or agrees to close.
bool PuoChiudere(QWidget *finestra);

// Asks every window first; closes them only when none refuses. A window that
// still refuses in its own close stops the rest. True when all are closed.
bool ChiudiFinestre(const QList<QWidget *> &finestre);
