#pragma once

#include "Archiviazione.h"

#include <QWidget>

class CasellaData;
class ZozirorFinestra;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// What every filing window shares: the document row, the "Archiviazione",
// "Descrizione Documento" and "Contatti" frames with their boxes, the date
// boxes, the lookups, the contact panel, the e-mail button and the filing
// error report. A variant supplies the choice of its document, the view and
// the filing itself.
class FinestraArchiviazione : public QWidget
{
    Q_OBJECT

public:
    FinestraArchiviazione(const QString &nome, const QString &titolo, const QString &testoBanner,
                          QWidget *parent = nullptr);

    // The answer of the running lookup: the chosen row, or two empty texts.
    void Cerca_ValoreDiRitorno(const QStringList &strValoreDiRitorno);

protected:
    // The lookup kinds of TipoZoziror.
    enum { RicercaTipo = 1, RicercaArgomento = 2, RicercaContatto = 3 };

    virtual void SfogliaDocumento() = 0;
    virtual void VisualizzaDocumento() = 0;
    virtual void Archivia() = 0;
    // The document the e-mail attaches; "" for none.
    virtual QString DocumentoDaInviare() = 0;
    // The contact lookup: its query and how its row fills the boxes.
    virtual QString QueryContatti() const;
    virtual void RiempiContatto(const QStringList &riga);

    void AbilitaContatti();
    void DisabilitaContatti();
    // Enabled when a number and a valid document date are there.
    void RegolaPannelloContatti();
    // The date boxes' own validation of what the user typed.
    bool DateConvalidate();
    // The field checks after the document check; tells the user the refusal.
    bool ControllaCampi();
    DatiArchiviazione DatiDellaFinestra() const;
    void ImpostaDatiAnagrafica(const QStringList &dati);
    // Empties the fields for the next filing (the document path stays to the caller).
    virtual void PulisciCampi();
    // Files PercorsoDocumento, named as the document box says, with the
    // window's fields in one transaction. False when it failed (told).
    bool ArchiviaDocumentoDellaFinestra(bool eliminaSorgente, EsitoArchiviazione &esito);

    QGridLayout *grigliaDescrizione() const { return m_grigliaDescrizione; }

    QLabel *lblBanner;
    QLineEdit *txtPercorsoDocumento;
    QPushButton *cmdPercorsoDocumento;
    QPushButton *cmdVisualizza;
    QPushButton *cmdArchivia;
    QPushButton *cmdEsci;
    QGroupBox *Frame1;
    CasellaData *txtDataArch;
    QLabel *lblProtocollo;
    QGroupBox *Frame2;
    QLineEdit *txtTipoDoc;
    QPushButton *cmdCercaTipo;
    QLineEdit *txtNumDoc;
    CasellaData *txtDataDoc;
    QLineEdit *txtArgomento;
    QPushButton *cmdCercaArg;
    QLineEdit *txtMittente;
    QLineEdit *txtDest;
    CasellaData *txtDataSped;
    CasellaData *txtDataRic;
    QLineEdit *txtNote;
    QGroupBox *fraContatti;
    QLineEdit *txtCodCli;
    QLineEdit *txtRagSoc;
    QLineEdit *txtContact;
    QLineEdit *txtEmail;
    QLineEdit *txtCasa;
    QLineEdit *txtUfficio;
    QLineEdit *txtCell;
    QLineEdit *txtFax;
    QPushButton *cmdCercaContatto;
    QPushButton *cmdEmail;
    // lblContatti(11) to lblContatti(18).
    QList<QLabel *> lblContatti;
    QLabel *lblCodice; // lblContatti(13)

    int TipoZoziror = 0;
    QString IdContatto;
    QString PercorsoDocumento;

private:
    void AvviaRicerca(int tipo, const QString &sql, const QString &titolo);
    void Email();
    QList<QLineEdit *> caselleContatto() const;

    ZozirorFinestra *Cerca;
    QGridLayout *m_grigliaDescrizione = nullptr;
};
