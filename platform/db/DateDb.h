#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

// Dates are stored as ISO text "yyyy-MM-dd" and shown as "dd/MM/yyyy".
QString DataIso(const QDate &data);
QDate DaIso(const QString &iso);
QString DataTesto(const QDate &data);
// A "dd/mm/yyyy" text (day and month may have one digit); an invalid date otherwise.
QDate DaTesto(const QString &testo);
// A stored value as the windows show it; "" for Null or an empty value.
QString IsoATesto(const QVariant &valore);
// A shown date as the value to bind: Null for an empty or invalid text.
QVariant TestoAIso(const QString &testo);
// A stored ISO date as "dd/MM/yyyy" straight from its bytes, for long
// lists; false (testo untouched) for any other text.
bool IsoComeTesto(QByteArrayView iso, char (&testo)[10]);
