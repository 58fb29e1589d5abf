#pragma once

#include "CopiaArchivio.h"
#include "Messaggi.h"

#include <QString>

// What the settings window shows and writes, one field per setting.
struct ValoriImpostazioni
{
    qint16 Modo = 0; // CollegaSorvena: 0 Server, 1 Client, 2 Sorvena
    QString CartellaPDF;
    QString DataBase;
    QString CartellaArchivio;
    QString CartellaDocScanner;
    bool Copia = true; // TipoArchiviazione/Copia "0": keep the source
    int TipoEmail = 0;
};

// The stored settings as the window shows them; empty or unexpected values
// give the first option. Writes back CollegaSorvena and email/Tipo when they
// are empty; a failed write-back is told in *errore.
ValoriImpostazioni LeggiValoriImpostazioni(QString *errore = nullptr);

struct EsitoConferma
{
    bool Confermata = false;
    // Why the settings were not (or only partly) written.
    QString Messaggio;
    Icona IconaMessaggio = Icona::Nessuna;
    // The carry-over of the archive to a new folder, when there was one.
    bool ArchivioCopiato = false;
    EsitoCopiaArchivio Copia;
};

// Writes the keys of the chosen mode and marks the program as set. In mode 0
// a change of archive folder carries the archive over; a destination it
// cannot use refuses the whole confirmation before anything is written.
// The keys are written in one go: all of them or none.
EsitoConferma ConfermaImpostazioni(const ValoriImpostazioni &valori, const ProgressoCopia &progresso = {});

// The confirmation mark: empty until the settings were confirmed once.
bool ProgrammaSettato();
