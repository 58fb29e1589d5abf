/*
 * Exposes a RecordsetZoziror as a flat, read-only table for a Qt view. Riempi and Svuota swap the
 * recordset inside a model reset, so views drop their old rows first. The model keeps only a
 * pointer, so the recordset must stay alive until the next Riempi or Svuota. Cells, headers and
 * alignment are read from it on demand.
 */
#include "ModelloZoziror.h"

#include "DelegatoLista.h"
#include "RecordsetZoziror.h"

ModelloZoziror::ModelloZoziror(QObject *parent)
    : QAbstractTableModel(parent)
{
}

bool ModelloZoziror::Riempi(const RecordsetZoziror *recordset)
{
    // A null recordset, zero shown columns or zero rows all leave the model empty and return
    // false.
    const bool righe = recordset && recordset->numeroColonne() > 0 && recordset->numeroRighe() > 0;
    beginResetModel();
    m_recordset = righe ? recordset : nullptr;
    endResetModel();
    return righe;
}

void ModelloZoziror::Svuota()
{
    beginResetModel();
    m_recordset = nullptr;
    endResetModel();
}

int ModelloZoziror::rowCount(const QModelIndex &parent) const
{
    // A valid parent means a child of a row, and a flat table has none.
    return parent.isValid() || !m_recordset ? 0 : m_recordset->numeroRighe();
}

int ModelloZoziror::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() || !m_recordset ? 0 : m_recordset->numeroColonne();
}

Qt::Alignment ModelloZoziror::allineamento(int colonna) const
{
    // The first column always reads from the left.
    const bool destra = colonna > 0 && m_recordset->colonna(colonna).aDestra();
    // Only called after data or headerData have checked m_recordset, so it is never null here.
    return (destra ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
}

QVariant ModelloZoziror::data(const QModelIndex &index, int role) const
{
    if (!m_recordset || !index.isValid())
        return {};
    if (role == Qt::DisplayRole)
        return m_recordset->cella(index.row(), index.column());
    if (role == Qt::TextAlignmentRole)
        return static_cast<int>(allineamento(index.column()));
    // QVector::value returns 0 for a column with no width set, the "unknown" width.
    if (role == RuoloLarghezzaTesti)
        return m_larghezzeTesti.value(index.column());
    return {};
}

QVariant ModelloZoziror::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only the column headers exist; a section outside the columns gets an empty value.
    if (!m_recordset || orientation != Qt::Horizontal || section < 0 || section >= m_recordset->numeroColonne())
        return {};
    if (role == Qt::DisplayRole)
        return m_recordset->colonna(section).nome;
    if (role == Qt::TextAlignmentRole)
        return static_cast<int>(allineamento(section));
    return {};
}
