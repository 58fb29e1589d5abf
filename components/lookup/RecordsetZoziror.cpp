#include "RecordsetZoziror.h"

#include "Connessione.h"
#include "Recordset.h"

#include <QLocale>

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
    rs.m_testi.resize(rs.m_colonne.size());

    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    for (; !rs.m_colonne.isEmpty() && !sorgente.Fine(); sorgente.Successivo()) {
        if (rs.m_righe == 0) {
            for (int i = 0; i < campi; ++i) {
                const Recordset::TipoValore t = sorgente.Leggi(i).tipo;
                rs.m_campi[i].tipizzaDaValore(t == Recordset::TipoValore::Intero, t == Recordset::TipoValore::Reale);
            }
        }
        bool entra = true;
        for (int c = 0; c < rs.m_colonne.size() && entra; ++c) {
            const int campo = rs.m_colonne.at(c);
            TestiColonna &t = rs.m_testi[c];
            AggiungiTestoCella(t.testo(), sorgente.Leggi(campo), rs.m_campi.at(campo).tipo == CampoZoziror::Tipo::Data, locale);
            entra = t.ChiudiCella();
        }
        if (!entra) {
            // A column has no room left: the list ends at the last whole row.
            for (TestiColonna &t : rs.m_testi)
                t.Tronca(rs.m_righe);
            break;
        }
        ++rs.m_righe;
    }
    return rs;
}

QStringList RecordsetZoziror::riga(int riga) const
{
    QStringList testi;
    testi.reserve(m_colonne.size());
    for (int c = 0; c < m_colonne.size(); ++c)
        testi.append(cella(riga, c));
    return testi;
}
