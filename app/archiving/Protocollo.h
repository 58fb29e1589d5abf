#pragma once

#include <QString>

#include <optional>

class Connessione;

// The counter row as read: the last number given and its year as text
// ("" when the table is empty or the year is Null).
struct ContatoreProtocollo
{
    qint32 Numero = 0;
    QString anno;
};

// These work inside the caller's transaction and throw Errore to its handler.
ContatoreProtocollo LeggiProtocollo(Connessione &connessione);
// Inserts the row when the table is empty, otherwise updates every row.
void ScriviProtocollo(Connessione &connessione, qint32 numero, qint32 anno);
// One protocol number; its text is "N/YYYY".
struct NumeroProtocollo
{
    qint32 Numero = 0;
    qint32 Anno = 0;
    QString Testo() const { return QString::number(Numero) + QLatin1Char('/') + QString::number(Anno); }
};

// The number the next filing takes after this counter in the given year:
// the count goes on within the year and restarts at 1 when the year
// changes. std::nullopt when the year's numbers are used up.
std::optional<NumeroProtocollo> ProssimoProtocollo(const ContatoreProtocollo &contatore, qint32 annoCorrente);
// Whether a row of Posta already holds this protocol text.
bool ProtocolloUsato(Connessione &connessione, const QString &protocollo);
// Takes the next number of the current year, writes it back and returns
// the protocol text "N/YYYY". Refuses a number a row already holds.
QString NuovoProtocollo(Connessione &connessione);

// "12/2006" and "fattura.2006.PDF" give "12_2006.PDF".
QString NomeFileArchivio(const QString &protocollo, const QString &nomeSorgente);

// A name a filing could give to a protocol still to come ("12_2031.pdf",
// this year or a later one): a file or folder filed under it would block
// that filing.
bool NomeDiProtocolloFuturo(const QString &nome);
