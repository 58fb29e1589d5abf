#pragma once

#include "Messaggi.h"
#include "Protocollo.h"

#include <QString>

#include <optional>

// The year range of the counter window's up-down control; a year outside it
// would break every later filing.
inline constexpr int AnnoMinimo = 1900;
inline constexpr int AnnoMassimo = 5000;

// The stored counter row: last number and its year (0 when the year is not
// a number).
struct RigaProtocollo
{
    qint64 Numero = 0;
    qint64 Anno = 0;
};

enum class DecisioneProtocollo { Inserisci, Aggiorna, AnnoIndietro, NumeroInferiore };

// Whether the typed pair may replace the stored one: numbers never go back
// within a year, and the year never goes back without a higher number.
DecisioneProtocollo DecidiProtocollo(const std::optional<RigaProtocollo> &registrata, qint64 numero, qint64 anno);

struct EsitoProtocollo
{
    bool Accettato = false;
    // Shown when not empty: a refusal or an error.
    QString Messaggio;
    Icona IconaMessaggio = Icona::Nessuna;
    qint32 Numero = 0;
    qint32 Anno = 0;
};

// Checks the typed texts and, when they are whole numbers in range, the
// decision allows it and no row holds the number the next filing would
// take, writes the counter row in a transaction of its own.
EsitoProtocollo SalvaProtocollo(const QString &stringaConnessione, const QString &testoNumero, const QString &testoAnno);

// The stored row read-only, as stored; std::nullopt for an empty table.
// Throws Errore.
std::optional<ContatoreProtocollo> CaricaProtocollo(const QString &stringaConnessione);

// "Numero/anno" of the stored row, "" when there is none or it cannot be read.
QString TestoUltimoProtocollo(const QString &stringaConnessione);
