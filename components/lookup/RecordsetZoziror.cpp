#include "RecordsetZoziror.h"

#include "Connessione.h"
#include "LetturaRighe.h"
#include "Recordset.h"

namespace
{
// A month of archive rows fits; a year's would hold far more memory than it
// saves time.
constexpr qsizetype MemoriaConservata = 16 * 1024 * 1024;

// The columns of the last lookup, emptied: the next one reads into memory
// already written, where fresh memory costs a page fault per page (lookups
// run on the interface thread).
QVector<TestiColonna> &Conservate()
{
    static QVector<TestiColonna> colonne;
    return colonne;
}
} // namespace

RecordsetZoziror RecordsetZoziror::Apri(const QString &stringaConnessione, const QString &sql, const QVariantList &valori)
{
    // Read-only, and a statement that only reads and returns fields: nothing
    // reaches past the named database or changes it.
    Connessione connessione(stringaConnessione, Connessione::Accesso::SolaLettura);
    Recordset sorgente(connessione, sql, valori);

    RecordsetZoziror rs;
    const int campi = sorgente.NumeroCampi();
    for (int i = 0; i < campi; ++i)
        rs.m_campi.append(CampoZoziror::DaDichiarazione(sorgente.NomeCampo(i), sorgente.TipoDichiarato(i)));
    // A column reads the first field with its header's name, as a lookup by name does.
    for (int i = 0; i < campi; ++i) {
        if (rs.m_campi.at(i).mostrato())
            rs.m_colonne.append(sorgente.IndiceCampo(rs.m_campi.at(i).nome));
    }
    if (rs.m_colonne.isEmpty())
        return rs;

    // An expression column is typed by its first value.
    if (!sorgente.Fine()) {
        for (int i = 0; i < campi; ++i) {
            const Recordset::TipoValore t = sorgente.Leggi(i).tipo;
            rs.m_campi[i].tipizzaDaValore(t == Recordset::TipoValore::Intero, t == Recordset::TipoValore::Reale);
        }
    }
    QVector<ColonnaDaLeggere> colonne;
    for (const int campo : std::as_const(rs.m_colonne))
        colonne.append({campo, rs.m_campi.at(campo).tipo == CampoZoziror::Tipo::Data});
    rs.m_testi.resize(colonne.size());
    QVector<TestiColonna> &conservate = Conservate();
    for (qsizetype c = 0; c < rs.m_testi.size() && c < conservate.size(); ++c)
        conservate[c].CediMemoria(rs.m_testi[c]);
    conservate.clear();
    rs.m_righe = static_cast<int>(LeggiRighe(sorgente, colonne, rs.m_testi));
    return rs;
}

void RecordsetZoziror::Rilascia()
{
    qsizetype memoria = 0;
    for (const TestiColonna &t : std::as_const(m_testi))
        memoria += t.memoria();
    if (memoria <= MemoriaConservata) {
        QVector<TestiColonna> &conservate = Conservate();
        conservate.clear();
        conservate.resize(m_testi.size());
        for (qsizetype c = 0; c < m_testi.size(); ++c)
            m_testi[c].CediMemoria(conservate[c]);
    }
    *this = RecordsetZoziror();
}

QStringList RecordsetZoziror::riga(int riga) const
{
    QStringList testi;
    testi.reserve(m_colonne.size());
    for (int c = 0; c < m_colonne.size(); ++c)
        testi.append(cella(riga, c));
    return testi;
}
