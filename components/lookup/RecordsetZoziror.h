#pragma once

#include "CampoZoziror.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVector>

// The rows of one lookup, read once when the dialog loads: the connection is
// opened read-only on the database the connection string names, the query
// runs with its bound values, and every shown cell is kept as the text the
// list shows. Nothing stays open afterwards.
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
    QString cella(int riga, int colonna) const { return QString::fromUtf8(cellaUtf8(riga, colonna)); }
    // The same text as UTF-8, without a copy: for measuring many cells.
    QByteArrayView cellaUtf8(int riga, int colonna) const;
    QStringList riga(int riga) const;

private:
    // The texts of one column end to end, in UTF-8 as SQLite gives them: a
    // hundred thousand rows make a few large blocks rather than a million
    // small strings, and a cell becomes a QString only when it is shown.
    struct Testi
    {
        QByteArray testo;
        QVector<qsizetype> fine; // where each row's text ends
    };

    QVector<CampoZoziror> m_campi;
    QVector<int> m_colonne; // field shown by each column
    QVector<Testi> m_testi; // one per column
    int m_righe = 0;
};
