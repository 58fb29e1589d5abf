#pragma once

#include <QWidget>

// A caption bar with a horizontal gradient, one per row of the search menu.
class BarraSelezione : public QWidget
{
    Q_OBJECT

public:
    BarraSelezione(const QString &testo, QWidget *parent = nullptr);

    QString testo() const { return m_testo; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *evento) override;

private:
    QString m_testo;
};
