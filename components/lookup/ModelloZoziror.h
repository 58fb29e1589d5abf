#pragma once

#include <QAbstractTableModel>
#include <QVector>

#include <utility>

class RecordsetZoziror;

// The rows of a lookup as the list shows them. Filling points the model at
// the recordset's rows; emptying clears the list, columns included.
class ModelloZoziror : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit ModelloZoziror(QObject *parent = nullptr);

    // Fills from the first row; returns whether there are rows to show (a query
    // with no rows, or with no shown field, leaves the list empty).
    bool Riempi(const RecordsetZoziror *recordset);
    void Svuota();
    // Per column, a width in the list's font that no text of it exceeds (0
    // when unknown): a text then needs no measuring to be painted.
    void ImpostaLarghezzeTesti(QVector<int> larghezze) { m_larghezzeTesti = std::move(larghezze); }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    Qt::Alignment allineamento(int colonna) const;

    const RecordsetZoziror *m_recordset = nullptr;
    QVector<int> m_larghezzeTesti;
};
