/*
 * A table model holding a report's texts as one block per column, with headers and alignments, a
 * set of bold rows and a fitted text width per column. Carica replaces everything inside one model
 * reset, so views never see columns and texts out of step. The row count comes from the first
 * block. data serves display text, alignment, a bold font for marked rows and the column's width
 * through RuoloLarghezzaTesti.
 */
#include "ModelloLista.h"

#include "DelegatoLista.h"

#include <QFont>

ModelloLista::ModelloLista(QObject *parent)
    : QAbstractTableModel(parent)
{
}

void ModelloLista::Carica(QVector<Colonna> colonne, QVector<TestiColonna> testi)
{
    beginResetModel();
    m_colonne = std::move(colonne);
    m_testi = std::move(testi);
    // Gives every column exactly one block of texts: missing ones are added empty, extra ones are
    // dropped.
    m_testi.resize(m_colonne.size());
    // Only the first block sets the row count; every other block is read with that same count.
    m_righe = m_testi.isEmpty() ? 0 : int(m_testi.first().numero());
    // Every new column starts at 0, meaning its width is not known until it is fitted.
    m_larghezzaTesti.fill(0, m_colonne.size());
    m_grassetto.clear();
    endResetModel();
}

void ModelloLista::ImpostaLarghezzaTesti(int c, int larghezza)
{
    if (c >= 0 && c < m_larghezzaTesti.size())
        m_larghezzaTesti[c] = larghezza;
}

void ModelloLista::Svuota()
{
    Carica({}, {});
}

void ModelloLista::ImpostaGrassetto(int riga, bool grassetto)
{
    // Asking for the state a row already has does nothing: a second ImpostaGrassetto(3, true)
    // finds row 3 in the set and returns without signalling.
    if (riga < 0 || riga >= m_righe || grassetto == m_grassetto.contains(riga))
        return;
    if (grassetto)
        m_grassetto.insert(riga);
    else
        m_grassetto.remove(riga);
    // Only FontRole on that one row changes, so views repaint a single row instead of resetting.
    emit dataChanged(index(riga, 0), index(riga, numeroColonne() - 1), {Qt::FontRole});
}

int ModelloLista::rowCount(const QModelIndex &parent) const
{
    // A flat table: a valid parent has no child rows.
    return parent.isValid() ? 0 : m_righe;
}

int ModelloLista::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : numeroColonne();
}

QVariant ModelloLista::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_righe || index.column() >= numeroColonne())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return testo(index.row(), index.column());
    case Qt::TextAlignmentRole:
        return int(m_colonne.at(index.column()).allineamento);
    case Qt::FontRole:
        if (m_grassetto.contains(index.row())) {
            // Only the weight is set: the rest comes from the list's own font.
            QFont f;
            f.setBold(true);
            return f;
        }
        return {};
    case RuoloLarghezzaTesti:
        // The same value for every row of a column: its widest text once fitted, 0 before.
        return larghezzaTesti(index.column());
    default:
        return {};
    }
}

QVariant ModelloLista::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= numeroColonne())
        return {};
    if (role == Qt::DisplayRole)
        return m_colonne.at(section).intestazione;
    if (role == Qt::TextAlignmentRole)
        return int(m_colonne.at(section).allineamento);
    return {};
}
