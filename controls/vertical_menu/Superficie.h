#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPalette>
#include <QPointer>
#include <QWidget>

// A retained drawing surface in pixels (the visible menu or the icon cache).
// The visible one shows every change on its widget at once, so each step of
// an animation reaches the screen.
class Superficie
{
public:
    int larghezza() const { return m_immagine.width(); }
    int altezza() const { return m_immagine.height(); }
    QImage &immagine() { return m_immagine; }
    const QImage &immagine() const { return m_immagine; }

    // The widget that shows this surface; none for the cache.
    void impostaVista(QWidget *vista) { m_vista = vista; }
    QWidget *vista() const { return m_vista; }
    bool visibile() const { return m_vista && m_vista->isVisible(); }
    // While quiet the changes are not pushed to the screen (the widget is
    // painting the surface itself).
    void impostaSilenzio(bool silenzio) { m_silenzio = silenzio; }

    QColor sfondo() const { return m_sfondo; }
    void impostaSfondo(const QColor &colore) { m_sfondo = colore; }
    // The font of the captions (never antialiased: captions are drawn over
    // themselves) and the colours of edges and texts.
    const QFont &carattere() const { return m_carattere; }
    void impostaCarattere(const QFont &carattere);
    const QPalette &colori() const { return m_colori; }
    void impostaColori(const QPalette &colori) { m_colori = colori; }

    // A new surface of that size, all background.
    void ricrea(int larghezza, int altezza);
    void pulisci();

    // Moves rows [ySorgente, ySorgente + righe) to yDestinazione, columns 0 to
    // colonne - 1; overlapping strips are safe. Everything is clipped to the
    // surface; a height of 0 or less moves nothing. The screen moves its own
    // copy the same way, so a step of an animation sends the display only
    // the rows it uncovers, once the caller has drawn them and calls mostra.
    void spostaRighe(int ySorgente, int yDestinazione, int righe, int colonne);
    // Copies row yModello of another surface over rows [y, y + righe).
    void riempiRighe(int y, int righe, int colonne, const Superficie &modello, int yModello);
    // Copies a block of another surface here, clipped to both.
    void copiaDa(const Superficie &sorgente, int xs, int ys, int larghezza, int altezza, int x, int y);

    // Pushes the rectangle to the screen at once.
    void mostra(const QRect &zona);

private:
    QImage m_immagine;
    QPointer<QWidget> m_vista;
    QColor m_sfondo;
    QFont m_carattere;
    QPalette m_colori;
    bool m_silenzio = false;
};
