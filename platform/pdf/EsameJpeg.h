#pragma once

#include <QByteArray>

// What a JPEG file is, as far as putting it into a PDF as it stands goes.
enum class EsitoJpeg {
    Valida,       // whole, and of a kind every PDF reader decodes
    NonValida,    // not a JPEG, or one cut short (no end marker, a segment past the end)
    NonSupportata // a whole JPEG of a kind PDF readers need not decode (arithmetic, 12 bits, lossless...)
};

struct FormatoJpeg
{
    int larghezza = 0;
    int altezza = 0;
    int componenti = 0;
    // The pixel density of the JFIF header in dots per inch; 0 when the file
    // does not give one.
    double densitaX = 0;
    double densitaY = 0;
};

// Walks every segment of the file, entropy-coded data included, up to the
// end marker: a file missing any bytes before that marker is NonValida.
// formato is filled when the result is Valida.
EsitoJpeg EsaminaJpeg(const QByteArray &jpeg, FormatoJpeg &formato);
