/*
 * Writes a list to percorso plus ".tmp" and renames it over percorso in Conferma. A temporary file
 * still open when the object goes, as after a throw from Riga or from the flush, is deleted by the
 * destructor.
 */
#include "ElencoImportazione.h"

#include "Errore.h"
#include "ErroriArchiviazione.h"

#include <QDir>

#include <cstdio>

#include <unistd.h>

using namespace ErroriArchiviazione;

ElencoImportazione::ElencoImportazione(const QString &percorso)
    : m_percorso(percorso)
    , m_file(percorso + QStringLiteral(".tmp"))
{
    // A fixed temporary name: what a killed import left is simply written over.
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw Errore(AccessoNegato, QStringLiteral("Impossibile creare il file %1: %2")
                                        .arg(QDir::toNativeSeparators(m_percorso), m_file.errorString()));
}

ElencoImportazione::~ElencoImportazione()
{
    if (m_file.isOpen()) {
        m_file.close();
        m_file.remove();
    }
}

void ElencoImportazione::Riga(const QString &testo)
{
    // Every line ends in CRLF; an empty text writes a bare line break.
    const QByteArray riga = testo.toUtf8() + "\r\n";
    if (m_file.write(riga) != riga.size())
        fallito();
}

void ElencoImportazione::Conferma()
{
    // Flushed and synced before the rename, so the data is on disk before the file bears the
    // list's name.
    if (!m_file.flush() || ::fsync(m_file.handle()) != 0)
        fallito();
    m_file.close();
    if (std::rename(QFile::encodeName(m_file.fileName()).constData(), QFile::encodeName(m_percorso).constData()) != 0) {
        m_file.remove();
        throw Errore(ErroreAccessoFile,
                     QStringLiteral("Impossibile scrivere il file %1.").arg(QDir::toNativeSeparators(m_percorso)));
    }
}

void ElencoImportazione::fallito()
{
    // A resource error maps to DiscoPieno, any other to ErroreAccessoFile.
    throw Errore(m_file.error() == QFileDevice::ResourceError ? DiscoPieno : ErroreAccessoFile,
                 QStringLiteral("Impossibile scrivere il file %1: %2")
                     .arg(QDir::toNativeSeparators(m_percorso), m_file.errorString()));
}
