#pragma once

#include <QString>

// Writes one line of five fields, joined by " - ", to a text file.
class cLogProgramma
{
public:
    QString Data;
    QString Ora;
    QString Procedura;
    QString TipoOperazione;
    QString Descrizione;

    // The fields in their order, as they are: nothing trimmed or escaped.
    QString RigaLog() const;

    // Writes RigaLog and CR LF (UTF-8), appending (creating a missing file)
    // or replacing the file. False when the whole line could not be written.
    bool ScriviInFile(const QString &strNomeFile, bool AppendMode) const;
};
