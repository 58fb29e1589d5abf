#pragma once

#include <functional>

class QWidget;

// The user's wait for a command that refills a view: runs comando (a click,
// say) and waits for the view's area to be painted after it, as the event
// loop paints it. Returns the milliseconds from the start of comando to the
// end of that paint. Throws Errore when nothing is painted within 10 s.
double MisuraFinoAllaPittura(QWidget *area, const std::function<void()> &comando);
