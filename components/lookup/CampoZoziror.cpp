/*
 * Turns a column's declared type, through GenereDaDichiarazione, into the Tipo the list uses; an
 * undeclared expression becomes Calcolato until its first value types it. The alignment follows
 * from the resulting Tipo.
 */
#include "CampoZoziror.h"

#include "GenereColonna.h"

CampoZoziror CampoZoziror::DaDichiarazione(const QString &nome, const QString &tipoDichiarato)
{
    CampoZoziror c;
    c.nome = nome;
    switch (GenereDaDichiarazione(tipoDichiarato)) {
    case GenereColonna::Nessuno:
        c.tipo = Tipo::Calcolato;
        break;
    case GenereColonna::Binario:
        c.tipo = Tipo::Binario;
        break;
    case GenereColonna::Intero:
        c.tipo = Tipo::Intero;
        break;
    case GenereColonna::Data:
        c.tipo = Tipo::Data;
        break;
    case GenereColonna::Reale:
        c.tipo = Tipo::Reale;
        break;
    // Declared text and any unrecognised declaration are both shown as text.
    case GenereColonna::Testo:
    case GenereColonna::Altro:
        c.tipo = Tipo::Testo;
        break;
    }
    return c;
}

bool CampoZoziror::aDestra() const
{
    // A Calcolato field stays left-aligned until tipizzaDaValore gives it a type.
    return tipo == Tipo::Intero || tipo == Tipo::Reale || tipo == Tipo::Data;
}

void CampoZoziror::tipizzaDaValore(bool intero, bool reale)
{
    // Only an untyped expression changes, so after its first call later calls do nothing.
    if (tipo != Tipo::Calcolato)
        return;
    // The integer flag wins: (true, true) gives Intero, (false, true) gives Reale, and (false,
    // false) gives Testo.
    tipo = intero ? Tipo::Intero : reale ? Tipo::Reale : Tipo::Testo;
}
