#pragma once

#include <QtGlobal>

// A window that shows the preview of one of its documents when the main
// window's PDF key is pressed; rifPdf is the main window's RifPdf.
class FinestraAnteprima
{
public:
    virtual ~FinestraAnteprima() = default;
    virtual void ChiamaAnteprima(qint16 rifPdf) = 0;
};
