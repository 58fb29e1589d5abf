#include "PdfWriter.h"

#include "Errore.h"
#include "FileProvvisorio.h"

#include <QDir>
#include <QFile>

#include <optional>

namespace
{
constexpr qint64 FileNonTrovato = 53;
constexpr qint64 ErroreAccessoFile = 75;
constexpr double PuntiPerCm = 72.0 / 2.54;

// What the image dictionary needs from a JPEG's frame header.
struct FormatoJpeg
{
    int larghezza = 0;
    int altezza = 0;
    const char *spazioColore = nullptr;
};

// Walks the markers up to the frame header. Only baseline, extended and
// progressive frames of 8 bits: the kinds every PDF reader decodes.
std::optional<FormatoJpeg> Formato(const QByteArray &jpeg)
{
    const auto *d = reinterpret_cast<const uchar *>(jpeg.constData());
    const qsizetype n = jpeg.size();
    if (n < 4 || d[0] != 0xff || d[1] != 0xd8)
        return std::nullopt;
    for (qsizetype i = 2; i + 4 <= n;) {
        if (d[i] != 0xff)
            return std::nullopt;
        const uchar marcatore = d[i + 1];
        if (marcatore == 0xff) { // fill byte
            ++i;
            continue;
        }
        if (marcatore == 0xda || marcatore == 0xd9) // scan or end before any frame
            return std::nullopt;
        const qsizetype lunghezza = (d[i + 2] << 8) | d[i + 3];
        if (lunghezza < 2 || i + 2 + lunghezza > n)
            return std::nullopt;
        if (marcatore >= 0xc0 && marcatore <= 0xcf && marcatore != 0xc4 && marcatore != 0xc8 && marcatore != 0xcc) {
            const uchar *f = d + i + 4;
            if (marcatore > 0xc2 || lunghezza < 8 || f[0] != 8)
                return std::nullopt;
            const FormatoJpeg formato{(f[3] << 8) | f[4], (f[1] << 8) | f[2],
                                      f[5] == 1   ? "/DeviceGray"
                                      : f[5] == 3 ? "/DeviceRGB"
                                      : f[5] == 4 ? "/DeviceCMYK /Decode [1 0 1 0 1 0 1 0]" // stored inverted, as Adobe writes it
                                                  : nullptr};
            if (formato.larghezza == 0 || formato.altezza == 0 || !formato.spazioColore)
                return std::nullopt;
            return formato;
        }
        i += 2 + lunghezza;
    }
    return std::nullopt;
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

QByteArray LeggiPagina(const QString &jpeg)
{
    QFile file(jpeg);
    if (!file.open(QIODevice::ReadOnly))
        throw Errore(FileNonTrovato, QStringLiteral("Impossibile trovare la pagina %1.").arg(QDir::toNativeSeparators(jpeg)));
    return file.readAll();
}
} // namespace

// Objects: 1 catalogue, 2 page tree, 3 information, 4 the drawing every
// page shares, then for page i (from 0) 5 + 2i the page and 6 + 2i its JPEG.
void PdfWriter::Scrivi(const QString &percorso, const QStringList &pagine, const InformazioniPdf &informazioni)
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
        figlie += QByteArray::number(5 + 2 * i) + " 0 R ";
    pdf.oggetto(2, "<< /Type /Pages /Kids [ " + figlie + "] /Count " + QByteArray::number(pagine.size()) + " >>");
    pdf.oggetto(3, Informazioni(informazioni));

    const QByteArray larghezza = Numero(PdfWriter::LarghezzaPaginaCm * PuntiPerCm);
    const QByteArray altezza = Numero(PdfWriter::AltezzaPaginaCm * PuntiPerCm);
    // The image fills the page: PDF's unit square scaled to the page.
    pdf.flusso(4, {}, "q " + larghezza + " 0 0 " + altezza + " 0 0 cm /Im1 Do Q");
    for (int i = 0; i < pagine.size(); ++i) {
        const QByteArray jpeg = LeggiPagina(pagine.at(i));
        const std::optional<FormatoJpeg> formato = Formato(jpeg);
        if (!formato)
            throw Errore(ErroreAccessoFile, QStringLiteral("Impossibile creare il file pdf: la pagina %1 non è un'immagine jpg valida.")
                                                .arg(QDir::toNativeSeparators(pagine.at(i))));
        pdf.oggetto(5 + 2 * i, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + larghezza + ' ' + altezza
                                   + "] /Resources << /XObject << /Im1 " + QByteArray::number(6 + 2 * i)
                                   + " 0 R >> >> /Contents 4 0 R >>");
        pdf.flusso(6 + 2 * i,
                   "/Type /XObject /Subtype /Image /Width " + QByteArray::number(formato->larghezza) + " /Height "
                       + QByteArray::number(formato->altezza) + " /ColorSpace " + formato->spazioColore
                       + " /BitsPerComponent 8 /Filter /DCTDecode ",
                   jpeg);
    }
    pdf.chiudi();
    if (!file.Conferma())
        throw Errore(ErroreAccessoFile, QStringLiteral("Impossibile scrivere il file pdf %1: %2")
                                            .arg(QDir::toNativeSeparators(percorso), file.MotivoErrore()));
}
