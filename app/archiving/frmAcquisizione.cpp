/*
 * Runs a modal dialog that scans a document page by page through a TWAIN wrapper, turns each
 * bitmap into a JPEG and hands the pages to a LavoroAcquisizione work object that builds the PDF.
 * The first show schedules Apertura, which checks the scanner and starts the work object; only
 * then is the acquire button enabled. Each click loops over AcquisisciPagina until the user
 * declines another page, then ConcludiAcquisizione makes the PDF and accepts. NumeroPagina and
 * TotalePagine are shared by scanning, rollback of a failed page and the preview navigator.
 * QPointer checks guard every step that may open a nested dialog under which the window could be
 * destroyed.
 */
#include "frmAcquisizione.h"

#include "EZTwain.h"
#include "Errore.h"
#include "LavoroAcquisizione.h"
#include "Messaggi.h"
#include "StatoCondiviso.h"
#include "Twain.h"
#include "cConverti.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <climits>

namespace
{
// An unreadable bitmap, numbered as the picture error users know.
constexpr qint64 ImmagineNonValida = 481;
} // namespace

frmAcquisizione::frmAcquisizione(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAcquisizione"));
    setWindowTitle(QStringLiteral("Acquisisci Documento da Scanner"));
    setModal(true);

    fraNome = new QGroupBox(QStringLiteral("Assegna un nome al documento"), this);
    fraNome->setObjectName(QStringLiteral("fraNome"));
    txtImg = new QLineEdit(fraNome);
    txtImg->setObjectName(QStringLiteral("txtImg"));
    txtImg->setAccessibleName(fraNome->title());
    auto *rigaNome = new QHBoxLayout(fraNome);
    rigaNome->addWidget(txtImg);

    cmdAcquisisci = new QPushButton(QStringLiteral("Acquisizione"), this);
    cmdAcquisisci->setObjectName(QStringLiteral("cmdAcquisisci"));
    cmdSorgente = new QPushButton(QStringLiteral("Sorgente Scanner"), this);
    cmdSorgente->setObjectName(QStringLiteral("cmdSorgente"));
    cmdExit = new QToolButton(this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    cmdExit->setText(QStringLiteral("Esci"));
    cmdExit->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    cmdExit->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);

    barra = new QToolBar(this);
    barra->setObjectName(QStringLiteral("barra"));
    // The key of each entry is what barra_ButtonClick compares against, so these four strings and
    // the ones tested there must stay the same.
    const struct
    {
        const char *chiave;
        const char *suggerimento;
        QStyle::StandardPixmap icona;
    } pulsanti[] = {{"Prima", "Prima pagina", QStyle::SP_MediaSkipBackward},
                    {"Indietro", "Pagina precedente", QStyle::SP_MediaSeekBackward},
                    {"Avanti", "Pagina successiva", QStyle::SP_MediaSeekForward},
                    {"Ultima", "Ultima pagina", QStyle::SP_MediaSkipForward}};
    for (const auto &p : pulsanti) {
        const QString chiave = QString::fromLatin1(p.chiave);
        QAction *azione = barra->addAction(style()->standardIcon(p.icona), QString::fromUtf8(p.suggerimento));
        azione->setObjectName(chiave);
        azione->setToolTip(QString::fromUtf8(p.suggerimento));
        // The tool button gets its own object name built from the key, for example barra_Prima,
        // beside the action's own name.
        barra->widgetForAction(azione)->setObjectName(QStringLiteral("barra_") + chiave);
        connect(azione, &QAction::triggered, this, [this, chiave] { barra_ButtonClick(chiave); });
    }

    Picture1 = new QLabel(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setAccessibleName(QStringLiteral("Anteprima della pagina"));
    // MostraPagina scales each page to this label's contents rectangle, so this fixed size sets
    // the preview size.
    Picture1->setFixedSize(300, 420);
    Picture1->setFrameShape(QFrame::StyledPanel);
    Picture1->setAlignment(Qt::AlignCenter);
    lblPag = new QLabel(QStringLiteral("Pag."), this);
    lblPag->setObjectName(QStringLiteral("lblPag"));
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(style()->standardIcon(QStyle::SP_DriveHDIcon).pixmap(48, 48));

    auto *comandi = new QVBoxLayout;
    comandi->addWidget(Image1, 0, Qt::AlignHCenter);
    comandi->addWidget(fraNome);
    comandi->addWidget(cmdAcquisisci);
    comandi->addWidget(cmdSorgente);
    comandi->addStretch();
    comandi->addWidget(cmdExit, 0, Qt::AlignHCenter);
    auto *anteprima = new QVBoxLayout;
    anteprima->addWidget(barra);
    anteprima->addWidget(Picture1);
    anteprima->addWidget(lblPag);
    auto *principale = new QHBoxLayout(this);
    principale->addLayout(comandi);
    principale->addLayout(anteprima);

    // Usable once the opening's checks have passed.
    cmdAcquisisci->setEnabled(false);
    connect(cmdAcquisisci, &QPushButton::clicked, this, &frmAcquisizione::cmdAcquisisci_Click);
    connect(cmdSorgente, &QPushButton::clicked, this, &frmAcquisizione::cmdSorgente_Click);
    // Esci only rejects; the cleanup happens in done(), which every close goes through.
    connect(cmdExit, &QToolButton::clicked, this, &QDialog::reject);
}

frmAcquisizione::~frmAcquisizione() = default;

void frmAcquisizione::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    // Later show events, such as a restore after minimising, skip both the positioning and the
    // checks.
    if (m_aperta)
        return;
    m_aperta = true;
    // One third of the free space from the screen's top-left corner.
    if (const QScreen *schermo = screen()) {
        const QRect area = schermo->availableGeometry();
        const QSize dimensione = frameGeometry().size();
        // For example, with a 1920x1080 free area at 0,0 and a 600x500 frame, x = (1920-600)/3 =
        // 440 and y = (1080-500)/3 = 193 by integer division.
        move(area.left() + (area.width() - dimensione.width()) / 3, area.top() + (area.height() - dimensione.height()) / 3);
    }
    // Checked once the window is up, once per opening.
    QTimer::singleShot(0, this, &frmAcquisizione::Apertura);
}

void frmAcquisizione::Apertura()
{
    m_fileAcquisito.clear();
    NumeroPagina = 0;
    TotalePagine = 0;
    // done() and each successful page drop the scanner object, so it is made again on demand here
    // and in the other handlers.
    if (!Scanner)
        Scanner = std::make_unique<EZTwain>();
    if (!Scanner->IsAvailable()) {
        MostraMessaggio(QStringLiteral("I servizi Twain (utilizzo scanner), non sono disponibili, la procedura viene "
                                       "interrotta."),
                        Icona::Critica);
        reject();
        return;
    }
    // Inizia returns a refusal text, empty meaning go ahead; on a refusal the work object is
    // dropped first, so the acquire handler's null check blocks any later click.
    m_lavoro = std::make_unique<LavoroAcquisizione>(Stato().CartellaProgramma);
    const QString rifiuto = m_lavoro->Inizia();
    if (!rifiuto.isEmpty()) {
        m_lavoro.reset();
        MostraMessaggio(rifiuto, Icona::Critica);
        reject();
        return;
    }
    cmdAcquisisci->setEnabled(true);
}

// Every accept and reject passes here, so success, Esci and the window's close all drop the work
// object and the scanner; m_fileAcquisito is left as it is.
void frmAcquisizione::done(int risultato)
{
    // What this opening made goes, whether or not it gave a PDF.
    m_lavoro.reset();
    Scanner.reset();
    QDialog::done(risultato);
}

void frmAcquisizione::cmdSorgente_Click()
{
    if (!Scanner)
        Scanner = std::make_unique<EZTwain>();
    if (!Scanner->IsAvailable()) {
        MostraMessaggio(QStringLiteral("I servizi Twain non sono disponibili."), Icona::Critica);
        return;
    }
    Scanner->SelectTwainsource(this);
}

void frmAcquisizione::cmdAcquisisci_Click()
{
    // Null when the opening's checks failed or the dialog has already been closed.
    if (!m_lavoro)
        return;
    const QPointer<frmAcquisizione> vivo(this);
    // One page after the other while the user asks for more.
    for (;;) {
        m_altraPagina = false;
        // The window may have been closed under one of the page's dialogs.
        if (!AcquisisciPagina() || !vivo || !m_lavoro)
            return;
        if (!m_altraPagina) {
            ConcludiAcquisizione();
            return;
        }
    }
}

bool frmAcquisizione::AcquisisciPagina()
{
    // The name is cut and checked once, before the first page: every page
    // and the PDF go under the same name.
    if (m_lavoro->PagineConvertite() == 0) {
        const QString nome = LavoroAcquisizione::TagliaEstensione(txtImg->text());
        txtImg->setText(nome);
        QString rifiuto;
        try {
            rifiuto = m_lavoro->ControllaNome(nome);
        } catch (const Errore &e) {
            MostraErroreAcquisizione(e);
            return false;
        }
        if (!rifiuto.isEmpty()) {
            MostraMessaggio(rifiuto, Icona::Esclamativa);
            return false;
        }
        m_nome = nome;
    }
    // Caps the count at SHRT_MAX (32767), the range the navigator's qint16 casts expect.
    if (NumeroPagina == SHRT_MAX) {
        MostraMessaggio(QStringLiteral("Il documento ha raggiunto il numero massimo di pagine."), Icona::Esclamativa);
        return false;
    }

    // The number goes up before the scan; PaginaFallita takes it back, so a failed page 3 returns
    // both counters to 2.
    ++NumeroPagina;
    TotalePagine = NumeroPagina;
    const QString bitmap = m_lavoro->PercorsoBitmap(NumeroPagina);
    // The bitmap is registered with the work object before the scanner writes it.
    m_lavoro->RegistraFile(bitmap);
    if (!Scanner)
        Scanner = std::make_unique<EZTwain>();
    const QPointer<frmAcquisizione> vivo(this);
    // The scan may run its own dialogs, during which the window can be closed; hence the checks
    // right after.
    const int esito = Scanner->AcquireToFileName(this, bitmap);
    if (!vivo || !m_lavoro)
        return false;
    if (esito != 0) {
        PaginaFallita();
        // A cancelled scan shows only the generic message, with no reason line.
        const QString motivo = esito == TWAIN_ANNULLATO ? QString() : TWAIN_DescrizioneEsito(esito);
        MostraMessaggio(QStringLiteral("Si è verificato un errore durante l'elaborazione.")
                            + (motivo.isEmpty() ? QString() : QLatin1Char('\n') + motivo),
                        Icona::Critica);
        return false;
    }
    // A scan that reports success but leaves a file whose size QImageReader cannot read counts as
    // failed, with error 481.
    if (QImageReader(bitmap).size().isEmpty()) {
        PaginaFallita();
        MostraErroreAcquisizione(Errore(ImmagineNonValida, QStringLiteral("Immagine non valida.")));
        return false;
    }
    MostraPagina(bitmap);
    // The page goes into the PDF at the size it was scanned.
    m_risoluzionePagina = Scanner->GetCurrentResolution();
    Scanner.reset();

    const QString jpeg = m_lavoro->PercorsoJpeg(m_nome, NumeroPagina);
    m_lavoro->RegistraFile(jpeg);
    // Only Conv_ConversioneOk sets this, so a Converti that returns without emitting the signal
    // ends the loop.
    m_paginaConvertita = false;
    try {
        Conv = std::make_shared<cConverti>();
        connect(Conv.get(), &cConverti::ConversioneOk, this, &frmAcquisizione::Conv_ConversioneOk);
        Conv->setConvertiBMPSource(bitmap);
        Conv->setConvertiBMPDestination(jpeg);
        Conv->setConvertiBMPQuality(50);
        Conv->Converti();
    } catch (const Errore &e) {
        // The dialog may have gone during the conversion; then nothing more is touched.
        if (!vivo || !m_lavoro)
            return false;
        Conv.reset();
        PaginaFallita();
        MostraErroreAcquisizione(e);
        return false;
    }
    // True only when the window and the work object still exist and the conversion signal arrived.
    return vivo && m_lavoro && m_paginaConvertita;
}

// Called through cConverti's signal while Converti runs; the answer stored here is read by
// cmdAcquisisci_Click once AcquisisciPagina returns.
void frmAcquisizione::Conv_ConversioneOk(QString &strNomeFile)
{
    Conv.reset();
    m_lavoro->PaginaConvertita(NumeroPagina, strNomeFile, m_risoluzionePagina);
    // From now on the pages belong to this name.
    txtImg->setReadOnly(true);
    m_paginaConvertita = true;
    const QPointer<frmAcquisizione> vivo(this);
    const bool altra = MostraMessaggio(QStringLiteral("Scansionare altre pagine?"), Icona::Informazione,
                                       Pulsanti::SiNo) == Risposta::Si;
    // The question's dialog may outlive the window; the answer is stored only if it still exists.
    if (vivo)
        m_altraPagina = altra;
}

void frmAcquisizione::PaginaFallita()
{
    // The next scan takes the same page number again.
    m_lavoro->PaginaScartata(NumeroPagina);
    --NumeroPagina;
    TotalePagine = NumeroPagina;
}

void frmAcquisizione::ConcludiAcquisizione()
{
    try {
        // On an error the dialog stays open with its pages and m_fileAcquisito stays empty.
        m_fileAcquisito = m_lavoro->CreaPDF(m_nome);
    } catch (const Errore &e) {
        MostraErroreAcquisizione(e);
        return;
    }
    accept();
}

void frmAcquisizione::MostraPagina(const QString &bitmap)
{
    const QImage pagina(bitmap);
    // An unreadable file leaves the previous preview in place.
    if (pagina.isNull())
        return;
    Picture1->setPixmap(QPixmap::fromImage(
        pagina.scaled(Picture1->contentsRect().size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void frmAcquisizione::barra_ButtonClick(const QString &chiave)
{
    if (TotalePagine <= 0 || !m_lavoro)
        return;
    // When the count has changed since the last use, the navigator jumps to the last page first:
    // with 3 pages viewed at page 1, a fourth scan makes TotalePagine 4, the position becomes 4,
    // and Indietro then shows page 3.
    if (m_conteggioNavigatore == 0 || TotalePagine != m_conteggioNavigatore) {
        m_conteggioNavigatore = TotalePagine;
        m_paginaNavigatore = TotalePagine;
    }
    // Indietro stops at page 1 and Avanti at the last page.
    if (chiave == QLatin1String("Indietro"))
        m_paginaNavigatore = qint16(std::max(1, m_paginaNavigatore - 1));
    else if (chiave == QLatin1String("Avanti"))
        m_paginaNavigatore = qint16(std::min<int>(m_conteggioNavigatore, m_paginaNavigatore + 1));
    else if (chiave == QLatin1String("Prima"))
        m_paginaNavigatore = 1;
    else if (chiave == QLatin1String("Ultima"))
        m_paginaNavigatore = m_conteggioNavigatore;
    const QString bitmap = m_lavoro->BitmapDellaPagina(m_paginaNavigatore);
    // An empty path means the work object has no bitmap for that page; the preview and the label
    // stay as they were.
    if (bitmap.isEmpty())
        return;
    MostraPagina(bitmap);
    lblPag->setText(QStringLiteral("Pag.") + QString::number(m_paginaNavigatore));
}

void frmAcquisizione::MostraErroreAcquisizione(const Errore &errore)
{
    QString testo;
    // The three cConverti codes get fixed texts; any other error shows its own description, always
    // after its number and a line break.
    switch (errore.Numero()) {
    case cConverti::ErroreSorgente: testo = QStringLiteral("Manca il file sorgente da convertire"); break;
    case cConverti::ErroreDestinazione: testo = QStringLiteral("Manca il percorso del file destinazione."); break;
    case cConverti::ErroreArgomento: testo = QStringLiteral("Controllare il valore della qualità dell'immagine jpg"); break;
    default: testo = errore.Descrizione(); break;
    }
    MostraMessaggio(QString::number(errore.Numero()) + QStringLiteral("\r\n") + testo, Icona::Nessuna);
}
