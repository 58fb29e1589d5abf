#pragma once

#include "ZozirorExport.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>

class frmCercaTipoFatturazione;

// Lets any window ask the user to pick one row of a query. Calling order:
// setConnDatabase, setStringaSQL, setParametriSQL, SetTitoloApplicazione,
// AvviaZoziror; the caption assignment loads the dialog and opens the query,
// so anything stored after it only reaches the next lookup.
class ZOZIROR_EXPORT CZozirorTabelle : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("ClassId", "{E933B700-D48C-47D1-AF85-94F34837B43E}")
    Q_CLASSINFO("InterfaceId", "{62B93338-61D1-4CBC-96F8-7B07E24D9FE4}")
    Q_CLASSINFO("Interface", "_CZozirorTabelle")
    Q_CLASSINFO("TypeLibrary", "ZozirorTabelle")
    Q_CLASSINFO("Description", "Zoziror Tabelle versione con ListView")
    Q_CLASSINFO("FileDescription", "Componente che esegue query all'interno della tabella di un database e restituisce i valori ottenuti.")
    Q_CLASSINFO("setConnDatabase", "Proprietà che imposta la connessione al DataBase a cui appartiene la tabella (STRINGA)")
    Q_CLASSINFO("setStringaSQL", "proprietà che imposta la stringa di zoziror nella tabella es: (select codice,descrizione from <nome tabella>)")
    Q_CLASSINFO("SetTitoloApplicazione", "Proprietà che accetta una stringa per impostare  la caption del form di zoziror es: (\"Seleziona il codice costi\")")
    Q_CLASSINFO("AvviaZoziror", "metodo per avviare  la procedura di zoziror nella tabella specificata")
    Q_CLASSINFO("ValoreDiRitorno", "Evento che ritorna un vettore contenente i campi del record selezionato")

public:
    explicit CZozirorTabelle(QObject *parent = nullptr);
    ~CZozirorTabelle() override;

    void setConnDatabase(const QString &stringaConnessione);
    void setStringaSQL(const QString &sql);
    // Values bound to the "?" placeholders of the query: no caller pastes a value into SQL.
    void setParametriSQL(const QVariantList &valori);
    // Loads the dialog when it is not loaded, which opens the query; throws Errore
    // (platform/db/Errore.h) when the query fails, so the caller reports "number - description".
    // The bound values are used by this load only. A dialog loaded for another
    // lookup object is replaced, and that object never gets an answer.
    void SetTitoloApplicazione(const QString &titolo);
    // Shows the dialog, modeless and topmost, and returns at once. Loads it
    // first when SetTitoloApplicazione did not (may throw Errore the same way).
    void AvviaZoziror();

signals:
    // The chosen row (one text per field) or, on Annulla, two empty texts.
    void ValoreDiRitorno(const QStringList &strValoreDiRitorno);

private:
    frmCercaTipoFatturazione *carica();
    void onValoreGenerato(const QStringList &risposta);

    QPointer<frmCercaTipoFatturazione> finestra;
};
