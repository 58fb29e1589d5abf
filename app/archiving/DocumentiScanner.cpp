/*
 * Lists the PDF files of the scanner folder as an ElencoScanner. It checks, in order, that the
 * folder is set and is a directory, that it lies outside the documents folder, that it is readable
 * and that it has files, then keeps those with a pdf suffix.
 */
#include "DocumentiScanner.h"

#include "ErroriArchiviazione.h"
#include "Percorsi.h"

#include <QDir>
#include <QFileInfo>

ElencoScanner ElencaDocumentiScanner(const QString &cartellaScanner, const QString &cartellaDocumenti)
{
    ElencoScanner elenco;
    const QFileInfo info(cartellaScanner);
    // Either case keeps the default esito, CartellaMancante.
    if (cartellaScanner.isEmpty() || !info.isDir())
        return elenco;
    if (!cartellaDocumenti.isEmpty() && DentroCartella(cartellaScanner, cartellaDocumenti)) {
        elenco.esito = ElencoScanner::Esito::CartellaNellArchivio;
        return elenco;
    }
    if (!info.isReadable() || !info.isExecutable()) {
        elenco.esito = ElencoScanner::Esito::CartellaIlleggibile;
        elenco.Errore = QString::number(ErroriArchiviazione::AccessoNegato)
                        + QStringLiteral(" - Impossibile leggere la cartella %1: permesso negato.")
                              .arg(QDir::toNativeSeparators(cartellaScanner));
        return elenco;
    }
    const QFileInfoList file =
        QDir(cartellaScanner).entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    // Counted before filtering: a folder that holds only other files reports NessunPdf, not
    // CartellaVuota.
    if (file.isEmpty()) {
        elenco.esito = ElencoScanner::Esito::CartellaVuota;
        return elenco;
    }
    for (const QFileInfo &f : file)
        if (f.suffix().toUpper() == QLatin1String("PDF"))
            elenco.Documenti.append(f.absoluteFilePath());
    elenco.esito = elenco.Documenti.isEmpty() ? ElencoScanner::Esito::NessunPdf : ElencoScanner::Esito::Elencati;
    return elenco;
}
