#pragma once

#include <QString>

// A field of a lookup query as the list sees it. The declared SQLite type of
// a table column stands for the type the list knows: it decides whether the
// field gets a column, the column's alignment and how a value becomes the
// text of a cell. The columns are always fitted to their texts, so the
// defined size plays no part here.
struct CampoZoziror
{
    enum class Tipo {
        Testo,
        Intero,
        Reale,
        Data,
        Binario, // the only type the list does not show
        Calcolato, // no declared type (an expression): shown, typed by its first value
    };

    QString nome;
    Tipo tipo = Tipo::Testo;

    static CampoZoziror DaDichiarazione(const QString &nome, const QString &tipoDichiarato);

    bool mostrato() const { return tipo != Tipo::Binario; }
    bool aDestra() const;
    // The first value of an expression column decides how it lines up:
    // a whole number or a real lines up on the right.
    void tipizzaDaValore(bool intero, bool reale);
};
