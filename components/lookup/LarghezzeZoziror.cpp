#include "LarghezzeZoziror.h"

#include "MisuraTesti.h"
#include "RecordsetZoziror.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace
{
// No column grows past this: the header ignores a wider section, and the
// total width of all columns stays an int however long a text is.
constexpr int LarghezzaMassimaTwips = 1000000;

// The letters and pairs measured so far, kept from one lookup to the next
// while the font and resolution stay (lookups run on the interface thread).
// Not freed at exit, where a font must not outlive the application's fonts.
MisuraTesti &misuraPer(const QFont &carattere, const QWidget *riferimento)
{
    static MisuraTesti *misura = nullptr;
    static int dpi = 0;
    const int dpiOra = TwipsZoziror(1440, riferimento);
    if (!misura || misura->carattere() != carattere || dpi != dpiOra) {
        delete misura;
        misura = new MisuraTesti(carattere);
        dpi = dpiOra;
    }
    return *misura;
}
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

QVector<int> LarghezzeAdattate(const RecordsetZoziror &recordset, const QFont &carattere, const QWidget *riferimento,
                               QVector<int> *piuLarghi)
{
    MisuraTesti &misura = misuraPer(carattere, riferimento);
    const int margine = TwipsZoziror(200, riferimento);
    const int massima = TwipsZoziror(LarghezzaMassimaTwips, riferimento);
    QVector<int> larghezze;
    for (int c = 0; c < recordset.numeroColonne(); ++c) {
        const int testi = std::max(misura.LarghezzaMassima(recordset.testi(c)), misura.Larghezza(recordset.colonna(c).nome));
        larghezze.append(int(std::min<qint64>(qint64(testi) + margine, massima)));
        if (piuLarghi)
            piuLarghi->append(qint64(testi) + margine > massima ? 0 : testi);
    }
    return larghezze;
}
