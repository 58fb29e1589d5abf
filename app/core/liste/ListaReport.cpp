/*
 * A flat, read-only report list over its own ModelloLista, painted by DelegatoLista, with whole
 * rows selected one at a time. Row and column accessors check their bounds and answer empty on
 * anything out of range, so callers can pass -1 from rigaSelezionata safely. Clicks reach callers
 * as row numbers. A text measurer is kept for fitting columns and rebuilt when the font changes;
 * making a row bold widens the columns it would overflow.
 */
#include "ListaReport.h"

#include "DelegatoLista.h"
#include "MisuraTesti.h"
#include "ModelloLista.h"
#include "moduloListView.h"

#include <QFontMetrics>
#include <QHeaderView>

ListaReport::ListaReport(QWidget *parent)
    : QTreeView(parent)
    , m_modello(new ModelloLista(this))
{
    setModel(m_modello);
    setItemDelegate(new DelegatoLista(this));
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true); // one row height for all: a long list lays out at once
    setAllColumnsShowFocus(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Each column keeps the width it is given; a hidden column folds to nothing.
    header()->setStretchLastSection(false);
    header()->setMinimumSectionSize(0);
    header()->setSectionsMovable(false);
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex &i) { emit rigaCliccata(i.row()); });
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &i) { emit rigaDoppioClic(i.row()); });
}

ListaReport::~ListaReport() = default;

MisuraTesti &ListaReport::misura()
{
    // Cached advances belong to one font, so a font change throws the measurer away and builds a
    // new one.
    if (!m_misura || m_misura->carattere() != font())
        m_misura = std::make_unique<MisuraTesti>(font());
    return *m_misura;
}

int ListaReport::numeroRighe() const
{
    return m_modello->numeroRighe();
}

int ListaReport::numeroColonne() const
{
    return m_modello->numeroColonne();
}

QString ListaReport::intestazione(int colonna) const
{
    // An out-of-range column gives an empty header instead of reaching at(), which requires a
    // valid index.
    return colonna >= 0 && colonna < numeroColonne() ? m_modello->colonna(colonna).intestazione : QString();
}

QString ListaReport::testo(int riga, int colonna) const
{
    if (riga < 0 || riga >= numeroRighe() || colonna < 0 || colonna >= numeroColonne())
        return {};
    return m_modello->testo(riga, colonna);
}

QStringList ListaReport::testiRiga(int riga) const
{
    QStringList testi;
    if (riga < 0 || riga >= numeroRighe())
        return testi;
    for (int c = 0; c < numeroColonne(); ++c)
        testi.append(m_modello->testo(riga, c));
    return testi;
}

int ListaReport::rigaSelezionata() const
{
    const QModelIndexList scelte = selectionModel()->selectedRows();
    // Single selection means at most one selected row; with none, -1 is returned.
    return scelte.isEmpty() ? -1 : scelte.first().row();
}

void ListaReport::selezionaRiga(int riga)
{
    // Any out-of-range row, -1 included, clears the selection, so selezionaRiga(-1) deselects.
    if (riga < 0 || riga >= numeroRighe()) {
        clearSelection();
        return;
    }
    // Column 0 is enough: rows are the selection unit, so making this cell current selects the
    // whole row.
    setCurrentIndex(m_modello->index(riga, 0));
}

QStringList ListaReport::testiRigaSelezionata() const
{
    return testiRiga(rigaSelezionata());
}

void ListaReport::ImpostaGrassetto(int riga, bool grassetto)
{
    m_modello->ImpostaGrassetto(riga, grassetto);
    // Removing bold never shrinks a column; only a newly bold row can need more room.
    if (!grassetto || riga < 0 || riga >= numeroRighe())
        return;
    // Bold letters are wider than the texts the columns were fitted to: a
    // column grows to show the row in bold whole (a folded one stays folded).
    QFont carattere = font();
    carattere.setBold(true);
    const QFontMetrics metriche(carattere);
    for (int c = 0; c < numeroColonne(); ++c) {
        // For example, a bold text 90 pixels wide needs 90 plus the column margin; a 95-pixel
        // column grows to that only if it is smaller, and a column of width 0 is skipped.
        const int voluta = metriche.horizontalAdvance(testo(riga, c)) + MargineColonne(this);
        if (columnWidth(c) > 0 && columnWidth(c) < voluta)
            setColumnWidth(c, voluta);
    }
}

void ListaReport::Svuota()
{
    m_modello->Svuota();
}
