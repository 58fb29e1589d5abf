#pragma once

#include "QueryRicerca.h"

#include <QStringList>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;
class RiquadroPeriodo;
class ZozirorFinestra;

// The search window by one criterion: one design for the eight searches of
// the search menu, each built from its row of the variant table. The chosen
// document is opened or sent by mail.
class frmRicerca : public QWidget
{
    Q_OBJECT

public:
    explicit frmRicerca(Ricerca ricerca, QWidget *parent = nullptr);
    ~frmRicerca() override;

    Ricerca ricerca() const { return m_ricerca; }
    // The criteria as the controls hold them.
    CriteriRicerca Criteri() const;

public slots:
    // The lookup's answer: a chosen row, or two empty texts when cancelled.
    void Cerca_ValoreDiRitorno(const QStringList &riga);

private:
    void costruisciCriteri(class QVBoxLayout *colonna);
    void CaricaCmbTipo();
    void avviaRicerca();

    const Ricerca m_ricerca;
    const VarianteRicerca &m_variante;
    ZozirorFinestra *Cerca;

    QComboBox *m_elenco = nullptr;
    QLineEdit *m_testo = nullptr;
    QLineEdit *m_anno = nullptr;
    QCheckBox *m_periodoAttivo = nullptr;
    RiquadroPeriodo *m_periodo = nullptr;
    QRadioButton *m_corrispondenza[3] = {};
    QRadioButton *m_visualizzazione = nullptr;
};
