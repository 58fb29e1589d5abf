#include "TestiColonna.h"

#include <limits>

bool TestiColonna::ChiudiCella()
{
    if (quint64(m_testo.size()) > std::numeric_limits<quint32>::max())
        return false;
    m_fine.append(quint32(m_testo.size()));
    return true;
}

void TestiColonna::Tronca(qsizetype righe)
{
    if (righe < m_fine.size())
        m_fine.resize(righe);
    m_testo.truncate(m_fine.isEmpty() ? 0 : m_fine.last());
}
