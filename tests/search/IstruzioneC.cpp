/*
 * Measures what a search statement costs through the bare SQLite C API, as the limit the program's
 * own timing is set against. PreparaIstruzioneC prepares the statement and binds its values.
 * PassiC opens the file read-only, registers the folding functions, prepares the statement, steps
 * every row reading each cell as text, and returns the milliseconds. GiriControC alternates a
 * round of the program with PassiC through GiriAlterni, then requires both sides to have counted
 * the same rows.
 */
#include "IstruzioneC.h"

#include "Errore.h"
#include "PiegaMaiuscole.h"

#include <QElapsedTimer>
#include <QFile>

#include <sqlite3.h>

sqlite3_stmt *PreparaIstruzioneC(sqlite3 *db, const Interrogazione &interrogazione)
{
    sqlite3_stmt *st = nullptr;
    const QByteArray sql = interrogazione.sql.toUtf8();
    if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &st, nullptr) != SQLITE_OK)
        throw Errore(ErroreDatabase, QString::fromUtf8(sqlite3_errmsg(db)));
    // Values are bound by position from 1, in list order. Int and LongLong go in as 64-bit
    // integers; anything else goes in as its UTF-8 toString text, so a date becomes its text.
    // SQLITE_TRANSIENT makes SQLite take its own copy, because testo is gone at the end of each
    // pass.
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

double PassiC(const QString &percorso, const Interrogazione &interrogazione, qsizetype &righe)
{
    // The timer starts before the open, so opening the file and registering the functions count
    // toward the limit.
    QElapsedTimer t;
    t.start();
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(percorso).constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK
        || !RegistraPiega(db)) {
        // sqlite3_close accepts the handle the failed open left, and also a null handle.
        sqlite3_close(db);
        throw Errore(ErroreDatabase, QStringLiteral("Impossibile aprire '%1'.").arg(percorso));
    }
    sqlite3_stmt *st = nullptr;
    // If preparing throws, the connection is closed before the Errore is rethrown.
    try {
        st = PreparaIstruzioneC(db, interrogazione);
    } catch (...) {
        sqlite3_close(db);
        throw;
    }
    const int colonne = sqlite3_column_count(st);
    righe = 0;
    qint64 byte = 0;
    // Stepping ends at the first result that is not a row.
    while (sqlite3_step(st) == SQLITE_ROW) {
        for (int i = 0; i < colonne; ++i) {
            // sqlite3_column_text turns the cell into text, so the sqlite3_column_bytes call that
            // follows gives that text's length.
            sqlite3_column_text(st, i);
            byte += sqlite3_column_bytes(st, i);
        }
        ++righe;
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    // The bytes are used, so reading them is not left out.
    return t.nsecsElapsed() / 1e6 + (byte < 0 ? 1 : 0);
}

ConfrontoTempi GiriControC(int giri, const QString &nome, const QString &percorso, const Interrogazione &interrogazione,
                           const std::function<double(qsizetype &righe)> &programma, qsizetype &righe,
                           double limiteMinimo)
{
    qsizetype loro = 0;
    // Each round runs both sides. The program writes its rows into righe and PassiC writes into
    // loro, so after the rounds both hold the counts of their last round.
    const ConfrontoTempi c = GiriAlterni(
        giri, [&] { return programma(righe); }, [&] { return PassiC(percorso, interrogazione, loro); },
        limiteMinimo);
    if (righe != loro)
        throw Errore(ErroreDatabase, QStringLiteral("%1: righe diverse, %2 e %3").arg(nome).arg(righe).arg(loro));
    return c;
}
