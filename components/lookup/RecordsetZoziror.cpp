#include "RecordsetZoziror.h"

#include "Connessione.h"
#include "Recordset.h"

#include <QDate>
#include <QLocale>

#include <charconv>

namespace
{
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
void aggiungiCella(QByteArray &testo, const Recordset &rs, int campo, CampoZoziror::Tipo tipo, const QLocale &locale)
{
    const Recordset::Cella cella = rs.Leggi(campo);
    switch (cella.tipo) {
    case Recordset::TipoValore::Nullo:
        return;
    case Recordset::TipoValore::Intero: {
        char cifre[24];
        const auto fine = std::to_chars(cifre, cifre + sizeof cifre, cella.intero).ptr;
        testo.append(cifre, fine - cifre);
        return;
    }
    case Recordset::TipoValore::Reale:
        testo.append(locale.toString(cella.reale, 'g', 15).toUtf8());
        return;
    default:
        break;
    }
    if (tipo == CampoZoziror::Tipo::Data && aggiungiData(testo, cella.utf8.data(), int(cella.utf8.size())))
        return;
    testo.append(cella.utf8);
}
} // namespace

RecordsetZoziror RecordsetZoziror::Apri(const QString &stringaConnessione, const QString &sql, const QVariantList &valori)
{
    // Read-only, and a statement that only reads and returns fields: nothing
    // reaches past the named database or changes it.
    Connessione connessione(stringaConnessione, Connessione::Accesso::SolaLettura);
    Recordset righe(connessione, sql, valori);

    RecordsetZoziror rs;
    const int campi = righe.NumeroCampi();
    for (int i = 0; i < campi; ++i)
        rs.m_campi.append(CampoZoziror::DaDichiarazione(righe.NomeCampo(i), righe.TipoDichiarato(i)));
    // A column reads the first field with its header's name, as a lookup by name does.
    for (int i = 0; i < campi; ++i) {
        if (rs.m_campi.at(i).mostrato())
            rs.m_colonne.append(righe.IndiceCampo(rs.m_campi.at(i).nome));
    }
    rs.m_testi.resize(rs.m_colonne.size());

    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    for (; !rs.m_colonne.isEmpty() && !righe.Fine(); righe.Successivo()) {
        if (rs.m_righe == 0) {
            for (int i = 0; i < campi; ++i) {
                const Recordset::TipoValore t = righe.Leggi(i).tipo;
                rs.m_campi[i].tipizzaDaValore(t == Recordset::TipoValore::Intero, t == Recordset::TipoValore::Reale);
            }
        }
        for (int c = 0; c < rs.m_colonne.size(); ++c) {
            const int campo = rs.m_colonne.at(c);
            Testi &t = rs.m_testi[c];
            aggiungiCella(t.testo, righe, campo, rs.m_campi.at(campo).tipo, locale);
            t.fine.append(t.testo.size());
        }
        ++rs.m_righe;
    }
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
