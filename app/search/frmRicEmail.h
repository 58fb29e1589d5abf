#pragma once

#include "RicercaPosta.h"

// The mail search: archived messages, all those with filed documents or
// those whose sender, subject or body holds a text from a year on; the
// documents of the chosen message; its reader.
class frmRicEmail : public RicercaPosta
{
    Q_OBJECT

public:
    explicit frmRicEmail(QWidget *parent = nullptr);

protected:
    Interrogazione QueryPredefinita() const override;
    Interrogazione QueryFiltro() const override;
    void UsaDocumento(const QString &percorso, const QString &nome) override;

private:
    void cmdLeggiMail_Click();
};
