#include "RegistroFinestre.h"

#include "AzioneSuEvento.h"
#include "Impostazioni.h"
#include "SulloSchermo.h"
#include "Twips.h"

#include <QAccessibleWidget>
#include <QEvent>
#include <QHash>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>

namespace
{
struct Voce
{
    RegistroFinestre::Fabbrica fabbrica;
    RegistroFinestre::Tipo tipo;
    RegistroFinestre::Caricamento caricamento;
    QPointer<QWidget> istanza;
};

QHash<QString, Voce> &voci()
{
    static QHash<QString, Voce> v;
    return v;
}

QPointer<QMdiArea> &area()
{
    static QPointer<QMdiArea> a;
    return a;
}

// A plain window of its own (not framed in the main window's area) is told to
// assistive technology as a window with its title, not as a pane; framed,
// it is the pane its frame holds.
class FinestraAccessibile : public QAccessibleWidget
{
public:
    explicit FinestraAccessibile(QWidget *w)
        : QAccessibleWidget(w)
    {
    }
    QAccessible::Role role() const override { return widget()->isWindow() ? QAccessible::Window : QAccessible::Client; }
};

QAccessibleInterface *finestraAccessibile(const QString &classe, QObject *oggetto)
{
    auto *w = qobject_cast<QWidget *>(oggetto);
    // Reached only by classes no other interface claims before their base QWidget.
    return classe == QLatin1String("QWidget") && w ? new FinestraAccessibile(w) : nullptr;
}

// A frame of the main window's area opens no larger than the area and inside
// it, and is fitted again whenever the area changes size: the main window may
// be laid out, framed by the desktop or resized only after the frame opened.
// The frame keeps the size it wants (its own, or the one the user gave it) and
// grows back to it as the area does; what its controls need at least wins,
// and the area scrolls to the rest.
class CorniceNellArea : public QObject
{
public:
    explicit CorniceNellArea(QMdiSubWindow *cornice)
        : QObject(cornice)
        , m_cornice(cornice)
        , m_area(cornice->mdiArea()->viewport())
        , m_voluta(cornice->size())
    {
        cornice->installEventFilter(this);
        m_area->installEventFilter(this);
        adatta(true);
    }

protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override
    {
        if (evento->type() != QEvent::Resize || m_adattando)
            return false;
        // A hidden frame hears of a fit only when it is shown: that size is
        // not one it wants.
        if (oggetto == m_area)
            adatta(false);
        else if (oggetto == m_cornice && m_cornice->size() != m_adattata
                 && !(m_cornice->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)))
            m_voluta = m_cornice->size();
        return false;
    }

private:
    // A frame that cannot be made to fit is moved only as it opens, to the
    // area's top-left corner; later the area scrolls it.
    void adatta(bool apertura)
    {
        const QRect spazio = m_area ? m_area->rect() : QRect();
        if (spazio.isEmpty() || m_cornice->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized))
            return;
        const QSize minima = m_cornice->minimumSizeHint().expandedTo(m_cornice->minimumSize());
        const QRect ora = m_cornice->geometry();
        QRect voluta = CorniceNelloSpazio(QRect(ora.topLeft(), m_voluta), minima, spazio);
        if (!apertura && !spazio.contains(voluta))
            voluta.moveTopLeft(ora.topLeft());
        if (voluta == ora)
            return;
        m_adattando = true;
        m_adattata = voluta.size();
        m_cornice->setGeometry(voluta);
        m_adattando = false;
    }

    QMdiSubWindow *m_cornice;
    QPointer<QWidget> m_area;
    QSize m_voluta;
    QSize m_adattata;
    bool m_adattando = false;
};

// Outside the main window's area (tests) a window has no frame to move.
void collocaCornice(QWidget *finestra, int margineTwips)
{
    if (QWidget *cornice = RegistroFinestre::Cornice(finestra); cornice != finestra) {
        const int margine = Twips(margineTwips, finestra);
        cornice->move(margine, margine);
    }
}
} // namespace

void RegistroFinestre::Registra(const QString &nome, Fabbrica fabbrica, Tipo tipo, Caricamento caricamento)
{
    // Before any window is made, the splash and the main window included.
    static const bool accessibili = (QAccessible::installFactory(finestraAccessibile), true);
    Q_UNUSED(accessibili);
    voci().insert(nome, Voce{std::move(fabbrica), tipo, caricamento, nullptr});
}

bool RegistroFinestre::Registrata(const QString &nome)
{
    return voci().contains(nome);
}

QWidget *RegistroFinestre::Trova(const QString &nome)
{
    const auto it = voci().constFind(nome);
    return it == voci().constEnd() ? nullptr : it->istanza.data();
}

QWidget *RegistroFinestre::Apri(const QString &nome)
{
    auto it = voci().find(nome);
    if (it == voci().end())
        return nullptr;
    if (!it->istanza && it->caricamento == Caricamento::RicaricaImpostazioni) {
        // A file that cannot be loaded is told, and the window opens on the
        // state held so far. The message's loop may have changed the registry.
        LeggiImpostazioni();
        it = voci().find(nome);
        if (it == voci().end())
            return nullptr;
    }
    const bool nuova = !it->istanza;
    // The size a window gave itself, kept by its frame in place of its size hint.
    QSize dimensione;
    if (nuova) {
        QWidget *w = it->fabbrica();
        w->setAttribute(Qt::WA_DeleteOnClose);
        it->istanza = w;
        if (w->testAttribute(Qt::WA_Resized))
            dimensione = w->size();
        if (it->tipo == Tipo::Figlia && area()) {
            QMdiSubWindow *sotto = area()->addSubWindow(w);
            sotto->setAttribute(Qt::WA_DeleteOnClose);
            sotto->setWindowIcon(w->windowIcon());
            // A window that closes itself takes its frame with it. Queued, so
            // a frame that is itself being destroyed is left alone.
            QObject::connect(w, &QObject::destroyed, sotto, [sotto] {
                QTimer::singleShot(0, sotto, &QWidget::close);
            });
        }
    }
    QWidget *w = it->istanza;
    QWidget *cornice = Cornice(w);
    // A window of its own opens whole on the main window's screen.
    if (nuova && cornice == w)
        TieniNelloSchermo(w);
    cornice->show();
    w->show();
    if (nuova) {
        // Asked once the window is polished, so that its hint holds every control.
        if (auto *sotto = qobject_cast<QMdiSubWindow *>(cornice)) {
            sotto->resize(sotto->size() - w->size() + (dimensione.isValid() ? dimensione : w->sizeHint()));
            new CorniceNellArea(sotto);
        }
    }
    cornice->raise();
    cornice->activateWindow();
    if (auto *sotto = qobject_cast<QMdiSubWindow *>(cornice))
        area()->setActiveSubWindow(sotto);
    return w;
}

void RegistroFinestre::CresciPerIlContenuto(QWidget *finestra)
{
    QWidget *cornice = Cornice(finestra);
    const QSize voluta = finestra->size().expandedTo(finestra->sizeHint()).expandedTo(finestra->minimumSizeHint());
    if (voluta != finestra->size())
        cornice->resize(cornice->size() - finestra->size() + voluta);
}

QWidget *RegistroFinestre::Cornice(QWidget *finestra)
{
    auto *sotto = qobject_cast<QMdiSubWindow *>(finestra->parentWidget());
    return sotto ? static_cast<QWidget *>(sotto) : finestra;
}

void RegistroFinestre::ImpostaArea(QMdiArea *a)
{
    area() = a;
}

QMdiArea *RegistroFinestre::Area()
{
    return area();
}

void RegistroFinestre::PortaInAltoASinistra(QWidget *finestra)
{
    collocaCornice(finestra, 0);
}

void RegistroFinestre::InAltoASinistraAllaPrimaApertura(QWidget *finestra, int margineTwips)
{
    AzioneSuEvento(
        finestra, QEvent::Show, [margineTwips](QWidget *f) { collocaCornice(f, margineTwips); },
        Ripetizione::SoloLaPrima);
}
