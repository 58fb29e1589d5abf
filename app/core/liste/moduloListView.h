#pragma once

class QSqlQuery;
class QTreeWidget;

// Fills a report list (QTreeWidget) from an open query: one column per field
// whose declared type the list shows, headed by the field's name, aligned and
// sized by its type. The query is not closed. Errors are ignored: a failing
// step is skipped.

// CaricaListView with no row limit, then AdattaColonne with header texts
// counted and the given column (1-based; 0 or less: none) hidden.
void RiempiListView(QSqlQuery &recordset, QTreeWidget *lista, int colonnaDaNascondere);

// Rebuilds columns and rows from the query's first record; limiteRighe 0 = all rows.
void CaricaListView(QTreeWidget *lista, QSqlQuery &recordset, int limiteRighe);

// Fits every column to its longest text (+200 twips); with contaIntestazioni
// the header texts count too. A list with no rows is left as it is.
void AdattaColonne(QTreeWidget *lista, bool contaIntestazioni, int colonnaDaNascondere);
