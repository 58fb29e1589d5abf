#pragma once

#include <QString>
#include <QStringList>

// The document information written into the PDF.
struct InformazioniPdf
{
    QString Titolo;
    QString Soggetto;
    QString ParoleChiave;
    QString Creatore;
    QString Autore;
};

// Joins JPEG pages into one PDF: one page of 21 x 29.5 cm per JPEG, in the
// order given, each image drawn from the top-left corner at the page's size.
// The JPEG data goes into the file as it is (no second compression).
namespace PdfWriter
{
inline constexpr double LarghezzaPaginaCm = 21.0;
inline constexpr double AltezzaPaginaCm = 29.5;

// Writes the PDF aside and puts it at percorso only once it is complete, so
// a failure (a missing or broken page, a full disk) leaves an earlier file of
// that name as it was. Throws Errore (platform/db/Errore.h).
void Scrivi(const QString &percorso, const QStringList &pagine, const InformazioniPdf &informazioni);
} // namespace PdfWriter
