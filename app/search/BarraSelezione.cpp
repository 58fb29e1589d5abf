#include "BarraSelezione.h"

#include <QLinearGradient>
#include <QPainter>

BarraSelezione::BarraSelezione(const QString &testo, QWidget *parent)
    : QWidget(parent)
    , m_testo(testo)
{
    QFont f = font();
    f.setBold(true);
    setFont(f);
    setAccessibleName(testo);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize BarraSelezione::sizeHint() const
{
    const QFontMetrics fm(font());
    return {fm.horizontalAdvance(m_testo) + 24, fm.height() + 10};
}

void BarraSelezione::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QLinearGradient sfumatura(rect().topLeft(), rect().topRight());
    sfumatura.setColorAt(0, QColor(64, 64, 96));
    sfumatura.setColorAt(1, QColor(111, 144, 175));
    p.fillRect(rect(), sfumatura);
    p.setPen(QColor(255, 215, 0));
    p.drawText(rect().adjusted(8, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft, m_testo);
}
