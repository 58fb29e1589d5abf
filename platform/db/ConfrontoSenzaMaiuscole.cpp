#include "ConfrontoSenzaMaiuscole.h"

#include "PiegaMaiuscole.h"

#include <QList>
#include <QStringList>

namespace
{
// Ways of writing a text that are looked up in the index one by one: an
// equal text takes one index step each; a range is tested on every row a
// date search walks, so fewer. What the spellings leave out piega() checks.
constexpr qsizetype MassimoUguali = 64;
constexpr qsizetype MassimoIntervalli = 8;

using Punti = QList<char32_t>;

// Every way of writing the longest start of the text that gives at most
// massimo of them; *intero tells whether that start is the whole text.
QList<Punti> varianti(const Punti &testo, qsizetype massimo, bool *intero)
{
    QList<Punti> tutte{Punti{}};
    *intero = true;
    for (const char32_t c : testo) {
        const QList<char32_t> forme = VariantiCarattere(c);
        if (tutte.size() * forme.size() > massimo) {
            *intero = false;
            break;
        }
        QList<Punti> nuove;
        for (const Punti &v : tutte) {
            for (const char32_t f : forme)
                nuove.append(Punti(v) << f);
        }
        tutte = nuove;
    }
    return tutte;
}

// The text as NOCASE compares it: ASCII capitals as small letters.
Punti comeNocase(Punti p)
{
    for (char32_t &c : p) {
        if (c < 0x80)
            c = PiegaCarattere(c);
    }
    return p;
}

// The smallest text, as NOCASE orders them, above every text that starts
// with p; empty when there is none. UTF-8 orders as code points do.
Punti successore(Punti p)
{
    while (!p.isEmpty()) {
        char32_t c = p.takeLast();
        if (c == 0x10FFFF)
            continue;
        ++c;
        if (c == 0xD800)
            c = 0xE000; // surrogates are never stored
        if (c >= 'A' && c <= 'Z')
            c = '['; // NOCASE reads capitals as small letters
        p.append(c);
        return p;
    }
    return p;
}

// Never a null string: that would be bound as Null and match nothing.
QString testo(const Punti &p)
{
    return p.isEmpty() ? QString(QLatin1String("")) : QString::fromUcs4(p.constData(), p.size());
}

QString segnaposti(qsizetype n)
{
    return QStringLiteral("?, ").repeated(n - 1) + QLatin1Char('?');
}
} // namespace

QString ModelloLike(const QString &testo, Confronto confronto)
{
    QString m;
    m.reserve(testo.size() + 4);
    for (const QChar ch : testo) {
        if (ch == QLatin1Char('\\') || ch == QLatin1Char('%') || ch == QLatin1Char('_'))
            m.append(QLatin1Char('\\'));
        m.append(ch);
    }
    switch (confronto) {
    case Confronto::Uguale: return m;
    case Confronto::IniziaCon: return m + QLatin1Char('%');
    case Confronto::Contiene: return QLatin1Char('%') + m + QLatin1Char('%');
    }
    return m;
}

CondizioneSql ConfrontaSenzaMaiuscole(const QString &colonna, const QString &valore, Confronto confronto)
{
    const QString nocase = colonna + QStringLiteral(" COLLATE NOCASE");
    Punti punti;
    for (const uint p : valore.toUcs4())
        punti.append(p);
    CondizioneSql c;
    bool esatta = true; // the index conditions alone give the answer
    if (confronto == Confronto::Contiene) {
        // LIKE with "_" for every letter that has a second form: a fast
        // first sieve that lets every match through.
        QString modello = QStringLiteral("%");
        for (const char32_t p : punti) {
            if (VariantiCarattere(p).size() > 1) {
                modello += QLatin1Char('_');
                esatta = false;
                continue;
            }
            if (p == '\\' || p == '%' || p == '_')
                modello += QLatin1Char('\\');
            modello += testo(Punti{p});
        }
        c.sql = colonna + QStringLiteral(" LIKE ? ESCAPE '\\'");
        c.valori << modello + QLatin1Char('%');
    } else {
        QList<Punti> forme;
        if (confronto == Confronto::Uguale)
            forme = varianti(punti, MassimoUguali, &esatta);
        if (!esatta || confronto == Confronto::IniziaCon)
            forme = varianti(punti, MassimoIntervalli, &esatta);
        QStringList parti;
        if (confronto == Confronto::Uguale && esatta) {
            parti << nocase + (forme.size() == 1 ? QStringLiteral(" = ?") : QStringLiteral(" IN (%1)").arg(segnaposti(forme.size())));
            for (const Punti &f : forme)
                c.valori << testo(f);
        } else {
            for (const Punti &f : forme) {
                const Punti da = comeNocase(f);
                const Punti a = successore(da);
                if (a.isEmpty()) {
                    parti << nocase + QStringLiteral(" >= ?");
                    c.valori << testo(da);
                } else {
                    parti << QStringLiteral("(%1 >= ? AND %1 < ?)").arg(nocase);
                    c.valori << testo(da) << testo(a);
                }
            }
        }
        c.sql = parti.size() == 1 ? parti.first() : QLatin1Char('(') + parti.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    }
    if (!esatta) {
        const QString piegato = Piega(valore);
        if (confronto == Confronto::Uguale) {
            c.sql += QStringLiteral(" AND piega(%1) = ?").arg(colonna);
            c.valori << piegato;
        } else {
            c.sql += QStringLiteral(" AND piega(%1) LIKE ? ESCAPE '\\'").arg(colonna);
            c.valori << ModelloLike(piegato, confronto);
        }
    }
    return c;
}

QString ElencoSenzaMaiuscole(const QString &tabella, const QString &colonna, const QString &alias, Vuoti vuoti)
{
    // The inner DISTINCT walks the column's index; only its few values are folded.
    const QString filtro = vuoti == Vuoti::Esclusi ? QStringLiteral(" WHERE %1 <> ''").arg(colonna) : QString();
    return QStringLiteral("SELECT MIN(valore) AS %3 FROM (SELECT DISTINCT %2 AS valore FROM %1%4) "
                          "GROUP BY piega(valore) ORDER BY %3 COLLATE NOCASE")
        .arg(tabella, colonna, alias, filtro);
}
