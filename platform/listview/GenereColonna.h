#pragma once

#include <QString>

// What a list makes of a column's declared SQLite type.
enum class GenereColonna {
    Nessuno, // no declared type: an expression
    Binario,
    Intero, // INT, BOOL..., BIT
    Testo, // CHAR, CLOB, TEXT
    Data, // DATE..., TIME...
    Reale, // REAL, FLOAT, DOUBLE, NUMERIC, DECIMAL, MONEY, CURRENCY
    Altro,
};

GenereColonna GenereDaDichiarazione(const QString &tipoDichiarato);
