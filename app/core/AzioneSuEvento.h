#pragma once

#include <QEvent>

#include <functional>

class QWidget;

enum class Ripetizione { OgniVolta, SoloLaPrima };

// Runs azione when finestra receives an event of the kind, before the window
// handles it: every time, or only the first, for as long as the window lives.
void AzioneSuEvento(QWidget *finestra, QEvent::Type tipo, std::function<void(QWidget *)> azione,
                    Ripetizione ripetizione = Ripetizione::OgniVolta);
