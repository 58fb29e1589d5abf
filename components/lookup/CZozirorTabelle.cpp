#include "CZozirorTabelle.h"

#include "RecordsetZoziror.h"
#include "frmCercaTipoFatturazione.h"

#include <utility>

namespace
{
// One set per loaded library: every lookup object writes into it.
struct StatoZoziror
{
    QString stringaConnessione;
    QString sql;
    QVariantList parametri;
    QPointer<frmCercaTipoFatturazione> finestra;
};

StatoZoziror &Stato()
{
    static StatoZoziror stato;
    return stato;
}
} // namespace

CZozirorTabelle::CZozirorTabelle(QObject *parent)
    : QObject(parent)
{
}

// Releasing the object only detaches it: the dialog stays until OK or Annulla.
CZozirorTabelle::~CZozirorTabelle() = default;

void CZozirorTabelle::setConnDatabase(const QString &stringaConnessione)
{
    Stato().stringaConnessione = stringaConnessione;
}

void CZozirorTabelle::setStringaSQL(const QString &sql)
{
    Stato().sql = sql;
}

void CZozirorTabelle::setParametriSQL(const QVariantList &valori)
{
    Stato().parametri = valori;
}

void CZozirorTabelle::SetTitoloApplicazione(const QString &titolo)
{
    carica()->setWindowTitle(titolo);
}

void CZozirorTabelle::AvviaZoziror()
{
    frmCercaTipoFatturazione *f = carica();
    finestra = f;
    connect(f, &frmCercaTipoFatturazione::ValoreGenerato, this, &CZozirorTabelle::onValoreGenerato, Qt::UniqueConnection);
    f->show();
    f->raise();
    f->activateWindow();
}

frmCercaTipoFatturazione *CZozirorTabelle::carica()
{
    StatoZoziror &stato = Stato();
    frmCercaTipoFatturazione *f = stato.finestra;
    if (f && !f->scaricato() && f->caricatoDa() == this)
        return f;
    // The values belong to this query: the next lookup sets its own.
    const QVariantList valori = std::exchange(stato.parametri, {});
    RecordsetZoziror recordset = RecordsetZoziror::Apri(stato.stringaConnessione, stato.sql, valori);
    // A newer lookup replaces the open dialog; its caller gets no answer.
    if (f)
        f->Scarica();
    f = new frmCercaTipoFatturazione(std::move(recordset), this);
    stato.finestra = f;
    return f;
}

void CZozirorTabelle::onValoreGenerato(const QStringList &risposta)
{
    // The handler may release this object: nothing touches it after the emit.
    emit ValoreDiRitorno(risposta);
}
