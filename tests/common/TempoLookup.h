#pragma once

#include <QtGlobal>

#include <functional>

// What a lookup keeps the user waiting for besides its deliberate delay, in
// milliseconds.
struct TempoLookup
{
    double caricamento = 0; // from the start to the dialog loaded (its query read) and shown
    double dopoIlTimer = 0; // from the firing of the dialog's timer to its rows listed, fitted and painted
    double ritardo = 0; // from the dialog's activation to the firing of its timer
    qsizetype righe = 0;

    double lavoro() const { return caricamento + dopoIlTimer; }
};

// Runs avvia, which starts a lookup as a search window's Cerca does, and
// waits for the dialog's list to be painted after its timer fired; then
// answers the dialog with Annulla. Throws Errore when no dialog shows, or
// nothing is painted within 10 s of the timer.
TempoLookup MisuraLookup(const std::function<void()> &avvia);
