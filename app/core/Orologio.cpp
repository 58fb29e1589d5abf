/*
 * A function-local static holds an optional clock; while it is empty (by default, or after an
 * empty one is set), the system time is used.
 */
#include "Orologio.h"

namespace
{
std::function<QDateTime()> &sorgente()
{
    static std::function<QDateTime()> s;
    return s;
}
} // namespace

void ImpostaOrologio(std::function<QDateTime()> s)
{
    sorgente() = std::move(s);
}

QDateTime Adesso()
{
    return sorgente() ? sorgente()() : QDateTime::currentDateTime();
}

QDate Oggi()
{
    return Adesso().date();
}
