/*
 * Keeps a 32-bit RGB image as a retained picture, and moves, fills and copies whole rows of it
 * with memcpy at 4 bytes per pixel. When the surface has a visible widget and is not quiet,
 * spostaRighe scrolls that widget by the same amount, and mostra repaints a rectangle immediately.
 * The icon cache has no widget, so for it these steps only change pixels. ricrea throws the old
 * picture away and leaves the new one filled with the background.
 */
#include "Superficie.h"

#include <cstring>

void Superficie::impostaCarattere(const QFont &carattere)
{
    m_carattere = carattere;
    m_carattere.setStyleStrategy(QFont::NoAntialias);
}

void Superficie::ricrea(int larghezza, int altezza)
{
    // Negative sizes become 0. Format_RGB32 gives 4 bytes per pixel, which every byte count below
    // relies on.
    m_immagine = QImage(qMax(0, larghezza), qMax(0, altezza), QImage::Format_RGB32);
    pulisci();
}

void Superficie::pulisci()
{
    m_immagine.fill(m_sfondo);
}

void Superficie::spostaRighe(int ySorgente, int yDestinazione, int righe, int colonne)
{
    colonne = qMin(colonne, larghezza());
    // Clip both strips to the surface.
    if (ySorgente < 0) {
        // Example: a source at -5 and a destination at 10 for 20 rows becomes source 0,
        // destination 15 and 15 rows.
        righe += ySorgente;
        yDestinazione -= ySorgente;
        ySorgente = 0;
    }
    if (yDestinazione < 0) {
        righe += yDestinazione;
        ySorgente -= yDestinazione;
        yDestinazione = 0;
    }
    righe = qMin(righe, qMin(altezza() - ySorgente, altezza() - yDestinazione));
    if (righe <= 0 || colonne <= 0 || ySorgente == yDestinazione)
        return;
    const size_t byte = size_t(colonne) * 4;
    // Moving down, start from the bottom so no row is read after it was overwritten.
    if (yDestinazione > ySorgente) {
        for (int i = righe - 1; i >= 0; --i)
            std::memcpy(m_immagine.scanLine(yDestinazione + i), m_immagine.constScanLine(ySorgente + i), byte);
    } else {
        for (int i = 0; i < righe; ++i)
            std::memcpy(m_immagine.scanLine(yDestinazione + i), m_immagine.constScanLine(ySorgente + i), byte);
    }
    // The display copies the pixels it holds (or, where it cannot, repaints
    // the strip from this surface with the next mostra).
    if (!m_silenzio && visibile()) {
        const int salto = yDestinazione - ySorgente;
        // The scrolled area spans both strips: moving 20 rows from 10 to 30 scrolls rows 10 to 49.
        m_vista->scroll(0, salto, QRect(0, qMin(ySorgente, yDestinazione), colonne, righe + qAbs(salto)));
    }
}

void Superficie::riempiRighe(int y, int righe, int colonne, const Superficie &modello, int yModello)
{
    // A model row outside the model does nothing; the target rows are clipped to this surface.
    if (yModello < 0 || yModello >= modello.altezza())
        return;
    colonne = qMin(colonne, qMin(larghezza(), modello.larghezza()));
    const int da = qMax(0, y);
    const int a = qMin(altezza(), y + righe);
    if (colonne <= 0)
        return;
    for (int r = da; r < a; ++r)
        std::memcpy(m_immagine.scanLine(r), modello.immagine().constScanLine(yModello), size_t(colonne) * 4);
}

void Superficie::copiaDa(const Superficie &sorgente, int xs, int ys, int larghezza, int altezza, int x, int y)
{
    QRect zona = QRect(x, y, larghezza, altezza) & m_immagine.rect();
    // The source's bounds are moved into target coordinates, so clipping once keeps both the reads
    // and the writes inside the images.
    zona &= QRect(sorgente.immagine().rect()).translated(x - xs, y - ys);
    if (zona.isEmpty())
        return;
    // The offsets map a target pixel to its source pixel: copying from (0, 68) to (44, 32) gives
    // dx -44 and dy 36.
    const int dx = xs - x;
    const int dy = ys - y;
    // QRect's bottom is inclusive, so the loop uses <=.
    for (int r = zona.top(); r <= zona.bottom(); ++r)
        std::memcpy(reinterpret_cast<QRgb *>(m_immagine.scanLine(r)) + zona.left(),
                    reinterpret_cast<const QRgb *>(sorgente.immagine().constScanLine(r + dy)) + zona.left() + dx,
                    size_t(zona.width()) * 4);
}

void Superficie::mostra(const QRect &zona)
{
    if (!m_silenzio && visibile() && !zona.isEmpty())
        m_vista->repaint(zona);
}
