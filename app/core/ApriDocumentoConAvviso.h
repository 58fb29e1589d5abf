#pragma once

#include <QString>

class QObject;

// Opens a document with the desktop's viewer. A failure, found at once or
// told by the viewer's launcher later while finestra lives, is shown as the
// reason followed by coda.
void ApriDocumentoConAvviso(const QString &percorso, QObject *finestra, const QString &coda);
// The same, the failure shown as "reason: path".
void ApriDocumentoConAvviso(const QString &percorso, QObject *finestra);
