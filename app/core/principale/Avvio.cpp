/*
 * Prepares the program folder and the settings file at start. The shared state is set up from the
 * folder path before the folder is checked, so it is set even when the folder cannot be made. A
 * missing folder is made with a single mkdir, so its parent must already exist. An existing
 * settings file is left untouched, whatever it holds.
 */
#include "Avvio.h"

#include "Impostazioni.h"
#include "Percorsi.h"
#include "StatoCondiviso.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

bool PreparaProgramma(QString *errore)
{
    const QString cartella = UnisciPercorso(CartellaSistema(), QStringLiteral("Dossarin"));
    InizializzaStato(cartella);
    // An empty path is refused without trying mkdir, and reported with the same error 76.
    if (!QFileInfo(cartella).isDir() && (cartella.isEmpty() || !QDir().mkdir(cartella))) {
        *errore = QStringLiteral("76 - Impossibile creare la cartella del programma %1")
                      .arg(QDir::toNativeSeparators(cartella));
        return false;
    }

    const QString file = Stato().FileImpostazioni;
    if (QFileInfo::exists(file))
        return true;
    // The keys are written in this order, and DataBase defaults to the program folder itself.
    const struct { const char *sezione, *chiave; QString valore; } predefiniti[] = {
        {"EliminaTemp", "Durata", QStringLiteral("5")},
        {"Percorsi", "CollegaSorvena", QStringLiteral("0")},
        {"Percorsi", "DataBase", cartella},
    };
    for (const auto &p : predefiniti) {
        QString motivo;
        if (!ScriviIni(QLatin1String(p.sezione), QLatin1String(p.chiave), p.valore, &motivo)) {
            // A half-written file would never get the other defaults.
            QFile::remove(file);
            *errore = QStringLiteral("75 - Impossibile scrivere le impostazioni in %1: %2")
                          .arg(QDir::toNativeSeparators(file), motivo);
            return false;
        }
    }
    return true;
}
