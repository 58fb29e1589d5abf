#pragma once

#include "RecordsetZoziror.h"

#include <QDialog>
#include <QFont>
#include <QPointer>
#include <QStringList>
#include <QVector>

class CZozirorTabelle;
class ModelloZoziror;
class QLabel;
class QModelIndex;
class QPushButton;
class QTimer;
class QTreeView;

// The lookup dialog: modeless and topmost, it lists the rows of the query it
// was loaded with and answers once, through OK or Annulla. The window close
// command is refused. It unloads (deletes itself) after answering.
class frmCercaTipoFatturazione : public QDialog
{
    Q_OBJECT

public:
    // The recordset is the query already run for this load.
    frmCercaTipoFatturazione(RecordsetZoziror recordset, CZozirorTabelle *caricatoDa);
    ~frmCercaTipoFatturazione() override;

    // The lookup object whose caption loaded this dialog (null once released).
    CZozirorTabelle *caricatoDa() const { return m_caricatoDa; }
    // True from the answer (or a replacement) on: a new lookup loads a new dialog.
    bool scaricato() const { return m_scaricato; }

    // Unloads without answering: a newer lookup takes the dialog's place.
    void Scarica();

signals:
    // The chosen row, one text per field, or two empty texts on Annulla.
    void ValoreGenerato(const QStringList &risposta);

protected:
    bool event(QEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void reject() override;

private:
    void Timer1_Timer();
    void adattaColonne();
    bool colonneAdattate() const;
    bool allargaPerLeRighe();
    void Lista_Click(const QModelIndex &indice);
    void OKButton_Click();
    void CancelButton_Click();
    void rispondi(const QStringList &risposta);

    RecordsetZoziror m_recordset;
    QPointer<CZozirorTabelle> m_caricatoDa;
    bool m_scaricato = false;

    QTreeView *Lista;
    ModelloZoziror *m_modello;
    QPushButton *OKButton;
    QPushButton *CancelButton;
    QLabel *lblMessaggio;
    QTimer *Timer1;

    // Fitted once per load (the rows do not change) while the timer runs,
    // again only if the list's font or the screen's resolution changed.
    QVector<int> m_larghezze;
    QVector<int> m_piuLarghi; // a width no text of the column exceeds
    QFont m_carattereLarghezze;
    int m_dpiLarghezze = 0;
    QString m_testoRicordato;
    int m_rigaRicordata = -1; // row last clicked, 0-based
};
