/*
 * Declares the mail window. mapMess holds the session and the fetched messages. The constructor
 * and CreaComandi create the widgets and actions, owned through their Qt parents, and four members
 * track the state of the grid.
 */
#pragma once

#include "CasellaPosta.h"

#include <QWidget>

class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QTableWidget;
class QToolBar;
class QToolButton;

// "Gestione Mail": lists the messages of the inbox, marks those already
// filed and files the chosen one with its attachments.
class frmLogMail : public QWidget
{
    Q_OBJECT

public:
    explicit frmLogMail(QWidget *parent = nullptr);

    // The grid's columns.
    enum Colonna { ColID, ColArchiviato, ColDataRicezione, ColMittente, ColOggetto };

    bool Connetti();
    void Disconnetti();
    void RecuperaMessaggi(bool tutti);
    void ArchiviaMessaggio();

protected:
    void closeEvent(QCloseEvent *evento) override;

private:
    void CreaComandi();
    void AbilitaComandi();
    void Recupera(bool tutti);
    void CaricaMessaggi();
    void SvuotaElenco();
    void ScegliRiga(int riga);
    void TogliScelta();
    void MostraRubrica();

    CasellaPosta mapMess;
    QMenuBar *mnuBar;
    QToolBar *tbrMail;
    QAction *LogOn;
    QAction *logOff;
    QToolButton *fetch;
    QAction *azioneFetch;
    QAction *Nuovi;
    QAction *Tutti;
    QAction *address;
    QAction *global;
    QAction *recepient;
    QAction *compose;
    QAction *archivia;
    QAction *Esci;
    QAction *mnuExit;
    QAction *mnuLogOn;
    QAction *mnuLogOff;
    QMenu *mnuTools;
    QAction *mnuCheck;
    QAction *mnuAddress;
    QTableWidget *grdMess;
    QLabel *SessID;
    QLabel *MsgCnt;

    // Set while the grid is being cleared or filled, so that ScegliRiga ignores selection signals.
    bool m_occupato = false;
    bool m_grigliaImpostata = false;
    // Set by each fill, it tells closeEvent that a log-on must be undone.
    bool m_listaRiempita = false;
    // The grid row chosen for filing, or -1 when no row is chosen.
    int m_rigaCorrente = -1;
};
