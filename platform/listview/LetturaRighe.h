#pragma once

#include "TestiColonna.h"

#include <QVector>

class Recordset;

// One column of a list read from a recordset.
struct ColonnaDaLeggere
{
    int campo = 0; // the field whose values the column shows
    bool data = false; // stored ISO dates are shown as "dd/MM/yyyy"
};

// Reads the records from the current one on into testi, sized to one column
// per entry of colonne: Null as "", whole numbers without grouping, reals in the user's
// notation, any other text as it is. Ends after limite rows (0: no limit) or
// at the first record a column has no room for, so every column holds the
// same whole rows. An Errore while reading leaves the whole rows read so far
// and is passed on. Returns the number of rows read.
qsizetype LeggiRighe(Recordset &recordset, const QVector<ColonnaDaLeggere> &colonne, QVector<TestiColonna> &testi,
                     qsizetype limite = 0);
