#pragma once

#include <QMainWindow>
#include <QPointer>

class QLabel;
class QMdiArea;
class QMenu;
class QTimer;
class QToolBar;
class VerticalMenu;

// The main window: child windows in its MDI area, the commands on its menus,
// toolbar and (later) vertical menu, the shared help and PDF pop-up menus.
class frmPrincipale : public QMainWindow
{
    Q_OBJECT
public:
    explicit frmPrincipale(QWidget *parent = nullptr);
    ~frmPrincipale() override;

    // The one main window while it is open; nullptr once it is gone.
    static frmPrincipale *Istanza();
    // Shows the main window, creating it the first time.
    static frmPrincipale *Mostra();

    // Help context number of the next right-click help request.
    qint32 RifGuida() const { return m_rifGuida; }
    void setRifGuida(qint32 valore) { m_rifGuida = valore; }
    // Which list of the transport documents window the PDF pop-up is for.
    qint16 RifPdf() const { return m_rifPdf; }
    void setRifPdf(qint16 valore) { m_rifPdf = valore; }

    // Hidden menus that other windows pop up over themselves.
    QMenu *mnuPopUp() const { return m_mnuPopUp; }
    QMenu *mnuPDF() const { return m_mnuPDF; }
    // The left panel that hosts the vertical menu.
    QWidget *picPrincipal() const { return m_picPrincipal; }
    VerticalMenu *vMenu() const { return m_vMenu; }

    // Runs a command by the name of its menu item ("mnuFileArchivia", ...);
    // an unknown name does nothing.
    void EseguiComando(const QString &voce);
    // Runs the command of a toolbar key, compared exactly.
    void ToolBar_ButtonClick(const QString &Key);
    // Runs the command of a vertical menu item, as its menu entry does (a
    // greyed entry runs nothing); any other pair does nothing.
    void EseguiVoceMenu(const qint32 &MenuNumber, const qint32 &MenuItem);

protected:
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *oggetto, QEvent *event) override;

private:
    void creaMenu();
    void creaBarraStrumenti();
    void creaBarraStato();
    QWidget *creaPannelloInternet();
    void aggiornaBarraStato();
    void attivazione();
    void adattaAlloSchermo();
    bool menuGuidaContestuale(QWidget *finestra, QEvent *event);
    void chiamaAnteprima();
    void aggiornaComandi();
    QList<QWidget *> finestreDaChiudere() const;
    void creaMenuVerticale();
    void dimensionaMenuVerticale();

    // What the desktop's frame added to the window at the last fit.
    QSize m_bordi;
    qint32 m_rifGuida = 0;
    qint16 m_rifPdf = 0;
    QMdiArea *m_area;
    QWidget *m_picPrincipal;
    VerticalMenu *m_vMenu = nullptr;
    QLabel *m_lblInternet = nullptr;
    QMenu *m_mnuPopUp = nullptr;
    QMenu *m_mnuPDF = nullptr;
    QLabel *m_pannelli[6] = {};
    QTimer *m_orologio;
};
