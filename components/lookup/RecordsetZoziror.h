#pragma once

#include "CampoZoziror.h"
#include "TestiColonna.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVector>

// The rows of one lookup, read once when the dialog loads: the connection is
// opened read-only on the database the connection string names, the query
// runs with its bound values, and every shown cell is kept as the text the
// list shows, a column's texts end to end in one block. Nothing stays open
// afterwards.
class RecordsetZoziror
{
public:
    // Throws Errore when the database cannot be opened or the query fails.
    static RecordsetZoziror Apri(const QString &stringaConnessione, const QString &sql, const QVariantList &valori);

    // Every field of the query, shown or not.
    const QVector<CampoZoziror> &campi() const { return m_campi; }
    int numeroCampi() const { return static_cast<int>(m_campi.size()); }

    // Shown columns: the header is the field's name, the cells are the values
    // of the first field with that name.
    int numeroColonne() const { return static_cast<int>(m_colonne.size()); }
    const CampoZoziror &colonna(int c) const { return m_campi.at(m_colonne.at(c)); }
    int numeroRighe() const { return m_righe; }
    QString cella(int riga, int colonna) const { return m_testi.at(colonna).Testo(riga); }
    // Every text of a shown column, for fitting the column to them.
    const TestiColonna &testi(int colonna) const { return m_testi.at(colonna); }
    QStringList riga(int riga) const;
    // Empties the recordset; its columns' memory is kept for the next
    // lookup's reading, up to a few megabytes.
    void Rilascia();

private:
    QVector<CampoZoziror> m_campi;
    QVector<int> m_colonne; // field shown by each column
    QVector<TestiColonna> m_testi; // one per column
    int m_righe = 0;
};
