#pragma once

#include <QtGlobal>

#include <functional>

// What a lookup keeps the user waiting for besides its deliberate delay, in
// milliseconds: the whole wait from the start to the rows painted, less the
// timer's nominal 500 ms, and the three stretches it is made of.
struct TempoLookup
{
    double attesa = 0; // from the start to the rows painted, less 500 ms
    double caricamento = 0; // from the start to the dialog loaded (its query read) and shown
    double finoAlTimer = 0; // from the dialog shown to its timer's firing, less 500 ms
    double dopoIlTimer = 0; // from the firing of the dialog's timer to its rows listed, fitted and painted
    qsizetype righe = 0;
};

// The nominal delay of the dialog's timer, the one part of the wait not timed.
inline constexpr double RitardoNominaleMs = 500.0;

// Runs avvia, which starts a lookup as a search window's Cerca does, and
// waits for the dialog's list to be painted after its timer fired; then
// answers the dialog with Annulla. Throws Errore when no dialog shows, or
// nothing is painted within 10 s of the start.
TempoLookup MisuraLookup(const std::function<void()> &avvia);
