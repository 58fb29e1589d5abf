#pragma once

#include "PdfWriter.h"

#include <QLockFile>
#include <QMap>
#include <QSet>
#include <QString>

#include <memory>

// The work of one opening of the scanning window in the program folder:
// the name of the document, the page bitmaps and JPEGs it made, the pages
// converted so far, and their joining into one PDF. It deletes exactly the
// files it made, never other files that happen to match their names.
class LavoroAcquisizione
{
public:
    explicit LavoroAcquisizione(const QString &cartellaProgramma);
    // Deletes the work files still there.
    ~LavoroAcquisizione();
    LavoroAcquisizione(const LavoroAcquisizione &) = delete;
    LavoroAcquisizione &operator=(const LavoroAcquisizione &) = delete;

    // Takes the scanning lock of the program folder (one scanning window at
    // a time) and removes what killed attempts left. "" when done, else why
    // scanning cannot start (another scan holds it, the folder is read-only).
    QString Inizia();

    // The name without its extension (the text before the last ".").
    static QString TagliaEstensione(const QString &nome);
    // The refusal of a document name ("" when it may be used): empty, begins
    // with ".", a path rather than one file name, too long for the page files,
    // or the name of a document the archive keeps in the program folder.
    QString ControllaNome(const QString &nome) const;

    QString PercorsoBitmap(int pagina) const;
    QString PercorsoJpeg(const QString &nome, int pagina) const;
    QString PercorsoPdf(const QString &nome) const;

    // A file this opening is about to write (deleted at the end).
    void RegistraFile(const QString &percorso);
    // Page n is converted: its JPEG, and the resolution it was scanned at
    // (dots per inch, 0 when not known) for a JPEG that does not say it.
    void PaginaConvertita(int pagina, const QString &jpeg, double risoluzione);
    // Page n failed: it is no longer converted and its bitmap goes, so the
    // next scan can take its number again.
    void PaginaScartata(int pagina);
    int PagineConvertite() const { return int(m_pagine.size()); }
    // The bitmap of page n, when this opening made it and it is still there.
    QString BitmapDellaPagina(int pagina) const;

    // Joins the converted pages, in page order, into nome.pdf (written aside
    // and renamed when complete), then deletes the work files. Returns the
    // PDF's path; throws Errore and leaves everything in place on failure.
    QString CreaPDF(const QString &nome);
    void EliminaFileTemporanei();

private:
    QString m_cartella;
    std::unique_ptr<QLockFile> m_blocco;
    QSet<QString> m_fileDiLavoro;
    QMap<int, PaginaPdf> m_pagine;
};
