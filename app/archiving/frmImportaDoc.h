#pragma once

#include "Errore.h"
#include "ImportazioneCartella.h"

#include <QFutureWatcher>
#include <QMutex>
#include <QWidget>

#include <atomic>
#include <optional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTimer;

// Files every file of a folder, each as its own entry, and opens the list
// of what happened. The import runs off the window's thread; stopping it
// (Interrompi, Esci, closing) waits for the file in hand.
class frmImportaDoc : public QWidget
{
    Q_OBJECT

public:
    explicit frmImportaDoc(QWidget *parent = nullptr);
    ~frmImportaDoc() override;

protected:
    void closeEvent(QCloseEvent *evento) override;

private:
    struct Risultato
    {
        EsitoImportazione esito;
        std::optional<Errore> errore;
    };

    void Sfoglia();
    void Importa();
    void Interrompi();
    void AggiornaAvanzamento();
    // Tells the user how it ended, opens the list and closes the window.
    void Concludi();
    bool InCorso() const { return m_avviata && !m_concluso; }

    QGroupBox *fraImposta;
    QLineEdit *txtPercorsoCartella;
    QPushButton *cmdPercorsoCartella;
    QPushButton *cmdImporta;
    QPushButton *cmdEsci;
    QLabel *lblAvanzamento;
    QLabel *lblFileCorrente;
    QProgressBar *prgImportazione;
    QPushButton *cmdInterrompi;
    QTimer *m_aggiornamento;

    QFutureWatcher<Risultato> m_osservatore;
    std::atomic<bool> m_interrompi = false;
    bool m_avviata = false;
    bool m_concluso = false;
    QString m_elenco;

    // What the import thread last reported.
    QMutex m_mutex;
    qint64 m_fatti = 0;
    qint64 m_totale = 0;
    QString m_nome;
};
