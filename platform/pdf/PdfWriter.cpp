#include "PdfWriter.h"

#include "Errore.h"
#include "FileProvvisorio.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <hpdf.h>

#include <memory>

namespace
{
constexpr qint64 FileNonTrovato = 53;
constexpr qint64 ErroreAccessoFile = 75;
constexpr double PuntiPerCm = 72.0 / 2.54;

// libharu reports some failures only through the document's error code.
struct DocumentoHaru
{
    HPDF_Doc doc = HPDF_New(nullptr, nullptr);
    ~DocumentoHaru()
    {
        if (doc)
            HPDF_Free(doc);
    }
};

[[noreturn]] void Fallito(HPDF_Doc doc, const QString &cosa)
{
    const HPDF_STATUS codice = doc ? HPDF_GetError(doc) : 0;
    throw Errore(ErroreAccessoFile, QStringLiteral("Impossibile creare il file pdf: %1 (errore 0x%2 della libreria pdf).")
                                        .arg(cosa)
                                        .arg(codice, 4, 16, QLatin1Char('0')));
}

// Info texts go in as PDFDocEncoding, which matches Latin-1 for letters.
QByteArray TestoPdf(const QString &testo)
{
    QByteArray b;
    for (const QChar c : testo)
        b.append(c.unicode() >= 0x20 && c.unicode() <= 0xff && c.unicode() != 0x7f ? char(c.unicode()) : '?');
    return b;
}

void ImpostaInformazioni(HPDF_Doc doc, const InformazioniPdf &info)
{
    const std::pair<HPDF_InfoType, QString> voci[] = {
        {HPDF_INFO_TITLE, info.Titolo},       {HPDF_INFO_SUBJECT, info.Soggetto}, {HPDF_INFO_KEYWORDS, info.ParoleChiave},
        {HPDF_INFO_CREATOR, info.Creatore},   {HPDF_INFO_AUTHOR, info.Autore}};
    for (const auto &[tipo, testo] : voci) {
        if (!testo.isEmpty() && HPDF_SetInfoAttr(doc, tipo, TestoPdf(testo).constData()) != HPDF_OK)
            Fallito(doc, QStringLiteral("informazioni del documento"));
    }
}

void AggiungiPagina(HPDF_Doc doc, const QString &jpeg)
{
    const QFileInfo info(jpeg);
    if (!info.isFile() || !info.isReadable())
        throw Errore(FileNonTrovato, QStringLiteral("Impossibile trovare la pagina %1.").arg(QDir::toNativeSeparators(jpeg)));
    HPDF_Image immagine = HPDF_LoadJpegImageFromFile(doc, QFile::encodeName(jpeg).constData());
    if (!immagine)
        Fallito(doc, QStringLiteral("la pagina %1 non è un'immagine jpg valida").arg(QDir::toNativeSeparators(jpeg)));
    HPDF_Page pagina = HPDF_AddPage(doc);
    if (!pagina)
        Fallito(doc, QStringLiteral("nuova pagina"));
    const HPDF_REAL larghezza = PdfWriter::LarghezzaPaginaCm * PuntiPerCm;
    const HPDF_REAL altezza = PdfWriter::AltezzaPaginaCm * PuntiPerCm;
    // PDF measures from the bottom-left corner: the image fills the page from its top-left.
    if (HPDF_Page_SetWidth(pagina, larghezza) != HPDF_OK || HPDF_Page_SetHeight(pagina, altezza) != HPDF_OK
        || HPDF_Page_DrawImage(pagina, immagine, 0, 0, larghezza, altezza) != HPDF_OK)
        Fallito(doc, QStringLiteral("pagina %1").arg(QDir::toNativeSeparators(jpeg)));
}

void Salva(HPDF_Doc doc, const QString &percorso)
{
    if (HPDF_SaveToStream(doc) != HPDF_OK)
        Fallito(doc, QStringLiteral("composizione del file"));
    FileProvvisorio file(percorso);
    if (!file.Apri())
        throw Errore(ErroreAccessoFile, QStringLiteral("Impossibile creare il file pdf %1: %2")
                                            .arg(QDir::toNativeSeparators(percorso), file.MotivoErrore()));
    QByteArray blocco(1 << 16, Qt::Uninitialized);
    for (;;) {
        HPDF_UINT32 letti = HPDF_UINT32(blocco.size());
        const HPDF_STATUS stato = HPDF_ReadFromStream(doc, reinterpret_cast<HPDF_BYTE *>(blocco.data()), &letti);
        if (stato != HPDF_OK && stato != HPDF_STREAM_EOF)
            Fallito(doc, QStringLiteral("lettura del file composto"));
        if (letti > 0 && file.File().write(blocco.constData(), letti) != qint64(letti))
            break;
        if (stato == HPDF_STREAM_EOF || letti == 0)
            break;
    }
    if (!file.Conferma())
        throw Errore(ErroreAccessoFile, QStringLiteral("Impossibile scrivere il file pdf %1: %2")
                                            .arg(QDir::toNativeSeparators(percorso), file.MotivoErrore()));
}
} // namespace

void PdfWriter::Scrivi(const QString &percorso, const QStringList &pagine, const InformazioniPdf &informazioni)
{
    if (pagine.isEmpty())
        throw Errore(FileNonTrovato, QStringLiteral("Nessuna pagina da unire nel file pdf."));
    DocumentoHaru haru;
    if (!haru.doc)
        Fallito(nullptr, QStringLiteral("memoria insufficiente"));
    ImpostaInformazioni(haru.doc, informazioni);
    for (const QString &jpeg : pagine)
        AggiungiPagina(haru.doc, jpeg);
    Salva(haru.doc, percorso);
}
