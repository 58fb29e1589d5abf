#pragma once

#include <QString>

// Fills an empty archive database with archived messages and transport
// batches and their documents, as the inbox and transport filings leave
// them: ids 1-3 messages (2 without documents, 3 with markup in its sender),
// 4-6 transport batches (5 without a borderò date, 6 without documents).
void RiempiArchivioPosta(const QString &percorsoDatabase);
