/*
 * Builds a help window around one help engine: a contents tab, a keyword index tab whose entries
 * are filtered as the user types, and a browser that shows the topic. Each public Mostra call sets
 * or clears the wait for a first topic, changes what is shown, then brings the window forward. The
 * contents model is filled by a worker of the engine, so the first topic is shown either at once
 * or when contentsCreated fires. The destructor removes the views and joins the workers before the
 * engine, a child of the window, is destroyed.
 */
#include "VisualizzatoreGuida.h"

#include "BrowserGuida.h"
#include "SulloSchermo.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHelpContentModel>
#include <QHelpContentWidget>
#include <QHelpEngine>
#include <QHelpIndexWidget>
#include <QHelpLink>
#include <QLabel>
#include <QLineEdit>
#include <QSplitter>
#include <QTabWidget>
#include <QThread>
#include <QVBoxLayout>

VisualizzatoreGuida::VisualizzatoreGuida(const QString &collezione, QWidget *proprietario)
    : QWidget(proprietario, Qt::Window)
    , m_collezione(collezione)
    , m_motore(new QHelpEngine(collezione, this))
{
    QHelpEngine *motore = m_motore;
    motore->setReadOnly(true);

    setObjectName(QStringLiteral("VisualizzatoreGuida"));
    setWindowTitle(QStringLiteral("Guida di Dossarin"));

    m_schede = new QTabWidget;
    m_schede->setObjectName(QStringLiteral("tabGuida"));
    QHelpContentWidget *sommario = motore->contentWidget();
    sommario->setObjectName(QStringLiteral("treSommario"));
    m_schede->addTab(sommario, QStringLiteral("Sommario"));

    auto *indice = new QWidget;
    auto *layoutIndice = new QVBoxLayout(indice);
    auto *etichetta = new QLabel(QStringLiteral("Digitare la parola chiave da trovare:"));
    m_cercaIndice = new QLineEdit;
    m_cercaIndice->setObjectName(QStringLiteral("txtCercaIndice"));
    etichetta->setBuddy(m_cercaIndice);
    QHelpIndexWidget *elenco = motore->indexWidget();
    elenco->setObjectName(QStringLiteral("lstIndice"));
    layoutIndice->addWidget(etichetta);
    layoutIndice->addWidget(m_cercaIndice);
    layoutIndice->addWidget(elenco);
    m_schede->addTab(indice, QStringLiteral("Indice"));

    m_argomento = new BrowserGuida(motore);
    m_argomento->setOpenLinks(true);
    m_argomento->setObjectName(QStringLiteral("txtArgomento"));

    auto *divisore = new QSplitter;
    divisore->addWidget(m_schede);
    divisore->addWidget(m_argomento);
    // Only the browser grows when the window widens; the tabs keep their width.
    divisore->setStretchFactor(1, 1);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(divisore);
    resize(820, 560);
    TieniNelloSchermo(this);

    connect(sommario, &QHelpContentWidget::linkActivated, this, &VisualizzatoreGuida::MostraArgomento);
    connect(elenco, &QHelpIndexWidget::documentActivated, this,
            [this](const QHelpLink &documento) { MostraArgomento(documento.url); });
    connect(elenco, &QHelpIndexWidget::documentsActivated, this,
            [this](const QList<QHelpLink> &documenti) {
                if (!documenti.isEmpty())
                    MostraArgomento(documenti.constFirst().url);
            });
    // Each keystroke narrows the index, and Return opens the current entry through
    // documentActivated or documentsActivated.
    connect(m_cercaIndice, &QLineEdit::textChanged, elenco,
            [elenco](const QString &testo) { elenco->filterIndices(testo); });
    connect(m_cercaIndice, &QLineEdit::returnPressed, elenco, &QHelpIndexWidget::activateCurrentItem);
    // The contents arrive from a worker of the help engine.
    connect(motore->contentModel(), &QHelpContentModel::contentsCreated, this, [this, sommario] {
        // Runs once the worker has filled the model: the tree opens fully and, if a Mostra call is
        // still waiting, the first topic appears.
        sommario->expandAll();
        mostraPrimoArgomento();
    });

    // setupData is tried only on an existing file. On failure the browser shows the native path
    // and the engine's error, and every later first-topic request stops at m_aperta.
    m_aperta = QFileInfo(collezione).isFile() && motore->setupData();
    if (!m_aperta)
        m_argomento->setPlainText(QStringLiteral("Impossibile aprire la guida %1. %2")
                                      .arg(QDir::toNativeSeparators(collezione), motore->error()));
}

VisualizzatoreGuida::~VisualizzatoreGuida()
{
    // The engine keeps plain pointers to its views: they go first.
    delete m_schede;
    delete m_argomento;
    // The engine frees its collection before it joins the workers that read
    // the contents and the index, and a worker that has just started reads
    // the collection: they end before the engine goes.
    if (QObject *modelli = static_cast<QObject *>(m_motore->contentModel())->parent())
        for (QThread *lavoratore : modelli->findChildren<QThread *>())
            lavoratore->wait();
}

void VisualizzatoreGuida::MostraSommario()
{
    // Before the contents are read this only arms the wait; the contentsCreated handler then
    // finishes the job.
    m_attesaPrimoArgomento = true;
    m_schede->setCurrentIndex(0);
    mostraPrimoArgomento();
    presenta();
}

void VisualizzatoreGuida::MostraIndice(const QString &chiave)
{
    m_attesaPrimoArgomento = true;
    m_schede->setCurrentIndex(1);
    m_cercaIndice->setText(chiave);
    m_cercaIndice->setFocus();
    mostraPrimoArgomento();
    presenta();
}

void VisualizzatoreGuida::MostraArgomento(const QUrl &argomento)
{
    // An explicit topic cancels a pending first topic, so a later contentsCreated does not replace
    // it.
    m_attesaPrimoArgomento = false;
    m_argomento->setSource(argomento);
    presenta();
}

void VisualizzatoreGuida::MostraErrore(const QString &testo)
{
    m_attesaPrimoArgomento = false;
    m_argomento->setSource(QUrl());
    m_argomento->setPlainText(testo);
    presenta();
}

QUrl VisualizzatoreGuida::ArgomentoCorrente() const
{
    return m_argomento->source();
}

void VisualizzatoreGuida::mostraPrimoArgomento()
{
    // Acts only when the help opened, a first topic is awaited and no topic is showing, so a page
    // already chosen stays.
    if (!m_aperta || !m_attesaPrimoArgomento || !m_argomento->source().isEmpty())
        return;
    QHelpContentModel *modello = m_motore->contentModel();
    // While the worker builds the model, or the model is empty, the work is left to the
    // contentsCreated handler.
    if (modello->isCreatingContents() || modello->rowCount() == 0)
        return;
    if (const QHelpContentItem *radice = modello->contentItemAt(modello->index(0, 0)))
        m_argomento->setSource(radice->url());
}

void VisualizzatoreGuida::presenta()
{
    // Together these open a hidden window and bring an existing one to the front.
    show();
    raise();
    activateWindow();
}
