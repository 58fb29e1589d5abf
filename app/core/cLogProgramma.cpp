/*
 * Joins the five fields into one text line and writes it, with CR LF, to a named file, either
 * added at its end or replacing its content.
 */
#include "cLogProgramma.h"

#include <QFile>
#include <QStringList>

QString cLogProgramma::RigaLog() const
{
    return QStringList{Data, Ora, Procedura, TipoOperazione, Descrizione}.join(QStringLiteral(" - "));
}

bool cLogProgramma::ScriviInFile(const QString &strNomeFile, bool AppendMode) const
{
    QFile file(strNomeFile);
    const QIODevice::OpenMode modo = AppendMode ? QIODevice::Append : (QIODevice::WriteOnly | QIODevice::Truncate);
    if (strNomeFile.isEmpty() || !file.open(modo))
        return false;
    // Example: fields a, b, c, d, e give "a - b - c - d - e" followed by CR LF.
    const QByteArray riga = RigaLog().toUtf8() + "\r\n";
    // A full disk shows only at the flush or the close.
    const bool scritta = file.write(riga) == riga.size() && file.flush();
    file.close();
    return scritta && file.error() == QFileDevice::NoError;
}
