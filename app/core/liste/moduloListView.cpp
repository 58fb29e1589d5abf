#include "moduloListView.h"

#include "Twips.h"

#include <QDate>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLocale>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <QTreeWidget>
#include <QTreeWidgetItem>

#include <sqlite3.h>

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

QString tipoDichiarato(const QSqlQuery &recordset, int campo)
{
    const QSqlResult *risultato = recordset.result();
    if (!risultato)
        return {};
    const QVariant h = risultato->handle();
    if (qstrcmp(h.typeName(), "sqlite3_stmt*") != 0)
        return {};
    sqlite3_stmt *stmt = *static_cast<sqlite3_stmt *const *>(h.constData());
    return stmt ? QString::fromUtf8(sqlite3_column_decltype(stmt, campo)) : QString();
}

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

QString testo(const QVariant &valore, Tipo tipo)
{
    if (valore.isNull())
        return {};
    switch (valore.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Bool:
        return QString::number(valore.toLongLong());
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return QString::number(valore.toULongLong());
    case QMetaType::Double: {
        QLocale locale;
        locale.setNumberOptions(QLocale::OmitGroupSeparator);
        return locale.toString(valore.toDouble(), 'g', 15);
    }
    case QMetaType::QByteArray:
        return QString::fromUtf8(valore.toByteArray());
    default:
        break;
    }
    const QString t = valore.toString();
    if (tipo == Tipo::Data && t.size() == 10) {
        const QDate d = QDate::fromString(t, QStringLiteral("yyyy-MM-dd"));
        if (d.isValid())
            return d.toString(QStringLiteral("dd/MM/yyyy"));
    }
    return t;
}

int larghezzaInizialeTwips(const Campo &campo)
{
    if (campo.tipo == Tipo::TestoLungo)
        return LarghezzaTestoLungoTwips;
    return static_cast<int>(std::clamp<qint64>(campo.dimensione * 200, 0, LarghezzaMassimaTwips));
}
} // namespace

void RiempiListView(QSqlQuery &recordset, QTreeWidget *lista, int colonnaDaNascondere)
{
    CaricaListView(lista, recordset, 0);
    AdattaColonne(lista, true, colonnaDaNascondere);
}

void CaricaListView(QTreeWidget *lista, QSqlQuery &recordset, int limiteRighe)
{
    if (!lista)
        return;
    lista->clear();
    lista->setColumnCount(0);

    const QSqlRecord record = recordset.record();
    QStringList intestazioni;
    QList<int> campi; // field read by each column: the first with the header's name
    QList<Tipo> tipi;
    QList<Qt::Alignment> allineamenti;
    QList<int> larghezze;
    for (int i = 0; i < record.count(); ++i) {
        const Campo campo = descrivi(tipoDichiarato(recordset, i));
        if (campo.tipo == Tipo::Binario)
            continue;
        const bool destra = !intestazioni.isEmpty() && (campo.tipo == Tipo::Numero || campo.tipo == Tipo::Data);
        // Cells are read by the header's name: two fields of one name both show the first.
        const int primo = static_cast<int>(record.indexOf(record.fieldName(i)));
        intestazioni.append(record.fieldName(i));
        campi.append(primo);
        tipi.append(primo == i ? campo.tipo : descrivi(tipoDichiarato(recordset, primo)).tipo);
        allineamenti.append((destra ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        larghezze.append(larghezzaInizialeTwips(campo));
    }
    if (intestazioni.isEmpty())
        return;

    lista->setColumnCount(static_cast<int>(intestazioni.size()));
    lista->setHeaderLabels(intestazioni);
    for (int c = 0; c < intestazioni.size(); ++c) {
        lista->headerItem()->setTextAlignment(c, allineamenti.at(c));
        lista->setColumnWidth(c, Twips(larghezze.at(c), lista));
    }

    QList<QTreeWidgetItem *> righe;
    int contate = 0;
    for (bool c = recordset.first(); c; c = recordset.next()) {
        ++contate;
        auto *riga = new QTreeWidgetItem;
        for (int col = 0; col < campi.size(); ++col) {
            riga->setText(col, testo(recordset.value(campi.at(col)), tipi.at(col)));
            riga->setTextAlignment(col, allineamenti.at(col));
        }
        righe.append(riga);
        if (contate == limiteRighe)
            break;
    }
    lista->addTopLevelItems(righe);
}

void AdattaColonne(QTreeWidget *lista, bool contaIntestazioni, int colonnaDaNascondere)
{
    if (!lista || lista->topLevelItemCount() == 0)
        return;
    const QFontMetrics metriche(lista->font());
    const int margine = Twips(MargineTwips, lista);
    const int massima = Twips(LarghezzaMassimaTwips, lista);
    for (int c = 0; c < lista->columnCount(); ++c) {
        int larghezza = contaIntestazioni ? metriche.horizontalAdvance(lista->headerItem()->text(c)) + margine : 0;
        for (int r = 0; r < lista->topLevelItemCount(); ++r)
            larghezza = std::max(larghezza, metriche.horizontalAdvance(lista->topLevelItem(r)->text(c)) + margine);
        lista->setColumnWidth(c, std::min(larghezza, massima));
    }
    if (colonnaDaNascondere > 0 && colonnaDaNascondere <= lista->columnCount()) {
        // The column stays, folded to nothing; the header would keep a minimum width.
        lista->header()->setMinimumSectionSize(0);
        lista->setColumnWidth(colonnaDaNascondere - 1, 0);
    }
}
