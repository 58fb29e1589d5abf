/*
 * Implements the exported TWAIN-style calls over a SANE library that is loaded on demand. One
 * process-wide StatoTwain, reached through Stato(), holds three things: the chosen scanner, the
 * settings that the setters and the acquisition dialog update, and the in-memory pictures keyed by
 * handle. An acquisition opens a ScansioneSane inside EseguiConAttesa, shows the settings dialog
 * on the caller's thread, then sets the options and reads the picture inside a second
 * EseguiConAttesa that has cancel and progress hooks. The picture is then written as BMP, kept
 * under a handle, or put on the clipboard.
 */
#include "Twain.h"

#include "AttesaTwain.h"
#include "DialoghiTwain.h"
#include "FileProvvisorio.h"
#include "LibreriaSane.h"
#include "ScansioneSane.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHash>
#include <QImageWriter>

#include <limits>

namespace
{
// State shared by every exported call. immagini maps the handles given out by TWAIN_AcquireNative
// to their pictures, and ultimaImmagine is the last handle issued (0 before any).
struct StatoTwain
{
    QString sorgente; // the scanner chosen by the user; "" = the first one found
    ImpostazioniTwain impostazioni;
    QHash<qint32, QImage> immagini;
    qint32 ultimaImmagine = 0;
};

// The function-local static is built on the first call and is the only instance, so the chosen
// scanner, the settings and the stored pictures persist from one call to the next.
StatoTwain &Stato()
{
    static StatoTwain s;
    return s;
}

// One acquisition: the scanner opened, the user's settings, the picture.
int Acquisisci(QWidget *proprietario, int tipiPixel, QImage &immagine)
{
    // When the library cannot be loaded, this returns TWAIN_NON_DISPONIBILE before any dialog or
    // wait is shown.
    LibreriaSane *sane = LibreriaSane::Carica();
    if (!sane)
        return TWAIN_NON_DISPONIBILE;
    StatoTwain &stato = Stato();
    // Lives across both waits, so the device opened in the first wait is the one scanned in the
    // second.
    ScansioneSane scansione(*sane);
    int esito = TWAIN_OK;
    CapacitaTwain capacita;
    // Copied on the calling thread, so the lambda reads a local instead of the shared state.
    const QString scelta = stato.sorgente;
    EseguiConAttesa(proprietario, QStringLiteral("Collegamento allo scanner in corso..."), [&] {
        QString dispositivo = scelta;
        // An empty choice means the first device SANE lists; with no devices the result is
        // TWAIN_NESSUNO_SCANNER and nothing is opened.
        if (dispositivo.isEmpty()) {
            const QList<SorgenteTwain> sorgenti = ScansioneSane::Sorgenti(*sane);
            if (sorgenti.isEmpty()) {
                esito = TWAIN_NESSUNO_SCANNER;
                return;
            }
            dispositivo = sorgenti.constFirst().nome;
        }
        esito = scansione.Apri(dispositivo);
        if (esito == TWAIN_OK)
            capacita = scansione.Capacita();
    });
    if (esito != TWAIN_OK)
        return esito;

    // A copy: if the user cancels the dialog, the stored settings stay as they were; only an
    // accepted dialog writes them back below.
    ImpostazioniTwain impostazioni = stato.impostazioni;
    // The caller's mask narrows the choice of the dialog.
    if (tipiPixel != TWAIN_ANYTYPE) {
        capacita.biancoNero = capacita.biancoNero && (tipiPixel & TWAIN_BW);
        capacita.grigi = capacita.grigi && (tipiPixel & (TWAIN_GRAY | TWAIN_PALETTE));
        capacita.colori = capacita.colori && (tipiPixel & TWAIN_RGB);
        if (!capacita.biancoNero && !capacita.grigi && !capacita.colori)
            return TWAIN_ERRORE_SCANNER;
    }
    if (!DialoghiTwain::ImpostaAcquisizione(proprietario, impostazioni, capacita))
        return TWAIN_ANNULLATO;
    stato.impostazioni = impostazioni;

    // The two extra callbacks let the wait call Annulla from the window's thread and poll
    // Avanzamento (0 to 100, or -1 when unknown).
    EseguiConAttesa(
        proprietario, QStringLiteral("Acquisizione in corso..."),
        [&] {
            esito = scansione.Imposta(impostazioni);
            if (esito == TWAIN_OK)
                esito = scansione.Acquisisci(immagine);
        },
        [&] { scansione.Annulla(); }, [&] { return scansione.Avanzamento(); });
    // Resolution is in dots per inch and an inch is 0.0254 m. Example: 200 dpi gives 200 / 0.0254
    // = 7874.02, and adding 0.5 before the int cast rounds that to 7874 dots per metre.
    if (esito == TWAIN_OK && impostazioni.risoluzione > 0) {
        const int puntiPerMetro = int(impostazioni.risoluzione / 0.0254 + 0.5);
        immagine.setDotsPerMeterX(puntiPerMetro);
        immagine.setDotsPerMeterY(puntiPerMetro);
    }
    return esito;
}

// A null image or an empty path is refused up front. The BMP is written into FileProvvisorio and
// committed through Conferma only after the writer succeeds, and any failure yields
// TWAIN_ERRORE_FILE.
int ScriviBmp(const QImage &immagine, const QString &percorso)
{
    if (immagine.isNull() || percorso.isEmpty())
        return TWAIN_ERRORE_FILE;
    FileProvvisorio file(percorso);
    if (!file.Apri())
        return TWAIN_ERRORE_FILE;
    QImageWriter scrittore(&file.File(), "bmp");
    if (!scrittore.write(immagine) || !file.Conferma())
        return TWAIN_ERRORE_FILE;
    return TWAIN_OK;
}
} // namespace

int TWAIN_IsAvailable()
{
    // Loading the library is the availability test, so the first call may load it.
    return LibreriaSane::Carica() ? 1 : 0;
}

int TWAIN_SelectImageSource(QWidget *handle)
{
    LibreriaSane *sane = LibreriaSane::Carica();
    if (!sane)
        return 0;
    QList<SorgenteTwain> sorgenti;
    // The device search can be slow, so it runs inside the wait rather than blocking the window.
    EseguiConAttesa(handle, QStringLiteral("Ricerca degli scanner in corso..."),
                    [&] { sorgenti = ScansioneSane::Sorgenti(*sane); });
    const QString scelta = DialoghiTwain::ScegliSorgente(handle, sorgenti, Stato().sorgente);
    // An empty answer means the user cancelled; the previous choice is kept.
    if (scelta.isEmpty())
        return 0;
    Stato().sorgente = scelta;
    return 1;
}

int TWAIN_AcquireToFilename(QWidget *handle, const QString &percorso)
{
    QImage immagine;
    const int esito = Acquisisci(handle, TWAIN_ANYTYPE, immagine);
    // The file is written only after a successful scan; otherwise the acquisition's result is
    // returned as it is.
    return esito != TWAIN_OK ? esito : ScriviBmp(immagine, percorso);
}

qint32 TWAIN_AcquireNative(QWidget *handle, int tipiPixel)
{
    QImage immagine;
    if (Acquisisci(handle, tipiPixel, immagine) != TWAIN_OK)
        return 0;
    StatoTwain &stato = Stato();
    // Handles start at 1 and wrap from the qint32 maximum back to 1, so 0 is never issued and
    // always means failure. A picture stays stored until TWAIN_FreeNative or
    // TWAIN_ImpostaLibreria.
    stato.ultimaImmagine = stato.ultimaImmagine == std::numeric_limits<qint32>::max() ? 1 : stato.ultimaImmagine + 1;
    stato.immagini.insert(stato.ultimaImmagine, immagine);
    return stato.ultimaImmagine;
}

int TWAIN_WriteNativeToFilename(qint32 immagine, const QString &percorso)
{
    const auto trovata = Stato().immagini.constFind(immagine);
    // An unknown or already freed handle reports TWAIN_IMMAGINE_INCOMPLETA.
    return trovata == Stato().immagini.constEnd() ? TWAIN_IMMAGINE_INCOMPLETA : ScriviBmp(*trovata, percorso);
}

void TWAIN_FreeNative(qint32 immagine)
{
    Stato().immagini.remove(immagine);
}

int TWAIN_AcquireToClipboard(QWidget *handle, int tipiPixel)
{
    QImage immagine;
    // Also returns 0 when the application has no clipboard.
    if (Acquisisci(handle, tipiPixel, immagine) != TWAIN_OK || !QGuiApplication::clipboard())
        return 0;
    QGuiApplication::clipboard()->setImage(immagine);
    return 1;
}

int TWAIN_SetBrightness(double valore)
{
    if (valore < -1000 || valore > 1000)
        return 0;
    Stato().impostazioni.luminosita = valore;
    return 1;
}

int TWAIN_SetContrast(double valore)
{
    if (valore < -1000 || valore > 1000)
        return 0;
    Stato().impostazioni.contrasto = valore;
    return 1;
}

int TWAIN_SetCurrentResolution(double valore)
{
    // Written as !(valore > 0), so zero, negative values and NaN are all refused.
    if (!(valore > 0) || valore > 100000)
        return 0;
    Stato().impostazioni.risoluzione = valore;
    return 1;
}

double TWAIN_GetCurrentResolution()
{
    return Stato().impostazioni.risoluzione;
}

int TWAIN_GetPixelType()
{
    return Stato().impostazioni.tipoPixel;
}

int TWAIN_SetCurrentPixelType(int valore)
{
    if (valore != TWPT_BW && valore != TWPT_GRAY && valore != TWPT_RGB)
        return 0;
    Stato().impostazioni.tipoPixel = valore;
    return 1;
}

int TWAIN_GetBitDepth()
{
    const ImpostazioniTwain &i = Stato().impostazioni;
    // When profondita is 0, the depth is derived from the pixel type. Example: TWPT_RGB gives 24,
    // TWPT_GRAY gives 8 and TWPT_BW gives 1. A nonzero profondita is returned as set.
    return i.profondita != 0 ? i.profondita : i.tipoPixel == TWPT_BW ? 1 : i.tipoPixel == TWPT_RGB ? 24 : 8;
}

int TWAIN_SetBitDepth(int valore)
{
    // Only 1, 8 and 16 are taken, so a depth of 24 is refused even though TWAIN_GetBitDepth can
    // report 24.
    if (valore != 1 && valore != 8 && valore != 16)
        return 0;
    Stato().impostazioni.profondita = valore;
    return 1;
}

int TWAIN_EasyVersion()
{
    const LibreriaSane *sane = LibreriaSane::Carica();
    // Example: version 1.2 gives 1 * 100 + 2 = 102. The result is 0 when the library cannot be
    // loaded.
    return sane ? SANE_VERSION_MAJOR(sane->versione) * 100 + SANE_VERSION_MINOR(sane->versione) : 0;
}

bool TWAIN_IsInstalled()
{
    return LibreriaSane::Installata();
}

QString TWAIN_DescrizioneEsito(int esito)
{
    switch (esito) {
    // Success gives an empty text. Codes without a case of their own, TWAIN_ERRORE_SCANNER
    // included, fall to the generic text.
    case TWAIN_OK: return {};
    case TWAIN_ANNULLATO: return QStringLiteral("Acquisizione annullata.");
    case TWAIN_NON_DISPONIBILE: return QStringLiteral("I servizi per l'uso dello scanner non sono installati.");
    case TWAIN_NESSUNO_SCANNER: return QStringLiteral("Nessuno scanner trovato: controllare che sia acceso e collegato.");
    case TWAIN_OCCUPATO: return QStringLiteral("Lo scanner è occupato.");
    case TWAIN_INCEPPATO: return QStringLiteral("La carta si è inceppata nello scanner.");
    case TWAIN_SENZA_FOGLI: return QStringLiteral("Non ci sono fogli nello scanner.");
    case TWAIN_COPERCHIO_APERTO: return QStringLiteral("Il coperchio dello scanner è aperto.");
    case TWAIN_ERRORE_FILE: return QStringLiteral("Impossibile scrivere l'immagine acquisita nella cartella del programma.");
    case TWAIN_IMMAGINE_INCOMPLETA: return QStringLiteral("Lo scanner ha inviato un'immagine incompleta.");
    default: return QStringLiteral("Errore dello scanner.");
    }
}

void TWAIN_ImpostaSceltaSorgente(SceltaSorgenteTwain scelta)
{
    DialoghiTwain::ImpostaSceltaSorgente(std::move(scelta));
}

void TWAIN_ImpostaDialogoAcquisizione(DialogoAcquisizioneTwain dialogo)
{
    DialoghiTwain::ImpostaDialogoAcquisizione(std::move(dialogo));
}

ImpostazioniTwain &TWAIN_Impostazioni()
{
    return Stato().impostazioni;
}

void TWAIN_ImpostaLibreria(const QString &nomeFile)
{
    // The stored pictures are dropped before the library changes, so every handle issued earlier
    // stops being found.
    Stato().immagini.clear();
    LibreriaSane::ImpostaNomeFile(nomeFile);
}
