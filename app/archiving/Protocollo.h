#pragma once

#include <QString>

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
// Takes the next number of the current year, writes it back and returns
// the protocol text "N/YYYY".
QString NuovoProtocollo(Connessione &connessione);

// "12/2006" and "fattura.2006.PDF" give "12_2006.PDF".
QString NomeFileArchivio(const QString &protocollo, const QString &nomeSorgente);
