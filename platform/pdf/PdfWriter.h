#pragma once

#include <QString>
#include <QList>

// The document information written into the PDF.
struct InformazioniPdf
{
    QString Titolo;
    QString Soggetto;
    QString ParoleChiave;
    QString Creatore;
    QString Autore;
};

// One page: its JPEG file and the resolution it was scanned at in dots per
// inch (0 when not known), for a JPEG that does not give its own.
struct PaginaPdf
{
    QString Jpeg;
    double Risoluzione = 0;
};

// Joins JPEG pages into one PDF, one page per JPEG in the order given. Each
// page is as large as its image at its resolution (the JPEG's density, else
// the scan's, else RisoluzionePredefinita) and the image fills it. The JPEG
// data goes into the file as it is (no second compression).
namespace PdfWriter
{
inline constexpr double RisoluzionePredefinita = 200;

// Writes the PDF aside and puts it at percorso only once it is complete, so
// a failure (a missing, cut or unusable page, a full disk) leaves an earlier
// file of that name as it was. Throws Errore (platform/db/Errore.h).
void Scrivi(const QString &percorso, const QList<PaginaPdf> &pagine, const InformazioniPdf &informazioni);
} // namespace PdfWriter
