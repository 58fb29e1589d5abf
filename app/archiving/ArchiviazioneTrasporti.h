#pragma once

#include <QString>
#include <QStringList>

class Connessione;

// The batch data of a transport filing as the boxes hold them ("dd/mm/yyyy"
// dates; an empty or invalid date is stored as Null).
struct DatiTrasporto
{
    QString NrBD;
    QString DataBD;
    QString NrLDV;
    QString DataLDV;
    QString RifMitt;
    QString DataRifMitt;
};

// The refusal of the batch checks; "" when the batch may be filed.
QString ControllaDatiTrasporto(const DatiTrasporto &dati);

struct EsitoTrasporti
{
    qint64 IdEmail = 0;
    QStringList Protocolli;   // one per document, in order
    QStringList NonEliminati; // filed, but still in the scanner folder
    QStringList Avvisi;       // TransazioneArchiviazione::Avvisi(), for the closing message
};

// Files the batch in one transaction on the caller's connection: one email
// row with the transport columns and, per document in order, a Posta row of
// type "LDV" with its protocol, linked to it, and the copy N_YYYY.ext. No
// duplicate test. The scanned files are deleted after the commit; those
// that cannot be are returned. Throws Errore after the rollback (no row,
// no copy, no scanned file touched).
EsitoTrasporti ArchiviaTrasporti(Connessione &connessione, const DatiTrasporto &dati, const QStringList &documenti,
                                 const QString &cartellaDocumenti);
