#pragma once

#include "QueryDocumenti.h"

#include <QWidget>

class ZozirorFinestra;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QVBoxLayout;
class RiquadroPeriodo;

// What the search-and-view window and the selection-and-copy window share:
// the modes and their controls, the type list, the year check, the lookup.
// Each window adds its own controls and what happens to the documents.
class RicercaDocumenti : public QWidget
{
    Q_OBJECT

public:
    ~RicercaDocumenti() override;

    qint16 Modo() const { return m_modo; }
    // The criteria as the controls hold them.
    CriteriDocumenti Criteri() const;
    // Stores the mode and enables its criteria; a mode outside 1..5 (or 4
    // in the search-and-view window) changes nothing.
    void ImpostaZoziror(qint16 modo);
    // Fills the type box from the archive (once per load).
    void CaricaCmbTipo(const QVariantList &tipi);

protected:
    RicercaDocumenti(FinestraDocumenti finestra, QWidget *parent);

    // Called at the end of each window's constructor: the buttons go last in
    // the tab order, then the database check, the mode and the type box;
    // False (the user told, the window closing at its first show) when the
    // archive cannot be read, else the window goes to the top-left corner at
    // its first show.
    bool Carica();
    // Where each window puts its own controls, above the buttons.
    QVBoxLayout *ZonaPropria() const { return m_zonaPropria; }
    // The year of mode 2 as four digits, checked again at the search; on a
    // refusal the user is told and the box gets the focus.
    bool AnnoAccettato();
    // Starts the lookup of the query; a chosen row arrives in ValoreDiRitorno.
    void AvviaLookup(const Interrogazione &query);
    virtual void Cerca() = 0;
    virtual void ValoreDiRitorno(const QStringList &riga) = 0;

    void showEvent(QShowEvent *evento) override;
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

private:
    void rifiutaAnno();
    void coloraCasella(QLineEdit *casella, bool accesa);

    const FinestraDocumenti m_finestra;
    qint16 m_modo = ModoPerData;
    bool m_impostazioniAssenti = false;
    bool m_annoInControllo = false;
    ZozirorFinestra *Trova;

    QRadioButton *m_zoziror[4] = {};
    RiquadroPeriodo *m_periodo = nullptr;
    QComboBox *m_tipo = nullptr;
    QLineEdit *m_anno = nullptr;
    QLineEdit *m_doc = nullptr;
    QLineEdit *m_codice = nullptr;
    QVBoxLayout *m_zonaPropria = nullptr;
};
