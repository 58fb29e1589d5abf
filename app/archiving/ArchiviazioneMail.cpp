/*
 * Tells whether fetched mail messages are already filed and files a message with its attachments.
 * The duplicate test has two stages: a prepared query finds email rows with the same received
 * date, sender and subject, and only when some match is the body read with LeggiMessaggio and
 * compared with their Testo. MessaggiArchiviati runs all header lookups in one LetturaUnica read
 * transaction and reads bodies after it ends. ArchiviaMessaggio reads the message into a private
 * folder before taking the write lock, repeats the test, inserts the email row and then one Posta
 * row per attachment through ArchiviaNellaTransazione, skipping duplicate attachments, and
 * commits.
 */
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
#include <QSqlError>

namespace
{
// Only the date part of the reception time is used; with no valid time the Null parameter is
// matched by the query's IS against rows whose Data is Null, which = would not do.
QVariant DataMessaggio(const RiepilogoMessaggio &messaggio)
{
    return messaggio.DataRicezione.isValid() ? QVariant(DataIso(messaggio.DataRicezione.date())) : QVariant();
}

// The rows whose headers match, compared as stored (case and blanks too).
const char *const SqlCandidati = "SELECT Testo FROM email WHERE Data IS ? AND Mittente = ? COLLATE BINARY "
                                 "AND Oggetto = ? COLLATE BINARY";

// Binds the three header values into the prepared query and collects every Testo returned;
// finish() releases the result so the same query can be executed again for the next message.
QStringList TestiCandidati(QSqlQuery &query, const RiepilogoMessaggio &messaggio)
{
    query.bindValue(0, DataMessaggio(messaggio));
    query.bindValue(1, messaggio.Mittente);
    query.bindValue(2, messaggio.Oggetto);
    if (!query.exec())
        throw ErroreDa(query.lastError());
    QStringList testi;
    while (query.next())
        testi.append(query.value(0).toString());
    query.finish();
    return testi;
}

// Prepared once, forward-only, so a batch reuses one statement for every message; a prepare
// failure is thrown as an Errore.
QSqlQuery QueryCandidati(Connessione &connessione)
{
    QSqlQuery query(connessione.db());
    query.setForwardOnly(true);
    if (!query.prepare(QLatin1String(SqlCandidati)))
        throw ErroreDa(query.lastError());
    return query;
}

QStringList TestiCandidati(Connessione &connessione, const RiepilogoMessaggio &messaggio)
{
    QSqlQuery query = QueryCandidati(connessione);
    return TestiCandidati(query, messaggio);
}

// One read transaction for many statements: the database is locked and
// checked once, not once a statement.
class LetturaUnica
{
public:
    // BEGIN opens one transaction for every statement up to the destructor's COMMIT; the COMMIT's
    // result is not checked, so the destructor does not throw.
    explicit LetturaUnica(Connessione &connessione) : m_connessione(connessione)
    {
        m_connessione.Esegui(QStringLiteral("BEGIN"));
    }
    ~LetturaUnica() { QSqlQuery(m_connessione.db()).exec(QStringLiteral("COMMIT")); }
    LetturaUnica(const LetturaUnica &) = delete;
    LetturaUnica &operator=(const LetturaUnica &) = delete;

private:
    Connessione &m_connessione;
};

// SHA-256 of the file's content; an unreadable file gives an empty array, so two unreadable
// attachments with the same name count as the same.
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
    // TestoPrecedente is compared only when it is set, so a message with no earlier form matches
    // on Testo alone.
    return candidati.contains(contenuto.Testo)
           || (!contenuto.TestoPrecedente.isNull() && candidati.contains(contenuto.TestoPrecedente));
}

// Only the Principale recipients are listed, joined by "; ".
QString Destinatari(const ContenutoMessaggio &contenuto)
{
    QStringList nomi;
    for (const DestinatarioPosta &d : contenuto.Destinatari)
        if (d.Tipo == TipoDestinatario::Principale)
            nomi.append(d.Nome);
    return nomi.join(QStringLiteral("; "));
}
} // namespace

// The && stops before LeggiMessaggio when no header row matches, so the body is never read in that
// case.
bool MessaggioArchiviato(Connessione &connessione, const RiepilogoMessaggio &messaggio)
{
    const QStringList candidati = TestiCandidati(connessione, messaggio);
    return !candidati.isEmpty() && TestoTraICandidati(candidati, LeggiMessaggio(messaggio));
}

QString MessaggiArchiviati(Connessione &connessione, const QList<RiepilogoMessaggio> &messaggi, QList<bool> &archiviati)
{
    archiviati = QList<bool>(messaggi.size(), false);
    // The rows of every message's headers first, in one read transaction
    // that no body read holds open.
    QList<QStringList> candidati(messaggi.size());
    // fine counts the messages whose header lookup finished; on a failure at index i it stays i.
    // For example, with five messages and a failure on the third, the first two are tested and the
    // last three stay false.
    qsizetype fine = 0;
    QString errore;
    try {
        const LetturaUnica lettura(connessione);
        QSqlQuery query = QueryCandidati(connessione);
        for (qsizetype i = 0; i < messaggi.size(); ++i) {
            fine = i;
            candidati[i] = TestiCandidati(query, messaggi.at(i));
        }
        fine = messaggi.size();
    } catch (const Errore &e) {
        errore = e.Testo();
    }
    // Bodies are read after lettura has been destroyed and has committed, so no read transaction
    // stays open during a mailbox read.
    for (qsizetype i = 0; i < fine; ++i) {
        if (candidati.at(i).isEmpty())
            continue;
        try {
            archiviati[i] = TestoTraICandidati(candidati.at(i), LeggiMessaggio(messaggi.at(i)));
        } catch (const Errore &e) {
            // A body-read failure stops at once: later messages stay false, and this text replaces
            // any header-lookup error.
            return e.Testo();
        }
    }
    return errore;
}

EsitoMessaggio ArchiviaMessaggio(Connessione &connessione, const RiepilogoMessaggio &messaggio,
                                 const QString &cartellaDocumenti)
{
    // Read before the write lock is taken: a large attachment holds nobody up.
    const CartellaPrivata cartella;
    // The attachments are saved into cartella, which lives until the end of the call, so
    // ArchiviaNellaTransazione can copy from it.
    const ContenutoMessaggio contenuto = LeggiMessaggio(messaggio, cartella.percorso());

    EsitoMessaggio esito;
    TransazioneArchiviazione transazione(connessione, cartellaDocumenti);
    esito.Avvisi = transazione.Avvisi();
    // Another station may have filed it since the fetch.
    if (TestoTraICandidati(TestiCandidati(connessione, messaggio), contenuto)) {
        // Returns before any insert, without calling Conferma, so nothing this call would write is
        // committed.
        esito.GiaArchiviato = true;
        return esito;
    }
    const QVariant data = DataMessaggio(messaggio);
    QSqlQuery inserimento = connessione.Esegui(
        QStringLiteral("INSERT INTO email (Mittente, Oggetto, Data, Testo) VALUES (?, ?, ?, ?)"),
        {messaggio.Mittente, messaggio.Oggetto, data, contenuto.Testo});
    // The new email row's id links every attachment row written below.
    esito.IdEmail = inserimento.lastInsertId().toLongLong();

    const QString oggi = DataIso(Oggi());
    const QString dest = Destinatari(contenuto);
    QList<QPair<QString, QByteArray>> archiviati;
    for (const AllegatoPosta &allegato : contenuto.Allegati) {
        // The hash, together with the name, detects an attachment that appears twice in the same
        // message.
        const QByteArray impronta = Impronta(allegato.Percorso);
        if (archiviati.contains(qMakePair(allegato.Nome, impronta)))
            continue;
        QString protocollo;
        QString dataArchivio;
        // An attachment is also skipped when TrovaDocumentoArchiviato finds a document row under
        // its name.
        if (TrovaDocumentoArchiviato(connessione, allegato.Nome, QString(), protocollo, dataArchivio))
            continue;
        ColonnePosta colonne = {
            {QStringLiteral("tipo"), QStringLiteral("email")},
            {QStringLiteral("DataArchivio"), oggi},
            {QStringLiteral("Mittente"), messaggio.Mittente},
            {QStringLiteral("Dest"), dest},
        };
        // DataRic is added only for a valid date; otherwise the column stays Null.
        if (data.isValid())
            colonne.append({QStringLiteral("DataRic"), data});
        colonne.append({QStringLiteral("IdEmail"), esito.IdEmail});
        // Each attachment takes its own protocol inside the same transaction, so a failure on any
        // one rolls back the email row and every earlier attachment.
        esito.Protocolli.append(ArchiviaNellaTransazione(transazione, allegato.Percorso, cartellaDocumenti, colonne).Protocollo);
        archiviati.append(qMakePair(allegato.Nome, impronta));
    }
    transazione.Conferma();
    return esito;
}
