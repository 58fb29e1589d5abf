#include "CampoZoziror.h"

#include <QRegularExpression>

#include <algorithm>

namespace
{
qint64 dimensioneDichiarata(const QString &tipo, qint64 predefinita)
{
    static const QRegularExpression forma(QStringLiteral("\\(\\s*(\\d+)"));
    const auto m = forma.match(tipo);
    if (!m.hasMatch())
        return predefinita;
    bool ok = false;
    const qint64 n = m.captured(1).toLongLong(&ok);
    return ok ? n : predefinita;
}

// A memo field has no size of its own; this is the one its provider reports.
constexpr qint64 DimensioneTestoLungo = 536870910;
// The width of the widest column a screen shows, in twips.
constexpr qint64 LarghezzaMassimaTwips = 20000;
} // namespace

CampoZoziror CampoZoziror::DaDichiarazione(const QString &nome, const QString &tipoDichiarato)
{
    CampoZoziror c;
    c.nome = nome;
    const QString t = tipoDichiarato.trimmed().toUpper();
    if (t.isEmpty()) {
        c.tipo = Tipo::Calcolato;
        c.dimensione = 255;
    } else if (t.contains(QLatin1String("BLOB")) || t.contains(QLatin1String("BINARY")) || t == QLatin1String("IMAGE")) {
        c.tipo = Tipo::Binario;
        c.dimensione = dimensioneDichiarata(t, 0);
    } else if (t.contains(QLatin1String("INT")) || t.startsWith(QLatin1String("BOOL")) || t == QLatin1String("BIT")) {
        c.tipo = Tipo::Intero;
        c.dimensione = t.contains(QLatin1String("BIG")) ? 8 : t.contains(QLatin1String("SMALL")) || t.startsWith(QLatin1String("BOOL")) ? 2 : 4;
    } else if (t.contains(QLatin1String("CHAR")) || t.contains(QLatin1String("CLOB")) || t.contains(QLatin1String("TEXT"))) {
        const qint64 n = dimensioneDichiarata(t, -1);
        c.tipo = n < 0 ? Tipo::TestoLungo : Tipo::Testo;
        c.dimensione = n < 0 ? DimensioneTestoLungo : n;
    } else if (t.startsWith(QLatin1String("DATE")) || t.startsWith(QLatin1String("TIME"))) {
        c.tipo = Tipo::Data;
        c.dimensione = 8;
    } else if (t.contains(QLatin1String("REAL")) || t.contains(QLatin1String("FLOA")) || t.contains(QLatin1String("DOUB"))
               || t.startsWith(QLatin1String("NUM")) || t.startsWith(QLatin1String("DEC")) || t.contains(QLatin1String("MONEY"))
               || t.startsWith(QLatin1String("CURRENCY"))) {
        c.tipo = Tipo::Reale;
        c.dimensione = dimensioneDichiarata(t, 8);
    } else {
        c.tipo = Tipo::Testo;
        c.dimensione = dimensioneDichiarata(t, 255);
    }
    return c;
}

bool CampoZoziror::aDestra() const
{
    return tipo == Tipo::Intero || tipo == Tipo::Reale || tipo == Tipo::Data;
}

int CampoZoziror::larghezzaInizialeTwips() const
{
    return static_cast<int>(std::clamp<qint64>(dimensione * 200, 0, LarghezzaMassimaTwips));
}

void CampoZoziror::tipizzaDaValore(bool intero, bool reale)
{
    if (tipo != Tipo::Calcolato)
        return;
    tipo = intero ? Tipo::Intero : reale ? Tipo::Reale : Tipo::Testo;
    if (intero || reale)
        dimensione = 8;
}
