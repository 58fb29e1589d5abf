#pragma once

#include <QAbstractSlider>
#include <QPdfView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QString>
#include <QTest>

// Resizes the window so that the preview's A4 page, fitted to the view's
// width, comes out about as tall as the view, and tells where the view
// keeps changing its scroll bar instead of settling ("" when it settles).
inline QString AnteprimaInstabile(QWidget *finestra, QPdfView *vista)
{
    QSignalSpy barra(vista->verticalScrollBar(), &QAbstractSlider::rangeChanged);
    const int pagina = vista->viewport()->width() * 842 / 595;
    for (int scarto = -40; scarto <= 40; scarto += 4) {
        finestra->resize(finestra->width(), finestra->height() + pagina + scarto - vista->viewport()->height());
        QTest::qWait(50);
        barra.clear();
        // A view that settled changes its bar once or twice as late events
        // arrive on a loaded machine; one that does not, hundreds of times.
        QTest::qWait(100);
        if (barra.size() > 10)
            return QStringLiteral("scarto %1: %2 cambi").arg(scarto).arg(barra.size());
    }
    return {};
}
