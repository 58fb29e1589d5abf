/*
 * Builds the parameterised statements of the archive searches and checks the criteria a search
 * window collected before they reach those statements. CostruisciQuery reads the variant's
 * criterion kind from VarianteDi and collects WHERE conditions and their bound values in
 * placeholder order. It then selects the variant's own first columns and the ten shared ones, from
 * Posta left-joined to anagrafica, and appends the order chosen by ordine. ControllaCriteri
 * returns the message to show, or an empty text when the same criteria can go to CostruisciQuery.
 * QueryModifica reuses the column list and join, CaricaElenco reads the drop-down values, and
 * PercorsoFileArchiviato resolves a chosen row's file.
 */
#include "QueryRicerca.h"

#include "ConfrontoSenzaMaiuscole.h"
#include "Connessione.h"
#include "DateDb.h"
#include "Percorsi.h"

#include <QHash>
#include <QRegularExpression>

namespace
{
// Output name (the list heading) -> expression. Every column is qualified:
// the outside program's Posta may carry columns that anagrafica has too.
const QHash<QString, QString> &espressioni()
{
    // Built once, on the first call, and shared by every query. The keys are the names the
    // variants list in their colonne; DataArchivio and Data_Archiviazione give the same column
    // under two aliases.
    static const QHash<QString, QString> e = {
        {"Stampa", "Posta.Stampa AS Stampa"},
        {"Data_Archiviazione", "Posta.DataArchivio AS Data_Archiviazione"},
        {"DataArchivio", "Posta.DataArchivio AS DataArchivio"},
        {"Descrizione", "Posta.Nota AS Descrizione"},
        {"Protocollo", "Posta.Protocollo AS Protocollo"},
        {"TipoDoc", "Posta.tipo AS TipoDoc"},
        {"Argomento", "Posta.Argomento AS Argomento"},
        {"NumDoc", "Posta.NumDoc AS NumDoc"},
        {"Data_Doc", "Posta.data AS Data_Doc"},
        {"Mittente", "Posta.Mittente AS Mittente"},
        {"Destinatario", "Posta.Dest AS Destinatario"},
        {"Data_Sped", "Posta.DataSped AS Data_Sped"},
        {"Data_Ric", "Posta.DataRic AS Data_Ric"},
    };
    return e;
}

// Columns 12-21, the same in every archive search.
const char *const ColonneFinali =
    "Posta.Codice AS Codice, anagrafica.RagSoc AS RagSoc, anagrafica.Contatto AS Contatto, "
    "anagrafica.email AS email, anagrafica.TelCasa AS TelCasa, anagrafica.TelUfficio AS TelUfficio, "
    "anagrafica.Cellulare AS Cellulare, anagrafica.fax AS fax, Posta.Percorso AS Percorso, "
    "anagrafica.id AS id";

// Every archive row, with empty contact columns when it has none.
const char *const Origine = " FROM Posta LEFT JOIN anagrafica ON anagrafica.id = Posta.IdAnagrafica";

// Two placeholders, start then end, both included by BETWEEN. The period search, the text search's
// year and QueryModifica all use it.
const char *const CondizionePeriodo = "Posta.DataArchivio BETWEEN ? AND ?";

// The first columns keep the given order, and the shared ten follow them. With twelve first
// columns, Percorso lands at index 20 (PosizionePercorso) and anagrafica.id at 21, for 22 in all.
QString elencoColonne(const QStringList &prime)
{
    QStringList parti;
    for (const QString &nome : prime)
        parti.append(espressioni().value(nome));
    parti.append(QLatin1String(ColonneFinali));
    return parti.join(QStringLiteral(", "));
}

// A plain, case-sensitive comparison: "tutti" typed in lower case is searched as a real value.
bool tutti(const QString &valore)
{
    return valore == QLatin1String(ValoreTutti);
}

// For example, a variant column "tipo" gives "Posta.tipo".
QString colonna(Ricerca r)
{
    return QStringLiteral("Posta.") + QLatin1String(VarianteDi(r).colonna);
}

// The condition's text and its values are appended together, so the bound values stay in the order
// the conditions are later joined.
void aggiungi(QStringList &condizioni, QVariantList &parametri, const CondizioneSql &condizione)
{
    condizioni.append(condizione.sql);
    parametri << condizione.valori;
}

// The last return covers a value outside the three enumerators, which is treated as exact.
Confronto confronto(Corrispondenza corrispondenza)
{
    switch (corrispondenza) {
    case Corrispondenza::Esatta: return Confronto::Uguale;
    case Corrispondenza::IniziaCon: return Confronto::IniziaCon;
    case Corrispondenza::Contiene: return Confronto::Contiene;
    }
    return Confronto::Uguale;
}

// Start then end as ISO text, matching the two placeholders of CondizionePeriodo.
void aggiungiPeriodo(QStringList &condizioni, QVariantList &parametri, const CriteriRicerca &c)
{
    condizioni.append(QLatin1String(CondizionePeriodo));
    parametri << DataIso(c.inizio) << DataIso(c.fine);
}

// Rows of one chosen value are ordered by date alone: "CITTÀ" and "Città"
// are the same value, and their rows are not split by spelling.
QString ordine(Ricerca r, const CriteriRicerca &c)
{
    // Example: TipoDoc with "Tutti" and the period on gives "Posta.tipo, Posta.DataArchivio". With
    // a chosen type and the period off it gives nothing, and no ORDER BY is written.
    const QString perData = QStringLiteral("Posta.DataArchivio");
    const QString perColonna = tutti(c.valore) ? colonna(r) + QStringLiteral(", ") : QString();
    switch (r) {
    case Ricerca::DataArch:
        return perData;
    case Ricerca::TipoDoc:
        if (c.periodo)
            return perColonna + perData;
        return tutti(c.valore) ? colonna(r) : QString();
    case Ricerca::Argomento:
        return perColonna + perData;
    case Ricerca::Mitt:
    case Ricerca::Dest:
        // Sender and recipient lists under "Tutti" group by document type, not by the searched
        // column.
        return (tutti(c.valore) ? QStringLiteral("Posta.tipo, ") : QString()) + perData;
    case Ricerca::Protocollo:
    case Ricerca::Descrizione:
    case Ricerca::NomeDoc:
        return {};
    }
    return {};
}
} // namespace

bool AnnoValido(const QString &anno)
{
    // anchoredPattern makes the whole text match, so five digits, a sign or a space all fail.
    static const QRegularExpression quattroCifre(QRegularExpression::anchoredPattern(QStringLiteral("[0-9]{4}")));
    return quattroCifre.match(anno).hasMatch();
}

// The checks run in order. Period variants need nothing. An empty value gets the variant's
// message, except the exact-note case. The year is checked only for the protocol and text kinds,
// the two that write it into their conditions.
QString ControllaCriteri(Ricerca ricerca, const CriteriRicerca &criteri)
{
    const VarianteRicerca &v = VarianteDi(ricerca);
    if (v.criterio == TipoCriterio::Periodo)
        return {};
    // An empty exact phrase finds the filings without a note; every other
    // empty criterion would find nothing useful.
    const bool senzaNota = ricerca == Ricerca::Descrizione && criteri.corrispondenza == Corrispondenza::Esatta;
    if (criteri.valore.isEmpty() && !senzaNota)
        return QLatin1String(v.messaggioVuoto);
    if ((v.criterio == TipoCriterio::Protocollo || v.criterio == TipoCriterio::Testo) && !AnnoValido(criteri.anno))
        return QString::fromUtf8(MessaggioAnnoNonValido);
    return {};
}

// Example for the protocol kind: number 15 binds the single value "15/" followed by the four year
// digits.
Interrogazione CostruisciQuery(Ricerca ricerca, const CriteriRicerca &c)
{
    const VarianteRicerca &v = VarianteDi(ricerca);
    QStringList condizioni;
    QVariantList parametri;
    switch (v.criterio) {
    case TipoCriterio::Periodo:
        aggiungiPeriodo(condizioni, parametri, c);
        break;
    case TipoCriterio::Protocollo:
        condizioni.append(colonna(ricerca) + QStringLiteral(" = ?"));
        parametri << c.valore + QLatin1Char('/') + c.anno;
        break;
    case TipoCriterio::ElencoPeriodoScelto:
    case TipoCriterio::ElencoPeriodo:
        // The value is compared with Uguale, without regard to case. ElencoPeriodo always adds the
        // period; ElencoPeriodoScelto adds it only when c.periodo is set.
        if (!tutti(c.valore))
            aggiungi(condizioni, parametri, ConfrontaSenzaMaiuscole(colonna(ricerca), c.valore, Confronto::Uguale));
        if (c.periodo || v.criterio == TipoCriterio::ElencoPeriodo)
            aggiungiPeriodo(condizioni, parametri, c);
        break;
    case TipoCriterio::Testo:
        // This branch binds no value: the IFNULL condition has no placeholder.
        if (c.corrispondenza == Corrispondenza::Esatta && c.valore.isEmpty()) {
            // A note never written may be Null rather than empty.
            condizioni.append(QStringLiteral("IFNULL(") + colonna(ricerca) + QStringLiteral(", '') = ''"));
        } else {
            aggiungi(condizioni, parametri, ConfrontaSenzaMaiuscole(colonna(ricerca), c.valore, confronto(c.corrispondenza)));
        }
        // The archiving year as its first and last day: on ISO dates the same
        // test as the year of the date, and one the date index can answer.
        // Written from the four digits, so even year 0000 bounds a real year.
        condizioni.append(QLatin1String(CondizionePeriodo));
        // Two bound texts: the year followed by -01-01, and the year followed by -12-31.
        parametri << c.anno + QStringLiteral("-01-01") << c.anno + QStringLiteral("-12-31");
        break;
    }

    QString sql = QStringLiteral("SELECT ") + elencoColonne(v.colonne) + QLatin1String(Origine);
    // ElencoPeriodoScelto with "Tutti" and the period off adds no condition, so the whole archive
    // is listed.
    if (!condizioni.isEmpty())
        sql += QStringLiteral(" WHERE ") + condizioni.join(QStringLiteral(" AND "));
    const QString perOrdine = ordine(ricerca, c);
    if (!perOrdine.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + perOrdine;
    return {sql, parametri};
}

Interrogazione QueryModifica(const QDate &inizio, const QDate &fine)
{
    // The period search's columns, the archiving date without its alias.
    QStringList prime = VarianteDi(Ricerca::DataArch).colonne;
    // Entry 1 of the period variant's list is swapped, so only the alias of the archiving date
    // changes. The statement has no ORDER BY.
    prime.replace(1, QStringLiteral("DataArchivio"));
    const QString sql = QStringLiteral("SELECT ") + elencoColonne(prime) + QLatin1String(Origine)
                        + QStringLiteral(" WHERE ") + QLatin1String(CondizionePeriodo);
    return {sql, {DataIso(inizio), DataIso(fine)}};
}

QStringList CaricaElenco(Ricerca ricerca, const QString &stringaConnessione)
{
    QString sql;
    // Only the four list variants have a statement. Any other variant returns an empty list before
    // a connection is opened.
    switch (ricerca) {
    case Ricerca::TipoDoc:
        sql = ElencoSenzaMaiuscole(QStringLiteral("Posta"), QStringLiteral("tipo"), QStringLiteral("tipo"));
        break;
    case Ricerca::Argomento:
        sql = ElencoSenzaMaiuscole(QStringLiteral("Posta"), QStringLiteral("Argomento"), QStringLiteral("Argomento"));
        break;
    case Ricerca::Mitt:
        sql = ElencoSenzaMaiuscole(QStringLiteral("Posta"), QStringLiteral("Mittente"), QStringLiteral("Mittente"));
        break;
    case Ricerca::Dest:
        sql = ElencoSenzaMaiuscole(QStringLiteral("Posta"), QStringLiteral("Dest"), QStringLiteral("Destinatario"));
        break;
    default:
        return {};
    }
    QStringList valori;
    Connessione c(stringaConnessione, Connessione::Accesso::SolaLettura);
    QSqlQuery q = c.Esegui(sql);
    while (q.next()) {
        // Null values are left out, so the box never shows an empty entry for them.
        if (!q.value(0).isNull())
            valori.append(q.value(0).toString());
    }
    return valori;
}

QString PercorsoFileArchiviato(const QString &stampa, const QString &percorso, const QString &cartellaDocumenti)
{
    // A name that NomeSemplice rejects gives an empty path before any folder is joined.
    if (!NomeSemplice(stampa))
        return {};
    return UnisciPercorso(percorso.isEmpty() ? cartellaDocumenti : percorso, stampa);
}
