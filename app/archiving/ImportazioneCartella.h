#pragma once

#include <QString>

#include <atomic>
#include <functional>

class Connessione;

struct ParametriImportazione
{
    QString Cartella;           // the folder box's text
    QString CartellaDocumenti;  // the archive folder
    QString StringaConnessione; // opened once, on the thread that imports
    QString FileElenco;         // the list file to write
};

struct EsitoImportazione
{
    qint64 Archiviati = 0;
    bool Interrotta = false;
};

// Files done of the total and the file now in hand.
using AvanzamentoImportazione = std::function<void(qint64 fatti, qint64 totale, const QString &nome)>;

// Files every regular file directly in the folder, in name order, each in
// its own transaction on one connection, and writes the list file. A file
// already recorded or that cannot be filed gets its line and the import goes
// on. Between files it looks at interrompi: the file in hand is finished and
// the list then ends as usual. What a file's transaction found of killed
// filings (TransazioneArchiviazione::Avvisi) goes in the list under its path.
// Throws Errore when the import cannot go on (folder refused, list file or
// database unusable); what was filed stays and the list keeps its lines.
EsitoImportazione ImportaCartella(const ParametriImportazione &parametri, const std::atomic<bool> &interrompi,
                                  const AvanzamentoImportazione &avanzamento = {});

// A row with this Stampa, whatever its Percorso. On True, protocollo and
// dataArchivio ("dd/mm/yyyy"), "" where the row has none.
bool TrovaFileArchiviato(Connessione &connessione, const QString &nome, QString &protocollo, QString &dataArchivio);
