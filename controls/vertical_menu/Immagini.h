#pragma once

#include <QImage>

// The control's own pictures, drawn here so the library carries no files.
namespace ImmaginiLanvero
{
// The icon of a new item: a folded sheet, 32 x 32.
QImage IconaPredefinita();
// The 16 x 16 scroll arrows.
QImage FrecciaSu();
QImage FrecciaGiu();
// The about box's picture: a small menu column, 32 x 32.
QImage IconaControllo();
} // namespace ImmaginiLanvero
