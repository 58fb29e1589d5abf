#pragma once

#include <QString>

#include <memory>

class QProgressDialog;

// A progress box from 0 to massimo that shows after RitardoAvanzamento(),
// with a cancel button when annulla is given. It belongs to no window and
// blocks them all: a window deleted under the box's own event loop (which
// runs as the value moves) cannot take the box along while it still runs.
std::unique_ptr<QProgressDialog> ScatolaAvanzamento(const QString &testo, const QString &titolo, int massimo,
                                                    const QString &annulla = QString());
