#include "EsameJpeg.h"

#include <cstring>

namespace
{
constexpr uchar Soi = 0xd8;
constexpr uchar Eoi = 0xd9;
constexpr uchar Sos = 0xda;
constexpr uchar App0 = 0xe0;

bool Ripristino(uchar marcatore)
{
    return marcatore >= 0xd0 && marcatore <= 0xd7;
}

// Start of frame: c0-cf but for the Huffman and arithmetic tables (c4, cc)
// and the reserved c8.
bool InizioTelaio(uchar marcatore)
{
    return marcatore >= 0xc0 && marcatore <= 0xcf && marcatore != 0xc4 && marcatore != 0xc8 && marcatore != 0xcc;
}

// Past the entropy-coded data that starts at i: the position of the next
// marker, or n when the data runs to the end of the file. Inside the data an
// 0xff is followed by 0x00 (a stuffed byte), a restart marker or more 0xff
// (fill before a marker).
qsizetype FineDatiCodificati(const uchar *d, qsizetype i, qsizetype n)
{
    while (i < n) {
        const void *ff = std::memchr(d + i, 0xff, size_t(n - i));
        if (!ff)
            return n;
        i = static_cast<const uchar *>(ff) - d;
        if (i + 1 >= n)
            return n;
        const uchar dopo = d[i + 1];
        if (dopo == 0xff)
            ++i;
        else if (dopo == 0x00 || Ripristino(dopo))
            i += 2;
        else
            return i;
    }
    return n;
}

// The JFIF header's density, when it gives one in inches or centimetres.
void DensitaJfif(const uchar *s, qsizetype lunghezza, FormatoJpeg &formato)
{
    if (lunghezza < 12 || std::memcmp(s, "JFIF\0", 5) != 0)
        return;
    const double x = (s[8] << 8) | s[9];
    const double y = (s[10] << 8) | s[11];
    if (x == 0 || y == 0)
        return;
    const double perPollice = s[7] == 1 ? 1 : s[7] == 2 ? 2.54 : 0;
    formato.densitaX = x * perPollice;
    formato.densitaY = y * perPollice;
}
} // namespace

EsitoJpeg EsaminaJpeg(const QByteArray &jpeg, FormatoJpeg &formato)
{
    const auto *d = reinterpret_cast<const uchar *>(jpeg.constData());
    const qsizetype n = jpeg.size();
    if (n < 4 || d[0] != 0xff || d[1] != Soi)
        return EsitoJpeg::NonValida;
    FormatoJpeg letto;
    bool telaio = false;
    bool scansione = false;
    for (qsizetype i = 2;;) {
        if (i + 2 > n || d[i] != 0xff)
            return EsitoJpeg::NonValida;
        const uchar marcatore = d[i + 1];
        if (marcatore == 0xff) { // fill byte
            ++i;
            continue;
        }
        if (marcatore == Eoi) {
            if (!telaio || !scansione)
                return EsitoJpeg::NonValida;
            formato = letto;
            return EsitoJpeg::Valida;
        }
        if (marcatore == 0x01 || Ripristino(marcatore)) { // no length
            i += 2;
            continue;
        }
        if (marcatore == Soi || marcatore == 0x00 || i + 4 > n)
            return EsitoJpeg::NonValida;
        const qsizetype lunghezza = (d[i + 2] << 8) | d[i + 3];
        if (lunghezza < 2 || i + 2 + lunghezza > n)
            return EsitoJpeg::NonValida;
        const uchar *s = d + i + 4;
        if (InizioTelaio(marcatore)) {
            if (telaio || lunghezza < 8)
                return EsitoJpeg::NonValida;
            telaio = true;
            letto.altezza = (s[1] << 8) | s[2];
            letto.larghezza = (s[3] << 8) | s[4];
            letto.componenti = s[5];
            if (letto.larghezza == 0 || letto.componenti == 0 || lunghezza < 8 + 3 * letto.componenti)
                return EsitoJpeg::NonValida;
            // Baseline, extended and progressive Huffman frames of 8 bits in
            // grey, RGB or CMYK; a height of 0 comes later in a DNL marker,
            // which decoders do not read.
            if (marcatore > 0xc2 || s[0] != 8 || letto.altezza == 0
                || (letto.componenti != 1 && letto.componenti != 3 && letto.componenti != 4))
                return EsitoJpeg::NonSupportata;
        } else if (marcatore == App0 && letto.densitaX == 0) {
            DensitaJfif(s, lunghezza - 2, letto);
        }
        i += 2 + lunghezza;
        if (marcatore == Sos) {
            if (!telaio)
                return EsitoJpeg::NonValida;
            scansione = true;
            i = FineDatiCodificati(d, i, n);
        }
    }
}
