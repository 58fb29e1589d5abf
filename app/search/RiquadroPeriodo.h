#pragma once

#include <QDate>
#include <QGroupBox>

class QDateEdit;
class QLabel;

// A period frame "fraZoziror" with its two date pickers, both set to today.
class RiquadroPeriodo : public QGroupBox
{
    Q_OBJECT

public:
    explicit RiquadroPeriodo(QWidget *parent = nullptr,
                             const QString &titolo = QStringLiteral("Seleziona Periodo di Archiviazione"));

    QDate inizio() const;
    QDate fine() const;
    // Enables or disables the frame, its labels and both pickers.
    void abilita(bool acceso);

protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

private:
    QLabel *m_etichettaInizio;
    QLabel *m_etichettaFine;
    QDateEdit *m_inizio;
    QDateEdit *m_fine;
};
