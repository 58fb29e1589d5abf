/*
 * Tells whether a name begins, in any letter case, with one of the four work-entry names or
 * prefixes.
 */
#include "VociDiLavoro.h"

bool NomeDiLavoro(const QString &nome)
{
    using namespace VociDiLavoro;
    for (const QString &inizio : {CartellaProvvisori, PrefissoProvvisori, CartellaCopie, PrefissoCopia}) {
        if (nome.startsWith(inizio, Qt::CaseInsensitive))
            return true;
    }
    return false;
}
