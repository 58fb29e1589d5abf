#pragma once

#include "QueryRicerca.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>

// The search-and-view window and the selection-and-copy window find
// documents with one engine; the second adds mode 4 and lists the type in
// every statement.
enum class FinestraDocumenti { Ristampa, SelStampe };

// Search modes: 1 document date, 2 year and number, 3 contact code and
// period, 4 archiving period (selection only), 5 no document types recorded.
inline constexpr qint16 ModoPerData = 1;
inline constexpr qint16 ModoPerNumero = 2;
inline constexpr qint16 ModoPerCodice = 3;
inline constexpr qint16 ModoPerArchiviazione = 4;
inline constexpr qint16 ModoSenzaTipi = 5;

struct CriteriDocumenti
{
    qint16 modo = ModoPerData;
    QDate inizio;
    QDate fine;
    QString tipo;   // cmbTipo as typed
    QString anno;   // txtAnno as typed
    QString numero; // txtDoc as typed
    QString codice; // txtCodice as typed
};

inline constexpr char MessaggioAnnoDocumento[] = "Anno documento non valido";

// The query of the mode; type, number and code are trimmed, the type
// condition applies unless the trimmed type is exactly "Tutti".
Interrogazione QueryDocumenti(FinestraDocumenti finestra, const CriteriDocumenti &criteri);

// The distinct types of the archive in order, Null included. Throws Errore.
QVariantList LeggiTipi(const QString &stringaConnessione);
// Mode 1 when some type is recorded (neither Null nor empty), else 5.
qint16 ModoDaTipi(const QVariantList &tipi);
// The items of the type box: "Tutti", then every type that is not Null;
// nothing when the archive has no rows.
QStringList VociTipo(const QVariantList &tipi);
