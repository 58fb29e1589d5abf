#pragma once

#include <QString>

#include <cerrno>

// The system's own words for an error number, as the user reads them.
QString MotivoDiSistema(int errore = errno);
