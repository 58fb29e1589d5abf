#pragma once

#include "RicercaDocumenti.h"

class QLineEdit;

// The selection-and-copy window: copies the documents of a search into a
// folder of the user's choice, every match with its list file (modes 1, 3,
// 4) or the one chosen in the lookup (modes 2, 5).
class frmSelStampe : public RicercaDocumenti
{
    Q_OBJECT

public:
    explicit frmSelStampe(QWidget *parent = nullptr);

protected:
    void Cerca() override;
    void ValoreDiRitorno(const QStringList &riga) override;

private:
    void Sfoglia();
    bool destinazioneAccettata(const QString &cartella);
    void copiaTutti(const Interrogazione &query, const QString &cartella);

    QLineEdit *m_percorso = nullptr;
};
