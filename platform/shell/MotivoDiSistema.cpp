/*
 * Turns a system error number into its message in local encoding.
 */
#include "MotivoDiSistema.h"

#include <cstring>

QString MotivoDiSistema(int errore)
{
    return QString::fromLocal8Bit(std::strerror(errore));
}
