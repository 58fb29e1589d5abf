#pragma once

#include <QByteArrayView>
#include <QString>
#include <QVariant>
#include <QVariantList>

class Connessione;
struct sqlite3_stmt;

// A read-only, forward recordset: one statement with its bound values run on
// a Connessione (so every rule of the connection applies), positioned on the
// first record once opened. Cells are read straight from SQLite, so a long
// result never passes through a QVariant per cell. The recordset must not
// outlive its connection.
class Recordset
{
public:
    enum class TipoValore { Nullo, Intero, Reale, Testo, Binario };

    // Throws Errore when the statement cannot be prepared or run, when it is
    // more than one statement, returns no fields or would change the database.
    Recordset(Connessione &connessione, const QString &sql, const QVariantList &valori = {});
    ~Recordset();
    Recordset(const Recordset &) = delete;
    Recordset &operator=(const Recordset &) = delete;

    // Past the last record; at once for a statement without rows.
    bool Fine() const { return m_fine; }
    // Throws Errore when reading the next record fails.
    void Successivo();
    // Back on the first record: runs the statement again unless already there.
    void Primo();

    int NumeroCampi() const { return m_campi; }
    QString NomeCampo(int campo) const;
    // The declared type of the table column behind the field; "" for an expression.
    QString TipoDichiarato(int campo) const;
    // The first field with this name, compared without case; -1 when none.
    int IndiceCampo(const QString &nome) const;

    // A cell of the current record (which must exist), read in one call.
    struct Cella
    {
        TipoValore tipo = TipoValore::Nullo;
        qint64 intero = 0;
        double reale = 0;
        QByteArrayView utf8; // text or bytes; valid until the recordset moves
    };
    Cella Leggi(int campo) const;
    QVariant Valore(int campo) const;

private:
    void passo();

    sqlite3_stmt *m_stmt = nullptr;
    int m_campi = 0;
    bool m_fine = true;
    bool m_alPrimo = true;
};
