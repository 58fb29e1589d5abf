#pragma once

#include <QString>

inline constexpr char NomeFileDatabase[] = "dati.mdb";
inline constexpr char ProviderDatabase[] = "Dossarin.SQLite";

// "Provider=...;Data Source=<path>;"
QString CostruisciStringaConnessione(const QString &percorsoDatabase);
// "Provider=...;Data Source=<path>;Persist Security Info=False"
QString CostruisciStringaConnessioneSicura(const QString &percorsoDatabase);
// The database path named by either form; "" when the text names none.
QString PercorsoDaStringaConnessione(const QString &stringaConnessione);
