/*
 * Reads, checks and rewrites the single counter row of the Protocollo table. SalvaProtocollo turns
 * the typed texts into numbers and opens a transaction. It then reads the stored row through leggi
 * and asks DecidiProtocollo whether the pair may replace it. It also refuses a pair whose next
 * number is already in use, and only then writes and commits. The readers take the row leniently,
 * so a damaged row can still be shown and replaced.
 */
#include "ModificaProtocollo.h"

#include "Connessione.h"
#include "Orologio.h"

#include <QRegularExpression>
#include <QSqlQuery>

#include <limits>

namespace
{
// A whole number of digits only, within [minimo, massimo].
std::optional<qint64> intero(const QString &testo, qint64 minimo, qint64 massimo)
{
    // At most 18 digits keeps toLongLong inside qint64, so the range test sees the true value; a
    // signed text such as "-1" or "+5" does not match.
    static const QRegularExpression cifre(QStringLiteral("^[0-9]{1,18}$"));
    const QString t = testo.trimmed();
    if (!cifre.match(t).hasMatch())
        return std::nullopt;
    const qint64 n = t.toLongLong();
    if (n < minimo || n > massimo)
        return std::nullopt;
    return n;
}

// Unlike the filing's reading, an empty or broken number reads as 0: this
// window is where the user repairs such a row.
std::optional<ContatoreProtocollo> leggiRiga(Connessione &c)
{
    QSqlQuery q = c.Esegui(QStringLiteral("SELECT Numero, anno FROM Protocollo LIMIT 1"));
    if (!q.next())
        return std::nullopt;
    ContatoreProtocollo letto;
    bool ok = false;
    // A number outside qint32 is also left at the default, the same as a broken one.
    const qint64 numero = q.value(0).toLongLong(&ok);
    if (ok && numero >= std::numeric_limits<qint32>::min() && numero <= std::numeric_limits<qint32>::max())
        letto.Numero = static_cast<qint32>(numero);
    // A NULL year becomes an empty text rather than a conversion of NULL.
    letto.anno = q.value(1).isNull() ? QString() : q.value(1).toString();
    return letto;
}

std::optional<RigaProtocollo> leggi(Connessione &c)
{
    const std::optional<ContatoreProtocollo> letto = leggiRiga(c);
    if (!letto)
        return std::nullopt;
    bool ok = false;
    // Example: " 2024" reads 2024, while "" or "abc" gives 0, which is below any year
    // SalvaProtocollo accepts, so such a stored year never blocks a save.
    const qint64 anno = letto->anno.trimmed().toLongLong(&ok);
    return RigaProtocollo{letto->Numero, ok ? anno : 0};
}

EsitoProtocollo rifiuto(const QString &testo)
{
    EsitoProtocollo e;
    e.Messaggio = testo;
    e.IconaMessaggio = Icona::Esclamativa;
    return e;
}
} // namespace

// Example with 120/2024 stored: 121/2023 gives Aggiorna, 120/2023 gives AnnoIndietro, 50/2025
// gives Aggiorna and 50/2024 gives NumeroInferiore; an empty table always gives Inserisci.
DecisioneProtocollo DecidiProtocollo(const std::optional<RigaProtocollo> &registrata, qint64 numero, qint64 anno)
{
    if (!registrata)
        return DecisioneProtocollo::Inserisci;
    const qint64 n = registrata->Numero;
    const qint64 y = registrata->Anno;
    if (numero > n)
        return DecisioneProtocollo::Aggiorna;
    if (numero == n)
        return anno >= y ? DecisioneProtocollo::Aggiorna : DecisioneProtocollo::AnnoIndietro;
    return anno > y ? DecisioneProtocollo::Aggiorna : DecisioneProtocollo::NumeroInferiore;
}

EsitoProtocollo SalvaProtocollo(const QString &stringaConnessione, const QString &testoNumero, const QString &testoAnno)
{
    // The bounds fit qint32, so the later casts keep the value.
    const auto numero = intero(testoNumero, 0, std::numeric_limits<qint32>::max());
    if (!numero)
        return rifiuto(QStringLiteral("Il numero di protocollo deve essere un numero intero compreso tra 0 e %1.")
                           .arg(std::numeric_limits<qint32>::max()));
    const auto anno = intero(testoAnno, AnnoMinimo, AnnoMassimo);
    if (!anno)
        return rifiuto(QStringLiteral("L'anno deve essere un numero intero compreso tra %1 e %2.")
                           .arg(AnnoMinimo)
                           .arg(AnnoMassimo));
    try {
        Connessione c(stringaConnessione);
        // The write lock first, so no filing takes a number between the check and the write.
        c.IniziaTransazione();
        const std::optional<RigaProtocollo> registrata = leggi(c);
        switch (DecidiProtocollo(registrata, *numero, *anno)) {
        case DecisioneProtocollo::AnnoIndietro:
            return rifiuto(QStringLiteral("Impossibile portare indietro l'anno del protocollo"));
        case DecisioneProtocollo::NumeroInferiore:
            // registrata is set here, because NumeroInferiore only comes from a stored row.
            return rifiuto(QStringLiteral("Impossibile modificare il protocollo assegnandogli un valore inferiore a: ")
                           + QString::number(registrata->Numero) + QLatin1Char('/')
                           + QString::number(registrata->Anno));
        case DecisioneProtocollo::Inserisci:
        case DecisioneProtocollo::Aggiorna:
            break;
        }
        // The decision alone lets a lower number through with an earlier
        // year; the next filing would then take a number already given.
        const std::optional<NumeroProtocollo> prossimo
            = ProssimoProtocollo({static_cast<qint32>(*numero), QString::number(*anno)}, Oggi().year());
        // Example: 121/2023 passes the decision against a stored 120/2024; if the number the next
        // filing would take is one a row already holds, the save stops before anything is written.
        if (prossimo && ProtocolloUsato(c, prossimo->Testo()))
            return rifiuto(QStringLiteral("Impossibile impostare il protocollo a %1/%2: il prossimo documento "
                                          "archiviato riceverebbe il numero %3, già assegnato a un altro documento.")
                               .arg(*numero)
                               .arg(*anno)
                               .arg(prossimo->Testo()));
        // Both values fit qint32: the number through its bound, the year through AnnoMinimo and
        // AnnoMassimo.
        ScriviProtocollo(c, static_cast<qint32>(*numero), static_cast<qint32>(*anno));
        c.ConfermaTransazione();
    } catch (const Errore &e) {
        EsitoProtocollo esito;
        esito.Messaggio = e.Testo();
        esito.IconaMessaggio = Icona::Critica;
        return esito;
    }
    EsitoProtocollo esito;
    esito.Accettato = true;
    esito.Numero = static_cast<qint32>(*numero);
    esito.Anno = static_cast<qint32>(*anno);
    return esito;
}

std::optional<ContatoreProtocollo> CaricaProtocollo(const QString &stringaConnessione)
{
    Connessione c(stringaConnessione, Connessione::Accesso::SolaLettura);
    return leggiRiga(c);
}

QString TestoUltimoProtocollo(const QString &stringaConnessione)
{
    try {
        const std::optional<ContatoreProtocollo> letto = CaricaProtocollo(stringaConnessione);
        // Example: 120 with year text "2024" gives "120/2024"; a stored year that is not a number
        // is shown as it is.
        return letto ? QString::number(letto->Numero) + QLatin1Char('/') + letto->anno : QString();
    } catch (const Errore &) {
        return {};
    }
}
