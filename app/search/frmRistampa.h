#pragma once

#include "RicercaDocumenti.h"

class QRadioButton;

// The search-and-view window: finds documents by document date, by year and
// number, or by contact code and period, and opens or mails the chosen one.
class frmRistampa : public RicercaDocumenti
{
    Q_OBJECT

public:
    explicit frmRistampa(QWidget *parent = nullptr);

protected:
    void Cerca() override;
    void ValoreDiRitorno(const QStringList &riga) override;

private:
    QRadioButton *m_visualizzazione = nullptr;
};
