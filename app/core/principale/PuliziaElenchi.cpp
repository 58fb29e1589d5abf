/*
 * Deletes old files from the program's list folder. The age is read from the settings each time
 * the cleanup runs.
 */
#include "PuliziaElenchi.h"

#include "Impostazioni.h"
#include "Percorsi.h"
#include "RoutineComuni.h"
#include "StatoCondiviso.h"

#include <limits>

int DurataElenchi()
{
    constexpr int predefinita = 5;
    const QString testo = LeggiIni(QStringLiteral("EliminaTemp"), QStringLiteral("Durata"));
    if (testo.isEmpty()) {
        ScriviIni(QStringLiteral("EliminaTemp"), QStringLiteral("Durata"), QString::number(predefinita));
        return predefinita;
    }
    bool ok = false;
    // The value is trimmed because toInt refuses surrounding spaces; " 12 " gives 12.
    const int giorni = testo.trimmed().toInt(&ok);
    // The upper bound is qint16's maximum, 32767. A bad value falls back to 5 without being
    // written back.
    if (!ok || giorni < 0 || giorni > std::numeric_limits<qint16>::max())
        return predefinita;
    return giorni;
}

void PulisciElenchi()
{
    const int giorni = DurataElenchi();
    const QString elenchi = UnisciPercorso(Stato().CartellaProgramma, QStringLiteral("elenchi"));
    // A list folder chosen as (or inside) the archive holds documents: never clean it.
    if (DentroCartella(elenchi, Stato().CartellaDocumenti))
        return;
    EliminaFileVecchi(elenchi, giorni);
}
