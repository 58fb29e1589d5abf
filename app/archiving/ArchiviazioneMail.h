#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class Connessione;
struct RiepilogoMessaggio;

// The duplicate test of a fetched message: an email row with exactly the
// values a filing of it would store (sender, subject, received date or
// Null, and body, or the body as earlier versions stored it). The body is read from the mailbox only when the headers
// match a row, so a fetch stays a read of headers.
bool MessaggioArchiviato(Connessione &connessione, const RiepilogoMessaggio &messaggio);
// The same test for every message of a fetch, in order; archiviati gets one
// flag each. The headers of all are looked up in one read transaction with
// one statement. The first failure ends the test: the messages from it on
// stay unmarked and its text is returned; empty when there is none.
QString MessaggiArchiviati(Connessione &connessione, const QList<RiepilogoMessaggio> &messaggi, QList<bool> &archiviati);

struct EsitoMessaggio
{
    bool GiaArchiviato = false; // found by the test inside the transaction: nothing written
    qint64 IdEmail = 0;
    QStringList Protocolli; // one per filed attachment
    QStringList Avvisi;     // TransazioneArchiviazione::Avvisi(), for the user
};

// Files a message in one transaction on the caller's connection: the email
// row (sender, subject, received date, body) and, per attachment, a Posta
// row of type "email" with its protocol and the copy N_YYYY.ext. An
// attachment is skipped when a document of its name is filed under its own
// name (a row without Percorso), or when one of the same name and content
// was filed from this message already. The attachments are saved to a
// private folder, removed afterwards. Throws Errore after the rollback.
EsitoMessaggio ArchiviaMessaggio(Connessione &connessione, const RiepilogoMessaggio &messaggio,
                                 const QString &cartellaDocumenti);
