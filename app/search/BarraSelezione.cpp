/*
 * A bold caption widget that sizes itself to its text and paints a left-to-right gradient with the
 * text over it, switching to grey colours when disabled.
 */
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
    // Text width plus 24 pixels and font height plus 10, so the text keeps its 8-pixel left inset
    // with room to spare.
    return {fm.horizontalAdvance(m_testo) + 24, fm.height() + 10};
}

void BarraSelezione::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QLinearGradient sfumatura(rect().topLeft(), rect().topRight());
    // A row whose window the program does not have yet is drawn greyed.
    const bool attiva = isEnabled();
    sfumatura.setColorAt(0, attiva ? QColor(64, 64, 96) : QColor(128, 128, 128));
    sfumatura.setColorAt(1, attiva ? QColor(111, 144, 175) : QColor(192, 192, 192));
    p.fillRect(rect(), sfumatura);
    p.setPen(attiva ? QColor(255, 215, 0) : QColor(230, 230, 230));
    p.drawText(rect().adjusted(8, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft, m_testo);
}
