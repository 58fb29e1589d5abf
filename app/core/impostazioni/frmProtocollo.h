#pragma once

#include <QWidget>

class QLineEdit;

// The protocol counter window: shows the last number given and its year and
// lets the user move them forward.
class frmProtocollo : public QWidget
{
    Q_OBJECT

public:
    explicit frmProtocollo(QWidget *parent = nullptr);

signals:
    // The counter was stored: the last number given and its year.
    void ProtocolloSalvato(qint32 numero, qint32 anno);

private:
    void CaricaProtocollo();
    void SalvaProtocollo();
    void cambiaAnno(int passo);

    QLineEdit *m_txtProtocollo = nullptr;
    QLineEdit *m_txtAnno = nullptr;
};
