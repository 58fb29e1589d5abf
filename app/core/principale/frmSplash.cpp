/*
 * Shows a frameless start-up card, centred on the primary screen, whose key-coloured surround is
 * cut away by a window mask taken from a grab of the laid-out widget. A single-shot six-second
 * timer starts on the first showing and on activation, but never restarts while it is running. The
 * timer's timeout or any key calls passaAllaPrincipale. That method runs once, shows the main
 * window, and then closes the splash, which deletes it.
 */
#include "frmSplash.h"

#include "Fornitore.h"
#include "IconeComandi.h"
#include "StatoCondiviso.h"
#include "Twips.h"
#include "Versione.h"
#include "frmPrincipale.h"

#include <QBitmap>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace
{
// The card the labels stand on; everything around it is see-through.
QPixmap cartolina(QSize dimensione)
{
    // Filled with the key colour first, so every pixel that the frame and gradient leave uncovered
    // stays in the key colour.
    QPixmap pm(dimensione);
    pm.fill(frmSplash::ColoreChiave);
    QPainter p(&pm);
    QLinearGradient sfumatura(0, 0, 0, dimensione.height());
    sfumatura.setColorAt(0, QColor(250, 248, 235));
    sfumatura.setColorAt(1, QColor(222, 218, 190));
    p.setPen(QPen(QColor(95, 95, 20), 2));
    p.setBrush(sfumatura);
    p.drawRect(QRect(QPoint(1, 1), dimensione - QSize(2, 2)));
    return pm;
}

QPixmap fascia(int larghezza)
{
    // A strip 6 pixels tall, shading from dark to light, left to right.
    QPixmap pm(larghezza, 6);
    QPainter p(&pm);
    QLinearGradient g(0, 0, larghezza, 0);
    g.setColorAt(0, QColor(95, 95, 20));
    g.setColorAt(1, QColor(200, 190, 120));
    p.fillRect(pm.rect(), g);
    return pm;
}
} // namespace

frmSplash::frmSplash(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
    , m_timer(new QTimer(this))
{
    setObjectName(QStringLiteral("frmSplash"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString::fromLatin1(TitoloApplicazione));
    setFocusPolicy(Qt::StrongFocus);
    // The window's background is the key colour. The layout leaves a margin of that colour around
    // the card.
    setFixedSize(Twips(6150, this), Twips(6540, this));
    QPalette tavolozza = palette();
    tavolozza.setColor(QPalette::Window, ColoreChiave);
    setPalette(tavolozza);
    setAutoFillBackground(true);

    m_timer->setObjectName(QStringLiteral("Timer1"));
    m_timer->setInterval(6000);
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &frmSplash::passaAllaPrincipale);

    const int margine = Twips(300, this);
    // For example, a 6150-twip window with 300-twip margins gives a card 5550 twips wide, and a
    // strip 4950 twips wide on it.
    const QSize dimensioneCarta = size() - QSize(2 * margine, 2 * margine);
    auto *Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(cartolina(dimensioneCarta));
    auto *imgLogo = new QLabel;
    imgLogo->setObjectName(QStringLiteral("imgLogo"));
    imgLogo->setPixmap(LogoDossarin(Twips(2200, this)));
    imgLogo->setAlignment(Qt::AlignCenter);
    auto *lblProductName = new QLabel(QString::fromLatin1(TitoloApplicazione));
    lblProductName->setObjectName(QStringLiteral("lblProductName"));
    QFont grande = lblProductName->font();
    grande.setPointSizeF(grande.pointSizeF() * 2.6);
    grande.setBold(true);
    lblProductName->setFont(grande);
    auto *lblVersion = new QLabel(TestoVersione());
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    auto *Image2 = new QLabel;
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setPixmap(fascia(dimensioneCarta.width() - 2 * margine));
    auto *lblCompanyProduct = new QLabel(QString::fromLatin1(NomeFornitore));
    lblCompanyProduct->setObjectName(QStringLiteral("lblCompanyProduct"));
    QPalette testo = lblProductName->palette();
    testo.setColor(QPalette::WindowText, QColor(63, 63, 0));
    for (QLabel *l : {lblProductName, lblVersion, lblCompanyProduct}) {
        l->setAlignment(Qt::AlignCenter);
        l->setPalette(testo);
    }

    auto *contenuto = new QVBoxLayout(Image1);
    contenuto->setContentsMargins(margine, margine, margine, margine);
    contenuto->addStretch(1);
    contenuto->addWidget(imgLogo);
    contenuto->addSpacing(margine / 2);
    contenuto->addWidget(lblProductName);
    contenuto->addWidget(lblVersion);
    contenuto->addStretch(1);
    contenuto->addWidget(Image2, 0, Qt::AlignHCenter);
    contenuto->addWidget(lblCompanyProduct);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(margine, margine, margine, margine);
    layout->addWidget(Image1);

    if (QScreen *schermo = QGuiApplication::primaryScreen())
        move(schermo->geometry().center() - rect().center());
}

void frmSplash::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Masked once, on the first showing, when the layout can be grabbed at its real size.
    if (!m_mascheraApplicata) {
        m_mascheraApplicata = true;
        applicaMaschera();
        // Counted from the first showing: some window managers never activate it.
        avviaTimer();
    }
    // Focus is taken on every showing, so key presses reach keyPressEvent.
    activateWindow();
    setFocus();
}

void frmSplash::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // If the timer is already running, avviaTimer leaves it alone, so a later activation does not
    // reset the countdown.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        avviaTimer();
}

void frmSplash::keyPressEvent(QKeyEvent *event)
{
    // Any key at all is accepted and ends the splash.
    event->accept();
    passaAllaPrincipale();
}

void frmSplash::avviaTimer()
{
    if (!m_consegnata && !m_timer->isActive())
        m_timer->start();
}

// Every pixel in the key colour is see-through; where the platform cannot
// shape windows the mask is ignored and the plain back colour shows.
void frmSplash::applicaMaschera()
{
    // Activating the layout first makes the grab show the final positions of the labels.
    if (layout())
        layout()->activate();
    QImage immagine = grab().toImage();
    // Scaled when the grab's size differs from the widget's, so the mask matches the window pixel
    // for pixel.
    if (immagine.size() != size())
        immagine = immagine.scaled(size());
    // RGB32 pixels carry full alpha, as ColoreChiave.rgb() does, so the colour comparison is
    // exact.
    const QImage chiave = immagine.convertToFormat(QImage::Format_RGB32)
                              .createMaskFromColor(ColoreChiave.rgb(), Qt::MaskInColor);
    setMask(QBitmap::fromImage(chiave));
}

void frmSplash::passaAllaPrincipale()
{
    // Guards against a second handover, for example when a key press and the timeout both arrive.
    if (m_consegnata)
        return;
    m_consegnata = true;
    m_timer->stop();
    // The main window shows first, so the program never runs without a window.
    frmPrincipale::Mostra();
    close();
}
