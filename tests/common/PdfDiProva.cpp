/*
 * Writes testo on a single PDF page, finished once the painter is destroyed.
 */
#include "PdfDiProva.h"

#include <QPainter>
#include <QPdfWriter>

void ScriviPdf(const QString &percorso, const QString &testo)
{
    QPdfWriter pdf(percorso);
    QPainter p(&pdf);
    p.drawText(100, 100, testo);
}
