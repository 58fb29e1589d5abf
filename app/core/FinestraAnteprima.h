#pragma once

#include <QtGlobal>

#include <functional>

class QPoint;

// A window that shows the preview of one of its documents when the main
// window's PDF key is pressed; rifPdf is the main window's RifPdf.
class FinestraAnteprima
{
public:
    virtual ~FinestraAnteprima() = default;
    virtual void ChiamaAnteprima(qint16 rifPdf) = 0;
};

// Pops up the main window's PDF menu at posizione for the list rifPdf of the
// window that asks; its "Anteprima" comes back through that window's
// ChiamaAnteprima. False, and nothing shown, while no main window offers it.
bool MostraMenuPdf(qint16 rifPdf, const QPoint &posizione);

// Set by the main window; it answers false once that window is gone.
using MenuPdf = std::function<bool(qint16 rifPdf, const QPoint &posizione)>;
void ImpostaMenuPdf(MenuPdf menu);
