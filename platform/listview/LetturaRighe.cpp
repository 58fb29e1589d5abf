/*
 * Fills one TestiColonna per column, row by row, from a Recordset. aggiungiRiga writes a record's
 * cells column by column. LeggiRighe stops at the row limit or when a column is full, and trims
 * back to the last whole row, so columns never differ in length.
 */
#include "LetturaRighe.h"

#include "DateDb.h"
#include "Errore.h"
#include "Recordset.h"

#include <QLocale>

#include <charconv>

namespace
{
// Writes one value's text into the open cell. The caller closes the cell.
void aggiungiTestoCella(TestiColonna &testo, const Recordset::Cella &cella, bool campoData, const QLocale &locale)
{
    switch (cella.tipo) {
    case Recordset::TipoValore::Nullo:
        // A Null adds no bytes, so after ChiudiCella it reads back as an empty cell.
        return;
    case Recordset::TipoValore::Intero: {
        char cifre[24];
        const auto fine = std::to_chars(cifre, cifre + sizeof cifre, cella.intero).ptr;
        testo.Aggiungi(QByteArrayView(cifre, fine - cifre));
        return;
    }
    case Recordset::TipoValore::Reale:
        // Up to 15 significant digits with the locale's decimal separator. LeggiRighe turns off
        // grouping in this locale.
        testo.Aggiungi(locale.toString(cella.reale, 'g', 15).toUtf8());
        return;
    default: {
        char giorno[10];
        // A date field whose text IsoComeTesto accepts is written as the 10 bytes it fills in. Any
        // other text is copied unchanged.
        if (campoData && IsoComeTesto(cella.utf8, giorno))
            testo.Aggiungi(QByteArrayView(giorno, 10));
        else
            testo.Aggiungi(cella.utf8);
        return;
    }
    }
}

// False when a column has no room left for its cell.
bool aggiungiRiga(const Recordset &recordset, const QVector<ColonnaDaLeggere> &colonne, TestiColonna *testo,
                  const QLocale &locale)
{
    for (const ColonnaDaLeggere &colonna : colonne) {
        aggiungiTestoCella(*testo, recordset.Leggi(colonna.campo), colonna.data, locale);
        if (!testo->ChiudiCella())
            return false;
        // testo moves in step with colonne, which is why LeggiRighe sizes testi to colonne first.
        ++testo;
    }
    return true;
}
} // namespace

qsizetype LeggiRighe(Recordset &recordset, const QVector<ColonnaDaLeggere> &colonne, QVector<TestiColonna> &testi,
                     qsizetype limite)
{
    testi.resize(colonne.size());
    if (colonne.isEmpty())
        return 0;
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    qsizetype righe = 0;
    try {
        for (; !recordset.Fine(); recordset.Successivo()) {
            // Earlier columns may already have closed this row's cell. Tronca(righe) takes them
            // back.
            if (!aggiungiRiga(recordset, colonne, testi.data(), locale)) {
                // A column has no room left: the list ends at the last whole row.
                for (TestiColonna &t : testi)
                    t.Tronca(righe);
                break;
            }
            // Pre-incremented, righe is at least 1 here, so a limite of 0 never matches and means
            // no limit.
            if (++righe == limite)
                break;
        }
    } catch (const Errore &) {
        // Same trim as a full column, so the rows kept by the caller are whole.
        for (TestiColonna &t : testi)
            t.Tronca(righe);
        throw;
    }
    return righe;
}
