/*
 * A file-scope value, 500 ms until replaced, read by RitardoAvanzamento.
 */
#include "RitardoAvanzamento.h"

namespace
{
int ritardo = 500;
} // namespace

int RitardoAvanzamento()
{
    return ritardo;
}

void ImpostaRitardoAvanzamento(int millisecondi)
{
    ritardo = millisecondi;
}
