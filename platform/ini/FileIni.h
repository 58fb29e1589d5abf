#pragma once

#include <QList>
#include <QString>

// One key of an INI file with the value to store.
struct VoceIni
{
    QString sezione;
    QString chiave;
    QString valore;
};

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
    // Stores every key in one write of the file: all of them or none.
    bool scrivi(const QList<VoceIni> &voci, QString *errore = nullptr) const;

private:
    QString m_percorso;
};
