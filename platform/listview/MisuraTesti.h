#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QFontMetricsF>

#include <vector>

class TestiColonna;

// The width of the widest text of a column, exactly as measuring every cell
// with QFontMetrics::horizontalAdvance gives it, for a fraction of the cost.
// Each cell is first estimated from cached advances of its letters and of
// their pairs (kerning); only the texts whose estimate comes near the widest
// are measured, each distinct text once. Most cells are left out on the
// sum of their letters' own advances alone, once all their pairs are known.
// Texts the estimate cannot follow (control characters, letters past
// Latin-1) are always measured.
class MisuraTesti
{
public:
    explicit MisuraTesti(const QFont &carattere);

    const QFont &carattere() const { return m_carattere; }
    int Larghezza(const QString &testo) const { return m_metriche.horizontalAdvance(testo); }
    // 0 for a column with no text.
    int LarghezzaMassima(const TestiColonna &testi);

    static constexpr float Ignota = -1e30f;
    static constexpr float DaMisurare = 1e30f;

private:
    float stima(QByteArrayView utf8);
    float avanzamento(unsigned lettera);
    // The letters' own advances summed, kerning left out, how many letters
    // and whether every pair of them (the first letter alone included) is
    // measured; DaMisurare for a text the estimate cannot follow.
    float sommaAvanzamenti(QByteArrayView utf8, int &lettere, bool &coppieNote);
    float nuovaCoppia(unsigned coppia);
    int rileggendo(const TestiColonna &testi);

    QFont m_carattere;
    QFontMetrics m_metriche;
    QFontMetricsF m_metricheF;
    // Latin-1 letters: DaMisurare for those the estimate cannot follow, NaN
    // for one not measured yet.
    std::vector<float> m_avanzamenti;
    // What a Latin-1 letter adds after another (first letter in the high
    // byte; 0 for none): its advance and the pair's kerning.
    std::vector<float> m_coppie;
    float m_crenaturaMassima = 0; // the widest a pair of letters has grown by kerning
    // One bit per pair of m_coppie, set once the pair is measured: small
    // enough to stay in the cache where the pairs' table does not.
    std::vector<quint64> m_coppieNote;
};
