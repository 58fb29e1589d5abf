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
constexpr int Campione = 32;

// Letters the estimate follows: printable Latin-1. Anything else (control
// characters, other scripts, marks) may be shaped in ways pairs do not tell.
bool stimabile(char32_t c)
{
    return (c >= 0x20 && c < 0x7f) || (c >= 0xa0 && c <= 0xff && c != 0xad);
}
} // namespace

MisuraTesti::MisuraTesti(const QFont &carattere)
    : m_metriche(carattere)
    , m_metricheF(carattere)
    , m_avanzamenti(0x100, Ignota)
    , m_coppie(0x100 * 0x100, Ignota)
{
}

float MisuraTesti::avanzamento(char16_t lettera)
{
    float &a = m_avanzamenti[lettera];
    if (a == Ignota)
        a = float(m_metricheF.horizontalAdvance(QChar(lettera)));
    return a;
}

float MisuraTesti::crenatura(char16_t prima, char16_t seconda)
{
    float &k = m_coppie[prima * 0x100 + seconda];
    if (k == Ignota) {
        const QChar coppia[2] = {QChar(prima), QChar(seconda)};
        k = float(m_metricheF.horizontalAdvance(QString(coppia, 2))) - avanzamento(prima) - avanzamento(seconda);
    }
    return k;
}

float MisuraTesti::stima(QByteArrayView utf8)
{
    float totale = 0;
    char16_t precedente = 0;
    bool primo = true;
    const auto *p = reinterpret_cast<const unsigned char *>(utf8.data());
    const auto *fine = p + utf8.size();
    while (p < fine) {
        char32_t c = *p++;
        if (c >= 0x80) {
            // Two-byte sequences reach U+00FF; anything longer is another script.
            if ((c & 0xe0) != 0xc0 || p == fine || (*p & 0xc0) != 0x80)
                return DaMisurare;
            c = ((c & 0x1f) << 6) | (*p++ & 0x3f);
        }
        if (!stimabile(c))
            return DaMisurare;
        const auto lettera = char16_t(c);
        totale += avanzamento(lettera);
        if (!primo)
            totale += crenatura(precedente, lettera);
        precedente = lettera;
        primo = false;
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
    auto misura = [&](qsizetype r) {
        const QByteArrayView testo = testi.Utf8(r);
        if (misurati.contains(testo))
            return -1;
        misurati.insert(testo);
        const int larghezza = m_metriche.horizontalAdvance(QString::fromUtf8(testo));
        massima = std::max(massima, larghezza);
        return larghezza;
    };
    for (qsizetype r = 0; r < righe; ++r) {
        if (stime[size_t(r)] == DaMisurare)
            misura(r);
    }
    if (piuLarga == Ignota)
        return massima;

    // Rows whose estimate is at least soglia, widest first.
    std::vector<qsizetype> candidati;
    auto raccogli = [&](float soglia) {
        candidati.clear();
        for (qsizetype r = 0; r < righe; ++r) {
            if (stime[size_t(r)] >= soglia && stime[size_t(r)] != DaMisurare)
                candidati.push_back(r);
        }
        std::sort(candidati.begin(), candidati.end(),
                  [&stime](qsizetype a, qsizetype b) { return stime[size_t(a)] > stime[size_t(b)]; });
    };

    // The widest estimates are measured to the fraction of a pixel: where each
    // comes out exactly as its estimate, the font adds letter and pair advances
    // and no more (no ligature, no context), so every estimate is exact too.
    raccogli(piuLarga - 1.0f);
    bool fedele = true;
    float scarto = 0; // largest gap seen between a width and its estimate
    int campione = 0;
    for (const qsizetype r : candidati) {
        const int larghezza = misura(r);
        if (larghezza < 0)
            continue;
        const float s = stime[size_t(r)];
        fedele = fedele && float(m_metricheF.horizontalAdvance(QString::fromUtf8(testi.Utf8(r)))) == s
                 && larghezza == int(std::floor(s + 0.5f));
        scarto = std::max(scarto, std::abs(float(larghezza) - s));
        if (++campione == Campione)
            break;
    }
    if (fedele)
        return std::max(massima, int(std::floor(piuLarga + 0.5f)));

    // Otherwise every text whose estimate could reach the widest is measured,
    // the window widening until the texts left outside cannot.
    for (float finestra = FinestraIniziale;; finestra *= 2) {
        const float soglia = piuLarga - finestra;
        raccogli(soglia);
        for (const qsizetype r : candidati) {
            if (stime[size_t(r)] + Tolleranza + 2 * scarto < massima)
                return massima; // and so does every text after it
            const int larghezza = misura(r);
            if (larghezza >= 0)
                scarto = std::max(scarto, std::abs(float(larghezza) - stime[size_t(r)]));
        }
        if (soglia <= minima || soglia + Tolleranza + 2 * scarto < massima)
            return massima;
    }
}
