#pragma once

#include <QtGlobal>

// The bytes of a column's texts. A small block lives on the heap; a large
// one in its own mapping that grows in place, without copying what it
// holds, on large pages where the system gives them: a list of many
// megabytes is not copied at each doubling nor faulted in 4 KB at a time.
class BloccoTesti
{
public:
    BloccoTesti() = default;
    BloccoTesti(const BloccoTesti &altro);
    BloccoTesti &operator=(const BloccoTesti &altro);
    BloccoTesti(BloccoTesti &&altro) noexcept;
    BloccoTesti &operator=(BloccoTesti &&altro) noexcept;
    ~BloccoTesti();

    char *data() { return m_dati; }
    const char *constData() const { return m_dati; }
    qsizetype capienza() const { return m_capienza; }
    // Room for at least almeno bytes, the first usati kept. Throws
    // std::bad_alloc.
    void Cresci(qsizetype almeno, qsizetype usati);

private:
    void libera();
    void scambia(BloccoTesti &altro) noexcept;

    char *m_dati = nullptr;
    qsizetype m_capienza = 0;
    bool m_mappato = false;
};
