/*
 * Reads caps lock and num lock from the X keyboard indicators when built for X11 with xcb.
 * Otherwise, or when there is no X display or the named indicator is not found, the state is
 * unknown (nullopt).
 */
#include "TastiBlocco.h"

#ifdef DOSSARIN_X11
#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <X11/XKBlib.h>

namespace
{
std::optional<bool> indicatore(const char *nome)
{
#if QT_CONFIG(xcb)
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display *display = x11 ? x11->display() : nullptr;
    if (!display)
        return std::nullopt;
    int acceso = 0;
    // The indicator is looked up by its atom name. A failed lookup gives unknown rather than off.
    if (!XkbGetNamedIndicator(display, XInternAtom(display, nome, False), nullptr, &acceso, nullptr, nullptr))
        return std::nullopt;
    return acceso != 0;
#else
    Q_UNUSED(nome);
    return std::nullopt;
#endif
}
} // namespace

std::optional<bool> BloccoMaiuscoleAttivo()
{
    return indicatore("Caps Lock");
}

std::optional<bool> BloccoNumericoAttivo()
{
    return indicatore("Num Lock");
}
#else
std::optional<bool> BloccoMaiuscoleAttivo()
{
    return std::nullopt;
}

std::optional<bool> BloccoNumericoAttivo()
{
    return std::nullopt;
}
#endif
