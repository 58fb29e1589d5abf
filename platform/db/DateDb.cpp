#include "DateDb.h"

#include <QRegularExpression>

QString DataIso(const QDate &data)
{
    return data.toString(QStringLiteral("yyyy-MM-dd"));
}

QDate DaIso(const QString &iso)
{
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
    return QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
}

QString IsoATesto(const QVariant &valore)
{
    if (valore.isNull())
        return {};
    const QDate d = DaIso(valore.toString());
    return d.isValid() ? DataTesto(d) : valore.toString();
}

QVariant TestoAIso(const QString &testo)
{
    const QDate d = DaTesto(testo);
    return d.isValid() ? QVariant(DataIso(d)) : QVariant(QMetaType(QMetaType::QString));
}
