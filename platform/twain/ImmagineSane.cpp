/*
 * Collects the frames of one scan, checking each against its SANE parameters, then joins them into
 * a QImage. A lone gray frame becomes a 1-bit or 8-bit indexed image; a lone RGB frame, or a red,
 * green and blue set, becomes 24-bit RGB. Campione reduces 1, 8 and 16-bit samples to 8 bits.
 */
#include "ImmagineSane.h"

#include <cstring>

bool ImmagineSane::AggiungiFrame(const SANE_Parameters &p, const QByteArray &dati)
{
    if (p.bytes_per_line <= 0 || p.pixels_per_line <= 0 || (p.depth != 1 && p.depth != 8 && p.depth != 16))
        return false;
    const int campioni = p.format == SANE_FRAME_RGB ? 3 : 1;
    // Each line must have room for its samples: 100 RGB pixels at 8 bits need 2400 bits, so
    // bytes_per_line must be at least 300.
    if (qint64(p.pixels_per_line) * campioni * p.depth > qint64(p.bytes_per_line) * 8)
        return false;
    // Rows are counted from the data, since a negative lines value means the height is not known
    // in advance.
    Frame f{p, dati, int(dati.size() / p.bytes_per_line)};
    // A known height must be there in full; a hand scanner sends whole lines.
    if (f.righe == 0 || dati.size() % p.bytes_per_line != 0 || (p.lines >= 0 && f.righe != p.lines))
        return false;
    m_frame.append(f);
    return true;
}

int ImmagineSane::Campione(const Frame &f, int riga, int indice)
{
    const auto *linea = reinterpret_cast<const uchar *>(f.dati.constData()) + qint64(riga) * f.parametri.bytes_per_line;
    switch (f.parametri.depth) {
    case 1: {
        // Bits run from the most significant bit of each byte: pixel 10 is bit 0x20 of byte 1.
        const bool acceso = linea[indice / 8] & (0x80 >> (indice % 8));
        // In a gray frame a set bit is black; in colour it is full intensity.
        if (f.parametri.format == SANE_FRAME_GRAY)
            return acceso ? 0 : 255;
        return acceso ? 255 : 0;
    }
    case 8:
        return linea[indice];
    default: {
        quint16 v;
        // 16-bit samples come in host byte order; memcpy avoids an unaligned read, and only the
        // high byte is kept, so 0xABCD gives 0xAB.
        std::memcpy(&v, linea + 2 * indice, 2);
        return v >> 8;
    }
    }
}

QImage ImmagineSane::Immagine() const
{
    if (m_frame.isEmpty())
        return {};
    const Frame &primo = m_frame.constFirst();
    const int larghezza = primo.parametri.pixels_per_line;
    const int altezza = primo.righe;

    if (m_frame.size() == 1 && primo.parametri.format == SANE_FRAME_GRAY) {
        if (primo.parametri.depth == 1) {
            // Same bit order as SANE; the colour table makes a set bit black.
            QImage img(larghezza, altezza, QImage::Format_Mono);
            img.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
            // Only the bytes that hold pixels are copied, leaving the line padding behind: 10
            // pixels take 2 bytes.
            const int byte = (larghezza + 7) / 8;
            for (int y = 0; y < altezza; ++y)
                std::memcpy(img.scanLine(y), primo.dati.constData() + qint64(y) * primo.parametri.bytes_per_line, byte);
            return img;
        }
        QImage img(larghezza, altezza, QImage::Format_Indexed8);
        QList<QRgb> grigi(256);
        for (int i = 0; i < 256; ++i)
            grigi[i] = qRgb(i, i, i);
        img.setColorTable(grigi);
        for (int y = 0; y < altezza; ++y) {
            uchar *riga = img.scanLine(y);
            for (int x = 0; x < larghezza; ++x)
                riga[x] = uchar(Campione(primo, y, x));
        }
        return img;
    }

    // Colour: one RGB frame, or one frame per channel.
    const Frame *canali[3] = {nullptr, nullptr, nullptr};
    if (m_frame.size() == 1 && primo.parametri.format == SANE_FRAME_RGB) {
        canali[0] = canali[1] = canali[2] = &primo;
    } else {
        for (const Frame &f : m_frame) {
            const int c = f.parametri.format == SANE_FRAME_RED ? 0 : f.parametri.format == SANE_FRAME_GREEN ? 1
                        : f.parametri.format == SANE_FRAME_BLUE ? 2 : -1;
            // A frame with an unknown or repeated channel, or with a size unlike the first
            // frame's, makes the picture null.
            if (c < 0 || canali[c] || f.parametri.pixels_per_line != larghezza || f.righe != altezza)
                return {};
            canali[c] = &f;
        }
        if (!canali[0] || !canali[1] || !canali[2])
            return {};
    }
    QImage img(larghezza, altezza, QImage::Format_RGB888);
    for (int y = 0; y < altezza; ++y) {
        uchar *riga = img.scanLine(y);
        for (int x = 0; x < larghezza; ++x) {
            for (int c = 0; c < 3; ++c) {
                const Frame &f = *canali[c];
                // An RGB frame interleaves its channels, so the sample is at 3x+c; a
                // single-channel frame holds one sample per pixel, at x.
                riga[3 * x + c] = uchar(Campione(f, y, f.parametri.format == SANE_FRAME_RGB ? 3 * x + c : x));
            }
        }
    }
    return img;
}
