#pragma once

#include <QRect>
#include <QSize>

class QScreen;
class QWidget;

// The main window: the program's windows of their own open on its screen.
void ImpostaFinestraPrincipale(QWidget *principale);
// The screen holding the main window; without one, the primary screen.
QScreen *SchermoPrincipale();

// The frame moved and shrunk into the free area: no larger than the area
// unless the window cannot be made smaller (minima, frame included), and
// wholly inside it; a frame still larger than the area keeps its top-left
// corner in it, so its title bar stays in reach.
QRect CorniceNelloSpazio(const QRect &cornice, const QSize &minima, const QRect &spazio);

// From now on, each time the window is shown it is moved and shrunk into the
// free area of the main window's screen when it does not fit there. The
// desktop gives the window its frame, and so its real outer size, only after
// it is shown: the window is fitted again as that frame arrives, until it is
// first painted; then it is left where the user puts it.
void TieniNelloSchermo(QWidget *finestra);
