#pragma once

#include <QStringList>
#include <QWidget>

class QLineEdit;
class ZozirorFinestra;

// The contacts window: finds a contact through the lookup, changes it or
// enters a new one.
class frmAnagrafica : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(bool Modifica READ Modifica WRITE setModifica)

public:
    explicit frmAnagrafica(QWidget *parent = nullptr);
    ~frmAnagrafica() override;

    // False: Salva enters a new contact; true: it changes the chosen one.
    bool Modifica() const { return m_modifica; }
    void setModifica(bool modifica) { m_modifica = modifica; }

public slots:
    // The lookup's answer: the chosen contact, or two empty texts on Annulla.
    void Cerca_ValoreDiRitorno(const QStringList &strValoreDiRitorno);

private:
    void cmdCerca_Click();
    void cmdSalva_Click();
    void cmdEsci_Click();
    QStringList DatiAnagrafica() const;
    void SvuotaCampi();

    // Boxes in the order of DatiAnagrafica.
    QList<QLineEdit *> m_campi;
    ZozirorFinestra *Cerca;
    QString m_id;
    bool m_modifica = false;
};
