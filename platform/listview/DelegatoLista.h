#pragma once

#include <QStyledItemDelegate>

// A width that no text of a cell's column exceeds in the view's font, as a
// model that knows it answers for this role (0 or nothing when unknown).
inline constexpr int RuoloLarghezzaTesti = Qt::UserRole + 0x100;

// Paints the cells of a list: the style's row background, then the text on
// one line, cut with "..." only when the column is narrower than it. The
// style's own item painting lays every text out twice over; a list of
// thousands of rows is painted each time it scrolls.
class DelegatoLista : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
