#include "AreaScorrevole.h"

#include <QEvent>
#include <QScrollBar>
#include <QStyle>

AreaScorrevole::AreaScorrevole(QWidget *contenuto, QWidget *parent)
    : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    // Tab goes to the controls inside, and the area scrolls to each.
    setFocusPolicy(Qt::NoFocus);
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

// Controls added to the content after the window's layout first asked (a
// window adding its own to a shared layout) change the hint: the window's
// layout is told when the area shows, and at every later change.
bool AreaScorrevole::event(QEvent *evento)
{
    if (evento->type() == QEvent::Show)
        updateGeometry();
    return QScrollArea::event(evento);
}

bool AreaScorrevole::eventFilter(QObject *oggetto, QEvent *evento)
{
    if (oggetto == widget() && evento->type() == QEvent::LayoutRequest)
        updateGeometry();
    return QScrollArea::eventFilter(oggetto, evento);
}
