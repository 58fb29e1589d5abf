#pragma once

#include "FinestraAnteprima.h"

#include <QWidget>

class AnteprimaPdf;
class CasellaData;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

// "Archiviazione documenti trasporti": the scanned transport documents of
// the scanner folder, filed as one batch with the borderò and waybill data.
class frmImpLDV : public QWidget, public FinestraAnteprima
{
    Q_OBJECT

public:
    explicit frmImpLDV(QWidget *parent = nullptr);

    void InizializzaForm(bool blnBordero);
    void Anteprima(const QString &strDoc);
    bool Archiviazione();
    // The main window's "PDF" menu: 0 previews from ListaDoc, 1 from listaArchivio.
    void ChiamaAnteprima(qint16 indice) override;

    // Where a list item keeps its file's full path.
    static constexpr int RuoloChiave = Qt::UserRole;

protected:
    void showEvent(QShowEvent *evento) override;
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

private:
    void CaricaDocumenti();
    void Seleziona();
    void Rimuovi();
    void Archivia();
    static QListWidgetItem *NuovaVoce(const QString &chiave, const QString &testo, bool disponibile);

    QLabel *lblBanner;
    QLineEdit *txtNumBD;
    CasellaData *txtDataBD;
    QLineEdit *txtNumBolla;
    CasellaData *txtDataBolla;
    QLineEdit *txtRifMitt;
    CasellaData *txtDataRifMitt;
    QListWidget *ListaDoc;
    QListWidget *listaArchivio;
    AnteprimaPdf *fraAnteprima;
    QPushButton *cmdSeleziona;
    QPushButton *cmdRimuovi;
    QPushButton *cmdAnteprima0;
    QPushButton *cmdAnteprima1;
    QPushButton *cmdAltriDoc;
    QPushButton *cmdArchivia;
    QPushButton *cmdEsci;

    QString m_cartellaScanner;
    // The items last clicked; their keys, so a removed item is never used.
    QString m_cliccatoDoc;
    QString m_cliccatoArchivio;
    bool m_elencata = false;
};
