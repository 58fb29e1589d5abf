/*
 * Builds the parameterized SQL over the Posta table for the two document search windows, and reads
 * the archive's type list that sets the starting mode and fills the type box. QueryDocumenti picks
 * output names for each mode and espressione turns each name into a column expression.
 * aggiungiUguale adds case-insensitive equality tests and appends their values to the parameter
 * list in the same order as their placeholders.
 */
#include "QueryDocumenti.h"

#include "ConfrontoSenzaMaiuscole.h"
#include "Connessione.h"
#include "DateDb.h"

namespace
{
// Output name (the lookup's heading) -> expression.
QString espressione(const QString &nome)
{
    if (nome == QLatin1String("Stampa"))
        return QStringLiteral("Posta.Stampa AS Stampa");
    if (nome == QLatin1String("Tipo"))
        return QStringLiteral("Posta.tipo AS Tipo");
    if (nome == QLatin1String("Num_Documento"))
        return QStringLiteral("Posta.NumDoc AS Num_Documento");
    if (nome == QLatin1String("data"))
        return QStringLiteral("Posta.data AS data");
    // SQLite's strftime takes the year of the stored date, and the cast makes it an integer.
    if (nome == QLatin1String("anno"))
        return QStringLiteral("CAST(strftime('%Y', Posta.data) AS INTEGER) AS anno");
    if (nome == QLatin1String("dataArchivio"))
        return QStringLiteral("Posta.DataArchivio AS dataArchivio");
    if (nome == QLatin1String("Clien_Forn"))
        return QStringLiteral("Posta.Codice AS Clien_Forn");
    if (nome == QLatin1String("Percorso"))
        return QStringLiteral("Posta.Percorso AS Percorso");
    // Any name not matched above, email included, falls through to the email column.
    return QStringLiteral("Posta.email AS email");
}

// Accented letters too are compared without case ("città" finds "CITTÀ").
void aggiungiUguale(QStringList &condizioni, QVariantList &parametri, const QString &colonna, const QString &valore)
{
    const CondizioneSql uguale = ConfrontaSenzaMaiuscole(colonna, valore, Confronto::Uguale);
    condizioni << uguale.sql;
    parametri << uguale.valori;
}

QString colonne(const QStringList &nomi)
{
    QStringList parti;
    for (const QString &n : nomi)
        parti.append(espressione(n));
    return parti.join(QStringLiteral(", "));
}
} // namespace

Interrogazione QueryDocumenti(FinestraDocumenti finestra, const CriteriDocumenti &c)
{
    const QString tipo = c.tipo.trimmed();
    const bool tutti = tipo == QLatin1String(ValoreTutti);
    const bool selezione = finestra == FinestraDocumenti::SelStampe;
    // The selection window reads the type back from every statement.
    const bool conTipo = tutti || selezione;

    QStringList nomi{QStringLiteral("Stampa")};
    // Tipo is listed for all types, for the selection window and for mode 5; otherwise every row's
    // type equals the one searched for.
    if (conTipo || c.modo == ModoSenzaTipi)
        nomi.append(QStringLiteral("Tipo"));
    QStringList condizioni;
    QVariantList parametri;
    QString ordine;
    const QString dataArchivio = QStringLiteral("dataArchivio");

    switch (c.modo) {
    // Mode 5 returns at once: only the date range applies, with no type, number or code test.
    case ModoSenzaTipi:
        nomi << QStringLiteral("data") << QStringLiteral("Percorso") << QStringLiteral("email");
        condizioni << QStringLiteral("Posta.data BETWEEN ? AND ?");
        parametri << DataIso(c.inizio) << DataIso(c.fine);
        return {QStringLiteral("SELECT ") + colonne(nomi) + QStringLiteral(" FROM Posta WHERE ")
                    + condizioni.join(QStringLiteral(" AND ")) + QStringLiteral(" ORDER BY Posta.tipo, Posta.data"),
                parametri};
    case ModoPerNumero:
        nomi << QStringLiteral("Num_Documento") << QStringLiteral("anno");
        // The year's first and last day: the same test as the year of the
        // date on ISO text, and one an index answers.
        condizioni << QStringLiteral("Posta.data BETWEEN ? AND ?");
        // The year is used as typed, untrimmed.
        parametri << c.anno + QStringLiteral("-01-01") << c.anno + QStringLiteral("-12-31");
        aggiungiUguale(condizioni, parametri, QStringLiteral("Posta.NumDoc"), c.numero.trimmed());
        ordine = tutti ? QStringLiteral("Posta.tipo, Posta.data") : QStringLiteral("Posta.data, Posta.NumDoc");
        break;
    case ModoPerArchiviazione:
        // dataArchivio replaces data here, and it is the column the bulk copy's row reader prefers
        // for the list date.
        nomi << QStringLiteral("Num_Documento") << dataArchivio;
        condizioni << QStringLiteral("Posta.DataArchivio BETWEEN ? AND ?");
        parametri << DataIso(c.inizio) << DataIso(c.fine);
        ordine = tutti ? QStringLiteral("Posta.tipo, Posta.Stampa, Posta.DataArchivio")
                       : QStringLiteral("Posta.Stampa, Posta.DataArchivio");
        break;
    // Mode 1, mode 3 and any other value land here; mode 3 differs only in its order when all
    // types are searched and in its code test below.
    default:
        nomi << QStringLiteral("Num_Documento") << QStringLiteral("data");
        condizioni << QStringLiteral("Posta.data BETWEEN ? AND ?");
        parametri << DataIso(c.inizio) << DataIso(c.fine);
        if (c.modo == ModoPerCodice) {
            ordine = tutti ? QStringLiteral("Posta.tipo, Posta.data") : QStringLiteral("Posta.data, Posta.NumDoc");
        } else {
            ordine = tutti ? QStringLiteral("Posta.tipo, Posta.Stampa, Posta.data")
                           : QStringLiteral("Posta.data, Posta.NumDoc");
        }
        break;
    }
    // Every mode but 5 ends with these three. Example: mode 2 in the selection window with one
    // type gives Stampa, Tipo, Num_Documento, anno, Clien_Forn, Percorso, email, with tests on the
    // year range, then NumDoc, then tipo.
    nomi << QStringLiteral("Clien_Forn") << QStringLiteral("Percorso") << QStringLiteral("email");
    if (!tutti)
        aggiungiUguale(condizioni, parametri, QStringLiteral("Posta.tipo"), tipo);
    if (c.modo == ModoPerCodice)
        aggiungiUguale(condizioni, parametri, QStringLiteral("Posta.Codice"), c.codice.trimmed());
    return {QStringLiteral("SELECT ") + colonne(nomi) + QStringLiteral(" FROM Posta WHERE ")
                + condizioni.join(QStringLiteral(" AND ")) + QStringLiteral(" ORDER BY ") + ordine,
            parametri};
}

QVariantList LeggiTipi(const QString &stringaConnessione)
{
    Connessione c(stringaConnessione, Connessione::Accesso::SolaLettura);
    // Only column 0 is read, and each row gives one type.
    QSqlQuery q = c.Esegui(ElencoSenzaMaiuscole(QStringLiteral("Posta"), QStringLiteral("tipo"), QStringLiteral("tipo"),
                                                Vuoti::Compresi));
    QVariantList tipi;
    while (q.next())
        tipi.append(q.value(0));
    return tipi;
}

qint16 ModoDaTipi(const QVariantList &tipi)
{
    for (const QVariant &t : tipi) {
        // A type counts only if it is neither Null nor empty: [Null, ""] gives 5, while [Null,
        // "A"] gives 1.
        if (!t.isNull() && !t.toString().isEmpty())
            return ModoPerData;
    }
    return ModoSenzaTipi;
}

QStringList VociTipo(const QVariantList &tipi)
{
    // An archive with no rows gives an empty box, not a lone ValoreTutti.
    if (tipi.isEmpty())
        return {};
    QStringList voci{QLatin1String(ValoreTutti)};
    for (const QVariant &t : tipi) {
        // Null is skipped, but an empty type stays as an empty item: [Null, "", "A"] gives
        // ValoreTutti, "", "A".
        if (!t.isNull())
            voci.append(t.toString());
    }
    return voci;
}
