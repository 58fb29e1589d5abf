#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

// Writes a file with its folders; a failure fails the running test.
void ScriviFile(const QString &percorso, const QByteArray &dati);
// The bytes of a file, "(manca)" when it cannot be read.
QByteArray LeggiFile(const QString &percorso);
// Every entry under a folder with its bytes (a folder's name ends in "/").
QMap<QString, QByteArray> Albero(const QString &cartella);
// A folder to file: subfolders (one empty), a hidden file, an apostrophe in
// a name and bytes of every value. Returns radice.
QString CreaAlbero(const QString &radice);
