#include "moduloListView.h"

#include "Errore.h"
#include "ListaReport.h"
#include "MisuraTesti.h"
#include "ModelloLista.h"
#include "Recordset.h"
#include "Twips.h"

#include <QLocale>
#include <QRegularExpression>

#include <algorithm>

namespace
{
// The declared SQLite type of a table column stands for the field types the
// list knows; an expression has none and is shown as text.
enum class Tipo { Testo, TestoLungo, Numero, Data, Binario };

struct Campo
{
    Tipo tipo = Tipo::Testo;
    qint64 dimensione = 255;
};

constexpr int LarghezzaTestoLungoTwips = 20000;
constexpr int MargineTwips = 200;
// No column grows past this: the header ignores a wider section, and the
// total width of all columns stays an int whatever size a column declares.
constexpr qint64 LarghezzaMassimaTwips = 1000000;

qint64 dimensione(const QString &tipo, qint64 predefinita)
{
    static const QRegularExpression forma(QStringLiteral("\\(\\s*(\\d+)"));
    const auto m = forma.match(tipo);
    return m.hasMatch() ? m.captured(1).toLongLong() : predefinita;
}

Campo descrivi(const QString &dichiarato)
{
    const QString t = dichiarato.trimmed().toUpper();
    auto ha = [&t](const char *parte) { return t.contains(QLatin1String(parte)); };
    auto inizia = [&t](const char *parte) { return t.startsWith(QLatin1String(parte)); };
    if (t.isEmpty())
        return {Tipo::Testo, 255};
    if (ha("BLOB") || ha("BINARY") || t == QLatin1String("IMAGE"))
        return {Tipo::Binario, 0};
    if (ha("INT") || inizia("BOOL") || t == QLatin1String("BIT"))
        return {Tipo::Numero, ha("BIG") ? 8 : ha("SMALL") || inizia("BOOL") ? 2 : 4};
    if (ha("CHAR") || ha("CLOB") || ha("TEXT")) {
        const qint64 n = dimensione(t, -1);
        return n < 0 ? Campo{Tipo::TestoLungo, 0} : Campo{Tipo::Testo, n};
    }
    if (inizia("DATE") || inizia("TIME"))
        return {Tipo::Data, 8};
    if (ha("REAL") || ha("FLOA") || ha("DOUB") || inizia("NUM") || inizia("DEC") || ha("MONEY") || inizia("CURRENCY"))
        return {Tipo::Numero, dimensione(t, 8)};
    return {Tipo::Testo, dimensione(t, 255)};
}

int larghezzaInizialeTwips(const Campo &campo)
{
    if (campo.tipo == Tipo::TestoLungo)
        return LarghezzaTestoLungoTwips;
    return static_cast<int>(std::clamp<qint64>(campo.dimensione * 200, 0, LarghezzaMassimaTwips));
}
} // namespace

void RiempiListView(Recordset &recordset, ListaReport *lista, int colonnaDaNascondere)
{
    CaricaListView(lista, recordset, 0);
    AdattaColonne(lista, true, colonnaDaNascondere);
}

void CaricaListView(ListaReport *lista, Recordset &recordset, int limiteRighe)
{
    if (!lista)
        return;
    lista->Svuota();

    QVector<ModelloLista::Colonna> colonne;
    QVector<int> campi; // field read by each column: the first with the header's name
    QVector<Tipo> tipi;
    QVector<int> larghezze;
    for (int i = 0; i < recordset.NumeroCampi(); ++i) {
        const Campo campo = descrivi(recordset.TipoDichiarato(i));
        if (campo.tipo == Tipo::Binario)
            continue;
        const bool destra = !colonne.isEmpty() && (campo.tipo == Tipo::Numero || campo.tipo == Tipo::Data);
        const QString nome = recordset.NomeCampo(i);
        // Cells are read by the header's name: two fields of one name both show the first.
        const int primo = recordset.IndiceCampo(nome);
        colonne.append({nome, (destra ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter});
        campi.append(primo);
        tipi.append(primo == i ? campo.tipo : descrivi(recordset.TipoDichiarato(primo)).tipo);
        larghezze.append(larghezzaInizialeTwips(campo));
    }
    if (colonne.isEmpty())
        return;

    QVector<TestiColonna> testi(colonne.size());
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    qsizetype contate = 0;
    try {
        for (recordset.Primo(); !recordset.Fine(); recordset.Successivo()) {
            bool entra = true;
            TestiColonna *colonna = testi.data();
            for (int c = 0; c < campi.size() && entra; ++c, ++colonna) {
                AggiungiTestoCella(colonna->testo(), recordset.Leggi(campi.at(c)), tipi.at(c) == Tipo::Data, locale);
                entra = colonna->ChiudiCella();
            }
            if (!entra) {
                // A column has no room left: the list ends at the last whole row.
                for (TestiColonna &t : testi)
                    t.Tronca(contate);
                break;
            }
            if (++contate == limiteRighe)
                break;
        }
    } catch (const Errore &) {
        // A record that cannot be read ends the list; the rows read so far stay.
        for (TestiColonna &t : testi)
            t.Tronca(contate);
    }

    lista->modello()->Carica(std::move(colonne), std::move(testi));
    for (int c = 0; c < larghezze.size(); ++c)
        lista->setColumnWidth(c, Twips(larghezze.at(c), lista));
}

int MargineColonne(const ListaReport *lista)
{
    return Twips(MargineTwips, lista);
}

void AdattaColonne(ListaReport *lista, bool contaIntestazioni, int colonnaDaNascondere)
{
    if (!lista || lista->numeroRighe() == 0)
        return;
    MisuraTesti &misura = lista->misura();
    ModelloLista &modello = *lista->modello();
    const int margine = MargineColonne(lista);
    const int massima = Twips(LarghezzaMassimaTwips, lista);
    for (int c = 0; c < modello.numeroColonne(); ++c) {
        const int testi = misura.LarghezzaMassima(modello.testi(c));
        modello.ImpostaLarghezzaTesti(c, testi);
        int larghezza = testi + margine;
        if (contaIntestazioni)
            larghezza = std::max(larghezza, misura.Larghezza(modello.colonna(c).intestazione) + margine);
        lista->setColumnWidth(c, std::min(larghezza, massima));
    }
    if (colonnaDaNascondere > 0 && colonnaDaNascondere <= modello.numeroColonne())
        lista->setColumnWidth(colonnaDaNascondere - 1, 0); // the column stays, folded to nothing
}
