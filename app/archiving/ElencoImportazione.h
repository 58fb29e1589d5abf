#pragma once

#include <QFile>
#include <QString>

// A list file written line by line (UTF-8, CRLF) under a temporary name and
// given its own name, replacing the previous list, only by Conferma(). A list
// never confirmed is removed. Every failure is thrown as Errore.
class ElencoImportazione
{
public:
    explicit ElencoImportazione(const QString &percorso);
    ~ElencoImportazione();
    ElencoImportazione(const ElencoImportazione &) = delete;
    ElencoImportazione &operator=(const ElencoImportazione &) = delete;

    void Riga(const QString &testo = QString());
    void Conferma();

private:
    [[noreturn]] void fallito();

    QString m_percorso;
    QFile m_file;
};
