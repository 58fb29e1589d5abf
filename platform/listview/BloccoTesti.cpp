/*
 * Manages a growable byte block. Below SogliaMappa it is reallocated on the heap. From there on it
 * lives in an anonymous mapping aligned to 2 MB and grown with mremap. m_mappato selects the
 * matching release, and copy and move go through scambia, so each block is freed by one owner.
 */
#include "BloccoTesti.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#include <sys/mman.h>

namespace
{
constexpr qsizetype PaginaGrande = qsizetype(2) << 20;
// From this size on a block has a mapping of its own.
constexpr qsizetype SogliaMappa = 2 * PaginaGrande;

qsizetype arrotonda(qsizetype n)
{
    // Rounds up to a multiple of 2 MB; for example, 5 MB becomes 6 MB.
    return (n + PaginaGrande - 1) / PaginaGrande * PaginaGrande;
}

// A new mapping of dimensione bytes that begins on a large page.
char *mappa(qsizetype dimensione)
{
    // One extra large page is requested so that an aligned start with dimensione bytes after it
    // always fits; the unused head and tail are unmapped afterwards.
    void *p = ::mmap(nullptr, size_t(dimensione + PaginaGrande), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS,
                     -1, 0);
    if (p == MAP_FAILED)
        throw std::bad_alloc();
    char *inizio = static_cast<char *>(p);
    char *allineato = reinterpret_cast<char *>(
        (reinterpret_cast<quintptr>(inizio) + quintptr(PaginaGrande) - 1) & ~quintptr(PaginaGrande - 1));
    if (allineato > inizio)
        ::munmap(inizio, size_t(allineato - inizio));
    // The tail is PaginaGrande minus the head: for example, a 0.5 MB head leaves 1.5 MB to unmap.
    if (const qsizetype coda = PaginaGrande - (allineato - inizio); coda > 0)
        ::munmap(allineato + dimensione, size_t(coda));
    ::madvise(allineato, size_t(dimensione), MADV_HUGEPAGE);
    return allineato;
}
} // namespace

BloccoTesti::BloccoTesti(const BloccoTesti &altro)
{
    if (altro.m_capienza > 0) {
        Cresci(altro.m_capienza, 0);
        std::memcpy(m_dati, altro.m_dati, size_t(altro.m_capienza));
    }
}

BloccoTesti &BloccoTesti::operator=(const BloccoTesti &altro)
{
    if (this != &altro) {
        BloccoTesti copia(altro);
        scambia(copia);
    }
    return *this;
}

BloccoTesti::BloccoTesti(BloccoTesti &&altro) noexcept
{
    scambia(altro);
}

BloccoTesti &BloccoTesti::operator=(BloccoTesti &&altro) noexcept
{
    // The old block moves into a local that frees it on return, and the source is left empty.
    BloccoTesti vuoto;
    scambia(vuoto);
    scambia(altro);
    return *this;
}

BloccoTesti::~BloccoTesti()
{
    libera();
}

void BloccoTesti::scambia(BloccoTesti &altro) noexcept
{
    std::swap(m_dati, altro.m_dati);
    std::swap(m_capienza, altro.m_capienza);
    std::swap(m_mappato, altro.m_mappato);
}

void BloccoTesti::libera()
{
    if (m_mappato)
        ::munmap(m_dati, size_t(m_capienza));
    else
        std::free(m_dati);
    m_dati = nullptr;
    m_capienza = 0;
    m_mappato = false;
}

void BloccoTesti::Cresci(qsizetype almeno, qsizetype usati)
{
    if (almeno <= m_capienza)
        return;
    // Below the threshold realloc keeps the contents by itself; usati counts only when heap
    // contents move into a new mapping.
    if (almeno < SogliaMappa) {
        void *p = std::realloc(m_dati, size_t(almeno));
        if (!p)
            throw std::bad_alloc();
        m_dati = static_cast<char *>(p);
        m_capienza = almeno;
        return;
    }
    const qsizetype nuova = arrotonda(almeno);
    if (m_mappato) {
        // mremap keeps all of the old contents even when it moves them, so usati is not needed
        // here.
        void *p = ::mremap(m_dati, size_t(m_capienza), size_t(nuova), MREMAP_MAYMOVE);
        if (p == MAP_FAILED)
            throw std::bad_alloc();
        m_dati = static_cast<char *>(p);
        ::madvise(m_dati, size_t(nuova), MADV_HUGEPAGE);
    } else {
        char *p = mappa(nuova);
        if (usati > 0)
            std::memcpy(p, m_dati, size_t(usati));
        std::free(m_dati);
        m_dati = p;
        m_mappato = true;
    }
    m_capienza = nuova;
}
