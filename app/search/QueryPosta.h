#pragma once

#include "QueryRicerca.h"

#include <QString>

// The statements of the mail search, its reader and the transport search:
// archived messages and transport batches (table email) with the documents
// filed from them (rows of Posta linked through IdEmail).

// Messages with at least one filed document of type "email", newest first.
Interrogazione QueryEmailPredefinita();
// Messages whose sender, subject or body contains the text (literally),
// received in the year or later. The year is four digits (AnnoValido).
Interrogazione QueryEmailFiltro(const QString &testo, const QString &anno);
// Sender, subject and body of one message.
Interrogazione QueryMessaggio(qint64 id);
// The file names of the documents linked to a message or batch.
Interrogazione QueryAllegati(qint64 id);

// Which value the transport filter searches: "0" borderò number (starts
// with), "1" waybill number (starts with), "2" sender reference (contains).
// Any other filter gives the default list.
Interrogazione QueryTrasportiPredefinita();
Interrogazione QueryTrasportiFiltro(const QString &filtro, const QString &valore, const QString &anno);

// An id as the lists hold it: a whole number from 0, else -1.
qint64 IdDaTesto(const QString &testo);
