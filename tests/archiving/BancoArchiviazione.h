#pragma once

#include "ProgrammaDiProva.h"

#include <QSqlQuery>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantList>

#include <memory>

// A stand-alone program folder with a new archive, the clock on 1 March 2006
// and a folder of source documents outside the archive.
class BancoArchiviazione
{
public:
    BancoArchiviazione();
    ~BancoArchiviazione();

    QString stringa() const;
    QString archivio() const;
    // A source document with that name and content; returns its path.
    QString sorgente(const QString &nome, const QByteArray &contenuto = "contenuto") const;
    // Every entry of the archive folder, hidden ones included.
    QStringList fileArchivio() const;
    void esegui(const QString &sql, const QVariantList &valori = {}) const;
    // The first column of the first row ("" when none or Null).
    QString valore(const QString &sql, const QVariantList &valori = {}) const;
    // The rows of a query, each as its columns joined with "|" (Null as "<null>").
    QStringList righe(const QString &sql) const;
    QString contatore() const;
    // The folder Progetti as a filing killed before its commit left it in the
    // archive folder, recorded in its mark, and changed by the user since (a
    // file added in a subfolder). Returns what the next filing tells its user.
    QString collocazioneUccisaCambiata() const;

private:
    std::unique_ptr<ProgrammaDiProva> m_programma;
    QTemporaryDir m_sorgenti;
};
