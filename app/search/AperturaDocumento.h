#pragma once

#include <QString>

class QObject;

// What a search window does with the chosen document.
enum class OperazioneDocumento { Visualizza, InviaMail };

// Opens the document of an archive row (Percorso/Stampa, or the document
// folder when Percorso is empty) or sends it by mail; a name that is not a
// single file name, a missing file or a failed open is told to the user, a
// failure of the viewer told later only while finestra lives.
void ApriOInviaDocumento(const QString &stampa, const QString &cartella, OperazioneDocumento operazione,
                         QObject *finestra);
