#pragma once

#include <QStringList>
#include <QWidget>

class RiquadroPeriodo;
class ZozirorFinestra;

// The modification search: finds the filings of an archiving period and
// hands the chosen one to the archiving window in modification mode.
class frmRicArchiviazione : public QWidget
{
    Q_OBJECT

public:
    explicit frmRicArchiviazione(QWidget *parent = nullptr);
    ~frmRicArchiviazione() override;

public slots:
    // The lookup's answer: the 22 texts of RecordArchiviazione, or two empty
    // texts when cancelled.
    void Cerca_ValoreDiRitorno(const QStringList &RecordArchiviazione);

private:
    void avviaRicerca();

    ZozirorFinestra *Cerca;
    RiquadroPeriodo *m_periodo;
};
