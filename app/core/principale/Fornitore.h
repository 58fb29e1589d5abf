#pragma once

// The supplier named on the splash window and in the status bar.
inline constexpr char NomeFornitore[] = "Pravello Servizi Informatici";
// No telephone numbers until the office gives real ones.
inline constexpr char RecapitiFornitore[] = "Pravello Servizi Informatici";
