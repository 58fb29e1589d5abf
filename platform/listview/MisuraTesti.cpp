#include "MisuraTesti.h"

#include "TestiColonna.h"

#include <QSet>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace
{
// Estimates start this close to the widest before a text is measured; the
// window doubles until the measured widest is safely above every estimate left.
constexpr float FinestraIniziale = 8.0f;
// An exact width is a rounded sum, so a text can measure half a pixel past
// its estimate even when the estimate follows the font perfectly.
constexpr float Tolleranza = 1.0f;
// How many of the widest distinct texts check the estimate against the font,
// taken from how many of the widest estimates.
constexpr int CampioneFedelta = 16;
constexpr size_t Candidati = 4 * CampioneFedelta;
// Estimates this close to the widest are candidates for the sample.
constexpr float Vicinanza = 1.0f;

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

// The next letter of UTF-8 text if it is Latin-1, else -1: two-byte
// sequences reach U+00FF, anything longer is another script.
int letteraLatina(const unsigned char *&p, const unsigned char *fine)
{
    unsigned c = *p++;
    if (c < 0x80)
        return int(c);
    if ((c & 0xe0) != 0xc0 || p == fine || (*p & 0xc0) != 0x80)
        return -1;
    c = ((c & 0x1f) << 6) | (*p++ & 0x3f);
    return c > 0xff ? -1 : int(c);
}

// The texts measured so far, each distinct text once, and the widest of them
// in whole pixels.
struct Misurati
{
    explicit Misurati(const QFontMetricsF &metriche)
        : metriche(metriche)
    {
    }

    // The width of a text not measured before, to the fraction of a pixel
    // (horizontalAdvance in whole pixels is it rounded); -1 for one measured.
    float misura(QByteArrayView testo)
    {
        if (visti.contains(testo))
            return -1.0f;
        visti.insert(testo);
        const auto larghezza = float(metriche.horizontalAdvance(QString::fromUtf8(testo)));
        massima = std::max(massima, arrotonda(larghezza));
        return larghezza;
    }

    const QFontMetricsF &metriche;
    QSet<QByteArrayView> visti;
    int massima = 0;
};

struct Campione
{
    bool fedele = true;
    float scarto = 0; // largest gap seen between a width and its estimate
};

Campione campioneFedele(Misurati &misurati, const TestiColonna &testi,
                        const std::vector<std::pair<float, qsizetype>> &candidati)
{
    // The widest estimates are measured: where each comes out exactly as its
    // estimate, the font adds letter and pair advances and no more (no
    // ligature, no context), so every estimate is exact too.
    Campione c;
    int quanti = 0;
    for (const auto &[s, r] : candidati) {
        const float larghezza = misurati.misura(testi.Utf8(r));
        if (larghezza < 0)
            continue;
        c.fedele = c.fedele && larghezza == s;
        c.scarto = std::max(c.scarto, std::abs(larghezza - s));
        if (++quanti == CampioneFedelta)
            break;
    }
    return c;
}

// MisuraTesti::sommaAvanzamenti with the advances in a, one per Latin-1
// letter (NaN while a letter's advance is not known), and one bit per pair
// of letters in note, set for those measured.
float sommaConTabella(const float *a, const quint64 *note, QByteArrayView utf8, int &lettere, bool &coppieNote)
{
    // Four sums, so each addition need not wait for the one before; advances
    // are 64ths of a pixel, which add up exactly in any order. A letter the
    // estimate cannot follow weighs DaMisurare and so shows in the total; one
    // not measured yet is NaN, and so then is the total. The pairs' bits are
    // gathered without a branch: most texts have all their pairs known.
    float s0 = 0;
    float s1 = 0;
    float s2 = 0;
    float s3 = 0;
    quint64 tutte = 1;
    const auto nota = [note, &tutte](unsigned prima, unsigned seconda) {
        const unsigned coppia = prima << 8 | seconda;
        tutte &= note[coppia / 64] >> (coppia % 64);
    };
    const auto *p = reinterpret_cast<const unsigned char *>(utf8.data());
    const auto *fine = p + utf8.size();
    unsigned precedente = 0; // none before the first letter
    int n = 0;
    while (fine - p >= 4) {
        quint32 quattro;
        std::memcpy(&quattro, p, 4);
        if (quattro & 0x80808080u)
            break;
        s0 += a[p[0]];
        s1 += a[p[1]];
        s2 += a[p[2]];
        s3 += a[p[3]];
        nota(precedente, p[0]);
        nota(p[0], p[1]);
        nota(p[1], p[2]);
        nota(p[2], p[3]);
        precedente = p[3];
        p += 4;
        n += 4;
    }
    while (p < fine) {
        const int c = letteraLatina(p, fine);
        if (c < 0)
            return MisuraTesti::DaMisurare;
        s0 += a[c];
        nota(precedente, unsigned(c));
        precedente = unsigned(c);
        ++n;
    }
    lettere = n;
    coppieNote = tutte & 1;
    const float somma = (s0 + s1) + (s2 + s3);
    return std::isnan(somma) || somma < MisuraTesti::DaMisurare / 2 ? somma : MisuraTesti::DaMisurare;
}
} // namespace

MisuraTesti::MisuraTesti(const QFont &carattere)
    : m_carattere(carattere)
    , m_metriche(carattere)
    , m_metricheF(carattere)
    , m_avanzamenti(0x100, DaMisurare)
    , m_coppie(0x100 * 0x100, Ignota)
    , m_coppieNote(0x100 * 0x100 / 64, 0)
{
    for (unsigned c = 0; c < 0x100; ++c) {
        if (stimabile(c))
            m_avanzamenti[c] = std::numeric_limits<float>::quiet_NaN();
    }
}

float MisuraTesti::avanzamento(unsigned lettera)
{
    float &a = m_avanzamenti[lettera];
    if (std::isnan(a))
        a = float(m_metricheF.horizontalAdvance(QChar(char16_t(lettera))));
    return a;
}

float MisuraTesti::sommaAvanzamenti(QByteArrayView utf8, int &lettere, bool &coppieNote)
{
    const float somma = sommaConTabella(m_avanzamenti.data(), m_coppieNote.data(), utf8, lettere, coppieNote);
    if (!std::isnan(somma))
        return somma;
    // Letters met for the first time are measured, then the sum is taken again.
    const auto *p = reinterpret_cast<const unsigned char *>(utf8.data());
    const auto *fine = p + utf8.size();
    while (p < fine) {
        const int c = letteraLatina(p, fine);
        if (c >= 0)
            avanzamento(unsigned(c));
    }
    return sommaConTabella(m_avanzamenti.data(), m_coppieNote.data(), utf8, lettere, coppieNote);
}

float MisuraTesti::nuovaCoppia(unsigned coppia)
{
    const unsigned prima = coppia >> 8;
    const unsigned seconda = coppia & 0xff;
    m_coppieNote[coppia / 64] |= quint64(1) << (coppia % 64);
    if (prima == 0)
        return m_coppie[coppia] = avanzamento(seconda);
    const QChar lettere[2] = {QChar(char16_t(prima)), QChar(char16_t(seconda))};
    const float k = float(m_metricheF.horizontalAdvance(QString(lettere, 2))) - avanzamento(prima);
    m_crenaturaMassima = std::max(m_crenaturaMassima, k - avanzamento(seconda));
    return m_coppie[coppia] = k;
}

float MisuraTesti::stima(QByteArrayView utf8)
{
    float totale = 0;
    unsigned precedente = 0;
    const auto *p = reinterpret_cast<const unsigned char *>(utf8.data());
    const auto *fine = p + utf8.size();
    while (p < fine) {
        const int lettera = letteraLatina(p, fine);
        if (lettera < 0 || !stimabile(unsigned(lettera)))
            return DaMisurare;
        const auto c = unsigned(lettera);
        const unsigned coppia = (precedente << 8) | c;
        const float k = m_coppie[coppia];
        totale += k != Ignota ? k : nuovaCoppia(coppia);
        precedente = c;
    }
    return totale;
}

int MisuraTesti::LarghezzaMassima(const TestiColonna &testi)
{
    // One pass with a running maximum. A text is estimated only when the sum
    // of its letters' own advances, in a table that stays in the cache, could
    // come near the widest estimate so far, or when it holds a pair of letters
    // not measured yet: kerning moves a text by no more than the widest
    // kerning of its pairs, all measured.
    Misurati misurati(m_metricheF);
    std::vector<std::pair<float, qsizetype>> vicini; // estimate and row of the texts near the widest
    float piuLarga = Ignota;
    size_t alMassimo = 0; // texts estimated exactly piuLarga
    QByteArrayView precedente;
    for (qsizetype r = 0; r < testi.numero(); ++r) {
        const QByteArrayView testo = testi.Utf8(r);
        if (testo.isEmpty())
            continue;
        // A text like the one above it adds nothing: sorted lists repeat a lot.
        if (testo.size() == precedente.size() && std::memcmp(testo.data(), precedente.data(), size_t(testo.size())) == 0)
            continue;
        precedente = testo;
        int lettere = 0;
        bool coppieNote = false;
        const float somma = sommaAvanzamenti(testo, lettere, coppieNote);
        if (somma == DaMisurare) {
            misurati.misura(testo);
            continue;
        }
        // Once the sample is full at the widest, a text that can only equal it
        // is not needed either (columns of digits are all alike). A pair not
        // met yet may kern wider than any so far: its text is estimated.
        const float limite = somma + float(lettere - 1) * m_crenaturaMassima;
        if ((limite < piuLarga - Vicinanza || (limite <= piuLarga && alMassimo >= Candidati)) && coppieNote)
            continue;
        const float s = stima(testo);
        if (s == DaMisurare) {
            misurati.misura(testo);
            continue;
        }
        if (s < piuLarga - Vicinanza)
            continue;
        if (s > piuLarga) {
            piuLarga = s;
            alMassimo = 0;
        }
        alMassimo += s == piuLarga ? 1 : 0;
        vicini.emplace_back(s, r);
        if (vicini.size() >= 8 * Candidati) {
            // Only the widest few can be sampled: the rest never will.
            const float soglia = piuLarga - Vicinanza;
            vicini.erase(std::remove_if(vicini.begin(), vicini.end(), [soglia](const auto &c) { return c.first < soglia; }),
                         vicini.end());
            if (vicini.size() > Candidati) {
                std::nth_element(vicini.begin(), vicini.begin() + Candidati, vicini.end(),
                                 [](const auto &x, const auto &y) { return x.first > y.first; });
                vicini.resize(Candidati);
            }
        }
    }
    if (piuLarga == Ignota)
        return misurati.massima;
    std::vector<std::pair<float, qsizetype>> candidati;
    for (const auto &c : vicini) {
        if (c.first >= piuLarga - Vicinanza)
            candidati.push_back(c);
    }
    std::sort(candidati.begin(), candidati.end(), [](const auto &x, const auto &y) { return x.first > y.first; });
    if (candidati.size() > Candidati)
        candidati.resize(Candidati);
    if (campioneFedele(misurati, testi, candidati).fedele)
        return std::max(misurati.massima, arrotonda(piuLarga));
    return rileggendo(testi);
}

int MisuraTesti::rileggendo(const TestiColonna &testi)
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

    Misurati misurati(m_metricheF);
    for (qsizetype r = 0; r < righe; ++r) {
        if (stime[size_t(r)] == DaMisurare)
            misurati.misura(testi.Utf8(r));
    }
    if (piuLarga == Ignota)
        return misurati.massima;

    // Rows whose estimate is at least soglia, widest first (the first quanti only).
    std::vector<std::pair<float, qsizetype>> candidati;
    auto raccogli = [&](float soglia, qsizetype quanti) {
        candidati.clear();
        for (qsizetype r = 0; r < righe; ++r) {
            if (stime[size_t(r)] >= soglia && stime[size_t(r)] != DaMisurare)
                candidati.emplace_back(stime[size_t(r)], r);
        }
        const auto primaPiuLarga = [](const auto &a, const auto &b) { return a.first > b.first; };
        if (qsizetype(candidati.size()) > quanti) {
            std::partial_sort(candidati.begin(), candidati.begin() + quanti, candidati.end(), primaPiuLarga);
            candidati.resize(size_t(quanti));
        } else {
            std::sort(candidati.begin(), candidati.end(), primaPiuLarga);
        }
    };

    raccogli(piuLarga - Vicinanza, Candidati);
    const Campione campione = campioneFedele(misurati, testi, candidati);
    if (campione.fedele)
        return std::max(misurati.massima, arrotonda(piuLarga));

    // Otherwise every text whose estimate could reach the widest is measured,
    // the window widening until the texts left outside cannot.
    float scarto = campione.scarto;
    for (float finestra = FinestraIniziale;; finestra *= 2) {
        const float soglia = piuLarga - finestra;
        raccogli(soglia, righe);
        for (const auto &[s, r] : candidati) {
            if (s + Tolleranza + 2 * scarto < misurati.massima)
                return misurati.massima; // and so does every text after it
            const float larghezza = misurati.misura(testi.Utf8(r));
            if (larghezza >= 0)
                scarto = std::max(scarto, std::abs(larghezza - s));
        }
        if (soglia <= minima || soglia + Tolleranza + 2 * scarto < misurati.massima)
            return misurati.massima;
    }
}
