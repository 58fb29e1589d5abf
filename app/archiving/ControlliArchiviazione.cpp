/*
 * Factories for the filing windows' controls: each control is owned by parent and carries its
 * lookup name; a box's length is capped only for a positive lunghezza, and a label is
 * right-aligned and bound to its box.
 */
#include "ControlliArchiviazione.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

QLineEdit *CasellaNominata(const QString &nome, QWidget *parent, int lunghezza)
{
    auto *c = new QLineEdit(parent);
    c->setObjectName(nome);
    if (lunghezza > 0)
        c->setMaxLength(lunghezza);
    return c;
}

QPushButton *PulsanteNominato(const QString &nome, const QString &testo, QWidget *parent)
{
    auto *p = new QPushButton(testo, parent);
    p->setObjectName(nome);
    return p;
}

QLabel *EtichettaDi(const QString &testo, QWidget *casella, QWidget *parent)
{
    auto *l = new QLabel(testo, parent);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setBuddy(casella);
    return l;
}
