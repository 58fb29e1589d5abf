#pragma once

// The program's title: its main window's, and that of every message box
// that names none.
inline constexpr char TitoloApplicazione[] = "Dossarin";
