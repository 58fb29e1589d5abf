#pragma once

#include <QString>

// The entries the program makes for itself in the archive folder while it
// files. Each sweep of abandoned work matches only its own shape among them.
namespace VociDiLavoro
{
// Where a filing that holds the write lock writes its copies.
inline const QString CartellaProvvisori = QStringLiteral(".archiviazione-in-corso");
// Those copies' names; earlier builds wrote them straight into the archive folder.
inline const QString PrefissoProvvisori = QStringLiteral(".archivia-");
// Where folder filings and imports make their copies: a work folder and its
// lock file for each.
inline const QString CartellaCopie = QStringLiteral(".copie-in-corso");
// The work folders of earlier builds, straight in the archive folder.
inline const QString PrefissoCopia = QStringLiteral(".copia-cartella-");
} // namespace VociDiLavoro

// A name of the program's own work entries in the archive folder, in any
// letter case (a share may ignore it): never given to a filed document or
// folder, or a sweep would take it for a leftover.
bool NomeDiLavoro(const QString &nome);
