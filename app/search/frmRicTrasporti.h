#pragma once

#include "RicercaPosta.h"

class AnteprimaPdf;
class QRadioButton;

// The transport search: transport batches by borderò, waybill or sender
// reference, the documents filed for the chosen one, and their preview.
class frmRicTrasporti : public RicercaPosta
{
    Q_OBJECT

public:
    explicit frmRicTrasporti(QWidget *parent = nullptr);

    // The chosen filter: "0", "1" or "2".
    const QString &FiltroScelto() const { return m_filtro; }
    bool AnteprimaVisibile() const;

protected:
    Interrogazione QueryPredefinita() const override;
    Interrogazione QueryFiltro() const override;
    void UsaDocumento(const QString &percorso, const QString &nome) override;
    void AbilitaFiltro(bool acceso) override;
    void PrimaDelClic() override;

private:
    QString m_filtro = QStringLiteral("1");
    QList<QRadioButton *> m_valori;
    AnteprimaPdf *fraAnteprima = nullptr;
};
