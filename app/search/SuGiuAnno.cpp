/*
 * Builds a column of two auto-repeating arrow buttons that step the year in a text box it holds by
 * pointer but does not create. Up adds one and down subtracts one, through passo().
 */
#include "SuGiuAnno.h"

#include "Orologio.h"
#include "QueryRicerca.h"

#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <tuple>

SuGiuAnno::SuGiuAnno(QLineEdit *anno, QWidget *parent)
    : QWidget(parent)
    , m_anno(anno)
{
    setObjectName(QStringLiteral("udAnno"));
    auto *colonna = new QVBoxLayout(this);
    colonna->setContentsMargins(0, 0, 0, 0);
    colonna->setSpacing(0);
    // NoFocus keeps the keyboard focus in the year box while the arrows are clicked or held.
    for (const auto &[nome, freccia, delta] : {std::tuple{"udAnnoSu", Qt::UpArrow, 1},
                                               std::tuple{"udAnnoGiu", Qt::DownArrow, -1}}) {
        auto *b = new QToolButton(this);
        b->setObjectName(QLatin1String(nome));
        b->setArrowType(freccia);
        b->setAutoRepeat(true);
        b->setFixedSize(18, 12);
        b->setFocusPolicy(Qt::NoFocus);
        // The delta is copied into a plain variable, since structured bindings cannot be captured
        // by a lambda before C++20.
        const int d = delta;
        connect(b, &QToolButton::clicked, this, [this, d] { passo(d); });
        colonna->addWidget(b);
    }
}

void SuGiuAnno::passo(int delta)
{
    // A box that holds no year starts again from the current one.
    const int anno = AnnoValido(m_anno->text()) ? std::clamp(m_anno->text().toInt() + delta, 1000, 9999)
                                                 : Oggi().year();
    m_anno->setText(QString::number(anno));
}
