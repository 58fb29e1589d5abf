/*
 * Folds letters outside ASCII to one case, both in C++ and as the SQLite function piega().
 * PiegaCarattere decides each code point, VariantiCarattere lists the spellings a search must try,
 * and Piega walks UTF-16 text joining surrogate pairs. The SQLite callback handles pure ASCII
 * itself and hands every other text to Piega.
 */
#include "PiegaMaiuscole.h"

#include <QChar>

#include <sqlite3.h>

char32_t PiegaCarattere(char32_t c)
{
    // Only A to Z change, as in SQLite's NOCASE.
    if (c < 0x80)
        return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
    const char32_t minuscola = QChar::toLower(c);
    // Folded only when lower then upper gives c back and the lower case is outside ASCII; the
    // Kelvin sign lowers to ASCII "k", so it stays itself.
    if (minuscola != c && minuscola >= 0x80 && QChar::toUpper(minuscola) == c && QChar::toLower(minuscola) == minuscola)
        return minuscola;
    return c;
}

QList<char32_t> VariantiCarattere(char32_t c)
{
    const char32_t piegata = PiegaCarattere(c);
    // An ASCII letter is returned alone, since NOCASE already matches its other case.
    if (piegata < 0x80)
        return {c};
    const char32_t maiuscola = QChar::toUpper(piegata);
    // For example "À" folds to "à", whose upper case folds back to "à", so both spellings are
    // listed.
    if (maiuscola != piegata && PiegaCarattere(maiuscola) == piegata)
        return {piegata, maiuscola};
    return {piegata};
}

QString Piega(QStringView testo)
{
    QString uscita;
    uscita.reserve(testo.size());
    for (qsizetype i = 0; i < testo.size(); ++i) {
        const QChar ch = testo.at(i);
        char32_t c = ch.unicode();
        // A lone surrogate is kept as its own code unit, which has no case.
        if (ch.isHighSurrogate() && i + 1 < testo.size() && testo.at(i + 1).isLowSurrogate())
            c = QChar::surrogateToUcs4(ch, testo.at(++i));
        const char32_t piegata = PiegaCarattere(c);
        if (QChar::requiresSurrogates(piegata)) {
            uscita.append(QChar(QChar::highSurrogate(piegata)));
            uscita.append(QChar(QChar::lowSurrogate(piegata)));
        } else {
            uscita.append(QChar(char16_t(piegata)));
        }
    }
    return uscita;
}

namespace
{
void piega(sqlite3_context *contesto, int, sqlite3_value **argomenti)
{
    if (sqlite3_value_type(argomenti[0]) == SQLITE_NULL) {
        sqlite3_result_null(contesto);
        return;
    }
    const auto *testo = sqlite3_value_text(argomenti[0]);
    const int n = sqlite3_value_bytes(argomenti[0]);
    // A null pointer for a non-Null value means SQLite could not allocate the text.
    if (!testo) {
        sqlite3_result_error_nomem(contesto);
        return;
    }
    // Most stored texts are ASCII: those need no decoding.
    bool ascii = true;
    for (int i = 0; i < n && ascii; ++i)
        ascii = testo[i] < 0x80;
    if (ascii) {
        QByteArray uscita(reinterpret_cast<const char *>(testo), n);
        for (char &c : uscita) {
            if (c >= 'A' && c <= 'Z')
                c = char(c + ('a' - 'A'));
        }
        // SQLITE_TRANSIENT makes SQLite copy the result, since uscita is freed on return.
        sqlite3_result_text(contesto, uscita.constData(), int(uscita.size()), SQLITE_TRANSIENT);
        return;
    }
    const QByteArray uscita = Piega(QString::fromUtf8(reinterpret_cast<const char *>(testo), n)).toUtf8();
    sqlite3_result_text(contesto, uscita.constData(), int(uscita.size()), SQLITE_TRANSIENT);
}
} // namespace

bool RegistraPiega(sqlite3 *db)
{
    // DIRECTONLY: never callable from a trigger, view or index of the file.
    return sqlite3_create_function_v2(db, "piega", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_DIRECTONLY, nullptr,
                                      piega, nullptr, nullptr, nullptr)
        == SQLITE_OK;
}
