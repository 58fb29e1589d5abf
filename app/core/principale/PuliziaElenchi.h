#pragma once

// Age in days after which list files go (EliminaTemp/Durata). Empty: 5,
// written back; not a whole number from 0 to 32767: 5.
int DurataElenchi();

// Deletes the list files older than that age from the program's "elenchi".
void PulisciElenchi();
