#pragma once

#include <QScrollArea>

// Holds a window's controls so that the window can be made lower (or
// narrower) than they are and scrolls to them; at its own size it shows them
// whole, with no scroll bar.
class AreaScorrevole : public QScrollArea
{
public:
    explicit AreaScorrevole(QWidget *contenuto, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent *evento) override;
    bool eventFilter(QObject *oggetto, QEvent *evento) override;
};
