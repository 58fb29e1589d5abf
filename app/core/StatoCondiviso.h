#pragma once

#include "TitoloApplicazione.h"

#include <QString>

#include <memory>

class Connessione;
class cHtmlHelp;

inline constexpr char NomeFileImpostazioni[] = "Pravello.ini";

// The shared state of the main module: what the settings loader derives from
// the settings file, read by every window.
struct StatoCondiviso
{
    QString CartellaProgramma;
    QString FileImpostazioni;
    qint16 TipoCollegamento = 0;
    QString PercorsoDatabase;
    QString CartellaDocumenti;
    bool CopiaDocumento = false;
    QString StringaConnessione;
    // The connection of the filing or contact action in progress.
    std::unique_ptr<Connessione> ConnessioneDB;
    cHtmlHelp *Guida = nullptr;
};

StatoCondiviso &Stato();

// Sets the program folder and the settings file path (start-up, tests) and
// clears everything the loader derives.
void InizializzaStato(const QString &cartellaProgramma);
