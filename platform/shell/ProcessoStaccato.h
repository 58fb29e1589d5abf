#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// Starts programma, looked up on PATH, with argomenti (never through a shell)
// in a session of its own: neither the end of this program nor a signal to
// its process group reaches it or what it runs in the foreground (a viewer,
// a mail client with unsaved work). Only stderr is shared, so it never holds
// this program's files or locks. Never waited for: when it ends it is reaped
// on this thread's event loop and alTermine gets its exit code, -1 when a
// signal ended it. Returns false, calling nothing, when it could not be started.
bool AvviaStaccato(const QString &programma, const QStringList &argomenti,
                   std::function<void(int codiceUscita)> alTermine = {});
