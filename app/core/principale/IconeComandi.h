#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

// The pictures of the commands, drawn by the program, by toolbar key
// ("Archivia", "email", ...); an empty icon for an unknown key.
QIcon IconaComando(const QString &chiave);

// The program's emblem: a stack of filed documents.
QPixmap LogoDossarin(int lato);
