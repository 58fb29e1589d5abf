#include "RegistraFinestre.h"

#include "RegistroFinestre.h"

// One line per window kind: name, factory, child or top-level.
void RegistraFinestre()
{
}
