#include "LarghezzeZoziror.h"

#include "RecordsetZoziror.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QScreen>
#include <QSet>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace
{
// How many of the widest texts by the per-character sum are measured exactly.
constexpr int Candidati = 32;
// No column grows past this: the header ignores a wider section, and the
// total width of all columns stays an int however long a text is.
constexpr int LarghezzaMassimaTwips = 1000000;

// Advance of every character met so far, for a quick estimate of a text's width.
class StimaLarghezza
{
public:
    explicit StimaLarghezza(const QFont &carattere)
        : m_metriche(carattere)
        , m_avanzamenti(0x10000, -1.0f)
    {
    }

    // Most cells are plain ASCII and are summed straight from their UTF-8 bytes.
    float stima(QByteArrayView utf8)
    {
        float totale = 0;
        for (const char c : utf8) {
            const auto byte = static_cast<unsigned char>(c);
            if (byte >= 0x80)
                return stima(QString::fromUtf8(utf8));
            totale += avanzamento(byte);
        }
        return totale;
    }

    float stima(const QString &testo)
    {
        float totale = 0;
        for (const QChar ch : testo)
            totale += avanzamento(ch.unicode());
        return totale;
    }

private:
    float avanzamento(char16_t ch)
    {
        float &a = m_avanzamenti[ch];
        if (a < 0)
            a = static_cast<float>(m_metriche.horizontalAdvance(QChar(ch)));
        return a;
    }

    QFontMetricsF m_metriche;
    std::vector<float> m_avanzamenti;
};
} // namespace

int TwipsZoziror(int twips, const QWidget *riferimento)
{
    qreal dpi = 96.0;
    if (riferimento)
        dpi = riferimento->logicalDpiX();
    else if (const QScreen *s = QGuiApplication::primaryScreen())
        dpi = s->logicalDotsPerInchX();
    return static_cast<int>(std::lround(twips * dpi / 1440.0));
}

QVector<int> LarghezzeAdattate(const RecordsetZoziror &recordset, const QFont &carattere, const QWidget *riferimento)
{
    const QFontMetrics metriche(carattere);
    StimaLarghezza stima(carattere);
    const int margine = TwipsZoziror(200, riferimento);
    const qint64 massima = TwipsZoziror(LarghezzaMassimaTwips, riferimento);
    QVector<int> larghezze;
    std::vector<std::pair<float, int>> ordine;
    for (int c = 0; c < recordset.numeroColonne(); ++c) {
        ordine.clear();
        ordine.reserve(recordset.numeroRighe());
        for (int r = 0; r < recordset.numeroRighe(); ++r)
            ordine.emplace_back(stima.stima(recordset.cellaUtf8(r, c)), r);
        const auto fine = ordine.begin() + std::min<qsizetype>(Candidati * 4, qsizetype(ordine.size()));
        std::partial_sort(ordine.begin(), fine, ordine.end(), [](const auto &a, const auto &b) { return a.first > b.first; });

        qint64 massimo = metriche.horizontalAdvance(recordset.colonna(c).nome);
        QSet<QString> misurati;
        for (auto it = ordine.begin(); it != fine && misurati.size() < Candidati; ++it) {
            const QString testo = recordset.cella(it->second, c);
            if (misurati.contains(testo))
                continue;
            misurati.insert(testo);
            massimo = std::max<qint64>(massimo, metriche.horizontalAdvance(testo));
        }
        larghezze.append(static_cast<int>(std::min<qint64>(massimo + margine, massima)));
    }
    return larghezze;
}
