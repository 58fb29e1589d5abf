#pragma once

#include <QDate>
#include <QDateTime>

#include <functional>

// "Now" for the whole program, replaceable so that tests can move the year.
QDateTime Adesso();
QDate Oggi();
void ImpostaOrologio(std::function<QDateTime()> sorgente);
