#include "ArchiviazioneMail.h"

#include "Archiviazione.h"
#include "CartellaPrivata.h"
#include "Connessione.h"
#include "DateDb.h"
#include "LetturaMessaggio.h"
#include "MessaggioCasella.h"
#include "Orologio.h"
#include "TransazioneArchiviazione.h"

#include <QCryptographicHash>
#include <QFile>

namespace
{
QVariant DataMessaggio(const RiepilogoMessaggio &messaggio)
{
    return messaggio.DataRicezione.isValid() ? QVariant(DataIso(messaggio.DataRicezione.date())) : QVariant();
}

// The rows whose headers match, compared as stored (case and blanks too).
QStringList TestiCandidati(Connessione &connessione, const RiepilogoMessaggio &messaggio)
{
    QSqlQuery q = connessione.Esegui(QStringLiteral("SELECT Testo FROM email WHERE Data IS ? "
                                                    "AND Mittente = ? COLLATE BINARY AND Oggetto = ? COLLATE BINARY"),
                                     {DataMessaggio(messaggio), messaggio.Mittente, messaggio.Oggetto});
    QStringList testi;
    while (q.next())
        testi.append(q.value(0).toString());
    return testi;
}

QByteArray Impronta(const QString &percorso)
{
    QFile file(percorso);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file))
        return {};
    return hash.result();
}

// A row of the message's headers holds its body, or the body as earlier
// versions filed it.
bool TestoTraICandidati(const QStringList &candidati, const ContenutoMessaggio &contenuto)
{
    return candidati.contains(contenuto.Testo)
           || (!contenuto.TestoPrecedente.isNull() && candidati.contains(contenuto.TestoPrecedente));
}

QString Destinatari(const ContenutoMessaggio &contenuto)
{
    QStringList nomi;
    for (const DestinatarioPosta &d : contenuto.Destinatari)
        if (d.Tipo == TipoDestinatario::Principale)
            nomi.append(d.Nome);
    return nomi.join(QStringLiteral("; "));
}
} // namespace

bool MessaggioArchiviato(Connessione &connessione, const RiepilogoMessaggio &messaggio)
{
    const QStringList candidati = TestiCandidati(connessione, messaggio);
    return !candidati.isEmpty() && TestoTraICandidati(candidati, LeggiMessaggio(messaggio));
}

EsitoMessaggio ArchiviaMessaggio(Connessione &connessione, const RiepilogoMessaggio &messaggio,
                                 const QString &cartellaDocumenti)
{
    // Read before the write lock is taken: a large attachment holds nobody up.
    const CartellaPrivata cartella;
    const ContenutoMessaggio contenuto = LeggiMessaggio(messaggio, cartella.percorso());

    EsitoMessaggio esito;
    TransazioneArchiviazione transazione(connessione, cartellaDocumenti);
    esito.Avvisi = transazione.Avvisi();
    // Another station may have filed it since the fetch.
    if (TestoTraICandidati(TestiCandidati(connessione, messaggio), contenuto)) {
        esito.GiaArchiviato = true;
        return esito;
    }
    const QVariant data = DataMessaggio(messaggio);
    QSqlQuery inserimento = connessione.Esegui(
        QStringLiteral("INSERT INTO email (Mittente, Oggetto, Data, Testo) VALUES (?, ?, ?, ?)"),
        {messaggio.Mittente, messaggio.Oggetto, data, contenuto.Testo});
    esito.IdEmail = inserimento.lastInsertId().toLongLong();

    const QString oggi = DataIso(Oggi());
    const QString dest = Destinatari(contenuto);
    QList<QPair<QString, QByteArray>> archiviati;
    for (const AllegatoPosta &allegato : contenuto.Allegati) {
        const QByteArray impronta = Impronta(allegato.Percorso);
        if (archiviati.contains(qMakePair(allegato.Nome, impronta)))
            continue;
        QString protocollo;
        QString dataArchivio;
        if (TrovaDocumentoArchiviato(connessione, allegato.Nome, QString(), protocollo, dataArchivio))
            continue;
        ColonnePosta colonne = {
            {QStringLiteral("tipo"), QStringLiteral("email")},
            {QStringLiteral("DataArchivio"), oggi},
            {QStringLiteral("Mittente"), messaggio.Mittente},
            {QStringLiteral("Dest"), dest},
        };
        if (data.isValid())
            colonne.append({QStringLiteral("DataRic"), data});
        colonne.append({QStringLiteral("IdEmail"), esito.IdEmail});
        esito.Protocolli.append(ArchiviaNellaTransazione(transazione, allegato.Percorso, cartellaDocumenti, colonne).Protocollo);
        archiviati.append(qMakePair(allegato.Nome, impronta));
    }
    transazione.Conferma();
    return esito;
}
