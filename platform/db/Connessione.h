#pragma once

#include "Errore.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

struct sqlite3;

// One connection to the archive database named by a connection string.
// Opening never creates a missing file; every failure is thrown as Errore.
// Every connection of the program is made here and gets the same rules
// (piega() for comparing letters without case among them).
// The destructor rolls back an open transaction and closes the connection.
class Connessione
{
public:
    enum class Accesso { LetturaScrittura, SolaLettura };

    explicit Connessione(const QString &stringaConnessione, Accesso accesso = Accesso::LetturaScrittura);
    ~Connessione();
    Connessione(const Connessione &) = delete;
    Connessione &operator=(const Connessione &) = delete;

    // Creates a new, empty database file and opens it; refuses an existing file.
    static void CreaFile(const QString &percorso);

    QSqlDatabase db() const;
    // SQLite itself, for reading many rows without Qt's per-value copies.
    sqlite3 *handle() const;
    const QString &percorso() const { return m_percorso; }

    // BEGIN IMMEDIATE: the write lock is taken at once, so two stations never
    // read the same counter.
    void IniziaTransazione();
    void ConfermaTransazione();
    // Never throws; does nothing outside a transaction.
    void AnnullaTransazione();
    bool InTransazione() const { return m_inTransazione; }

    // Prepares and runs one statement with bound values.
    QSqlQuery Esegui(const QString &sql, const QVariantList &valori = {});

private:
    Connessione(const QString &percorso, Accesso accesso, bool crea);
    void apri(const QString &percorso, Accesso accesso, bool crea, bool recuperaGiornale = true);

    QString m_nome;
    QString m_percorso;
    bool m_inTransazione = false;
};

// The Errore for a failed query or connection.
Errore ErroreDa(const class QSqlError &errore);
