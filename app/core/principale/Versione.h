#pragma once

#include <QString>

// "Versione M.m.r" of the program, each part a plain whole number.
QString TestoVersione();
