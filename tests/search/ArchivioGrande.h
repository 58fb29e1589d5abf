#pragma once

#include <QString>
#include <QStringList>

// One archived message or transport batch for every this many archive rows.
inline constexpr int RighePerEmail = 10;

// The archive of the benchmarks: righe filings over ten years from 2015 (texts
// and types in two spellings that differ in case, "CITTÀ" and "città"), a
// thousand contacts, one message or transport batch for every ten filings
// (most of the filings between are its documents). Built once in the folder
// and reused; returns the database's path.
QString ArchivioGrande(const QString &cartella, int righe);

// The arguments of the benchmarks on this archive: [folder] [rows] [picture.png];
// the folder defaults to the temporary one, the rows to 1,000,000.
struct ArgomentiBanco
{
    QString cartella;
    int righe = 0;
    QString immagine;
};
ArgomentiBanco LeggiArgomentiBanco(const QStringList &posizionali);
