#include "RegistroFinestre.h"

#include "AzioneSuEvento.h"
#include "Impostazioni.h"
#include "Twips.h"

#include <QAccessibleWidget>
#include <QEvent>
#include <QHash>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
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

// A window opens no larger than the room it has, the main window's area or
// the free part of the screen, and inside it; what its controls need at
// least wins, and the area scrolls to the rest.
void entroLoSpazio(QWidget *cornice)
{
    QRect spazio;
    auto *sotto = qobject_cast<QMdiSubWindow *>(cornice);
    if (sotto && sotto->mdiArea())
        spazio = sotto->mdiArea()->viewport()->rect();
    else if (cornice->screen())
        spazio = cornice->screen()->availableGeometry();
    if (spazio.isEmpty())
        return;
    // A top-level window's size leaves out the title bar the desktop adds.
    const QSize bordi = sotto ? QSize(0, 0) : cornice->frameGeometry().size() - cornice->size();
    const QSize voluta =
        cornice->size().boundedTo(spazio.size() - bordi).expandedTo(cornice->minimumSizeHint()).expandedTo(
            cornice->minimumSize());
    if (voluta != cornice->size())
        cornice->resize(voluta);
    if (!sotto)
        return;
    const QRect r = sotto->geometry();
    const QPoint dentro(qMax(0, qMin(r.x(), spazio.right() + 1 - r.width())),
                        qMax(0, qMin(r.y(), spazio.bottom() + 1 - r.height())));
    if (dentro != r.topLeft())
        sotto->move(dentro);
}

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
    cornice->show();
    w->show();
    if (nuova) {
        // Asked once the window is polished, so that its hint holds every control.
        if (cornice != w)
            cornice->resize(cornice->size() - w->size() + (dimensione.isValid() ? dimensione : w->sizeHint()));
        entroLoSpazio(cornice);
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
