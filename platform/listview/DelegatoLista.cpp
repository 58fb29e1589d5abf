#include "DelegatoLista.h"

#include <QApplication>
#include <QPainter>

#include <algorithm>
#include <utility>

namespace
{
// A text as one row shows it: line ends (held in the style option as line
// separators), tabs and other control characters as spaces.
QString suUnaRiga(QString testo)
{
    const auto aCapo = [](QChar c) {
        return c.unicode() < 0x20 || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
    };
    if (std::any_of(testo.cbegin(), testo.cend(), aCapo))
        std::replace_if(testo.begin(), testo.end(), aCapo, QLatin1Char(' '));
    return testo;
}
} // namespace

void DelegatoLista::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QWidget *vista = opt.widget;
    const QStyle *stile = vista ? vista->style() : QApplication::style();
    // One line per row: the line ends of a message body show as spaces.
    const QString testo = suUnaRiga(std::exchange(opt.text, QString()));
    stile->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, vista);
    if (testo.isEmpty())
        return;

    const int margine = stile->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, vista) + 1;
    const QRect area = opt.rect.adjusted(margine, 0, -margine, 0);
    if (area.width() <= 0)
        return;
    const QFontMetrics &metriche = opt.fontMetrics;
    QString mostrato = testo;
    // A text on the left of a column fitted to its widest text needs no measuring.
    const int piuLargo = vista && opt.font == vista->font() ? index.data(RuoloLarghezzaTesti).toInt() : 0;
    const bool sinistra = !(opt.displayAlignment & (Qt::AlignRight | Qt::AlignHCenter));
    int larghezza = 0;
    if (!sinistra || piuLargo <= 0 || piuLargo > area.width()) {
        larghezza = metriche.horizontalAdvance(testo);
        if (larghezza > area.width()) {
            mostrato = metriche.elidedText(testo, Qt::ElideRight, area.width());
            larghezza = metriche.horizontalAdvance(mostrato);
        }
    }
    int x = area.left();
    if (opt.displayAlignment & Qt::AlignRight)
        x = area.right() + 1 - larghezza;
    else if (opt.displayAlignment & Qt::AlignHCenter)
        x = area.left() + (area.width() - larghezza) / 2;
    const int y = area.top() + (area.height() - metriche.height()) / 2 + metriche.ascent();

    const QPalette::ColorGroup gruppo = !(opt.state & QStyle::State_Enabled) ? QPalette::Disabled
                                        : (opt.state & QStyle::State_Active)  ? QPalette::Active
                                                                              : QPalette::Inactive;
    const bool scelta = opt.state & QStyle::State_Selected;
    painter->save();
    painter->setFont(opt.font);
    painter->setPen(opt.palette.color(gruppo, scelta ? QPalette::HighlightedText : QPalette::Text));
    painter->drawText(QPoint(x, y), mostrato);
    painter->restore();
}

QSize DelegatoLista::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The height of one line, whatever line ends the text holds: the list
    // takes every row's height from its first row.
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    opt.text = suUnaRiga(opt.text);
    const QWidget *vista = opt.widget;
    const QStyle *stile = vista ? vista->style() : QApplication::style();
    return stile->sizeFromContents(QStyle::CT_ItemViewItem, &opt, QSize(), vista);
}
