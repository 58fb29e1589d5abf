#pragma once

#include "FinestraArchiviazione.h"

#include <QStringList>

// Files a document the user scans on the spot: "Scansione" opens the
// scanning window and takes over the PDF it makes, which is filed as a copy
// and stays in the program folder until Esci removes it.
class frmArchiviaOttica : public FinestraArchiviazione
{
    Q_OBJECT
    Q_PROPERTY(bool Modifica READ Modifica WRITE setModifica)

public:
    explicit frmArchiviaOttica(QWidget *parent = nullptr);

    // The window files new documents only: nothing sets these.
    bool Modifica() const { return m_modifica; }
    void setModifica(bool modifica) { m_modifica = modifica; }
    void Visualizza(const QStringList &RecordArchiviazione);

protected:
    void SfogliaDocumento() override;
    void VisualizzaDocumento() override;
    void Archivia() override;
    QString DocumentoDaInviare() override;

private:
    // Enabled when the number reads as a number and the document date is valid.
    void RegolaContatti();
    bool ControllaDatiArchiviazione();
    void Esci();

    QLineEdit *txtNrBordero;
    QLineEdit *txtRifMitt;
    QLineEdit *txtDataBordero;
    QLineEdit *txtDataRifMitt;

    bool m_modifica = false;
    // The scan in PercorsoDocumento is not filed yet: after a filing the path
    // stays for View and E-mail only.
    bool m_daArchiviare = false;
    // The PDFs the scanning window handed over since the window opened.
    QStringList m_pdfRicevuti;
};
