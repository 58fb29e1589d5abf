#pragma once

#include <QStyledItemDelegate>

// Paints the cells of a report list: the style's row background, then the
// text on one line, cut with "..." only when the column is narrower than it.
// The style's own item painting lays every text out twice over; a list of
// thousands of rows is painted each time it scrolls.
class DelegatoLista : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
