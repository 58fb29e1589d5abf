#include "Recordset.h"

#include "Connessione.h"

#include <QDate>
#include <QSqlDriver>

#include <sqlite3.h>

namespace
{
sqlite3 *handleSqlite(const Connessione &connessione)
{
    const QVariant h = connessione.db().driver()->handle();
    if (qstrcmp(h.typeName(), "sqlite3*") != 0 || !*static_cast<sqlite3 *const *>(h.constData()))
        throw Errore(ErroreDatabase, QStringLiteral("Connessione al database non disponibile."));
    return *static_cast<sqlite3 *const *>(h.constData());
}

Errore erroreSqlite(sqlite3 *db)
{
    return Errore(ErroreDatabase, QString::fromUtf8(sqlite3_errmsg(db)));
}

void lega(sqlite3 *db, sqlite3_stmt *stmt, const QVariantList &valori)
{
    const int segnaposto = sqlite3_bind_parameter_count(stmt);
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
                rc = sqlite3_bind_int64(stmt, i + 1, v.toLongLong());
                break;
            case QMetaType::Double:
                rc = sqlite3_bind_double(stmt, i + 1, v.toDouble());
                break;
            case QMetaType::QByteArray: {
                const QByteArray b = v.toByteArray();
                rc = sqlite3_bind_blob64(stmt, i + 1, b.constData(), sqlite3_uint64(b.size()), SQLITE_TRANSIENT);
                break;
            }
            default: {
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
    sqlite3 *db = handleSqlite(connessione);
    const QByteArray testo = sql.toUtf8();
    const char *resto = nullptr;
    if (sqlite3_prepare_v2(db, testo.constData(), int(testo.size()), &m_stmt, &resto) != SQLITE_OK)
        throw erroreSqlite(db);
    try {
        if (!m_stmt)
            throw Errore(ErroreDatabase, QStringLiteral("La query è vuota."));
        const QByteArray dopo = QByteArray(resto).trimmed();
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
    m_fine = rc != SQLITE_ROW;
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        throw erroreSqlite(sqlite3_db_handle(m_stmt));
}

void Recordset::Successivo()
{
    if (m_fine)
        return;
    m_alPrimo = false;
    passo();
}

void Recordset::Primo()
{
    if (m_alPrimo)
        return;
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
    return QString::fromUtf8(sqlite3_column_decltype(m_stmt, campo));
}

int Recordset::IndiceCampo(const QString &nome) const
{
    for (int i = 0; i < m_campi; ++i) {
        if (NomeCampo(i).compare(nome, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

Recordset::TipoValore Recordset::Tipo(int campo) const
{
    switch (sqlite3_column_type(m_stmt, campo)) {
    case SQLITE_INTEGER:
        return TipoValore::Intero;
    case SQLITE_FLOAT:
        return TipoValore::Reale;
    case SQLITE_TEXT:
        return TipoValore::Testo;
    case SQLITE_BLOB:
        return TipoValore::Binario;
    default:
        return TipoValore::Nullo;
    }
}

qint64 Recordset::Intero(int campo) const
{
    return sqlite3_column_int64(m_stmt, campo);
}

double Recordset::Reale(int campo) const
{
    return sqlite3_column_double(m_stmt, campo);
}

QByteArrayView Recordset::Utf8(int campo) const
{
    // The pointer first, then its length: the order SQLite asks for.
    const void *p = sqlite3_column_type(m_stmt, campo) == SQLITE_BLOB ? sqlite3_column_blob(m_stmt, campo)
                                                                      : sqlite3_column_text(m_stmt, campo);
    return QByteArrayView(static_cast<const char *>(p), sqlite3_column_bytes(m_stmt, campo));
}

QVariant Recordset::Valore(int campo) const
{
    switch (Tipo(campo)) {
    case TipoValore::Intero:
        return Intero(campo);
    case TipoValore::Reale:
        return Reale(campo);
    case TipoValore::Testo:
        return QString::fromUtf8(Utf8(campo));
    case TipoValore::Binario:
        return Utf8(campo).toByteArray();
    default:
        return {};
    }
}
