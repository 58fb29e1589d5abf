#pragma once

#include "FinestraChiudibile.h"

#include <QWidget>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
struct ValoriImpostazioni;

// The settings window: working mode, folders, copy or move, e-mail kind and
// the protocol counter. Refuses to close until it has been confirmed once.
class frmImposta : public QWidget, public FinestraChiudibile
{
    Q_OBJECT

public:
    explicit frmImposta(QWidget *parent = nullptr);

    // False, after telling the user, while the settings were never confirmed.
    bool PuoChiudere() override;

protected:
    void closeEvent(QCloseEvent *evento) override;
    bool event(QEvent *evento) override;

private:
    QWidget *creaGenerali();
    QWidget *creaEmail();
    QPushButton *creaSfoglia(const QString &nome, const QString &testo, QLineEdit *casella,
                             const QString &richiesta);
    void carica();
    void sceltoModo(int modo);
    void AbilitaPercorsoArchivio();
    void AbilitaPercorsiCollegati();
    void ApriProtocollo();
    void MostraProtocolloSalvato(qint32 numero, qint32 anno);
    void MostraProtocollo();
    ValoriImpostazioni valori() const;
    void conferma();
    void chiudi();

    QTabWidget *m_ssTab = nullptr;
    QButtonGroup *m_optFunzionamento = nullptr;
    QButtonGroup *m_optGestioneDoc = nullptr;
    QButtonGroup *m_optEmail = nullptr;
    QGroupBox *m_fraDocumenti = nullptr;
    QGroupBox *m_fraImposta = nullptr;
    QGroupBox *m_fraNormale = nullptr;
    QLineEdit *m_txtPercorsoCartella = nullptr;
    QLineEdit *m_txtDatabase = nullptr;
    QLineEdit *m_txtPercorsoArchivia = nullptr;
    QLineEdit *m_txtCartScanner = nullptr;
    QLabel *m_lblProtocollo = nullptr;
    QPushButton *m_cmdModProtocollo = nullptr;
};
