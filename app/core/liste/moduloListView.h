#pragma once

class ListaReport;
class Recordset;

// Fills a report list from an open recordset: one column per field whose
// declared type the list shows, headed by the field's name, aligned and
// sized by its type. The recordset is not closed. Errors are ignored: a
// failing step is skipped.

// CaricaListView with no row limit, then AdattaColonne with header texts
// counted and the given column (1-based; 0 or less: none) hidden.
void RiempiListView(Recordset &recordset, ListaReport *lista, int colonnaDaNascondere);

// Rebuilds columns and rows from the recordset's first record; limiteRighe 0 = all rows.
void CaricaListView(ListaReport *lista, Recordset &recordset, int limiteRighe);

// Fits every column to its widest text (+200 twips); with contaIntestazioni
// the header texts count too. A list with no rows is left as it is.
void AdattaColonne(ListaReport *lista, bool contaIntestazioni, int colonnaDaNascondere);

// The room a fitted column leaves beside its widest text, in pixels.
int MargineColonne(const ListaReport *lista);
