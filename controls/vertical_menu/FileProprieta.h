#pragma once

#include "LanveroExport.h"
#include "PropertyBag.h"

#include <QString>

// The stored properties of a control kept in a file of their own (the
// design-time program, the main window's menu). Written under a temporary
// name and renamed over the old file, holding a lock beside it; the next
// writer reuses the temporary name a killed one left.
LANVERO_EXPORT bool SalvaProprieta(const QString &percorso, const PropertyBag &bag, QString *errore = nullptr);
// False with the reason when the file cannot be read; lines that make no
// sense are skipped and their keys read as their defaults.
LANVERO_EXPORT bool CaricaProprieta(const QString &percorso, PropertyBag *bag, QString *errore = nullptr);
