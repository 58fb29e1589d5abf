#include "AreaScorrevole.h"

#include <QScrollBar>
#include <QStyle>

AreaScorrevole::AreaScorrevole(QWidget *contenuto, QWidget *parent)
    : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setWidget(contenuto);
}

// The scroll area's own hint stops at a few hundred pixels.
QSize AreaScorrevole::sizeHint() const
{
    const int bordo = 2 * frameWidth();
    return widget()->sizeHint().expandedTo(widget()->minimumSizeHint()) + QSize(bordo, bordo);
}

// As wide as the controls beside a vertical scroll bar, so that a lower
// window scrolls only up and down.
QSize AreaScorrevole::minimumSizeHint() const
{
    const int bordo = 2 * frameWidth();
    const int barra = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, verticalScrollBar());
    return {widget()->minimumSizeHint().width() + barra + bordo, QScrollArea::minimumSizeHint().height()};
}
