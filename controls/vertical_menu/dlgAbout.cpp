/*
 * Builds the control's about box: an icon, a bold title, a credit line, an address label that acts
 * as a link, an etched two-line separator and an OK button. The dialog can only be closed by OK.
 * reject is empty, so Escape does nothing, and closeEvent refuses closes that come from the window
 * system. A left click on the address label is caught by the event filter and opens a new mail to
 * that address. Any error is shown in a message box. Mostra creates the box, centres it, runs it
 * modally and deletes it.
 */
#include "dlgAbout.h"

#include "ClientePosta.h"
#include "Immagini.h"
#include "Messaggi.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace
{
// A one-pixel-high frame painted in the given colour through the palette's Window role.
// autoFillBackground is needed for the palette to show. A black line over a white one gives the
// etched rule.
QFrame *linea(const QColor &colore)
{
    auto *l = new QFrame;
    l->setFixedHeight(1);
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, colore);
    l->setPalette(p);
    return l;
}

void scriviAllAutore()
{
    // Shows the error number and description only when the result reports failure. The same lambda
    // is handed to ComponiMessaggio and also checks the result it returns.
    const auto avvisa = [](const EsitoPosta &esito) {
        if (!esito.riuscito())
            MostraMessaggio(QString::number(esito.numero) + QStringLiteral(" - ") + esito.descrizione, Icona::Critica,
                            Pulsanti::Ok, QStringLiteral("Controllo Menù Verticale"));
    };
    MessaggioPosta messaggio;
    messaggio.destinatario = QLatin1String(dlgAbout::Indirizzo);
    avvisa(ComponiMessaggio(messaggio, avvisa));
}
} // namespace

dlgAbout::dlgAbout(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("dlgAbout"));
    setWindowTitle(QStringLiteral("Controllo Menù Verticale"));

    auto *picIcon = new QLabel;
    picIcon->setObjectName(QStringLiteral("picIcon"));
    picIcon->setPixmap(QPixmap::fromImage(ImmaginiLanvero::IconaControllo()));
    picIcon->setAlignment(Qt::AlignTop);

    auto *lblTitle = new QLabel(QStringLiteral("Controllo ActiveX Menù Verticale Versione 1.1"));
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    QFont titolo(QStringLiteral("Arial"));
    titolo.setPointSizeF(11.25);
    titolo.setBold(true);
    lblTitle->setFont(titolo);

    auto *lblCredito = new QLabel(QStringLiteral("Realizzato per il progetto Dossarin. Per segnalazioni scrivere a:"));
    lblCredito->setObjectName(QStringLiteral("lblCredito"));
    m_indirizzo = new QLabel(QLatin1String(Indirizzo));
    m_indirizzo->setObjectName(QStringLiteral("lblEmail"));
    m_indirizzo->setAccessibleName(QStringLiteral("Indirizzo e-mail"));
    QPalette blu = m_indirizzo->palette();
    blu.setColor(QPalette::WindowText, Qt::blue);
    m_indirizzo->setPalette(blu);
    // The cursor and the event filter make the plain label behave like a link.
    m_indirizzo->setCursor(Qt::UpArrowCursor);
    m_indirizzo->installEventFilter(this);
    lblCredito->setBuddy(m_indirizzo);

    auto *cmdOK = new QPushButton(QStringLiteral("&OK"));
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    // As the default button, OK is triggered by Enter, the one key that closes the box.
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);

    auto *testi = new QVBoxLayout;
    testi->addWidget(lblTitle);
    testi->addSpacing(8);
    testi->addWidget(lblCredito);
    testi->addWidget(m_indirizzo);
    auto *alto = new QHBoxLayout;
    alto->addWidget(picIcon);
    alto->addSpacing(12);
    alto->addLayout(testi, 1);
    auto *separatore = new QVBoxLayout;
    separatore->setSpacing(0);
    separatore->addWidget(linea(Qt::black));
    separatore->addWidget(linea(Qt::white));
    auto *basso = new QHBoxLayout;
    basso->addStretch(1);
    basso->addWidget(cmdOK);
    auto *tutto = new QVBoxLayout(this);
    tutto->addLayout(alto);
    tutto->addSpacing(10);
    tutto->addLayout(separatore);
    tutto->addSpacing(6);
    tutto->addLayout(basso);
    // The dialog takes its layout's size hint as a fixed size and cannot be resized.
    tutto->setSizeConstraint(QLayout::SetFixedSize);
}

void dlgAbout::reject()
{
    // Escape does not close it: only the button does.
}

void dlgAbout::closeEvent(QCloseEvent *event)
{
    // Spontaneous close events come from the window system, such as a system close command. A
    // close() called from code is not spontaneous and passes through.
    if (event->spontaneous())
        event->ignore();
    else
        QDialog::closeEvent(event);
}

bool dlgAbout::eventFilter(QObject *oggetto, QEvent *event)
{
    // Only a left-button release on the address label is taken. Returning true consumes it, so the
    // label itself never sees it.
    if (oggetto == m_indirizzo && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        scriviAllAutore();
        return true;
    }
    return QDialog::eventFilter(oggetto, event);
}

void dlgAbout::Mostra()
{
    // The QPointer becomes null if the box is destroyed while exec() runs, and deleting a null
    // pointer then does nothing.
    QPointer<dlgAbout> box = new dlgAbout;
    // The size is settled first so that rect() gives the final size used for centring.
    box->adjustSize();
    if (QScreen *schermo = QGuiApplication::primaryScreen())
        box->move(schermo->availableGeometry().center() - box->rect().center());
    box->exec();
    delete box;
}
