#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

// What the X server and the window manager show of a window, measured with
// their own tools (xwininfo, xprop, xdotool), not with what Qt believes.
namespace CorniceX11
{
// The window's frame on the root window: its client area grown by the frame
// extents the window manager set; invalid while it has set none or the
// window is not mapped.
QRect Cornice(const QWidget *finestra);
// The frame extents the window manager set, or none.
std::optional<QMargins> Estremi(const QWidget *finestra);
// The frame is known and Qt's view of the window agrees with the server's:
// the geometry has settled.
bool Assestata(const QWidget *finestra);
// Lets events run until the condition holds or the time (on the clock, not
// counted in waits: each look at the server takes its own time) runs out.
bool AttendiFinche(const std::function<bool()> &condizione, int millisecondi);
// Holds the window manager still while it lives, as a busy machine does:
// windows shown meanwhile are framed only afterwards.
class GestoreFermo
{
public:
    GestoreFermo();
    ~GestoreFermo();
    bool fermo() const { return m_pid > 0; }

private:
    qint64 m_pid = 0;
};
// A real pointer click at a point of the root window.
bool Clicca(const QPoint &globale);
// A screenshot of the whole screen into the folder named by DOSSARIN_FOTO,
// when it is set: for a person to look at.
void Fotografa(const QString &nome);
} // namespace CorniceX11
