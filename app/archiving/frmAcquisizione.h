#pragma once

#include <QDialog>
#include <QString>

#include <memory>

class EZTwain;
class Errore;
class LavoroAcquisizione;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolBar;
class QToolButton;
class cConverti;

// Scans the pages of one document, converts each to a JPEG, joins them into
// one PDF in the program folder and hands its path back through
// FileAcquisito, read by the caller after the modal show. The work files of
// the opening are deleted however it ends.
class frmAcquisizione : public QDialog
{
    Q_OBJECT
    Q_PROPERTY(QString FileAcquisito READ FileAcquisito WRITE setFileAcquisito)

public:
    explicit frmAcquisizione(QWidget *parent = nullptr);
    ~frmAcquisizione() override;

    const QString &FileAcquisito() const { return m_fileAcquisito; }
    void setFileAcquisito(const QString &valore) { m_fileAcquisito = valore; }

    void done(int risultato) override;

protected:
    void showEvent(QShowEvent *evento) override;

private:
    void Apertura();
    void cmdAcquisisci_Click();
    void cmdSorgente_Click();
    void barra_ButtonClick(const QString &chiave);
    // One page: scanned, shown and converted. False after a failure (told
    // to the user, the page counter back where it was).
    bool AcquisisciPagina();
    void Conv_ConversioneOk(QString &strNomeFile);
    void PaginaFallita();
    void ConcludiAcquisizione();
    void MostraPagina(const QString &bitmap);
    static void MostraErroreAcquisizione(const Errore &errore);

    QGroupBox *fraNome;
    QLineEdit *txtImg;
    QPushButton *cmdAcquisisci;
    QPushButton *cmdSorgente;
    QToolButton *cmdExit;
    QToolBar *barra;
    QLabel *Picture1;
    QLabel *lblPag;
    QLabel *Image1;

    std::unique_ptr<EZTwain> Scanner;
    std::shared_ptr<cConverti> Conv;
    qint16 NumeroPagina = 0;
    qint16 TotalePagine = 0;
    QString m_fileAcquisito;
    std::unique_ptr<LavoroAcquisizione> m_lavoro;
    // The document name, fixed when the first page is scanned.
    QString m_nome;
    // The resolution of the page being converted, in dots per inch.
    double m_risoluzionePagina = 0;
    bool m_paginaConvertita = false;
    bool m_altraPagina = false;
    bool m_aperta = false;
    qint16 m_paginaNavigatore = 0;
    qint16 m_conteggioNavigatore = 0;
};
