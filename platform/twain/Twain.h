#pragma once

#include "TwainExport.h"

#include <QList>
#include <QPair>
#include <QString>

#include <functional>

class QWidget;

// The TWAIN routines the scanner component calls, over SANE. The library is
// loaded on first use; without it nothing is available and every
// acquisition fails. Dialogs are owned by `handle` (nullptr: no owner).

// Results of the acquisitions: 0 means the image file was written whole.
enum EsitoTwain : int {
    TWAIN_OK = 0,
    TWAIN_ANNULLATO = 1,
    TWAIN_NON_DISPONIBILE = 2,
    TWAIN_NESSUNO_SCANNER = 3,
    TWAIN_OCCUPATO = 4,
    TWAIN_INCEPPATO = 5,
    TWAIN_SENZA_FOGLI = 6,
    TWAIN_COPERCHIO_APERTO = 7,
    TWAIN_ERRORE_SCANNER = 8,
    TWAIN_ERRORE_FILE = 9,
    TWAIN_IMMAGINE_INCOMPLETA = 10,
};

// Pixel types of GetPixelType/SetCurrentPixelType.
enum TipoPixelTwain : int { TWPT_BW = 0, TWPT_GRAY = 1, TWPT_RGB = 2 };
// Pixel type masks of the acquisitions (0: any).
enum MascheraPixelTwain : int { TWAIN_BW = 1, TWAIN_GRAY = 2, TWAIN_RGB = 4, TWAIN_PALETTE = 8, TWAIN_ANYTYPE = 0 };

struct SorgenteTwain
{
    QString nome;        // the SANE device name
    QString descrizione; // vendor and model, as the user knows the scanner
};

// What the next acquisition uses; the dialogs start from it and keep the
// user's choice for the next page.
struct ImpostazioniTwain
{
    int tipoPixel = TWPT_GRAY;
    int profondita = 0; // bits per sample; 0: 1 for black and white, else 8
    double risoluzione = 200;
    bool alimentatore = false;
    double luminosita = 0; // -1000..1000
    double contrasto = 0;  // -1000..1000
    // Further device options by their SANE name, set in this order.
    QList<QPair<QString, QString>> altreOpzioni;
};

// What the open scanner offers, for the acquisition dialog.
struct CapacitaTwain
{
    bool biancoNero = true;
    bool grigi = true;
    bool colori = false;
    double risoluzioneMinima = 50;
    double risoluzioneMassima = 600;
    bool alimentatore = false;
};

TWAIN_EXPORT int TWAIN_IsAvailable();
// Lets the user choose the scanner among those SANE finds; 1 when one was
// chosen (and kept for the next acquisitions), 0 otherwise.
TWAIN_EXPORT int TWAIN_SelectImageSource(QWidget *handle);
// Shows the acquisition dialog, scans off the window's thread with progress
// and "Annulla", and writes the picture as a BMP file. 0 only when the whole
// file is there; on any other result no file was made or changed.
TWAIN_EXPORT int TWAIN_AcquireToFilename(QWidget *handle, const QString &percorso);
// The picture in memory: a handle above 0, or 0 when nothing was acquired.
TWAIN_EXPORT qint32 TWAIN_AcquireNative(QWidget *handle, int tipiPixel);
TWAIN_EXPORT int TWAIN_WriteNativeToFilename(qint32 immagine, const QString &percorso);
TWAIN_EXPORT void TWAIN_FreeNative(qint32 immagine);
// 1 when the picture was put on the clipboard.
TWAIN_EXPORT int TWAIN_AcquireToClipboard(QWidget *handle, int tipiPixel);
// The setters return 1 when the value was taken, 0 when refused.
TWAIN_EXPORT int TWAIN_SetBrightness(double valore);
TWAIN_EXPORT int TWAIN_SetContrast(double valore);
TWAIN_EXPORT int TWAIN_SetCurrentResolution(double valore);
TWAIN_EXPORT double TWAIN_GetCurrentResolution();
TWAIN_EXPORT int TWAIN_GetPixelType();
TWAIN_EXPORT int TWAIN_SetCurrentPixelType(int valore);
TWAIN_EXPORT int TWAIN_GetBitDepth();
TWAIN_EXPORT int TWAIN_SetBitDepth(int valore);
// SANE's version, major * 100 + minor.
TWAIN_EXPORT int TWAIN_EasyVersion();
// True when the SANE library file is on this machine.
TWAIN_EXPORT bool TWAIN_IsInstalled();
// Why an acquisition failed, for the user ("" for success).
TWAIN_EXPORT QString TWAIN_DescrizioneEsito(int esito);

// Tests answer the dialogs; empty functions restore them.
using SceltaSorgenteTwain = std::function<QString(const QList<SorgenteTwain> &sorgenti, const QString &attuale)>;
using DialogoAcquisizioneTwain = std::function<bool(ImpostazioniTwain &impostazioni, const CapacitaTwain &capacita)>;
TWAIN_EXPORT void TWAIN_ImpostaSceltaSorgente(SceltaSorgenteTwain scelta);
TWAIN_EXPORT void TWAIN_ImpostaDialogoAcquisizione(DialogoAcquisizioneTwain dialogo);
// The settings of the next acquisition (tests, and the dialogs' memory).
TWAIN_EXPORT ImpostazioniTwain &TWAIN_Impostazioni();
// Tests: the SANE library file to load from now on (the current one is unloaded).
TWAIN_EXPORT void TWAIN_ImpostaLibreria(const QString &nomeFile);
