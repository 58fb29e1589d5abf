#pragma once

#include <QString>

#include <functional>

class QObject;

// Opens a document with the program the desktop associates with it: xdg-open
// in a session of its own (never a shell), never waited for and never ended
// with this program, so a viewer it runs in the foreground stays open.
// Returns at once: "" when xdg-open started, else the text of what was wrong
// (no such folder or file, unreadable, no xdg-open). A failure xdg-open tells
// later (no program for the type) reaches seFallisce on this thread's event
// loop, and only while contesto still lives.
QString ApriDocumento(const QString &percorso, QObject *contesto = nullptr,
                      std::function<void(const QString &errore)> seFallisce = {});

// What ApriDocumento checks before xdg-open: "" for a readable file or
// folder (a folder counting as missing when soloFile), else the text of what
// is wrong (no such folder or file, unreadable).
QString ControllaDocumento(const QString &percorso, bool soloFile = false);

// The error text for a shell error code below 33.
QString TestoErroreShell(int codice);
