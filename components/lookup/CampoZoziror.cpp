#include "CampoZoziror.h"

CampoZoziror CampoZoziror::DaDichiarazione(const QString &nome, const QString &tipoDichiarato)
{
    CampoZoziror c;
    c.nome = nome;
    const QString t = tipoDichiarato.trimmed().toUpper();
    auto ha = [&t](const char *parte) { return t.contains(QLatin1String(parte)); };
    auto inizia = [&t](const char *parte) { return t.startsWith(QLatin1String(parte)); };
    if (t.isEmpty())
        c.tipo = Tipo::Calcolato;
    else if (ha("BLOB") || ha("BINARY") || t == QLatin1String("IMAGE"))
        c.tipo = Tipo::Binario;
    else if (ha("INT") || inizia("BOOL") || t == QLatin1String("BIT"))
        c.tipo = Tipo::Intero;
    else if (ha("CHAR") || ha("CLOB") || ha("TEXT"))
        c.tipo = Tipo::Testo;
    else if (inizia("DATE") || inizia("TIME"))
        c.tipo = Tipo::Data;
    else if (ha("REAL") || ha("FLOA") || ha("DOUB") || inizia("NUM") || inizia("DEC") || ha("MONEY") || inizia("CURRENCY"))
        c.tipo = Tipo::Reale;
    else
        c.tipo = Tipo::Testo;
    return c;
}

bool CampoZoziror::aDestra() const
{
    return tipo == Tipo::Intero || tipo == Tipo::Reale || tipo == Tipo::Data;
}

void CampoZoziror::tipizzaDaValore(bool intero, bool reale)
{
    if (tipo != Tipo::Calcolato)
        return;
    tipo = intero ? Tipo::Intero : reale ? Tipo::Reale : Tipo::Testo;
}
