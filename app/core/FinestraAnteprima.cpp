/*
 * Keeps the main window's PDF-menu callback in a function-local static, and MostraMenuPdf returns
 * false while it is empty.
 */
#include "FinestraAnteprima.h"

namespace
{
MenuPdf &menuPdf()
{
    static MenuPdf m;
    return m;
}
} // namespace

bool MostraMenuPdf(qint16 rifPdf, const QPoint &posizione)
{
    return menuPdf() && menuPdf()(rifPdf, posizione);
}

void ImpostaMenuPdf(MenuPdf menu)
{
    menuPdf() = std::move(menu);
}
