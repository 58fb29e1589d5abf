/*
 * Builds a stacked pair of small arrow buttons with no margins. Each click, repeated while the
 * button is held, calls passo with that button's step.
 */
#include "SuGiuAnno.h"

#include <QToolButton>
#include <QVBoxLayout>

#include <tuple>

SuGiuAnno::SuGiuAnno(std::function<void(int delta)> passo, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("udAnno"));
    auto *colonna = new QVBoxLayout(this);
    colonna->setContentsMargins(0, 0, 0, 0);
    colonna->setSpacing(0);
    // One tuple per button holds its object name, arrow and step, with the up button first.
    for (const auto &[nome, freccia, delta] : {std::tuple{"udAnnoSu", Qt::UpArrow, 1},
                                               std::tuple{"udAnnoGiu", Qt::DownArrow, -1}}) {
        auto *b = new QToolButton(this);
        b->setObjectName(QLatin1String(nome));
        b->setArrowType(freccia);
        b->setAutoRepeat(true);
        b->setFixedSize(18, 12);
        b->setFocusPolicy(Qt::NoFocus);
        // Copied into a plain int because a structured binding cannot be captured by a lambda
        // before C++20.
        const int d = delta;
        // The lambda keeps its own copy of passo.
        connect(b, &QToolButton::clicked, this, [passo, d] { passo(d); });
        colonna->addWidget(b);
    }
}
