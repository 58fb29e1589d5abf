/*
 * Keeps the first righe cells and moves the write position back to the end of the last cell kept.
 */
#include "TestiColonna.h"

void TestiColonna::Tronca(qsizetype righe)
{
    if (righe < numero())
        m_fine.resize(size_t(righe));
    m_usati = m_fine.empty() ? 0 : m_fine.back();
}
