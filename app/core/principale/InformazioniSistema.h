#pragma once

#include <QString>

// A system information program found on PATH, or "".
QString ProgrammaInformazioniSistema();

// Starts it; False when there is none (the caller tells the user).
bool AvviaInformazioniSistema();
