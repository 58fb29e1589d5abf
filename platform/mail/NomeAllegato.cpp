#include "NomeAllegato.h"

#include <QRegularExpression>

#include <climits>

namespace
{
// "2147483647_9999." leaves this much of a file name to the extension.
constexpr int LunghezzaMassimaEstensione = 64;

qsizetype Byte(const QString &testo)
{
    return testo.toUtf8().size();
}

// Cuts whole characters (never half a surrogate pair) until it fits.
QString Tronca(QString testo, qsizetype byte)
{
    while (!testo.isEmpty() && Byte(testo) > byte) {
        testo.chop(1);
        if (!testo.isEmpty() && testo.back().isHighSurrogate())
            testo.chop(1);
    }
    return testo;
}
} // namespace

QString NomeAllegato(const QString &nome)
{
    QString risultato = nome;
    const qsizetype separatore = std::max(risultato.lastIndexOf(QLatin1Char('/')), risultato.lastIndexOf(QLatin1Char('\\')));
    if (separatore >= 0)
        risultato = risultato.mid(separatore + 1);
    QString pulito;
    for (const QChar c : std::as_const(risultato)) {
        const char16_t u = c.unicode();
        if (u < 0x20 || (u >= 0x7f && u < 0xa0) || u == 0x2028 || u == 0x2029)
            continue;
        pulito.append(c);
    }
    static const QRegularExpression puntiRipetuti(QStringLiteral("\\.{2,}"));
    pulito.replace(puntiRipetuti, QStringLiteral("."));
    // A leading dot would hide the file; blanks at either end are lost by most programs.
    while (!pulito.isEmpty() && (pulito.front() == QLatin1Char('.') || pulito.front().isSpace()))
        pulito.remove(0, 1);
    while (!pulito.isEmpty() && (pulito.back() == QLatin1Char('.') || pulito.back().isSpace()))
        pulito.chop(1);
    if (pulito.isEmpty())
        return QStringLiteral("allegato");

    const qsizetype punto = pulito.lastIndexOf(QLatin1Char('.'));
    QString estensione = punto > 0 ? pulito.mid(punto) : QString();
    QString base = punto > 0 ? pulito.left(punto) : pulito;
    if (Byte(estensione) > LunghezzaMassimaEstensione + 1) {
        // No dot may be left, or a part of the long text would become the extension.
        base = pulito;
        base.replace(QLatin1Char('.'), QLatin1Char('_'));
        estensione.clear();
    }
    base = Tronca(base, NAME_MAX - Byte(estensione));
    return base.isEmpty() ? QStringLiteral("allegato") + estensione : base + estensione;
}
