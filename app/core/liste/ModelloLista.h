#pragma once

#include "TestiColonna.h"

#include <QAbstractTableModel>
#include <QSet>
#include <QVector>

// The rows of a report list as texts read once from a query: one block of
// texts per column, no object per row or cell. Rows can be shown in bold.
class ModelloLista : public QAbstractTableModel
{
    Q_OBJECT

public:
    struct Colonna
    {
        QString intestazione;
        Qt::Alignment allineamento = Qt::AlignLeft | Qt::AlignVCenter;
    };

    explicit ModelloLista(QObject *parent = nullptr);

    // Replaces columns and rows at once (one reset of the views).
    void Carica(QVector<Colonna> colonne, QVector<TestiColonna> testi);
    // No columns, no rows.
    void Svuota();

    int numeroRighe() const { return m_righe; }
    int numeroColonne() const { return int(m_colonne.size()); }
    const Colonna &colonna(int c) const { return m_colonne.at(c); }
    const TestiColonna &testi(int c) const { return m_testi.at(c); }
    QString testo(int riga, int c) const { return m_testi.at(c).Testo(riga); }

    // The widest text of each column in pixels, once fitted (0: not known).
    void ImpostaLarghezzaTesti(int c, int larghezza);
    int larghezzaTesti(int c) const { return c < m_larghezzaTesti.size() ? m_larghezzaTesti.at(c) : 0; }

    void ImpostaGrassetto(int riga, bool grassetto);
    bool grassetto(int riga) const { return m_grassetto.contains(riga); }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QVector<Colonna> m_colonne;
    QVector<TestiColonna> m_testi;
    QVector<int> m_larghezzaTesti;
    int m_righe = 0;
    QSet<int> m_grassetto;
};
