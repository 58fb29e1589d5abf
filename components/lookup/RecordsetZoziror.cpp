#include "RecordsetZoziror.h"

#include "Connessione.h"

#include <QDate>
#include <QLocale>

#include <sqlite3.h>

#include <charconv>

// The rows are read straight from SQLite on the connection Qt opened: a
// hundred thousand rows would otherwise pass through a million QVariants.
namespace
{
Errore erroreSqlite(sqlite3 *db)
{
    return Errore(ErroreDatabase, QString::fromUtf8(sqlite3_errmsg(db)));
}

// Finalized on every way out.
struct Istruzione
{
    sqlite3_stmt *stmt = nullptr;
    ~Istruzione() { sqlite3_finalize(stmt); }
};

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
                rc = sqlite3_bind_blob(stmt, i + 1, b.constData(), int(b.size()), SQLITE_TRANSIENT);
                break;
            }
            default: {
                const QString t = v.metaType().id() == QMetaType::QDate ? v.toDate().toString(Qt::ISODate) : v.toString();
                rc = sqlite3_bind_text16(stmt, i + 1, t.utf16(), int(t.size() * sizeof(char16_t)), SQLITE_TRANSIENT);
                break;
            }
            }
        }
        if (rc != SQLITE_OK)
            throw erroreSqlite(db);
    }
}

// A stored ISO date "yyyy-MM-dd" appended as "dd/MM/yyyy"; false for any other text.
bool aggiungiData(QByteArray &testo, const char *p, int n)
{
    if (n != 10 || p[4] != '-' || p[7] != '-')
        return false;
    for (int i : {0, 1, 2, 3, 5, 6, 8, 9}) {
        if (p[i] < '0' || p[i] > '9')
            return false;
    }
    auto numero = [p](int da, int cifre) {
        int v = 0;
        for (int i = da; i < da + cifre; ++i)
            v = v * 10 + (p[i] - '0');
        return v;
    };
    if (!QDate(numero(0, 4), numero(5, 2), numero(8, 2)).isValid())
        return false;
    const char data[10] = {p[8], p[9], '/', p[5], p[6], '/', p[0], p[1], p[2], p[3]};
    testo.append(data, 10);
    return true;
}

// The cell as the list shows it: Null as "", whole numbers without grouping,
// dates of DATE columns as "dd/MM/yyyy", reals in the user's notation.
void aggiungiCella(QByteArray &testo, sqlite3_stmt *stmt, int campo, CampoZoziror::Tipo tipo, const QLocale &locale)
{
    switch (sqlite3_column_type(stmt, campo)) {
    case SQLITE_NULL:
        return;
    case SQLITE_INTEGER: {
        char cifre[24];
        const auto fine = std::to_chars(cifre, cifre + sizeof cifre, sqlite3_column_int64(stmt, campo)).ptr;
        testo.append(cifre, fine - cifre);
        return;
    }
    case SQLITE_FLOAT:
        testo.append(locale.toString(sqlite3_column_double(stmt, campo), 'g', 15).toUtf8());
        return;
    default:
        break;
    }
    const char *p = reinterpret_cast<const char *>(sqlite3_column_text(stmt, campo));
    const int n = sqlite3_column_bytes(stmt, campo);
    if (!p || (tipo == CampoZoziror::Tipo::Data && aggiungiData(testo, p, n)))
        return;
    testo.append(p, n);
}
} // namespace

RecordsetZoziror RecordsetZoziror::Apri(const QString &stringaConnessione, const QString &sql, const QVariantList &valori)
{
    Connessione connessione(stringaConnessione, Connessione::Accesso::SolaLettura);
    sqlite3 *db = connessione.handle();
    Istruzione istruzione;
    const QByteArray testoSql = sql.toUtf8();
    const char *resto = nullptr;
    if (sqlite3_prepare_v2(db, testoSql.constData(), int(testoSql.size()), &istruzione.stmt, &resto) != SQLITE_OK)
        throw erroreSqlite(db);
    if (!istruzione.stmt)
        throw Errore(ErroreDatabase, QStringLiteral("La query è vuota."));
    if (resto && !QByteArray(resto).trimmed().isEmpty() && QByteArray(resto).trimmed() != ";")
        throw Errore(ErroreDatabase, QStringLiteral("La query deve essere un'unica istruzione."));
    sqlite3_stmt *stmt = istruzione.stmt;
    if (!sqlite3_stmt_readonly(stmt))
        throw Errore(ErroreDatabase, QStringLiteral("Il database è aperto in sola lettura: la query non può modificarlo."));
    // Only a query that returns fields: ATTACH and the like would reach past the named database.
    if (sqlite3_column_count(stmt) == 0)
        throw Errore(ErroreDatabase, QStringLiteral("L'istruzione non è una query: non restituisce campi."));
    lega(db, stmt, valori);

    RecordsetZoziror rs;
    const int campi = sqlite3_column_count(stmt);
    for (int i = 0; i < campi; ++i) {
        rs.m_campi.append(CampoZoziror::DaDichiarazione(QString::fromUtf8(sqlite3_column_name(stmt, i)),
                                                        QString::fromUtf8(sqlite3_column_decltype(stmt, i))));
    }
    // A column reads the first field with its header's name, as a lookup by name does.
    for (int i = 0; i < campi; ++i) {
        if (!rs.m_campi.at(i).mostrato())
            continue;
        int primo = 0;
        while (rs.m_campi.at(primo).nome.compare(rs.m_campi.at(i).nome, Qt::CaseInsensitive) != 0)
            ++primo;
        rs.m_colonne.append(primo);
    }
    rs.m_testi.resize(rs.m_colonne.size());

    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    int rc = SQLITE_DONE;
    while (!rs.m_colonne.isEmpty() && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        if (rs.m_righe == 0) {
            for (int i = 0; i < campi; ++i) {
                const int t = sqlite3_column_type(stmt, i);
                rs.m_campi[i].tipizzaDaValore(t == SQLITE_INTEGER, t == SQLITE_FLOAT);
            }
        }
        for (int c = 0; c < rs.m_colonne.size(); ++c) {
            const int campo = rs.m_colonne.at(c);
            Testi &t = rs.m_testi[c];
            aggiungiCella(t.testo, stmt, campo, rs.m_campi.at(campo).tipo, locale);
            t.fine.append(t.testo.size());
        }
        ++rs.m_righe;
    }
    if (rc != SQLITE_DONE)
        throw erroreSqlite(db);
    return rs;
}

QByteArrayView RecordsetZoziror::cellaUtf8(int riga, int colonna) const
{
    const Testi &t = m_testi.at(colonna);
    const qsizetype inizio = riga > 0 ? t.fine.at(riga - 1) : 0;
    return QByteArrayView(t.testo).sliced(inizio, t.fine.at(riga) - inizio);
}

QStringList RecordsetZoziror::riga(int riga) const
{
    QStringList testi;
    testi.reserve(m_colonne.size());
    for (int c = 0; c < m_colonne.size(); ++c)
        testi.append(cella(riga, c));
    return testi;
}
