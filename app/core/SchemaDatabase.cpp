#include "SchemaDatabase.h"

#include "Connessione.h"
#include "StringaConnessione.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace
{
const char *const TabellaAnagrafica =
    "CREATE TABLE anagrafica ("
    "id INTEGER PRIMARY KEY AUTOINCREMENT,"
    "Codice VARCHAR(15) NOT NULL COLLATE NOCASE,"
    "RagSoc VARCHAR(50) COLLATE NOCASE,"
    "Contatto VARCHAR(50) COLLATE NOCASE,"
    "email VARCHAR(100) COLLATE NOCASE,"
    "TelCasa VARCHAR(50),"
    "TelUfficio VARCHAR(50),"
    "Cellulare VARCHAR(50),"
    "fax VARCHAR(50),"
    "CLFR VARCHAR(1) COLLATE NOCASE)";

const char *const TabellaProtocollo = "CREATE TABLE Protocollo (Numero INTEGER, anno INTEGER)";

const char *const TabellaEmail =
    "CREATE TABLE email ("
    "Id INTEGER PRIMARY KEY AUTOINCREMENT,"
    "Mittente VARCHAR(255) COLLATE NOCASE,"
    "Oggetto VARCHAR(255) COLLATE NOCASE,"
    "Data DATE,"
    "Testo TEXT COLLATE NOCASE,"
    "NrBD VARCHAR(50) COLLATE NOCASE,"
    "DataBD DATE,"
    "NrLDV VARCHAR(50) COLLATE NOCASE,"
    "DataLDV DATE,"
    "RifMitt VARCHAR(50) COLLATE NOCASE,"
    "DataRifMitt DATE)";

// Columns of Posta that the program adds to the outside program's table,
// one statement each so that one existing column blocks none of the others.
const QStringList ColonnePostaAggiunte = {
    QStringLiteral("DataArchivio DATE"),
    QStringLiteral("Protocollo VARCHAR(50) COLLATE NOCASE"),
    QStringLiteral("Argomento VARCHAR(50) COLLATE NOCASE"),
    QStringLiteral("IdAnagrafica INTEGER"),
    QStringLiteral("Mittente VARCHAR(50) COLLATE NOCASE"),
    QStringLiteral("Dest VARCHAR(50) COLLATE NOCASE"),
    QStringLiteral("DataSped DATE"),
    QStringLiteral("DataRic DATE"),
    QStringLiteral("Nota VARCHAR(255) COLLATE NOCASE"),
    QStringLiteral("Percorso VARCHAR(255) COLLATE NOCASE"),
    QStringLiteral("IdEmail INTEGER"),
};

// The searched columns; NOCASE indexes also serve prefix LIKE searches, and
// the archiving date after a searched column serves its period searches.
const QStringList IndiciPosta = {
    QStringLiteral("Protocollo"), QStringLiteral("DataArchivio"), QStringLiteral("tipo, DataArchivio"),
    QStringLiteral("Argomento, DataArchivio"), QStringLiteral("Stampa"), QStringLiteral("Mittente, DataArchivio"),
    QStringLiteral("Dest, DataArchivio"), QStringLiteral("Nota"), QStringLiteral("IdEmail, tipo"),
    QStringLiteral("data"), QStringLiteral("tipo, data"), QStringLiteral("NumDoc"), QStringLiteral("Codice, data"),
};

// The mail search lists by date; the transport search by number prefix.
const QStringList IndiciEmail = {QStringLiteral("Data"), QStringLiteral("NrBD"), QStringLiteral("NrLDV")};

QString indice(const QString &colonne, const QString &tabella = QStringLiteral("Posta"))
{
    QString nome = colonne;
    nome.remove(QLatin1Char(' ')).replace(QLatin1Char(','), QLatin1Char('_'));
    return QStringLiteral("CREATE INDEX IF NOT EXISTS idx_%1_%2 ON %1(%3)").arg(tabella, nome, colonne);
}

void creaTabelle(const QString &percorso)
{
    Connessione c(CostruisciStringaConnessione(percorso));
    c.IniziaTransazione();
    c.Esegui(QStringLiteral(
        "CREATE TABLE Posta ("
        "Stampa VARCHAR(255) COLLATE NOCASE,"
        "tipo VARCHAR(20) COLLATE NOCASE,"
        "NumDoc VARCHAR(50) COLLATE NOCASE,"
        "data DATE,"
        "Codice VARCHAR(15) COLLATE NOCASE,"
        "email VARCHAR(100) COLLATE NOCASE)"));
    for (const QString &colonna : ColonnePostaAggiunte)
        c.Esegui(QStringLiteral("ALTER TABLE Posta ADD COLUMN ") + colonna);
    for (const QString &colonna : IndiciPosta)
        c.Esegui(indice(colonna));
    c.Esegui(QLatin1String(TabellaAnagrafica));
    c.Esegui(QLatin1String(TabellaProtocollo));
    c.Esegui(QLatin1String(TabellaEmail));
    for (const QString &colonna : IndiciEmail)
        c.Esegui(indice(colonna, QStringLiteral("email")));
    c.ConfermaTransazione();
}
} // namespace

void CreaDatabase(const QString &percorso)
{
    Connessione::CreaFile(percorso);
    try {
        creaTabelle(percorso);
    } catch (...) {
        // A file without its tables would never be completed: the next start
        // would find it and not create it again.
        QFile::remove(percorso);
        throw;
    }
}

void AggiornaDatabase(const QString &percorso)
{
    try {
        Connessione c(CostruisciStringaConnessione(percorso));
        auto prova = [&c](const QString &sql) {
            try {
                c.Esegui(sql);
            } catch (const Errore &) {
                // Already there, or a table of the outside program is missing.
            }
        };
        for (const QString &colonna : ColonnePostaAggiunte)
            prova(QStringLiteral("ALTER TABLE Posta ADD COLUMN ") + colonna);
        prova(QLatin1String(TabellaAnagrafica));
        prova(QStringLiteral("ALTER TABLE anagrafica ADD COLUMN CLFR VARCHAR(1) COLLATE NOCASE"));
        prova(QLatin1String(TabellaProtocollo));
        prova(QLatin1String(TabellaEmail));
        // Searches of an archive made before the indexes existed would read
        // every row; built once, at the first start that finds them missing.
        for (const QString &colonna : IndiciPosta)
            prova(indice(colonna));
        for (const QString &colonna : IndiciEmail)
            prova(indice(colonna, QStringLiteral("email")));
    } catch (const Errore &) {
        // A database that cannot be opened fails later in the window that uses it.
    }
}
