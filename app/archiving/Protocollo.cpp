/*
 * Hands out protocol numbers as "N/YYYY" from the single counter row of the Protocollo table, and
 * turns protocol texts into archive file names. NuovoProtocollo reads the counter with
 * LeggiProtocollo and computes the next number with ProssimoProtocollo. It refuses the number if a
 * Posta row already holds that text, and only then writes it back with ScriviProtocollo. Every
 * query runs on the caller's Connessione and transaction.
 */
#include "Protocollo.h"

#include "Connessione.h"
#include "ErroriArchiviazione.h"
#include "Orologio.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlQuery>

#include <limits>

ContatoreProtocollo LeggiProtocollo(Connessione &connessione)
{
    ContatoreProtocollo c;
    // An empty table returns Numero 0 and an empty year, so the first number handed out is 1.
    QSqlQuery q = connessione.Esegui(QStringLiteral("SELECT Numero, anno FROM Protocollo LIMIT 1"));
    if (!q.next())
        return c;
    bool ok = false;
    // Read as 64-bit so that a stored value outside the qint32 range is refused with error 13
    // instead of being truncated.
    const qint64 numero = q.value(0).toLongLong(&ok);
    if (q.value(0).isNull() || !ok || numero < std::numeric_limits<qint32>::min()
        || numero > std::numeric_limits<qint32>::max())
        throw Errore(13, QStringLiteral("Tipo non corrispondente: il numero di protocollo registrato non è valido."));
    c.Numero = static_cast<qint32>(numero);
    c.anno = q.value(1).isNull() ? QString() : q.value(1).toString();
    return c;
}

void ScriviProtocollo(Connessione &connessione, qint32 numero, qint32 anno)
{
    QSqlQuery q = connessione.Esegui(QStringLiteral("SELECT COUNT(*) FROM Protocollo"));
    // When COUNT yields no row or 0 the row is inserted; otherwise the UPDATE has no WHERE and
    // sets every row.
    const bool vuota = !q.next() || q.value(0).toLongLong() == 0;
    if (vuota)
        connessione.Esegui(QStringLiteral("INSERT INTO Protocollo (Numero, anno) VALUES (?, ?)"), {numero, anno});
    else
        connessione.Esegui(QStringLiteral("UPDATE Protocollo SET Numero = ?, anno = ?"), {numero, anno});
}

std::optional<NumeroProtocollo> ProssimoProtocollo(const ContatoreProtocollo &contatore, qint32 annoCorrente)
{
    bool numerico = false;
    const qint32 annoRegistrato = contatore.anno.trimmed().toInt(&numerico);
    qint32 numero = 1;
    // A non-numeric year continues the count. For example, counter 41 with "2024" in 2024 gives
    // 42/2024, while counter 41 with "2023" in 2024 gives 1/2024.
    if (!numerico || annoRegistrato == annoCorrente) {
        // Adding 1 to the qint32 maximum would overflow, so the year's numbers count as used up.
        if (contatore.Numero == std::numeric_limits<qint32>::max())
            return std::nullopt;
        numero = contatore.Numero + 1;
    }
    return NumeroProtocollo{numero, annoCorrente};
}

bool ProtocolloUsato(Connessione &connessione, const QString &protocollo)
{
    return connessione.Esegui(QStringLiteral("SELECT 1 FROM Posta WHERE Protocollo = ? LIMIT 1"), {protocollo}).next();
}

QString NuovoProtocollo(Connessione &connessione)
{
    const qint32 annoCorrente = Oggi().year();
    const std::optional<NumeroProtocollo> prossimo = ProssimoProtocollo(LeggiProtocollo(connessione), annoCorrente);
    if (!prossimo)
        throw Errore(6, QStringLiteral("Overflow: i numeri di protocollo dell'anno sono esauriti."));
    // A counter set back (or to another year) would hand out a number again.
    const QString protocollo = prossimo->Testo();
    // This check comes before ScriviProtocollo, so a refused number leaves the counter unchanged.
    if (ProtocolloUsato(connessione, protocollo))
        throw Errore(ErroriArchiviazione::ProtocolloGiaAssegnato,
                     QStringLiteral("Il numero di protocollo %1 è già assegnato a un documento archiviato: "
                                    "controllare il contatore del protocollo nelle impostazioni.")
                         .arg(protocollo));
    ScriviProtocollo(connessione, prossimo->Numero, prossimo->Anno);
    return protocollo;
}

QString NomeFileArchivio(const QString &protocollo, const QString &nomeSorgente)
{
    const QString nome = QFileInfo(nomeSorgente).fileName();
    const int punto = nome.lastIndexOf(QLatin1Char('.'));
    // A name without a dot gives an empty extension, so "12/2006" with "fattura" yields
    // "12_2006.".
    const QString estensione = punto < 0 ? QString() : nome.mid(punto + 1);
    return QString(protocollo).replace(QLatin1Char('/'), QLatin1Char('_')) + QLatin1Char('.') + estensione;
}

bool NomeDiProtocolloFuturo(const QString &nome)
{
    // "12_2031.pdf" matches and captures 2031; "12_2031" without a dot does not match.
    static const QRegularExpression forma(QStringLiteral("^[0-9]+_([0-9]+)\\."));
    const QRegularExpressionMatch m = forma.match(nome);
    if (!m.hasMatch())
        return false;
    bool ok = false;
    const qint64 anno = m.captured(1).toLongLong(&ok);
    // A year too long for toLongLong fails to parse and is treated as future.
    return !ok || anno >= Oggi().year();
}
