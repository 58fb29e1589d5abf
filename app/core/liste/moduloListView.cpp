#include "moduloListView.h"

#include "Errore.h"
#include "GenereColonna.h"
#include "LetturaRighe.h"
#include "ListaReport.h"
#include "MisuraTesti.h"
#include "ModelloLista.h"
#include "Recordset.h"
#include "Twips.h"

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
    switch (GenereDaDichiarazione(t)) {
    case GenereColonna::Nessuno:
        return {Tipo::Testo, 255};
    case GenereColonna::Binario:
        return {Tipo::Binario, 0};
    case GenereColonna::Intero:
        return {Tipo::Numero, ha("BIG") ? 8 : ha("SMALL") || t.startsWith(QLatin1String("BOOL")) ? 2 : 4};
    case GenereColonna::Testo: {
        const qint64 n = dimensione(t, -1);
        return n < 0 ? Campo{Tipo::TestoLungo, 0} : Campo{Tipo::Testo, n};
    }
    case GenereColonna::Data:
        return {Tipo::Data, 8};
    case GenereColonna::Reale:
        return {Tipo::Numero, dimensione(t, 8)};
    case GenereColonna::Altro:
        break;
    }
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
    QVector<ColonnaDaLeggere> campi; // field read by each column: the first with the header's name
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
        const Tipo tipo = primo == i ? campo.tipo : descrivi(recordset.TipoDichiarato(primo)).tipo;
        campi.append({primo, tipo == Tipo::Data});
        larghezze.append(larghezzaInizialeTwips(campo));
    }
    if (colonne.isEmpty())
        return;

    QVector<TestiColonna> testi(colonne.size());
    try {
        recordset.Primo();
        LeggiRighe(recordset, campi, testi, limiteRighe);
    } catch (const Errore &) {
        // A record that cannot be read ends the list; the rows read so far stay.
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
