/*
 * Manages the files one scanning session writes in the program folder. Inizia must run first: it
 * takes the folder's lock and clears leftovers. Each file is registered before it is written, and
 * each converted page is recorded by number. CreaPDF joins the recorded pages and then deletes
 * only the registered files, as the destructor also does for anything still left.
 */
#include "LavoroAcquisizione.h"

#include "Errore.h"
#include "ErroriArchiviazione.h"
#include "FileArchiviati.h"
#include "FileProvvisorio.h"
#include "Percorsi.h"
#include "StatoCondiviso.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <climits>

namespace
{
// Room for the page number (up to five digits) and the extension.
constexpr int SpazioPagina = 5 + 4;
} // namespace

LavoroAcquisizione::LavoroAcquisizione(const QString &cartellaProgramma)
    : m_cartella(cartellaProgramma)
{
}

LavoroAcquisizione::~LavoroAcquisizione()
{
    EliminaFileTemporanei();
}

QString LavoroAcquisizione::Inizia()
{
    m_blocco = std::make_unique<QLockFile>(UnisciPercorso(m_cartella, QStringLiteral(".acquisizione.lock")));
    m_blocco->setStaleLockTime(0);
    // tryLock(0) returns at once instead of waiting for another holder.
    if (!m_blocco->tryLock(0)) {
        // LockFailedError means another session holds the lock; any other error means the lock
        // file cannot be written. Resetting leaves no lock object, so this session holds nothing.
        const bool occupata = m_blocco->error() == QLockFile::LockFailedError;
        m_blocco.reset();
        if (occupata)
            return QStringLiteral("È già in corso un'altra acquisizione da scanner: terminarla prima di iniziarne una "
                                  "nuova.");
        return QStringLiteral("Impossibile scrivere nella cartella del programma %1: l'acquisizione da scanner non è "
                              "possibile.")
            .arg(QDir::toNativeSeparators(m_cartella));
    }
    // Leftovers are removed only once the lock is held, so the files of a scan still running
    // elsewhere are never deleted.
    FileProvvisorio::EliminaAvanzi(m_cartella);
    return {};
}

QString LavoroAcquisizione::TagliaEstensione(const QString &nome)
{
    // The last dot decides: "a.b.pdf" gives "a.b", "scan" stays "scan", ".pdf" gives "".
    const int punto = nome.lastIndexOf(QLatin1Char('.'));
    return punto < 0 ? nome : nome.left(punto);
}

QString LavoroAcquisizione::ControllaNome(const QString &nome) const
{
    if (nome.isEmpty())
        return QStringLiteral("Bisogna assegnare un nome al documento pdf da scansionare");
    // "." and ".." name folders: refused as paths.
    if (!NomeSemplice(nome))
        return TestoNomeConPercorso(QStringLiteral("del documento pdf da scansionare"));
    // The pages and the PDF would be hidden files.
    if (nome.startsWith(QLatin1Char('.')))
        return QStringLiteral("Il nome del documento pdf da scansionare non può iniziare con un punto.");
    // The limit counts encoded bytes, not characters, so multi-byte letters weigh more. Nine bytes
    // are kept free for the page suffix.
    if (QFile::encodeName(nome).size() + SpazioPagina > NAME_MAX)
        return QStringLiteral("Il nome del documento pdf da scansionare è troppo lungo.");
    const StatoCondiviso &stato = Stato();
    const QString pdf = PercorsoPdf(nome);
    // The check runs only when a database is known and the PDF already exists. A name whose PDF an
    // archive row refers to is refused, so CreaPDF never overwrites an archived document.
    if (!stato.PercorsoDatabase.isEmpty() && QFileInfo::exists(pdf)
        && RiferitoDaUnaRiga(stato.PercorsoDatabase, stato.CartellaDocumenti, QFileInfo(pdf).fileName(), pdf))
        return QStringLiteral("Il file %1 della cartella del programma è un documento archiviato: assegnare un altro "
                              "nome al documento pdf da scansionare")
            .arg(QFileInfo(pdf).fileName());
    return {};
}

QString LavoroAcquisizione::PercorsoBitmap(int pagina) const
{
    // Bitmap names do not depend on the document name, so only the page number tells them apart.
    return UnisciPercorso(m_cartella, QStringLiteral("prova%1.bmp").arg(pagina));
}

QString LavoroAcquisizione::PercorsoJpeg(const QString &nome, int pagina) const
{
    return UnisciPercorso(m_cartella, nome + QString::number(pagina) + QStringLiteral(".jpg"));
}

QString LavoroAcquisizione::PercorsoPdf(const QString &nome) const
{
    return UnisciPercorso(m_cartella, nome + QStringLiteral(".pdf"));
}

void LavoroAcquisizione::RegistraFile(const QString &percorso)
{
    // Only paths registered here are ever deleted.
    m_fileDiLavoro.insert(percorso);
}

void LavoroAcquisizione::PaginaConvertita(int pagina, const QString &jpeg, double risoluzione)
{
    // A page converted again replaces its earlier entry. The map is ordered by page number, so
    // values() comes out in page order.
    m_pagine.insert(pagina, {jpeg, risoluzione});
}

void LavoroAcquisizione::PaginaScartata(int pagina)
{
    m_pagine.remove(pagina);
    // The bitmap is removed even if it was never registered. A JPEG already registered stays in
    // the set and is deleted at cleanup.
    QFile::remove(PercorsoBitmap(pagina));
}

QString LavoroAcquisizione::BitmapDellaPagina(int pagina) const
{
    const QString bmp = PercorsoBitmap(pagina);
    // A file with the right name that this session never registered gives "".
    return m_fileDiLavoro.contains(bmp) && QFileInfo(bmp).isFile() ? bmp : QString();
}

QString LavoroAcquisizione::CreaPDF(const QString &nome)
{
    // The name is checked again here because files may have changed since the user chose it.
    const QString rifiuto = ControllaNome(nome);
    if (!rifiuto.isEmpty())
        throw Errore(ErroriArchiviazione::NomeDocumentoNonValido, rifiuto);
    const QString pdf = PercorsoPdf(nome);
    PdfWriter::Scrivi(pdf, m_pagine.values(),
                      {nome, QStringLiteral("Scansione Documenti"), QStringLiteral("Archivia Documenti"),
                       QStringLiteral("ArchiviaQuorvel"), QStringLiteral("Quorvel Dizararirov srl")});
    // This is reached only when writing succeeded; a throw skips it and leaves pages and files in
    // place.
    EliminaFileTemporanei();
    return pdf;
}

void LavoroAcquisizione::EliminaFileTemporanei()
{
    for (const QString &f : std::as_const(m_fileDiLavoro))
        QFile::remove(f);
    m_fileDiLavoro.clear();
    // The page record is emptied too, so PagineConvertite becomes 0.
    m_pagine.clear();
}
