#pragma once

#include <QString>

#include <functional>

class QWidget;

// Runs lavoro on a worker thread while the user sees a progress window
// (with "Annulla" when annulla is given, which is then called on this
// thread); returns once lavoro has finished. The window has no parent, so
// nothing under the wait can delete it; it blocks the other windows.
void EseguiConAttesa(QWidget *proprietario, const QString &testo, const std::function<void()> &lavoro,
                     const std::function<void()> &annulla = {}, const std::function<int()> &avanzamento = {});

// Puts a top-level dialog over its owner's window, when the owner still exists.
void PosizionaSopra(QWidget *dialogo, QWidget *proprietario);
