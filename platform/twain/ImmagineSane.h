#pragma once

#include <QByteArray>
#include <QImage>

#include <sane/sane.h>

// Builds the picture of one scan from the frames SANE delivered: a gray
// frame, an RGB frame, or the three frames of a three-pass scanner. Lines
// may carry unused bytes at their end, and a hand scanner tells its height
// only by the data it sends.
class ImmagineSane
{
public:
    // Adds one whole frame; false when its data cannot be read with its parameters.
    bool AggiungiFrame(const SANE_Parameters &parametri, const QByteArray &dati);
    // The picture: 1-bit black and white, 8-bit gray or 24-bit colour.
    // Null when the frames do not make a whole picture.
    QImage Immagine() const;

private:
    struct Frame
    {
        SANE_Parameters parametri;
        QByteArray dati;
        int righe = 0;
    };
    // One sample as 8 bits (0 dark, 255 bright).
    static int Campione(const Frame &f, int riga, int indice);

    QList<Frame> m_frame;
};
