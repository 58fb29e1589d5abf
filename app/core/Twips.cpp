/*
 * Converts layout twips to pixels using the widget's DPI, else the primary screen's, else 96.
 */
#include "Twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <cmath>

int Twips(int twips, const QWidget *riferimento)
{
    qreal dpi = 96.0;
    if (riferimento)
        dpi = riferimento->logicalDpiX();
    else if (const QScreen *s = QGuiApplication::primaryScreen())
        dpi = s->logicalDotsPerInchX();
    // Rounded to the nearest pixel: at 96 DPI, 1440 twips give 96 pixels and 15 twips give 1.
    return static_cast<int>(std::lround(twips * dpi / 1440.0));
}
