#include "Connessione.h"

#include "PiegaMaiuscole.h"
#include "StringaConnessione.h"

#include <QAtomicInteger>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QUrl>

#include <sqlite3.h>

namespace
{
QString nuovoNome()
{
    // One counter for the whole process, atomic so connections opened on different threads never
    // get the same name; relaxed order is enough because only uniqueness matters.
    static QAtomicInteger<quint64> contatore;
    return QStringLiteral("dossarin-%1").arg(contatore.fetchAndAddRelaxed(1));
}

// The failures of opening a file, told in the user's words.
Errore erroreApertura(const QSqlError &e, const QString &percorso)
{
    bool ok = false;
    // Only the low byte is compared, so extended result codes count as their primary code; a
    // non-numeric native code leaves ok false and falls through to ErroreDa.
    const int codice = e.nativeErrorCode().toInt(&ok) & 0xff;
    if (ok && codice == 26) // SQLITE_NOTADB
        return Errore(ErroreDatabase, QStringLiteral("Il file '%1' non è un database valido.").arg(percorso));
    if (ok && codice == 14) // SQLITE_CANTOPEN
        return Errore(ErroreDatabase, QStringLiteral("Impossibile aprire il database '%1'.").arg(percorso));
    return ErroreDa(e);
}

QString testoErrore(const QSqlError &e)
{
    QString t = e.databaseText().trimmed();
    if (t.isEmpty())
        t = e.text().trimmed();
    return t;
}
} // namespace

Errore ErroreDa(const QSqlError &errore)
{
    // SQLITE_CONSTRAINT and its extended codes end with 19 in the low byte.
    bool ok = false;
    const int codice = errore.nativeErrorCode().toInt(&ok);
    // For example 2067 (SQLITE_CONSTRAINT_UNIQUE) & 0xff = 19, so a unique-key violation also maps
    // to ErroreVincolo.
    const bool vincolo = ok && (codice & 0xff) == 19;
    return Errore(vincolo ? ErroreVincolo : ErroreDatabase, testoErrore(errore));
}

Connessione::Connessione(const QString &stringaConnessione, Accesso accesso)
{
    const QString percorso = PercorsoDaStringaConnessione(stringaConnessione);
    if (percorso.isEmpty())
        throw Errore(ErroreDatabase, QStringLiteral("Stringa di connessione non valida."));
    // isFile rejects both a missing path and a directory, before SQLite is asked.
    if (!QFileInfo(percorso).isFile())
        throw Errore(ErroreDatabase, QStringLiteral("Impossibile trovare il file '%1'.").arg(percorso));
    apri(percorso, accesso, false);
}

void Connessione::CreaFile(const QString &percorso)
{
    if (QFileInfo::exists(percorso))
        throw Errore(ErroreDatabase, QStringLiteral("Il file '%1' esiste già.").arg(percorso));
    // The temporary is opened with mode=rwc, the only mode that creates a file, and its destructor
    // closes it at the end of the statement.
    Connessione c(percorso, Accesso::LetturaScrittura, true);
}

Connessione::Connessione(const QString &percorso, Accesso accesso, bool crea)
{
    apri(percorso, accesso, crea);
}

void Connessione::apri(const QString &percorso, Accesso accesso, bool crea, bool recuperaGiornale)
{
    m_percorso = percorso;
    m_nome = nuovoNome();
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_nome);
    QUrl url = QUrl::fromLocalFile(QFileInfo(percorso).absoluteFilePath());
    const bool soloLettura = accesso == Accesso::SolaLettura;
    // rwc only when creating, otherwise rw, so an ordinary open of a file that vanished fails
    // instead of making an empty one.
    url.setQuery(QStringLiteral("mode=") + (soloLettura ? QStringLiteral("ro") : crea ? QStringLiteral("rwc") : QStringLiteral("rw")));
    db.setDatabaseName(url.toString(QUrl::FullyEncoded));
    // A statement waits up to 30 seconds for another station's lock before failing as busy.
    QString opzioni = QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=30000");
    if (soloLettura)
        opzioni += QStringLiteral(";QSQLITE_OPEN_READONLY");
    db.setConnectOptions(opzioni);
    if (!db.open()) {
        const Errore e = erroreApertura(db.lastError(), percorso);
        // The local handle is dropped before removeDatabase, which would otherwise find the
        // connection still in use.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_nome);
        throw e;
    }
    bool giornaleCaldo = false;
    try {
        // Fails at once on a file that is not a database.
        QSqlQuery prova(db);
        // SQLite opens files lazily, so open() succeeds even on a non-database; this first read
        // forces the header to be checked.
        if (!prova.exec(QStringLiteral("PRAGMA schema_version"))) {
            bool ok = false;
            const int codice = prova.lastError().nativeErrorCode().toInt(&ok) & 0xff;
            // A station killed mid-commit left a hot journal that only a writer can roll back.
            if (!(soloLettura && recuperaGiornale && ok && codice == 8)) // SQLITE_READONLY
                throw erroreApertura(prova.lastError(), percorso);
            giornaleCaldo = true;
        }
        prova = QSqlQuery();
        if (!giornaleCaldo && !RegistraPiega(handle()))
            throw Errore(ErroreDatabase, QStringLiteral("Impossibile preparare la connessione al database '%1'.").arg(percorso));
        if (!soloLettura) {
            Esegui(QStringLiteral("PRAGMA journal_mode=DELETE"));
            Esegui(QStringLiteral("PRAGMA synchronous=FULL"));
        }
    } catch (...) {
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_nome);
        throw;
    }
    if (giornaleCaldo) {
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_nome);
        { Connessione scrittura(percorso, Accesso::LetturaScrittura, false); } // never creates the file
        apri(percorso, accesso, crea, false);
    }
}

Connessione::~Connessione()
{
    AnnullaTransazione();
    {
        // false fetches the registered connection without reopening it; the inner scope drops this
        // copy before removeDatabase.
        QSqlDatabase db = QSqlDatabase::database(m_nome, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_nome);
}

QSqlDatabase Connessione::db() const
{
    return QSqlDatabase::database(m_nome, false);
}

sqlite3 *Connessione::handle() const
{
    const QVariant h = db().driver()->handle();
    // The type name guards the cast from QVariant; a null pointer means the connection is closed.
    if (qstrcmp(h.typeName(), "sqlite3*") != 0 || !*static_cast<sqlite3 *const *>(h.constData()))
        throw Errore(ErroreDatabase, QStringLiteral("Connessione al database non disponibile."));
    return *static_cast<sqlite3 *const *>(h.constData());
}

void Connessione::IniziaTransazione()
{
    Esegui(QStringLiteral("BEGIN IMMEDIATE"));
    // Set only after BEGIN succeeded; likewise the flag is cleared only after COMMIT succeeded, so
    // a failed commit is still rolled back later.
    m_inTransazione = true;
}

void Connessione::ConfermaTransazione()
{
    Esegui(QStringLiteral("COMMIT"));
    m_inTransazione = false;
}

void Connessione::AnnullaTransazione()
{
    if (!m_inTransazione)
        return;
    // Cleared first and the ROLLBACK result ignored, so the call never throws and rolls back at
    // most once.
    m_inTransazione = false;
    QSqlQuery q(db());
    q.exec(QStringLiteral("ROLLBACK"));
}

QSqlQuery Connessione::Esegui(const QString &sql, const QVariantList &valori)
{
    QSqlQuery q(db());
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw ErroreDa(q.lastError());
    // Values bind by position, in the order of the "?" in sql.
    for (const QVariant &v : valori)
        q.addBindValue(v);
    if (!q.exec())
        throw ErroreDa(q.lastError());
    return q;
}
