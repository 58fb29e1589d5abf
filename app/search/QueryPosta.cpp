/*
 * Builds the parameterized SQL for the mail and transport search windows over the email table and
 * its links in Posta. Each function returns an Interrogazione holding the statement and its values
 * in placeholder order. The filtered queries add case-insensitive tests from
 * ConfrontaSenzaMaiuscole and a lower date bound at the first day of the typed year. IdDaTesto
 * turns id text into a number, with -1 for anything unusable.
 */
#include "QueryPosta.h"

#include "ConfrontoSenzaMaiuscole.h"

namespace
{
// The LEFT JOIN keeps messages with no filed document, whose Allegato is then Null; DISTINCT
// collapses the repeated rows of a message with several documents.
const char *const ColonneEmail =
    "SELECT DISTINCT CASE WHEN Posta.IdEmail <> 0 THEN '*' END AS Allegato, email.Id AS Id, "
    "email.Mittente AS Mittente, email.Oggetto AS Oggetto, email.Data AS data, email.Testo AS Testo "
    "FROM email LEFT JOIN Posta ON email.Id = Posta.IdEmail";

// Columns only: each caller adds its own FROM and conditions.
const char *const ColonneTrasporti =
    "SELECT DISTINCT email.Id AS Id, email.NrBD AS \"Nr_Borderò\", email.DataBD AS \"Data_Borderò\", "
    "email.NrLDV AS Nr_LDV, email.DataLDV AS Data_LDV, email.RifMitt AS Rif_Mittente, "
    "email.DataRifMitt AS Data_Rif_Mitt";

// Only a lower bound: the filtered searches cover the typed year and every later one.
QString primoGiorno(const QString &anno)
{
    return anno + QStringLiteral("-01-01");
}
} // namespace

Interrogazione QueryEmailPredefinita()
{
    // The messages with a filed document of type "email", each once: asked
    // of every message (the link index answers it) rather than joined and
    // made distinct again.
    return {QStringLiteral("SELECT '*' AS Allegato, email.Id AS Id, email.Mittente AS Mittente, "
                           "email.Oggetto AS Oggetto, email.Data AS data, email.Testo AS Testo FROM email "
                           "WHERE EXISTS (SELECT 1 FROM Posta WHERE Posta.IdEmail = email.Id AND Posta.tipo = 'email') "
                           "ORDER BY email.Data DESC"),
            {}};
}

Interrogazione QueryEmailFiltro(const QString &testo, const QString &anno)
{
    // Qualified: Posta has a Mittente and a data of its own.
    QStringList parti;
    QVariantList valori;
    // A match in any one of the three columns is enough, and the three groups of values are
    // appended in the same order as their conditions.
    for (const char *colonna : {"email.Mittente", "email.Oggetto", "email.Testo"}) {
        const CondizioneSql c = ConfrontaSenzaMaiuscole(QLatin1String(colonna), testo, Confronto::Contiene);
        parti << QLatin1Char('(') + c.sql + QLatin1Char(')');
        valori << c.valori;
    }
    return {QString::fromUtf8(ColonneEmail) + QStringLiteral(" WHERE (") + parti.join(QStringLiteral(" OR "))
                + QStringLiteral(") AND email.Data >= ? ORDER BY email.Data DESC"),
            valori << primoGiorno(anno)};
}

Interrogazione QueryMessaggio(qint64 id)
{
    return {QStringLiteral("SELECT Mittente, Oggetto, Testo FROM email WHERE Id = ?"), {id}};
}

Interrogazione QueryAllegati(qint64 id)
{
    return {QStringLiteral("SELECT Stampa FROM Posta WHERE IdEmail = ?"), {id}};
}

// DESC applies to NrLDV alone; DataLDV and NrBD stay ascending.
Interrogazione QueryTrasportiPredefinita()
{
    // The batches with a filed transport document, each once.
    return {QString::fromUtf8(ColonneTrasporti)
                + QStringLiteral(" FROM email WHERE EXISTS (SELECT 1 FROM Posta WHERE Posta.IdEmail = email.Id "
                                 "AND Posta.tipo = 'LDV') ORDER BY email.DataLDV, email.NrBD, email.NrLDV DESC"),
            {}};
}

Interrogazione QueryTrasportiFiltro(const QString &filtro, const QString &valore, const QString &anno)
{
    CondizioneSql condizione;
    QString data = QStringLiteral("email.DataLDV");
    QString ordine = QStringLiteral("email.DataLDV, email.NrBD, email.NrLDV DESC");
    // "0" matches the borderò number by prefix and filters and orders on DataBD; "1" matches the
    // LDV number by prefix; "2" matches the sender reference anywhere in it.
    if (filtro == QLatin1String("0")) {
        condizione = ConfrontaSenzaMaiuscole(QStringLiteral("email.NrBD"), valore, Confronto::IniziaCon);
        data = QStringLiteral("email.DataBD");
        ordine = QStringLiteral("email.DataBD, email.NrBD, email.NrLDV DESC");
    } else if (filtro == QLatin1String("1")) {
        condizione = ConfrontaSenzaMaiuscole(QStringLiteral("email.NrLDV"), valore, Confronto::IniziaCon);
    } else if (filtro == QLatin1String("2")) {
        condizione = ConfrontaSenzaMaiuscole(QStringLiteral("email.RifMitt"), valore, Confronto::Contiene);
    } else {
        // Any other filter gives the default list, ignoring valore and anno.
        return QueryTrasportiPredefinita();
    }
    return {QString::fromUtf8(ColonneTrasporti) + QStringLiteral(" FROM email WHERE ") + condizione.sql
                + QStringLiteral(" AND ") + data + QStringLiteral(" >= ? ORDER BY ") + ordine,
            condizione.valori << primoGiorno(anno)};
}

qint64 IdDaTesto(const QString &testo)
{
    bool ok = false;
    const qint64 id = testo.toLongLong(&ok);
    // toLongLong accepts a leading '+', so it is refused here: "42" gives 42, while "+42", "-3",
    // "" and "4a" give -1.
    return ok && id >= 0 && !testo.startsWith(QLatin1Char('+')) ? id : -1;
}
