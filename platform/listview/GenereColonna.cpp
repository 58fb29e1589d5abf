/*
 * Maps a column's declared SQL type to a GenereColonna by testing the upper-cased, trimmed text
 * for substrings and prefixes in a fixed order. The first test that matches decides, and anything
 * unmatched is Altro.
 */
#include "GenereColonna.h"

GenereColonna GenereDaDichiarazione(const QString &tipoDichiarato)
{
    const QString t = tipoDichiarato.trimmed().toUpper();
    auto ha = [&t](const char *parte) { return t.contains(QLatin1String(parte)); };
    auto inizia = [&t](const char *parte) { return t.startsWith(QLatin1String(parte)); };
    if (t.isEmpty())
        return GenereColonna::Nessuno;
    // The order settles types that match more than one test: "CHARBLOB" is Binario because BLOB is
    // tested before CHAR, and "DATEINT" is Intero because INT is tested before DATE.
    if (ha("BLOB") || ha("BINARY") || t == QLatin1String("IMAGE"))
        return GenereColonna::Binario;
    if (ha("INT") || inizia("BOOL") || t == QLatin1String("BIT"))
        return GenereColonna::Intero;
    if (ha("CHAR") || ha("CLOB") || ha("TEXT"))
        return GenereColonna::Testo;
    if (inizia("DATE") || inizia("TIME"))
        return GenereColonna::Data;
    if (ha("REAL") || ha("FLOA") || ha("DOUB") || inizia("NUM") || inizia("DEC") || ha("MONEY") || inizia("CURRENCY"))
        return GenereColonna::Reale;
    return GenereColonna::Altro;
}
