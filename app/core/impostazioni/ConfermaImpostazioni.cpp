#include "ConfermaImpostazioni.h"

#include "Impostazioni.h"
#include "Percorsi.h"
#include "StatoCondiviso.h"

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

// Writes the keys one after the other and remembers the first failure.
class Scrittore
{
public:
    bool scrivi(const QString &sezione, const QString &chiave, const QString &valore)
    {
        QString motivo;
        if (ScriviIni(sezione, chiave, valore, &motivo))
            return true;
        m_errore = testoErroreScrittura(motivo);
        return false;
    }
    const QString &errore() const { return m_errore; }

private:
    QString m_errore;
};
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

    Scrittore s;
    auto fallito = [&] {
        esito.Messaggio = s.errore();
        esito.IconaMessaggio = Icona::Critica;
        return esito;
    };
    if (!s.scrivi(Percorsi, QStringLiteral("CollegaSorvena"), QString::number(valori.Modo))
        || !s.scrivi(Percorsi, QStringLiteral("CartellaDocScanner"), valori.CartellaDocScanner))
        return fallito();
    if (!server
        && (!s.scrivi(Percorsi, QStringLiteral("CartellaPDF"), valori.CartellaPDF)
            || !s.scrivi(Percorsi, QStringLiteral("DataBase"), valori.DataBase)))
        return fallito();
    if (server) {
        if (!s.scrivi(Percorsi, QStringLiteral("CartellaArchivio"), valori.CartellaArchivio))
            return fallito();
        if (copiaDovuta) {
            esito.ArchivioCopiato = true;
            esito.Copia = CopiaArchivio(vecchia, nuova, progresso);
        }
        if (!s.scrivi(TipoArchiviazione, QStringLiteral("Copia"), valori.Copia ? QStringLiteral("0") : QStringLiteral("1")))
            return fallito();
    }
    if (!s.scrivi(Email, QStringLiteral("Tipo"), QString::number(valori.TipoEmail))
        || !s.scrivi(Settaggio, QStringLiteral("ProgrammaSettato"), QStringLiteral("Vero")))
        return fallito();
    esito.Confermata = true;
    return esito;
}

bool ProgrammaSettato()
{
    return !LeggiIni(Settaggio, QStringLiteral("ProgrammaSettato")).isEmpty();
}
