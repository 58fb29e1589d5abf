/*
 * Runs one read-only query directly through SQLite's C API on a Connessione's handle. The
 * constructor prepares the text, refuses anything but a single statement that returns fields
 * without writing, binds the values by position and steps to the first row. Successivo and Primo
 * then move through passo, which keeps m_fine. Leggi reads a cell into a Cella without copying its
 * text, and Valore turns that into a QVariant. The statement is finalized by the destructor, or by
 * the constructor when it throws.
 */
#include "Recordset.h"

#include "Connessione.h"

#include <QDate>

#include <sqlite3.h>

namespace
{
Errore erroreSqlite(sqlite3 *db)
{
    // sqlite3_errmsg reports the connection's latest error, so this must follow the failing call
    // directly.
    return Errore(ErroreDatabase, QString::fromUtf8(sqlite3_errmsg(db)));
}

void lega(sqlite3 *db, sqlite3_stmt *stmt, const QVariantList &valori)
{
    const int segnaposto = sqlite3_bind_parameter_count(stmt);
    // A count mismatch is refused, since SQLite would leave unbound placeholders Null.
    if (segnaposto != valori.size())
        throw Errore(ErroreDatabase, QStringLiteral("La query ha %1 segnaposto ma riceve %2 valori.").arg(segnaposto).arg(valori.size()));
    for (int i = 0; i < valori.size(); ++i) {
        const QVariant &v = valori.at(i);
        int rc = SQLITE_OK;
        if (v.isNull()) {
            rc = sqlite3_bind_null(stmt, i + 1);
        } else {
            switch (v.metaType().id()) {
            case QMetaType::Bool:
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::LongLong:
                // Bool and every integer type listed bind as 64-bit integers; true becomes 1.
                rc = sqlite3_bind_int64(stmt, i + 1, v.toLongLong());
                break;
            case QMetaType::Double:
                rc = sqlite3_bind_double(stmt, i + 1, v.toDouble());
                break;
            case QMetaType::QByteArray: {
                const QByteArray b = v.toByteArray();
                // SQLITE_TRANSIENT makes SQLite copy the bytes, as b (and u below) are freed at
                // the end of the case.
                rc = sqlite3_bind_blob64(stmt, i + 1, b.constData(), sqlite3_uint64(b.size()), SQLITE_TRANSIENT);
                break;
            }
            default: {
                // Any other type binds as its text; a QDate becomes ISO yyyy-MM-dd, the stored
                // form.
                const QString t = v.metaType().id() == QMetaType::QDate ? v.toDate().toString(Qt::ISODate) : v.toString();
                const QByteArray u = t.toUtf8();
                rc = sqlite3_bind_text64(stmt, i + 1, u.constData(), sqlite3_uint64(u.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
                break;
            }
            }
        }
        if (rc != SQLITE_OK)
            throw erroreSqlite(db);
    }
}
} // namespace

Recordset::Recordset(Connessione &connessione, const QString &sql, const QVariantList &valori)
{
    sqlite3 *db = connessione.handle();
    const QByteArray testo = sql.toUtf8();
    const char *resto = nullptr;
    if (sqlite3_prepare_v2(db, testo.constData(), int(testo.size()), &m_stmt, &resto) != SQLITE_OK)
        throw erroreSqlite(db);
    try {
        // Text that is empty or only comments prepares without error to a null statement.
        if (!m_stmt)
            throw Errore(ErroreDatabase, QStringLiteral("La query è vuota."));
        const QByteArray dopo = QByteArray(resto).trimmed();
        // One trailing semicolon is allowed; "SELECT 1; SELECT 2" leaves text after the first
        // statement and is refused.
        if (!dopo.isEmpty() && dopo != ";")
            throw Errore(ErroreDatabase, QStringLiteral("La query deve essere un'unica istruzione."));
        if (!sqlite3_stmt_readonly(m_stmt))
            throw Errore(ErroreDatabase, QStringLiteral("Un recordset legge soltanto: la query non può modificare il database."));
        // Only a statement that returns fields: ATTACH and the like would reach past the database.
        m_campi = sqlite3_column_count(m_stmt);
        if (m_campi == 0)
            throw Errore(ErroreDatabase, QStringLiteral("L'istruzione non è una query: non restituisce campi."));
        lega(db, m_stmt, valori);
        passo();
    } catch (...) {
        // A throwing constructor gets no destructor call, so the statement is finalized here.
        sqlite3_finalize(m_stmt);
        throw;
    }
}

Recordset::~Recordset()
{
    sqlite3_finalize(m_stmt);
}

void Recordset::passo()
{
    const int rc = sqlite3_step(m_stmt);
    // True on SQLITE_DONE and also on any error.
    m_fine = rc != SQLITE_ROW;
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        throw erroreSqlite(sqlite3_db_handle(m_stmt));
}

void Recordset::Successivo()
{
    if (m_fine)
        return;
    // Cleared so Primo knows the statement must run again.
    m_alPrimo = false;
    passo();
}

void Recordset::Primo()
{
    if (m_alPrimo)
        return;
    // sqlite3_reset keeps the bindings, so the rerun uses the same values.
    sqlite3_reset(m_stmt);
    m_alPrimo = true;
    passo();
}

QString Recordset::NomeCampo(int campo) const
{
    return QString::fromUtf8(sqlite3_column_name(m_stmt, campo));
}

QString Recordset::TipoDichiarato(int campo) const
{
    // SQLite gives a null pointer for an expression, which becomes the empty string.
    return QString::fromUtf8(sqlite3_column_decltype(m_stmt, campo));
}

int Recordset::IndiceCampo(const QString &nome) const
{
    for (int i = 0; i < m_campi; ++i) {
        // A linear scan; with duplicate names the first one wins.
        if (NomeCampo(i).compare(nome, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

Recordset::Cella Recordset::Leggi(int campo) const
{
    // One call into the connection per cell; the value itself is then read
    // without taking the connection's lock again.
    sqlite3_value *v = sqlite3_column_value(m_stmt, campo);
    Cella c;
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        c.tipo = TipoValore::Intero;
        c.intero = sqlite3_value_int64(v);
        break;
    case SQLITE_FLOAT:
        c.tipo = TipoValore::Reale;
        c.reale = sqlite3_value_double(v);
        break;
    case SQLITE_TEXT: {
        c.tipo = TipoValore::Testo;
        // The pointer first, then its length: the order SQLite asks for.
        const auto *p = reinterpret_cast<const char *>(sqlite3_value_text(v));
        // The view points into SQLite's own UTF-8 buffer, which changes when the statement steps
        // or resets.
        c.utf8 = QByteArrayView(p, sqlite3_value_bytes(v));
        break;
    }
    case SQLITE_BLOB: {
        c.tipo = TipoValore::Binario;
        const auto *p = static_cast<const char *>(sqlite3_value_blob(v));
        c.utf8 = QByteArrayView(p, sqlite3_value_bytes(v));
        break;
    }
    // A Null cell keeps the default Cella, typed Nullo.
    default:
        break;
    }
    return c;
}

QVariant Recordset::Valore(int campo) const
{
    const Cella c = Leggi(campo);
    switch (c.tipo) {
    case TipoValore::Intero:
        return c.intero;
    case TipoValore::Reale:
        return c.reale;
    case TipoValore::Testo:
        // Copies the bytes now, so the QVariant outlives the current record.
        return QString::fromUtf8(c.utf8);
    case TipoValore::Binario:
        return c.utf8.toByteArray();
    default:
        return {};
    }
}
