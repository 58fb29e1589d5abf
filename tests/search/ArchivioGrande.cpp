/*
 * Builds and reuses a large archive database for benchmarks. The file is named after the row count
 * and built only if it does not exist yet. The database gets 1000 contacts, then one email row per
 * RighePerEmail filings, then the filings themselves. Dates are spread evenly over ten years
 * starting in 2015, and the texts are random picks from a word list that holds accented words in
 * two cases. Fixed random seeds make every build of the same size identical. LeggiArgomentiBanco
 * reads the benchmark's positional arguments.
 */
#include "ArchivioGrande.h"

#include "Connessione.h"
#include "DateDb.h"
#include "SchemaDatabase.h"
#include "StringaConnessione.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>

namespace
{
// Together with PrimoAnno, dates run from 2015-01-01 up to the day before 2025-01-01.
constexpr int Anni = 10;
constexpr int PrimoAnno = 2015;
// The accented words appear in lower and upper case, so the texts mix spellings that differ only
// in case.
const QStringList Parole = {"contratto", "fattura", "rinnovo", "consegna", "ordine", "reclamo", "preventivo",
                            "verbale", "collaudo", "pagamento", "sollecito", "nota", "bonifico", "offerta",
                            "città", "CITTÀ", "perché", "PERCHÉ"};

// Every other message is a transport batch. The rows after a message are its
// documents, except for one message in ten.
bool trasporto(int email)
{
    // Works on the zero-based message index: 0 is a normal message, 1 a transport batch, 2 normal,
    // and so on.
    return email % 2 == 1;
}

void costruisciEmail(Connessione &c, int righe)
{
    // Seed 7 makes the message texts the same on every build.
    QRandomGenerator rnd(7);
    QSqlQuery q(c.db());
    q.prepare(QStringLiteral("INSERT INTO email (Id, Mittente, Oggetto, Data, Testo, NrBD, DataBD, NrLDV, DataLDV, "
                             "RifMitt, DataRifMitt) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    const QDate inizio(PrimoAnno, 1, 1);
    // The number of days in the ten years: 3650 plus the leap days of 2016, 2020 and 2024 gives
    // 3653.
    const int giorni = int(inizio.daysTo(QDate(PrimoAnno + Anni, 1, 1)));
    // Integer division; every filing's message index i / RighePerEmail stays below this count, so
    // each IdEmail set later exists.
    const int quante = righe / RighePerEmail;
    const QVariant nulla;
    for (int i = 0; i < quante; ++i) {
        // Spreads messages evenly over the period. The product is 64-bit because, for example,
        // 999999 * 3653 is about 3.65e9, which overflows a 32-bit int.
        const QDate d = inizio.addDays(qint64(i) * giorni / quante);
        QString testo;
        for (int w = 0; w < 30; ++w)
            testo += Parole.at(rnd.bounded(Parole.size())) + QLatin1Char(' ');
        // A transport batch fills only the delivery-document and waybill columns; a normal message
        // fills only sender, subject, date and text. The unused group is NULL.
        const bool ldv = trasporto(i);
        q.addBindValue(i + 1);
        q.addBindValue(ldv ? nulla : QVariant(QStringLiteral("Mittente %1 <m%1@example.com>").arg(rnd.bounded(3000))));
        q.addBindValue(ldv ? nulla : QVariant(QStringLiteral("Oggetto %1 %2").arg(Parole.at(rnd.bounded(Parole.size()))).arg(i)));
        q.addBindValue(ldv ? nulla : QVariant(DataIso(d)));
        q.addBindValue(ldv ? nulla : QVariant(testo + QString::number(i)));
        // Numbers are zero-padded: i = 42 gives BD000042 and LDV0000042.
        q.addBindValue(ldv ? QVariant(QStringLiteral("BD%1").arg(i, 6, 10, QLatin1Char('0'))) : nulla);
        q.addBindValue(ldv ? QVariant(DataIso(d)) : nulla);
        q.addBindValue(ldv ? QVariant(QStringLiteral("LDV%1").arg(i, 7, 10, QLatin1Char('0'))) : nulla);
        q.addBindValue(ldv ? QVariant(DataIso(d)) : nulla);
        q.addBindValue(ldv ? QVariant(QStringLiteral("RIF-%1-%2").arg(rnd.bounded(500)).arg(i)) : nulla);
        q.addBindValue(ldv ? QVariant(DataIso(d.addDays(-2))) : nulla);
        // A failed insert throws with the query error before the caller commits.
        if (!q.exec())
            throw ErroreDa(q.lastError());
    }
    q.finish();
}

void costruisci(const QString &percorso, int righe)
{
    QTextStream out(stdout);
    out << "Costruzione dell'archivio di " << righe << " righe in " << percorso << "...\n";
    out.flush();
    CreaDatabase(percorso);
    Connessione c(CostruisciStringaConnessione(percorso));
    QRandomGenerator rnd(42);
    c.IniziaTransazione();
    // Contacts get ids 1 to 1000 and codes C1 to C1000.
    for (int i = 1; i <= 1000; ++i)
        c.Esegui(QStringLiteral("INSERT INTO anagrafica (id, Codice, RagSoc, Contatto, email) VALUES (?, ?, ?, ?, ?)"),
                 {i, QStringLiteral("C%1").arg(i), QStringLiteral("Ditta %1").arg(i), QStringLiteral("Persona %1").arg(i),
                  QStringLiteral("d%1@example.com").arg(i)});
    costruisciEmail(c, righe);
    QSqlQuery q(c.db());
    q.prepare(QStringLiteral("INSERT INTO Posta (Stampa, tipo, NumDoc, data, Codice, DataArchivio, Protocollo, "
                             "Argomento, IdAnagrafica, Mittente, Dest, Nota, Percorso, IdEmail) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    const QDate inizio(PrimoAnno, 1, 1);
    const int giorni = int(inizio.daysTo(QDate(PrimoAnno + Anni, 1, 1)));
    // Bind values are positional, so their order below must match the column list of the prepared
    // insert.
    for (int i = 0; i < righe; ++i) {
        const QDate d = inizio.addDays(qint64(i) * giorni / righe);
        // Numbered within the year of the filing date, for example i = 0 gives 1/2015.
        const QString protocollo = QStringLiteral("%1/%2").arg(i + 1).arg(d.year());
        QString nota;
        for (int w = 0; w < 4; ++w)
            nota += Parole.at(rnd.bounded(Parole.size())) + QLatin1Char(' ');
        nota += QString::number(i);
        // Drawn from 0 to 1999, so only draws below 1000 get an IdAnagrafica, which is set to
        // contatto + 1.
        const int contatto = int(rnd.bounded(2000));
        const int email = i / RighePerEmail;
        // The first row of each group has no message, and no row of a message whose index ends in
        // 9 does. For example, rows 1 to RighePerEmail - 1 link to message 0.
        const bool collegata = i % RighePerEmail != 0 && email % 10 != 9;
        q.addBindValue(QStringLiteral("%1_%2.pdf").arg(i + 1).arg(d.year()));
        // Every type in two spellings that differ in case only.
        const QString tipo = (i % 2 ? QStringLiteral("Attività %1") : QStringLiteral("ATTIVITÀ %1")).arg(rnd.bounded(20));
        // A linked row takes its type from its message, LDV for a transport batch and email
        // otherwise; other rows get one of the random types.
        q.addBindValue(!collegata ? tipo : trasporto(email) ? QStringLiteral("LDV") : QStringLiteral("email"));
        q.addBindValue(QString::number(i));
        // The document date is three days before the archiving date.
        q.addBindValue(DataIso(d.addDays(-3)));
        q.addBindValue(QStringLiteral("C%1").arg(contatto));
        q.addBindValue(DataIso(d));
        q.addBindValue(protocollo);
        q.addBindValue(QStringLiteral("Argomento %1").arg(rnd.bounded(200)));
        q.addBindValue(contatto < 1000 ? QVariant(contatto + 1) : QVariant());
        q.addBindValue(QStringLiteral("Mittente %1").arg(rnd.bounded(1000)));
        q.addBindValue(QStringLiteral("Destinatario %1").arg(rnd.bounded(1000)));
        q.addBindValue(nota);
        q.addBindValue(QVariant());
        // The message with index email has Id email + 1 in costruisciEmail, so the link matches.
        q.addBindValue(collegata ? QVariant(email + 1) : QVariant());
        if (!q.exec())
            throw ErroreDa(q.lastError());
    }
    q.finish();
    c.ConfermaTransazione();
}
} // namespace

QString ArchivioGrande(const QString &cartella, int righe)
{
    // Different row counts get different files. An existing file is reused as it is, without
    // checking its contents.
    const QString percorso = QDir(cartella).filePath(QStringLiteral("bench_archivio_accenti_%1.mdb").arg(righe));
    if (!QFileInfo::exists(percorso))
        costruisci(percorso, righe);
    return percorso;
}

ArgomentiBanco LeggiArgomentiBanco(const QStringList &posizionali)
{
    // The folder defaults to the temporary directory, and the row count to 1000000 when the second
    // argument is missing. A third argument that is absent yields an empty string.
    return {posizionali.value(0, QDir::tempPath()), posizionali.size() > 1 ? posizionali.at(1).toInt() : 1000000,
            posizionali.value(2)};
}
