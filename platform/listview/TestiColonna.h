#pragma once

#include "BloccoTesti.h"

#include <QByteArrayView>
#include <QString>

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

// The texts of one list column end to end, in UTF-8 as SQLite gives them:
// a long list is one large block plus one offset per cell, and a cell
// becomes a QString only when it is painted or asked for. Cells are written
// straight into the block, which grows by doubling.
class TestiColonna
{
public:
    // Adds to the open cell's text.
    void Aggiungi(QByteArrayView parte)
    {
        const qsizetype serve = m_usati + parte.size();
        if (serve > m_testo.capienza())
            m_testo.Cresci(std::max<qsizetype>(serve, 2 * m_testo.capienza() + 256), m_usati);
        if (!parte.isEmpty())
            std::memcpy(m_testo.data() + m_usati, parte.data(), size_t(parte.size()));
        m_usati = serve;
    }
    // False when the column holds more than its offsets can reach; the
    // caller then takes the row back with Tronca.
    bool ChiudiCella()
    {
        if (quint64(m_usati) > std::numeric_limits<quint32>::max())
            return false;
        m_fine.push_back(quint32(m_usati));
        return true;
    }
    // Keeps the first righe cells, dropping any open cell's text.
    void Tronca(qsizetype righe);
    // Empties the column and hands its memory to altra, emptied too: memory
    // written before costs no page faults, and a column as large as the last
    // one grows without copying.
    void CediMemoria(TestiColonna &altra)
    {
        altra.m_testo = std::move(m_testo);
        altra.m_fine = std::move(m_fine);
        altra.m_fine.clear();
        altra.m_usati = 0;
        m_testo = BloccoTesti();
        m_fine = {};
        m_usati = 0;
    }
    // The bytes the column holds on to.
    qsizetype memoria() const { return m_testo.capienza() + qsizetype(m_fine.capacity() * sizeof(quint32)); }

    qsizetype numero() const { return qsizetype(m_fine.size()); }
    QByteArrayView Utf8(qsizetype riga) const
    {
        const quint32 inizio = riga > 0 ? m_fine[size_t(riga - 1)] : 0;
        return QByteArrayView(m_testo.constData() + inizio, m_fine[size_t(riga)] - inizio);
    }
    QString Testo(qsizetype riga) const { return QString::fromUtf8(Utf8(riga)); }

private:
    BloccoTesti m_testo; // the first m_usati bytes are the texts
    qsizetype m_usati = 0;
    std::vector<quint32> m_fine; // where each cell's text ends
};
