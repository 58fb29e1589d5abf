#pragma once

#include "QueryRicerca.h"

#include <QStringList>
#include <QWidget>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QRadioButton;
class ListaReport;
class QVBoxLayout;

// What the mail search and the transport search share: the list of
// messages or batches with its highlighted row, the documents of the chosen
// one, the filter frame and the operations on a document.
class RicercaPosta : public QWidget
{
    Q_OBJECT

public:
    struct Testi
    {
        const char *nome;
        const char *titolo;
        const char *intestazione;
        const char *tutte;          // chkTutte
        const char *etichettaValore; // txtDescrizione
        const char *operazione;     // frame of optOperazione
        const char *documenti;      // header of Allegati
        QStringList operazioni;     // optOperazione, index 0 first
        int colonnaId;              // 0-based column of the hidden Id
    };

    ~RicercaPosta() override;

    QSize sizeHint() const override;

    // The id of the row chosen last; "" after every refill.
    const QString &IdSelezionato() const { return m_idSelezionato; }
    // Fills the documents of the message or batch with that id.
    void AggiornaAllegati(const QString &id);

protected:
    RicercaPosta(const Testi &testi, QWidget *parent);

    // Called at the end of each window's constructor: Esci goes last in the
    // tab order, the filter is off and the list holds the default rows.
    void Avvia();
    // Refills the list; an empty statement gives the default list.
    void CaricaLista(const Interrogazione &query);
    // The filter frame's own layout, for controls above the value box.
    QVBoxLayout *LayoutFiltro() const { return m_layoutFiltro; }
    // Where each window puts its own controls, under the documents.
    QVBoxLayout *ZonaPropria() const { return m_zonaPropria; }
    // Where a window puts a pane beside the lists, as high as the window.
    QVBoxLayout *ZonaLaterale() const { return m_zonaLaterale; }
    int Operazione() const;
    QLineEdit *Valore() const { return m_valore; }
    QLineEdit *Anno() const { return m_anno; }
    QGroupBox *Filtro() const { return m_filtro; }

    virtual Interrogazione QueryPredefinita() const = 0;
    // The filter statement; the year has been checked.
    virtual Interrogazione QueryFiltro() const = 0;
    // Does the chosen operation with an existing document.
    virtual void UsaDocumento(const QString &percorso, const QString &nome) = 0;
    virtual void AbilitaFiltro(bool acceso);
    // Every click on a list, an option or the check box comes here first.
    virtual void PrimaDelClic() {}

private:
    void EvidenziaRiga(int riga, bool grassetto);
    void chkTutte_Click();
    void cmdCerca_Click();
    void lista_Click(int riga);
    void Allegati_Click(QListWidgetItem *voce);

    const int m_colonnaId;
    QString m_idSelezionato;
    int m_rigaEvidenziata = 0;

    QCheckBox *m_tutte = nullptr;
    QGroupBox *m_filtro = nullptr;
    QVBoxLayout *m_layoutFiltro = nullptr;
    QLineEdit *m_valore = nullptr;
    QLineEdit *m_anno = nullptr;
    ListaReport *m_lista = nullptr;
    QListWidget *m_allegati = nullptr;
    QList<QRadioButton *> m_operazioni;
    QVBoxLayout *m_zonaPropria = nullptr;
    QVBoxLayout *m_zonaLaterale = nullptr;
    QVBoxLayout *m_colonna = nullptr; // everything but the side pane
};
