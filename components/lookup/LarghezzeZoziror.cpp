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
#include <limits>
#include <utility>
#include <vector>

namespace
{
// How many of the widest texts by the per-character sum are measured exactly.
constexpr int Candidati = 32;

// Advance of every character met so far, for a quick estimate of a text's width.
class StimaLarghezza
{
public:
    explicit StimaLarghezza(const QFont &carattere)
        : m_metriche(carattere)
        , m_avanzamenti(0x10000, -1.0f)
    {
    }

    float stima(QStringView testo)
    {
        float totale = 0;
        for (const QChar ch : testo) {
            float &a = m_avanzamenti[ch.unicode()];
            if (a < 0)
                a = static_cast<float>(m_metriche.horizontalAdvance(ch));
            totale += a;
        }
        return totale;
    }

private:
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
    QVector<int> larghezze;
    std::vector<std::pair<float, int>> ordine;
    for (int c = 0; c < recordset.numeroColonne(); ++c) {
        ordine.clear();
        ordine.reserve(recordset.numeroRighe());
        for (int r = 0; r < recordset.numeroRighe(); ++r)
            ordine.emplace_back(stima.stima(recordset.cella(r, c)), r);
        const auto fine = ordine.begin() + std::min<qsizetype>(Candidati * 4, qsizetype(ordine.size()));
        std::partial_sort(ordine.begin(), fine, ordine.end(), [](const auto &a, const auto &b) { return a.first > b.first; });

        qint64 massimo = metriche.horizontalAdvance(recordset.colonna(c).nome);
        QSet<QString> misurati;
        for (auto it = ordine.begin(); it != fine && misurati.size() < Candidati; ++it) {
            const QString testo = recordset.cella(it->second, c).toString();
            if (misurati.contains(testo))
                continue;
            misurati.insert(testo);
            massimo = std::max<qint64>(massimo, metriche.horizontalAdvance(testo));
        }
        larghezze.append(static_cast<int>(std::min<qint64>(massimo + margine, std::numeric_limits<int>::max() / 2)));
    }
    return larghezze;
}
