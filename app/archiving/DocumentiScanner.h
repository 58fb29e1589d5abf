#pragma once

#include <QString>
#include <QStringList>

// What the scanner folder holds for the transport filing.
struct ElencoScanner
{
    enum class Esito {
        Elencati,             // Documenti holds the PDFs
        CartellaMancante,     // unset, or not a folder
        CartellaNellArchivio, // the archive folder, or a folder inside it
        CartellaIlleggibile,  // Errore says why
        CartellaVuota,        // no file at all
        NessunPdf,            // files, but none with the extension pdf
    };
    Esito esito = Esito::CartellaMancante;
    QStringList Documenti; // full paths, by name
    QString Errore;        // "number - description" for CartellaIlleggibile
};

// The files (not the subfolders) whose extension is "pdf" in any case. A
// scanner folder that is or lies in the archive folder is refused: its files
// are deleted after filing, and they would be the archive's own.
ElencoScanner ElencaDocumentiScanner(const QString &cartellaScanner, const QString &cartellaDocumenti);
