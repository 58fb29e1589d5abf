/*
 * Saves and loads a control's property bag as text. Saving holds a lock file beside the target for
 * the whole call. It writes and flushes a temporary file, then renames it over the target, so the
 * target holds either the old or the new content. Each failure after the temporary file is opened
 * removes it and reports the system reason.
 */
#include "FileProprieta.h"

#include "CopiaDati.h"
#include "MotivoDiSistema.h"

#include <QFile>
#include <QLockFile>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace
{
// Stores the reason only when the caller asked for one and returns false, so each failure path is
// a single return.
bool fallisce(QString *errore, const QString &motivo)
{
    if (errore)
        *errore = motivo;
    return false;
}

} // namespace

bool SalvaProprieta(const QString &percorso, const PropertyBag &bag, QString *errore)
{
    QLockFile blocco(percorso + QStringLiteral(".lock"));
    // Waits up to ten seconds for another writer; the lock is released when blocco leaves scope.
    if (!blocco.tryLock(10000))
        return fallisce(errore, QStringLiteral("Il file \"%1\" è in uso.").arg(percorso));
    const QByteArray temporaneo = QFile::encodeName(percorso + QStringLiteral(".tmp"));
    const int fd = ::open(temporaneo.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return fallisce(errore, MotivoDiSistema(errno));
    const QByteArray dati = bag.comeTesto();
    if (const int codice = ScriviTutto(fd, dati.constData(), dati.size())) {
        ::close(fd);
        ::unlink(temporaneo.constData());
        return fallisce(errore, MotivoDiSistema(codice));
    }
    if (::fsync(fd) != 0) {
        const int codice = errno;
        ::close(fd);
        ::unlink(temporaneo.constData());
        return fallisce(errore, MotivoDiSistema(codice));
    }
    ::close(fd);
    if (::rename(temporaneo.constData(), QFile::encodeName(percorso).constData()) != 0) {
        const int codice = errno;
        ::unlink(temporaneo.constData());
        return fallisce(errore, MotivoDiSistema(codice));
    }
    return true;
}

bool CaricaProprieta(const QString &percorso, PropertyBag *bag, QString *errore)
{
    QFile file(percorso);
    // On failure the bag is left untouched; it is replaced only after the file opens.
    if (!file.open(QIODevice::ReadOnly))
        return fallisce(errore, file.errorString());
    *bag = PropertyBag::daTesto(file.readAll());
    return true;
}
