#include "IstruzioneC.h"

#include "Errore.h"

#include <sqlite3.h>

sqlite3_stmt *PreparaIstruzioneC(sqlite3 *db, const Interrogazione &interrogazione)
{
    sqlite3_stmt *st = nullptr;
    const QByteArray sql = interrogazione.sql.toUtf8();
    if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &st, nullptr) != SQLITE_OK)
        throw Errore(ErroreDatabase, QString::fromUtf8(sqlite3_errmsg(db)));
    int n = 1;
    for (const QVariant &v : interrogazione.parametri) {
        if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int) {
            sqlite3_bind_int64(st, n++, v.toLongLong());
        } else {
            const QByteArray testo = v.toString().toUtf8();
            sqlite3_bind_text(st, n++, testo.constData(), int(testo.size()), SQLITE_TRANSIENT);
        }
    }
    return st;
}
