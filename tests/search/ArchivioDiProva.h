#pragma once

#include <QString>

// Fills an empty archive database with the few filings the search tests
// look for: period bounds, quotes, "%" and "_" in texts, a stored type
// "Tutti", rows with and without a contact, with and without a folder.
void RiempiArchivioDiProva(const QString &percorsoDatabase);
