#pragma once

#include "FinestraArchiviazione.h"

// Files a whole folder as one entry: the copy in the archive folder bears
// the name in the document box, the subject is the folder's own name.
class frmArchiviaCartella : public FinestraArchiviazione
{
    Q_OBJECT

public:
    explicit frmArchiviaCartella(QWidget *parent = nullptr);

protected:
    void SfogliaDocumento() override;
    void VisualizzaDocumento() override;
    void Archivia() override;
    QString DocumentoDaInviare() override;

private:
    // The chosen folder, else the archived copy of the name in the box.
    QString PercorsoCartella() const;
    bool ControllaDatiArchiviazione();
};
