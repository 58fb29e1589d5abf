#pragma once

#include <QString>

// An INI file with the semantics of the Windows private-profile functions:
// names compared without case, a missing file, section or key reads as "",
// writes keep the order and comments of the file, nothing is cached.
class FileIni
{
public:
    explicit FileIni(QString percorso);

    const QString &percorso() const { return m_percorso; }

    QString leggi(const QString &sezione, const QString &chiave) const;

    // False with a reason in *errore when the value cannot be stored.
    bool scrivi(const QString &sezione, const QString &chiave, const QString &valore,
                QString *errore = nullptr) const;

private:
    QString m_percorso;
};
