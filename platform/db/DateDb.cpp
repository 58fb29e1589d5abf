/*
 * Converts dates between QDate, the ISO text stored in the database and the day/month/year text
 * the windows show, with a byte-level path for ISO values read straight from SQLite.
 */
#include "DateDb.h"

#include <QRegularExpression>

#include <algorithm>

QString DataIso(const QDate &data)
{
    return data.toString(QStringLiteral("yyyy-MM-dd"));
}

QDate DaIso(const QString &iso)
{
    // Only the first ten characters are read, so a time part after the date is ignored.
    return QDate::fromString(iso.left(10), QStringLiteral("yyyy-MM-dd"));
}

QString DataTesto(const QDate &data)
{
    return data.toString(QStringLiteral("dd/MM/yyyy"));
}

QDate DaTesto(const QString &testo)
{
    static const QRegularExpression forma(QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{4})$"));
    const auto m = forma.match(testo.trimmed());
    if (!m.hasMatch())
        return {};
    // QDate rejects a day the month lacks, giving the invalid date callers test for.
    return QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
}

QString IsoATesto(const QVariant &valore)
{
    if (valore.isNull())
        return {};
    const QDate d = DaIso(valore.toString());
    // A stored text that is not an ISO date is shown as it is.
    return d.isValid() ? DataTesto(d) : valore.toString();
}

QVariant TestoAIso(const QString &testo)
{
    const QDate d = DaTesto(testo);
    // A null QVariant of string type, so it binds as Null.
    return d.isValid() ? QVariant(DataIso(d)) : QVariant(QMetaType(QMetaType::QString));
}

bool IsoComeTesto(QByteArrayView iso, char (&testo)[10])
{
    const char *p = iso.data();
    if (iso.size() != 10 || p[4] != '-' || p[7] != '-')
        return false;
    for (int i : {0, 1, 2, 3, 5, 6, 8, 9}) {
        if (p[i] < '0' || p[i] > '9')
            return false;
    }
    auto numero = [p](int da, int cifre) {
        int v = 0;
        for (int i = da; i < da + cifre; ++i)
            v = v * 10 + (p[i] - '0');
        return v;
    };
    // Well-formed digits can still name no real day, such as month 13.
    if (!QDate(numero(0, 4), numero(5, 2), numero(8, 2)).isValid())
        return false;
    // Built locally so testo is written only after every check passed.
    const char giorno[10] = {p[8], p[9], '/', p[5], p[6], '/', p[0], p[1], p[2], p[3]};
    std::copy(giorno, giorno + 10, testo);
    return true;
}
