#include "ZozirorFinestra.h"

#include "CZozirorTabelle.h"
#include "Errore.h"
#include "Messaggi.h"
#include "StatoCondiviso.h"

#include <QWidget>

#include <utility>

ZozirorFinestra::ZozirorFinestra(QWidget *finestra)
    : QObject(finestra)
{
}

// The lookup object goes with this one (it is a child): an open dialog then
// answers nobody.
ZozirorFinestra::~ZozirorFinestra() = default;

bool ZozirorFinestra::Avvia(const QString &sql, const QString &titolo, Risposta risposta,
                            const QVariantList &parametri)
{
    rilascia();
    auto *zoziror = new CZozirorTabelle(this);
    m_zoziror = zoziror;
    m_risposta = std::move(risposta);
    connect(zoziror, &CZozirorTabelle::ValoreDiRitorno, this, &ZozirorFinestra::onValoreDiRitorno);
    try {
        zoziror->setConnDatabase(Stato().StringaConnessione);
        zoziror->setStringaSQL(sql);
        zoziror->setParametriSQL(parametri);
        zoziror->SetTitoloApplicazione(titolo);
        zoziror->AvviaZoziror();
    } catch (const Errore &e) {
        rilascia();
        MostraMessaggio(e.Testo(), Icona::Critica);
        return false;
    }
    return true;
}

bool ZozirorFinestra::InAttesa() const
{
    return m_zoziror != nullptr;
}

void ZozirorFinestra::rilascia()
{
    m_risposta = nullptr;
    if (!m_zoziror)
        return;
    // Later: the object may be the one emitting right now.
    m_zoziror->disconnect(this);
    m_zoziror->deleteLater();
    m_zoziror = nullptr;
}

void ZozirorFinestra::onValoreDiRitorno(const QStringList &valori)
{
    // Taken before the call: the handler may delete the window, and this
    // object with it, or start the next lookup.
    Risposta risposta = std::exchange(m_risposta, nullptr);
    rilascia();
    if (risposta)
        risposta(valori);
}
