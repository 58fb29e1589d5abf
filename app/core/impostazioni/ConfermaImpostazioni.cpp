#include "ConfermaImpostazioni.h"

#include "FileArchiviati.h"
#include "Impostazioni.h"
#include "Percorsi.h"
#include "StatoCondiviso.h"
#include "StringaConnessione.h"

#include <QDir>
#include <QFileInfo>

namespace
{
const QString Percorsi = QStringLiteral("Percorsi");
const QString TipoArchiviazione = QStringLiteral("TipoArchiviazione");
const QString Email = QStringLiteral("email");
const QString Settaggio = QStringLiteral("Settaggio");

QString testoErroreScrittura(const QString &motivo)
{
    return QStringLiteral("Impossibile salvare le impostazioni in %1: %2")
        .arg(QDir::toNativeSeparators(Stato().FileImpostazioni), motivo);
}

// Writes a default for an empty key; only into a file that exists already.
void scriviSeVuota(const QString &sezione, const QString &chiave, QString *errore)
{
    if (!LeggiIni(sezione, chiave).isEmpty() || !QFileInfo::exists(Stato().FileImpostazioni))
        return;
    QString motivo;
    if (!ScriviIni(sezione, chiave, QStringLiteral("0"), &motivo) && errore && errore->isEmpty())
        *errore = testoErroreScrittura(motivo);
}

} // namespace

ValoriImpostazioni LeggiValoriImpostazioni(QString *errore)
{
    ValoriImpostazioni v;
    scriviSeVuota(Percorsi, QStringLiteral("CollegaSorvena"), errore);
    v.Modo = ModoDaTesto(LeggiIni(Percorsi, QStringLiteral("CollegaSorvena")));
    v.CartellaPDF = LeggiIni(Percorsi, QStringLiteral("CartellaPDF"));
    v.DataBase = LeggiIni(Percorsi, QStringLiteral("DataBase"));
    v.CartellaArchivio = LeggiIni(Percorsi, QStringLiteral("CartellaArchivio"));
    v.CartellaDocScanner = LeggiIni(Percorsi, QStringLiteral("CartellaDocScanner"));
    const QString copia = LeggiIni(TipoArchiviazione, QStringLiteral("Copia"));
    v.Copia = copia.isEmpty() || copia == QLatin1String("0");
    scriviSeVuota(Email, QStringLiteral("Tipo"), errore);
    v.TipoEmail = LeggiIni(Email, QStringLiteral("Tipo")) == QLatin1String("1") ? 1 : 0;
    return v;
}

EsitoConferma ConfermaImpostazioni(const ValoriImpostazioni &valori, const ProgressoCopia &progresso)
{
    EsitoConferma esito;
    const bool server = valori.Modo == 0;

    // An empty archive folder is the default the loader will use, so the
    // archive is carried where the program will look for it.
    QString vecchia;
    QString nuova;
    bool copiaDovuta = false;
    if (server) {
        vecchia = LeggiIni(Percorsi, QStringLiteral("CartellaArchivio"));
        nuova = valori.CartellaArchivio.isEmpty()
                    ? UnisciPercorso(Stato().CartellaProgramma, QStringLiteral("PDF"))
                    : valori.CartellaArchivio;
        copiaDovuta = !vecchia.isEmpty() && !StessaCartella(vecchia, nuova);
        if (copiaDovuta) {
            const QString rifiuto = PreparaCopiaArchivio(vecchia, nuova);
            if (!rifiuto.isEmpty()) {
                esito.Messaggio = rifiuto;
                esito.IconaMessaggio = Icona::Esclamativa;
                return esito;
            }
        }
    }

    QList<VoceIni> voci = {
        {Percorsi, QStringLiteral("CollegaSorvena"), QString::number(valori.Modo)},
        {Percorsi, QStringLiteral("CartellaDocScanner"), valori.CartellaDocScanner},
    };
    if (server) {
        voci.append({Percorsi, QStringLiteral("CartellaArchivio"), valori.CartellaArchivio});
        voci.append({TipoArchiviazione, QStringLiteral("Copia"), valori.Copia ? QStringLiteral("0") : QStringLiteral("1")});
    } else {
        voci.append({Percorsi, QStringLiteral("CartellaPDF"), valori.CartellaPDF});
        voci.append({Percorsi, QStringLiteral("DataBase"), valori.DataBase});
    }
    voci.append({Email, QStringLiteral("Tipo"), QString::number(valori.TipoEmail)});
    voci.append({Settaggio, QStringLiteral("ProgrammaSettato"), QStringLiteral("Vero")});

    // The old folder keeps every document: a failed write afterwards leaves
    // the settings pointing at it.
    if (copiaDovuta) {
        esito.ArchivioCopiato = true;
        // Filed folders go with the files: their rows name them by name in
        // the archive folder, wherever it is. The database is this mode's.
        const QString database = UnisciPercorso(Stato().CartellaProgramma, QLatin1String(NomeFileDatabase));
        esito.Copia = CopiaArchivio(vecchia, nuova, progresso, [&](const QString &nome) {
            return RiferitoDaUnaRiga(database, vecchia, nome, UnisciPercorso(vecchia, nome));
        });
    }
    // One write: the file never holds the keys of one mode half stored.
    QString motivo;
    if (!ScriviIni(voci, &motivo)) {
        esito.Messaggio = testoErroreScrittura(motivo);
        esito.IconaMessaggio = Icona::Critica;
        return esito;
    }
    esito.Confermata = true;
    return esito;
}

bool ProgrammaSettato()
{
    return !LeggiIni(Settaggio, QStringLiteral("ProgrammaSettato")).isEmpty();
}
