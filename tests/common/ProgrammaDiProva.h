#pragma once

#include <QString>
#include <QTemporaryDir>

// A temporary program folder with its settings file, set as the shared
// state's program folder while it lives.
class ProgrammaDiProva
{
public:
    ProgrammaDiProva();
    ~ProgrammaDiProva();

    QString cartella() const { return m_dir.path(); }
    QString percorso(const QString &nome) const { return m_dir.filePath(nome); }
    // Writes a settings file with exactly this text.
    void scriviImpostazioni(const QByteArray &testo) const;
    // Mode 0 loaded: documents in PDF, a new dati.mdb.
    void caricaModoServer() const;

private:
    QTemporaryDir m_dir;
};
