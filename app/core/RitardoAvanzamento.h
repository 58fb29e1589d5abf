#pragma once

// How long a piece of work runs before its progress box shows, in
// milliseconds; replaceable so that tests can have the box up from the
// first step, whatever the machine's speed.
int RitardoAvanzamento();
void ImpostaRitardoAvanzamento(int millisecondi);
