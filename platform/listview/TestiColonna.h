#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QVector>

// The texts of one list column end to end, in UTF-8 as SQLite gives them:
// a long list is one large block plus one offset per cell, and a cell
// becomes a QString only when it is painted or asked for.
class TestiColonna
{
public:
    // The open cell's text is appended here, then closed with ChiudiCella.
    QByteArray &testo() { return m_testo; }
    // False when the column holds more than its offsets can reach; the
    // caller then takes the row back with Tronca.
    bool ChiudiCella();
    // Keeps the first righe cells, dropping any open cell's text.
    void Tronca(qsizetype righe);

    qsizetype numero() const { return m_fine.size(); }
    QByteArrayView Utf8(qsizetype riga) const
    {
        const quint32 inizio = riga > 0 ? m_fine.at(riga - 1) : 0;
        return QByteArrayView(m_testo).sliced(inizio, m_fine.at(riga) - inizio);
    }
    QString Testo(qsizetype riga) const { return QString::fromUtf8(Utf8(riga)); }

private:
    QByteArray m_testo;
    QVector<quint32> m_fine; // where each cell's text ends
};
