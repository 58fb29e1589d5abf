#pragma once

class Errore;

// The report of a failed filing, shown after the rollback: a refused
// constraint as "already filed" with the exclamation icon, anything else as
// "number - description" with the critical icon.
void MostraErroreArchiviazione(const Errore &errore);
