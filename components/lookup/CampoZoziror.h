#pragma once

#include <QString>
#include <QtGlobal>

// A field of a lookup query as the list sees it. The declared SQLite type of
// a table column stands for the type the list knows: it decides whether the
// field gets a column, the column's alignment, its starting width and how a
// value becomes the text of a cell.
struct CampoZoziror
{
    enum class Tipo {
        Testo,
        TestoLungo,
        Intero,
        Reale,
        Data,
        Binario, // the only type the list does not show
        Calcolato, // no declared type (an expression): shown, typed by its first value
    };

    QString nome;
    Tipo tipo = Tipo::Testo;
    // Defined size: characters of a text, bytes of a number.
    qint64 dimensione = 0;

    static CampoZoziror DaDichiarazione(const QString &nome, const QString &tipoDichiarato);

    bool mostrato() const { return tipo != Tipo::Binario; }
    bool aDestra() const;
    // Starting width in twips: the defined size times 200, kept within a sane width.
    int larghezzaInizialeTwips() const;
    // The first value of an expression column decides how it lines up:
    // a whole number or a real lines up on the right.
    void tipizzaDaValore(bool intero, bool reale);
};
