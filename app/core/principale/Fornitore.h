#pragma once

// The supplier named on the splash window and in the status bar.
inline constexpr char NomeFornitore[] = "Pravello Servizi Informatici";
inline constexpr char RecapitiFornitore[] = "Pravello Servizi Informatici - Tel. 0372 000100 - Fax 0372 000101";
