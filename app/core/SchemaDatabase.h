#pragma once

#include <QString>

// Creates a new dati.mdb with every table, column and index the program uses.
// Throws Errore; refuses a file that exists already.
void CreaDatabase(const QString &percorso);

// Adds the program's columns and tables to the database of the outside print
// program. Each step runs on its own and its failure is ignored, so running
// it again changes nothing.
void AggiornaDatabase(const QString &percorso);

// Widths of the text columns, as the entry boxes limit them.
namespace LarghezzaColonna
{
inline constexpr int Stampa = 255;
inline constexpr int Tipo = 20;
inline constexpr int NumDoc = 50;
inline constexpr int Codice = 15;
inline constexpr int Protocollo = 50;
inline constexpr int Argomento = 50;
inline constexpr int Mittente = 50;
inline constexpr int Dest = 50;
inline constexpr int Nota = 255;
inline constexpr int Percorso = 255;
inline constexpr int RagSoc = 50;
inline constexpr int Contatto = 50;
inline constexpr int Email = 100;
inline constexpr int Telefono = 50;
} // namespace LarghezzaColonna
