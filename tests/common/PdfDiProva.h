#pragma once

#include <QString>

// A one-page PDF with a line of text, as a scanned document would be.
void ScriviPdf(const QString &percorso, const QString &testo = QStringLiteral("Lettera di vettura"));
