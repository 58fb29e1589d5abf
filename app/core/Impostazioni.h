#pragma once

#include "FileIni.h"

#include <QString>

// The value of a key of the settings file; "" when missing.
QString LeggiIni(const QString &sezione, const QString &chiave);
// Stores a value in the settings file. False, with the reason in *errore,
// when it could not be stored.
bool ScriviIni(const QString &sezione, const QString &chiave, const QString &valore,
               QString *errore = nullptr);
// Stores several keys in one write: all of them or, on failure, none.
bool ScriviIni(const QList<VoceIni> &voci, QString *errore = nullptr);

// Reloads the shared state from the settings file. The state changes only
// when the whole load succeeds; on failure the user has been told and the
// previous state stays. Returns whether it succeeded.
bool LeggiImpostazioni();

// The working mode a settings text stands for: 0, 1 or 2; anything else is 0.
qint16 ModoDaTesto(const QString &testo);
