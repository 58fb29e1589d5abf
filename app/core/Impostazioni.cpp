/*
 * Reads and writes the settings file named in the shared state, and loads the working mode,
 * database path and documents folder from it. Each LeggiIni or ScriviIni call opens the file anew
 * through FileIni. LeggiImpostazioni gathers every value into locals and copies them into the
 * shared state only at its end.
 */
#include "Impostazioni.h"

#include "Errore.h"
#include "FileIni.h"
#include "Messaggi.h"
#include "Percorsi.h"
#include "SchemaDatabase.h"
#include "StatoCondiviso.h"
#include "StringaConnessione.h"

#include <QDir>
#include <QFileInfo>

namespace
{
// Section holding the mode key, the database folder and the documents folders.
const QString Percorsi = QStringLiteral("Percorsi");

void segnalaImpostazioniAssenti()
{
    MostraMessaggio(QStringLiteral("Una o più impostazioni del programma assenti, controllare le impostazioni del programma."),
                    Icona::Critica, Pulsanti::Ok, QStringLiteral("Seleziona Documenti"));
}

// Writes a default back; a failure is told but does not stop the load.
void scriviPredefinito(const QString &sezione, const QString &chiave, const QString &valore)
{
    QString errore;
    if (!ScriviIni(sezione, chiave, valore, &errore))
        MostraMessaggio(QStringLiteral("Impossibile salvare le impostazioni in %1: %2")
                            .arg(QDir::toNativeSeparators(Stato().FileImpostazioni), errore),
                        Icona::Critica);
}
} // namespace

QString LeggiIni(const QString &sezione, const QString &chiave)
{
    return FileIni(Stato().FileImpostazioni).leggi(sezione, chiave);
}

bool ScriviIni(const QString &sezione, const QString &chiave, const QString &valore, QString *errore)
{
    return FileIni(Stato().FileImpostazioni).scrivi(sezione, chiave, valore, errore);
}

bool ScriviIni(const QList<VoceIni> &voci, QString *errore)
{
    return FileIni(Stato().FileImpostazioni).scrivi(voci, errore);
}

qint16 ModoDaTesto(const QString &testo)
{
    bool ok = false;
    const int modo = testo.trimmed().toInt(&ok);
    // The text is trimmed first, so " 2 " gives 2; "x", "-1" or "3" give 0.
    return ok && modo >= 0 && modo <= 2 ? static_cast<qint16>(modo) : 0;
}

bool LeggiImpostazioni()
{
    StatoCondiviso &stato = Stato();
    const qint16 modo = ModoDaTesto(LeggiIni(Percorsi, QStringLiteral("CollegaSorvena")));
    QString database;
    QString documenti;
    // Only mode 0 reads this; the other modes keep the copy setting already held.
    bool copia = stato.CopiaDocumento;

    // Mode 0: the documents folder defaults to PDF beside the program, and the database lies in
    // the program folder and is created when missing.
    if (modo == 0) {
        documenti = LeggiIni(Percorsi, QStringLiteral("CartellaArchivio"));
        if (documenti.isEmpty()) {
            documenti = UnisciPercorso(stato.CartellaProgramma, QStringLiteral("PDF"));
            scriviPredefinito(Percorsi, QStringLiteral("CartellaArchivio"), documenti);
        }
        database = UnisciPercorso(stato.CartellaProgramma, QLatin1String(NomeFileDatabase));
        // Only the last level is made: mkdir fails when the folder's parent is missing.
        if (!QFileInfo(documenti).isDir() && !QDir().mkdir(documenti)) {
            MostraMessaggio(QStringLiteral("76 - Impossibile creare la cartella %1").arg(documenti),
                            Icona::Critica);
            return false;
        }
        const QString testoCopia = LeggiIni(QStringLiteral("TipoArchiviazione"), QStringLiteral("Copia"));
        if (testoCopia.isEmpty())
            scriviPredefinito(QStringLiteral("TipoArchiviazione"), QStringLiteral("Copia"), QStringLiteral("0"));
        // A missing key counts as "0", which turns copying on; any other text turns it off.
        copia = testoCopia.isEmpty() || testoCopia == QLatin1String("0");
        // A ';' in the path is refused like a missing setting.
        if (database.isEmpty() || database.contains(QLatin1Char(';'))) {
            segnalaImpostazioniAssenti();
            return false;
        }
        if (!QFileInfo::exists(database)) {
            try {
                CreaDatabase(database);
            } catch (const Errore &e) {
                MostraMessaggio(e.Testo(), Icona::Critica);
                return false;
            }
        }
    } else {
        // Modes 1 and 2: both folders come from the file, the database must already exist, and
        // mode 2 also updates it.
        const QString cartellaDatabase = LeggiIni(Percorsi, QStringLiteral("DataBase"));
        database = UnisciPercorso(cartellaDatabase, QLatin1String(NomeFileDatabase));
        documenti = LeggiIni(Percorsi, QStringLiteral("CartellaPDF"));
        if (database.isEmpty() || database.contains(QLatin1Char(';')) || !QFileInfo(database).isFile()
            || documenti.isEmpty()) {
            segnalaImpostazioniAssenti();
            return false;
        }
        if (modo == 2)
            AggiornaDatabase(database);
    }

    // Reached only when every check has passed; all these fields change together.
    stato.TipoCollegamento = modo;
    stato.PercorsoDatabase = database;
    stato.CartellaDocumenti = documenti;
    stato.CopiaDocumento = copia;
    stato.StringaConnessione = CostruisciStringaConnessione(database);
    return true;
}
