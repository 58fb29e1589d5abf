#include "PdfWriter.h"

#include "Errore.h"
#include "EsameJpeg.h"
#include "FileProvvisorio.h"

#include <QDir>
#include <QFile>
#include <QSizeF>

namespace
{
constexpr qint64 FileNonTrovato = 53;
constexpr qint64 ErroreAccessoFile = 75;

// Readers draw pages from 3 to 14400 units a side.
constexpr double LatoMinimo = 3;
constexpr double LatoMassimo = 14400;

const char *SpazioColore(int componenti)
{
    switch (componenti) {
    case 1: return "/DeviceGray";
    case 3: return "/DeviceRGB";
    default: return "/DeviceCMYK /Decode [1 0 1 0 1 0 1 0]"; // stored inverted, as Adobe writes it
    }
}

// The page's size in points: the image at its resolution, made larger or
// smaller as a whole when a side falls outside what readers draw.
QSizeF DimensionePagina(const FormatoJpeg &formato, double risoluzioneScansione)
{
    const double risoluzione = risoluzioneScansione > 0 ? risoluzioneScansione : PdfWriter::RisoluzionePredefinita;
    const double dpiX = formato.densitaX > 0 ? formato.densitaX : risoluzione;
    const double dpiY = formato.densitaY > 0 ? formato.densitaY : risoluzione;
    QSizeF pagina(formato.larghezza * 72.0 / dpiX, formato.altezza * 72.0 / dpiY);
    const double maggiore = qMax(pagina.width(), pagina.height());
    const double minore = qMin(pagina.width(), pagina.height());
    if (maggiore > LatoMassimo)
        pagina *= LatoMassimo / maggiore;
    else if (minore < LatoMinimo)
        pagina *= qMin(LatoMinimo / minore, LatoMassimo / maggiore);
    return pagina;
}

// A text string as UTF-16BE with its byte-order mark: any character survives.
QByteArray TestoPdf(const QString &testo)
{
    QByteArray b("<FEFF");
    for (const QChar c : testo)
        b += QByteArray::number(c.unicode() | 0x10000, 16).mid(1).toUpper();
    return b + '>';
}

QByteArray Numero(double punti)
{
    return QByteArray::number(punti, 'f', 4);
}

// The objects go to the file as they are made; the offsets feed the
// cross-reference table.
class Scrittore
{
public:
    explicit Scrittore(QFile &file)
        : m_file(file)
    {
    }

    void scrivi(const QByteArray &byte)
    {
        m_file.write(byte);
        m_posizione += byte.size();
    }
    void oggetto(int numero, const QByteArray &dizionario)
    {
        inizia(numero);
        scrivi(dizionario + "\nendobj\n");
    }
    // voci: the dictionary's entries besides the length, each followed by a space.
    void flusso(int numero, const QByteArray &voci, const QByteArray &dati)
    {
        inizia(numero);
        scrivi("<< " + voci + "/Length " + QByteArray::number(dati.size()) + " >>\nstream\n");
        scrivi(dati);
        scrivi("\nendstream\nendobj\n");
    }
    void chiudi()
    {
        const qint64 xref = m_posizione;
        const QByteArray oggetti = QByteArray::number(m_posizioni.size() + 1);
        QByteArray tabella = "xref\n0 " + oggetti + "\n0000000000 65535 f \n";
        for (const qint64 p : std::as_const(m_posizioni))
            tabella += QByteArray::number(p).rightJustified(10, '0') + " 00000 n \n";
        scrivi(tabella + "trailer\n<< /Size " + oggetti + " /Root 1 0 R /Info 3 0 R >>\nstartxref\n"
               + QByteArray::number(xref) + "\n%%EOF\n");
    }

private:
    void inizia(int numero)
    {
        m_posizioni.resize(qMax(m_posizioni.size(), qsizetype(numero)));
        m_posizioni[numero - 1] = m_posizione;
        scrivi(QByteArray::number(numero) + " 0 obj\n");
    }

    QFile &m_file;
    qint64 m_posizione = 0;
    QList<qint64> m_posizioni;
};

QByteArray Informazioni(const InformazioniPdf &info)
{
    const std::pair<const char *, QString> voci[] = {{"/Title", info.Titolo},
                                                     {"/Subject", info.Soggetto},
                                                     {"/Keywords", info.ParoleChiave},
                                                     {"/Creator", info.Creatore},
                                                     {"/Author", info.Autore}};
    QByteArray dizionario = "<<";
    for (const auto &[chiave, testo] : voci) {
        if (!testo.isEmpty())
            dizionario += QByteArray(" ") + chiave + ' ' + TestoPdf(testo);
    }
    return dizionario + " >>";
}

// The JPEG of a page, refused unless it can go into the PDF as it stands.
QByteArray LeggiPagina(const QString &jpeg, FormatoJpeg &formato)
{
    QFile file(jpeg);
    if (!file.open(QIODevice::ReadOnly))
        throw Errore(FileNonTrovato, QStringLiteral("Impossibile trovare la pagina %1.").arg(QDir::toNativeSeparators(jpeg)));
    const QByteArray byte = file.readAll();
    switch (EsaminaJpeg(byte, formato)) {
    case EsitoJpeg::Valida: return byte;
    case EsitoJpeg::NonSupportata:
        throw Errore(ErroreAccessoFile, QStringLiteral("Impossibile creare il file pdf: la pagina %1 è un'immagine jpg di "
                                                       "un tipo che non si può inserire in un file pdf.")
                                            .arg(QDir::toNativeSeparators(jpeg)));
    case EsitoJpeg::NonValida: break;
    }
    throw Errore(ErroreAccessoFile, QStringLiteral("Impossibile creare il file pdf: la pagina %1 non è un'immagine jpg valida.")
                                        .arg(QDir::toNativeSeparators(jpeg)));
}
} // namespace

// Objects: 1 catalogue, 2 page tree, 3 information, then for page i (from 0)
// 4 + 3i the page, 5 + 3i its drawing and 6 + 3i its JPEG.
void PdfWriter::Scrivi(const QString &percorso, const QList<PaginaPdf> &pagine, const InformazioniPdf &informazioni)
{
    if (pagine.isEmpty())
        throw Errore(FileNonTrovato, QStringLiteral("Nessuna pagina da unire nel file pdf."));
    FileProvvisorio file(percorso);
    if (!file.Apri())
        throw Errore(ErroreAccessoFile, QStringLiteral("Impossibile creare il file pdf %1: %2")
                                            .arg(QDir::toNativeSeparators(percorso), file.MotivoErrore()));
    Scrittore pdf(file.File());
    // The comment of bytes over 127 marks the file as binary for transfer tools.
    pdf.scrivi("%PDF-1.4\n%\xe2\xe3\xcf\xd3\n");
    pdf.oggetto(1, "<< /Type /Catalog /Pages 2 0 R >>");
    QByteArray figlie;
    for (int i = 0; i < pagine.size(); ++i)
        figlie += QByteArray::number(4 + 3 * i) + " 0 R ";
    pdf.oggetto(2, "<< /Type /Pages /Kids [ " + figlie + "] /Count " + QByteArray::number(pagine.size()) + " >>");
    pdf.oggetto(3, Informazioni(informazioni));

    for (int i = 0; i < pagine.size(); ++i) {
        FormatoJpeg formato;
        const QByteArray jpeg = LeggiPagina(pagine.at(i).Jpeg, formato);
        const QSizeF dimensione = DimensionePagina(formato, pagine.at(i).Risoluzione);
        const QByteArray larghezza = Numero(dimensione.width());
        const QByteArray altezza = Numero(dimensione.height());
        const int oggetto = 4 + 3 * i;
        pdf.oggetto(oggetto, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + larghezza + ' ' + altezza
                                 + "] /Resources << /XObject << /Im1 " + QByteArray::number(oggetto + 2)
                                 + " 0 R >> >> /Contents " + QByteArray::number(oggetto + 1) + " 0 R >>");
        // The image fills the page: PDF's unit square scaled to the page.
        pdf.flusso(oggetto + 1, {}, "q " + larghezza + " 0 0 " + altezza + " 0 0 cm /Im1 Do Q");
        pdf.flusso(oggetto + 2,
                   "/Type /XObject /Subtype /Image /Width " + QByteArray::number(formato.larghezza) + " /Height "
                       + QByteArray::number(formato.altezza) + " /ColorSpace " + SpazioColore(formato.componenti)
                       + " /BitsPerComponent 8 /Filter /DCTDecode ",
                   jpeg);
    }
    pdf.chiudi();
    if (!file.Conferma())
        throw Errore(ErroreAccessoFile, QStringLiteral("Impossibile scrivere il file pdf %1: %2")
                                            .arg(QDir::toNativeSeparators(percorso), file.MotivoErrore()));
}
