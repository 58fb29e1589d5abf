#include "MisuraTesti.h"

#include "TestiColonna.h"

#include <QSet>

#include <algorithm>
#include <cmath>

namespace
{
// Estimates start this close to the widest before a text is measured; the
// window doubles until the measured widest is safely above every estimate left.
constexpr float FinestraIniziale = 8.0f;
// An exact width is a rounded sum, so a text can measure half a pixel past
// its estimate even when the estimate follows the font perfectly.
constexpr float Tolleranza = 1.0f;
// How many of the widest distinct texts check the estimate against the font.
constexpr int Campione = 16;

// Whole pixels as QFontMetrics gives them: its widths are rounded half up.
int arrotonda(float larghezza)
{
    return int(std::floor(larghezza + 0.5f));
}

// Letters the estimate follows: printable Latin-1. Anything else (control
// characters, other scripts, marks) may be shaped in ways pairs do not tell.
bool stimabile(unsigned c)
{
    return (c >= 0x20 && c < 0x7f) || (c >= 0xa0 && c <= 0xff && c != 0xad);
}
} // namespace

MisuraTesti::MisuraTesti(const QFont &carattere)
    : m_carattere(carattere)
    , m_metriche(carattere)
    , m_metricheF(carattere)
    , m_avanzamenti(0x100, Ignota)
    , m_coppie(0x100 * 0x100, Ignota)
{
}

float MisuraTesti::avanzamento(unsigned lettera)
{
    float &a = m_avanzamenti[lettera];
    if (a == Ignota)
        a = float(m_metricheF.horizontalAdvance(QChar(char16_t(lettera))));
    return a;
}

float MisuraTesti::nuovaCoppia(unsigned coppia)
{
    const unsigned prima = coppia >> 8;
    const unsigned seconda = coppia & 0xff;
    if (prima == 0)
        return m_coppie[coppia] = avanzamento(seconda);
    const QChar lettere[2] = {QChar(char16_t(prima)), QChar(char16_t(seconda))};
    return m_coppie[coppia] = float(m_metricheF.horizontalAdvance(QString(lettere, 2))) - avanzamento(prima);
}

float MisuraTesti::stima(QByteArrayView utf8)
{
    float totale = 0;
    unsigned precedente = 0;
    const auto *p = reinterpret_cast<const unsigned char *>(utf8.data());
    const auto *fine = p + utf8.size();
    while (p < fine) {
        unsigned c = *p++;
        if (c >= 0x80) {
            // Two-byte sequences reach U+00FF; anything longer is another script.
            if ((c & 0xe0) != 0xc0 || p == fine || (*p & 0xc0) != 0x80)
                return DaMisurare;
            c = ((c & 0x1f) << 6) | (*p++ & 0x3f);
            if (c > 0xff)
                return DaMisurare;
        }
        if (!stimabile(c))
            return DaMisurare;
        const unsigned coppia = (precedente << 8) | c;
        const float k = m_coppie[coppia];
        totale += k != Ignota ? k : nuovaCoppia(coppia);
        precedente = c;
    }
    return totale;
}

int MisuraTesti::LarghezzaMassima(const TestiColonna &testi)
{
    const qsizetype righe = testi.numero();
    std::vector<float> stime(size_t(righe), 0.0f);
    float piuLarga = Ignota;
    float minima = DaMisurare;
    for (qsizetype r = 0; r < righe; ++r) {
        const float s = stima(testi.Utf8(r));
        stime[size_t(r)] = s;
        if (s != DaMisurare) {
            piuLarga = std::max(piuLarga, s);
            minima = std::min(minima, s);
        }
    }

    QSet<QByteArrayView> misurati;
    int massima = 0;
    // The width of a text not measured before, to the fraction of a pixel
    // (horizontalAdvance in whole pixels is it rounded); -1 for one measured.
    auto misura = [&](qsizetype r) {
        const QByteArrayView testo = testi.Utf8(r);
        if (misurati.contains(testo))
            return -1.0f;
        misurati.insert(testo);
        const auto larghezza = float(m_metricheF.horizontalAdvance(QString::fromUtf8(testo)));
        massima = std::max(massima, arrotonda(larghezza));
        return larghezza;
    };
    for (qsizetype r = 0; r < righe; ++r) {
        if (stime[size_t(r)] == DaMisurare)
            misura(r);
    }
    if (piuLarga == Ignota)
        return massima;

    // Rows whose estimate is at least soglia, widest first (the first quanti only).
    std::vector<qsizetype> candidati;
    auto raccogli = [&](float soglia, qsizetype quanti) {
        candidati.clear();
        for (qsizetype r = 0; r < righe; ++r) {
            if (stime[size_t(r)] >= soglia && stime[size_t(r)] != DaMisurare)
                candidati.push_back(r);
        }
        const auto primaPiuLarga = [&stime](qsizetype a, qsizetype b) { return stime[size_t(a)] > stime[size_t(b)]; };
        if (qsizetype(candidati.size()) > quanti) {
            std::partial_sort(candidati.begin(), candidati.begin() + quanti, candidati.end(), primaPiuLarga);
            candidati.resize(size_t(quanti));
        } else {
            std::sort(candidati.begin(), candidati.end(), primaPiuLarga);
        }
    };

    // The widest estimates are measured: where each comes out exactly as its
    // estimate, the font adds letter and pair advances and no more (no
    // ligature, no context), so every estimate is exact too.
    raccogli(piuLarga - 1.0f, 4 * Campione);
    bool fedele = true;
    float scarto = 0; // largest gap seen between a width and its estimate
    int campione = 0;
    for (const qsizetype r : candidati) {
        const float larghezza = misura(r);
        if (larghezza < 0)
            continue;
        const float s = stime[size_t(r)];
        fedele = fedele && larghezza == s;
        scarto = std::max(scarto, std::abs(larghezza - s));
        if (++campione == Campione)
            break;
    }
    if (fedele)
        return std::max(massima, arrotonda(piuLarga));

    // Otherwise every text whose estimate could reach the widest is measured,
    // the window widening until the texts left outside cannot.
    for (float finestra = FinestraIniziale;; finestra *= 2) {
        const float soglia = piuLarga - finestra;
        raccogli(soglia, righe);
        for (const qsizetype r : candidati) {
            if (stime[size_t(r)] + Tolleranza + 2 * scarto < massima)
                return massima; // and so does every text after it
            const float larghezza = misura(r);
            if (larghezza >= 0)
                scarto = std::max(scarto, std::abs(larghezza - stime[size_t(r)]));
        }
        if (soglia <= minima || soglia + Tolleranza + 2 * scarto < massima)
            return massima;
    }
}
