#pragma once

#include "Errore.h"
#include "QueryRicerca.h"

#include <QString>

#include <functional>
#include <optional>

// What a bulk copy did, for the window to tell.
struct EsitoPrelievo
{
    int righe = 0;
    int mancanti = 0;
    // The list file and whether it was written whole.
    QString fileElenco;
    bool elencoScritto = true;
    // A copy failed and the work stopped at that row.
    std::optional<Errore> errore;
    QString sorgenteInErrore;
    // The window went away during the copy.
    bool interrotto = false;
};

inline constexpr qint64 ErroreDestinazione = 1002;
inline constexpr qint64 ErroreCopiaInCorso = 1003;

// Told before each row: done so far and the total. False stops the copy.
using AvanzamentoPrelievo = std::function<bool(int fatti, int totale)>;

// "" when documents may be copied into the folder, else the message: empty,
// missing or read-only, or the document folder itself or a folder inside it.
QString ControllaDestinazione(const QString &strCartellaDep);

// The day's list file: elenchi/ElencoStampe<dd_mm_yyyy>.txt.
QString FileElencoDelGiorno();

// Copies every document of the query into the folder and writes the day's
// list file (replaced). The rows are read whole before the first copy so the
// database is not held open while copying. A document that is missing, or
// whose name is not a single file name, counts as missing and gets no line.
// Throws Errore when the destination is refused or the query fails
// (nothing deleted or copied then).
EsitoPrelievo PrelevaDoc(const Interrogazione &strSQL, const QString &strCartellaDep,
                         const AvanzamentoPrelievo &avanzamento = {});

// Copies one document (file or filed folder) into the folder. Throws Errore
// when the destination is refused or the copy fails.
void PrelevaDocSingolo(const QString &strNomeFile, const QString &strCartellaDep);

// One line of the list file: a1 - a3 - a5 - a4 - a2. On failure writes
// "FALSO" to [Test] AttivaLog and returns False.
bool ScriviElenco(const QString &a1, const QString &a2, const QString &a3, const QString &a4, const QString &a5,
                  const QString &fileElenco);
