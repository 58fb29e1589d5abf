#pragma once

class QTreeView;
class QWidget;

// The open lookup dialog, or nullptr while none is shown.
QWidget *dialogoDelLookup();

// The list of the open lookup dialog, or nullptr while none is shown.
QTreeView *listaDelDialogo();

// Clicks a row of the lookup dialog, then OK.
void scegliRiga(QTreeView *lista, int riga);

// Closes every window, the lookup dialogs through Annulla (they refuse the
// close command), and lets the deferred deletions run.
void chiudiTutto();
