#pragma once

#include "FinestraArchiviazione.h"

// Files one document, or changes a filing made before (modification mode).
class frmArchivia : public FinestraArchiviazione
{
    Q_OBJECT
    Q_PROPERTY(bool Modifica READ Modifica WRITE setModifica)

public:
    explicit frmArchivia(QWidget *parent = nullptr);

    bool Modifica() const { return m_modifica; }
    // Sets the mode and its locks. Leaving modification mode empties the
    // filing that was shown, so a new filing starts from a clean window.
    void setModifica(bool modifica);
    // Fills the window with a row of the modification search (22 texts);
    // does nothing when its first element is empty.
    void Visualizza(const QStringList &RecordArchiviazione);
    // The modification search's entry: modification mode with that row,
    // also when the window was open for a new filing.
    void ApriInModifica(const QStringList &RecordArchiviazione);

protected:
    void SfogliaDocumento() override;
    void VisualizzaDocumento() override;
    void Archivia() override;
    QString DocumentoDaInviare() override;
    QString QueryContatti() const override;
    void RiempiContatto(const QStringList &riga) override;
    void PulisciCampi() override;

private:
    // The document path rule: the source file, else the name in the row's
    // folder, else the archived copy; "" when there is no document.
    QString PercorsoFileDocumento() const;
    bool ControllaDatiArchiviazione();
    void ArchiviaNuovo();
    void ModificaEsistente();

    bool m_modifica = false;
    QString m_stampaOriginale;
};
