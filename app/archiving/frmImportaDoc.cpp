/*
 * Imports every file of a chosen folder on a worker thread through ImportaCartella, showing its
 * progress in the window. The worker writes the counts and the current file name under m_mutex,
 * and a timer copies them into the labels ten times a second. m_interrompi is the stop flag the
 * worker reads. When the future ends, the watcher calls Concludi, which reports the outcome, opens
 * the list written to ElencoFileImp.txt in the program folder and closes the window. InCorso holds
 * from the start in Importa until Concludi; closing or destroying the window meanwhile waits for
 * the worker.
 */
#include "frmImportaDoc.h"

#include "ApriDocumentoConAvviso.h"
#include "ControlliArchiviazione.h"
#include "GuidaContestuale.h"
#include "Messaggi.h"
#include "Percorsi.h"
#include "RegistroFinestre.h"
#include "Selettori.h"
#include "StatoCondiviso.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMutexLocker>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QtConcurrent>

frmImportaDoc::frmImportaDoc(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("frmImportaDoc"));
    setWindowTitle(QStringLiteral("Importa Documenti..."));
    ImpostaContestoGuida(this, 1500);
    RegistroFinestre::InAltoASinistraAllaPrimaApertura(this);

    fraImposta = new QGroupBox(QStringLiteral("Cartella documenti da importare"), this);
    fraImposta->setObjectName(QStringLiteral("fraImposta"));
    txtPercorsoCartella = CasellaNominata(QStringLiteral("txtPercorsoCartella"), fraImposta);
    auto *etichetta = new QLabel(QStringLiteral("Percorso Cartella documenti :"), fraImposta);
    etichetta->setBuddy(txtPercorsoCartella);
    cmdPercorsoCartella = PulsanteNominato(QStringLiteral("cmdPercorsoCartella"), QStringLiteral("S&foglia"), fraImposta);
    auto *riga = new QHBoxLayout(fraImposta);
    riga->addWidget(etichetta);
    riga->addWidget(txtPercorsoCartella, 1);
    riga->addWidget(cmdPercorsoCartella);

    lblAvanzamento = new QLabel(this);
    lblAvanzamento->setObjectName(QStringLiteral("lblAvanzamento"));
    lblFileCorrente = new QLabel(this);
    lblFileCorrente->setObjectName(QStringLiteral("lblFileCorrente"));
    // Plain text, so a file name is never read as markup.
    lblFileCorrente->setTextFormat(Qt::PlainText);
    // Lets the layout squeeze the label below its text width, so a long file name does not widen
    // the window.
    lblFileCorrente->setMinimumWidth(1);
    prgImportazione = new QProgressBar(this);
    prgImportazione->setObjectName(QStringLiteral("prgImportazione"));
    prgImportazione->setAccessibleName(QStringLiteral("Avanzamento dell'importazione"));
    lblAvanzamento->setAccessibleName(QStringLiteral("File elaborati"));
    lblFileCorrente->setAccessibleName(QStringLiteral("File in elaborazione"));
    cmdInterrompi = PulsanteNominato(QStringLiteral("cmdInterrompi"), QStringLiteral("Interrompi"), this);
    // The progress widgets stay hidden until an import starts.
    for (QWidget *w : std::initializer_list<QWidget *>{lblAvanzamento, lblFileCorrente, prgImportazione, cmdInterrompi})
        w->hide();

    cmdImporta = PulsanteNominato(QStringLiteral("cmdImporta"), QStringLiteral("&Importa"), this);
    cmdEsci = PulsanteNominato(QStringLiteral("cmdEsci"), QStringLiteral("Esci"), this);
    auto *comandi = new QHBoxLayout;
    comandi->addStretch();
    comandi->addWidget(cmdInterrompi);
    comandi->addWidget(cmdImporta);
    comandi->addWidget(cmdEsci);
    auto *principale = new QVBoxLayout(this);
    principale->addWidget(fraImposta);
    principale->addWidget(lblAvanzamento);
    principale->addWidget(lblFileCorrente);
    principale->addWidget(prgImportazione);
    principale->addStretch();
    principale->addLayout(comandi);
    resize(560, sizeHint().height());

    m_aggiornamento = new QTimer(this);
    // A 100 ms interval caps the display at ten updates a second, however fast the worker reports.
    m_aggiornamento->setInterval(100);
    connect(m_aggiornamento, &QTimer::timeout, this, &frmImportaDoc::AggiornaAvanzamento);
    connect(&m_osservatore, &QFutureWatcher<Risultato>::finished, this, &frmImportaDoc::Concludi);
    connect(cmdPercorsoCartella, &QPushButton::clicked, this, &frmImportaDoc::Sfoglia);
    connect(cmdImporta, &QPushButton::clicked, this, &frmImportaDoc::Importa);
    connect(cmdInterrompi, &QPushButton::clicked, this, &frmImportaDoc::Interrompi);
    connect(cmdEsci, &QPushButton::clicked, this, &QWidget::close);
}

frmImportaDoc::~frmImportaDoc()
{
    // Deleted without being closed (its parent went): the import stops and
    // no longer reports to this window.
    if (InCorso())
        Interrompi();
    // Disconnecting first keeps the finished signal from calling Concludi on a window being
    // destroyed; the wait is needed because the worker captures this and writes its members.
    m_osservatore.disconnect(this);
    m_osservatore.waitForFinished();
}

void frmImportaDoc::Sfoglia()
{
    const QString scelta = SelezionaCartella(
        this, QStringLiteral("Seleziona il percorso della cartella che contiene i documenti da importare:"));
    if (!scelta.isEmpty())
        txtPercorsoCartella->setText(scelta);
}

void frmImportaDoc::Importa()
{
    const QString cartella = txtPercorsoCartella->text();
    // Ignored while an import runs, and for an empty path or one that is not a folder.
    if (InCorso() || cartella.isEmpty() || !QFileInfo(cartella).isDir())
        return;
    QPointer<frmImportaDoc> guardia(this);
    const Risposta risposta = MostraMessaggio(QStringLiteral("La presente procedura importerà i file\r\n"
                                                             "presenti nella cartella indicata. \r\n"
                                                             "I files contenuti nelle eventuali sottocartelle,\r\n"
                                                             "non verranno importati."),
                                              Icona::Informazione, Pulsanti::OkAnnulla);
    // The window may be gone when the modal message returns.
    if (!guardia)
        return;
    if (risposta != Risposta::Ok) {
        MostraMessaggio(QStringLiteral("Procedura interrotta dall'utente."), Icona::Informazione);
        if (guardia)
            close();
        return;
    }

    const StatoCondiviso &stato = Stato();
    // Copied by value into the worker, so it never reads the widgets or the shared state from its
    // thread.
    const ParametriImportazione parametri{cartella, stato.CartellaDocumenti, stato.StringaConnessione,
                                          UnisciPercorso(stato.CartellaProgramma, QStringLiteral("ElencoFileImp.txt"))};
    // Kept for Concludi, which opens this list once the import ends.
    m_elenco = parametri.FileElenco;
    m_interrompi = false;
    m_avviata = true;
    fraImposta->setEnabled(false);
    cmdImporta->setEnabled(false);
    for (QWidget *w : std::initializer_list<QWidget *>{lblAvanzamento, lblFileCorrente, prgImportazione, cmdInterrompi})
        w->show();
    RegistroFinestre::CresciPerIlContenuto(this);
    cmdInterrompi->setEnabled(true);
    AggiornaAvanzamento();
    m_aggiornamento->start();
    m_osservatore.setFuture(QtConcurrent::run([this, parametri] {
        Risultato r;
        try {
            // Called from the worker thread; the values wait under the mutex until the timer picks
            // them up.
            r.esito = ImportaCartella(parametri, m_interrompi, [this](qint64 fatti, qint64 totale, const QString &nome) {
                const QMutexLocker blocco(&m_mutex);
                m_fatti = fatti;
                m_totale = totale;
                m_nome = nome;
            });
        } catch (const Errore &e) {
            // Only Errore is caught here and carried back in the result for Concludi to show.
            r.errore = e;
        }
        return r;
    }));
}

void frmImportaDoc::Interrompi()
{
    // Only the first call acts, so closing after Interrompi does not append the note twice.
    if (m_interrompi)
        return;
    m_interrompi = true;
    cmdInterrompi->setEnabled(false);
    // With the flag set and the button disabled, AggiornaAvanzamento stops writing, so this note
    // stays on screen.
    lblAvanzamento->setText(lblAvanzamento->text() + QStringLiteral(" - interruzione in corso..."));
}

void frmImportaDoc::AggiornaAvanzamento()
{
    const QMutexLocker blocco(&m_mutex);
    if (m_interrompi && !cmdInterrompi->isEnabled())
        return;
    lblAvanzamento->setText(QStringLiteral("File elaborati: %1 di %2").arg(m_fatti).arg(m_totale));
    lblFileCorrente->setText(m_nome);
    // QProgressBar takes int, so larger counts are capped: a total of 3,000,000,000 shows as
    // INT_MAX.
    prgImportazione->setMaximum(int(qMin<qint64>(m_totale, INT_MAX)));
    prgImportazione->setValue(int(qMin<qint64>(m_fatti, INT_MAX)));
}

void frmImportaDoc::Concludi()
{
    // closeEvent calls this directly after waiting, and the watcher's finished signal can still
    // arrive afterwards; this check lets only the first call act.
    if (!InCorso())
        return;
    m_concluso = true;
    m_aggiornamento->stop();
    const Risultato r = m_osservatore.result();
    // Copied before any message, since the window may be deleted while one is open.
    const QString elenco = m_elenco;
    QPointer<frmImportaDoc> guardia(this);
    // On an error the list is not opened; after an interruption it is, holding what was done so
    // far.
    if (r.errore) {
        MostraMessaggio(r.errore->Testo(), Icona::Critica);
    } else {
        if (r.esito.Interrotta)
            MostraMessaggio(QStringLiteral("Procedura interrotta dall'utente."), Icona::Informazione);
        // The window closes now: a late failure of the viewer is the program's.
        ApriDocumentoConAvviso(elenco, QCoreApplication::instance());
    }
    if (guardia)
        close();
}

void frmImportaDoc::closeEvent(QCloseEvent *evento)
{
    if (InCorso()) {
        // The file in hand is finished and the list closed before the window goes.
        Interrompi();
        m_osservatore.waitForFinished();
        Concludi();
    }
    // The close is always accepted, once any running import has ended.
    evento->accept();
}
