#pragma once

class QWidget;

// The help topic a window stands for. A right click on the window opens the
// main window's help menu at this context number.
void ImpostaContestoGuida(QWidget *finestra, int contesto);
int ContestoGuida(const QWidget *finestra);
// True when the widget itself carries a context number (0 included).
bool HaContestoGuida(const QWidget *finestra);
