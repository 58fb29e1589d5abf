#pragma once

#include <QString>

// One archived message or transport batch for every this many archive rows.
inline constexpr int RighePerEmail = 10;

// The archive of the benchmarks: righe filings over ten years from 2015 (texts
// and types in two spellings that differ in case, "CITTÀ" and "città"), a
// thousand contacts, one message or transport batch for every ten filings
// (most of the filings between are its documents). Built once in the folder
// and reused; returns the database's path.
QString ArchivioGrande(const QString &cartella, int righe);
