/*
 * Keeps windows inside the free area of the main window's screen. A Custode object, a child of the
 * window that is found by its object name so it is installed at most once, filters the window's
 * own events. From Show until the first Paint it refits the window on every move or resize the
 * desktop makes, and then fits it once more after that paint. Each fit measures the desktop's
 * frame, passes it to CorniceNelloSpazio, and applies the result in client size.
 */
#include "SulloSchermo.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>

namespace
{
// A function-local static QPointer, which reads null once the main window is destroyed, so
// SchermoPrincipale then falls back to the primary screen.
QPointer<QWidget> &principale()
{
    static QPointer<QWidget> p;
    return p;
}

// The QObject parent is the window, so the guardian is deleted together with it.
class Custode : public QObject
{
public:
    // TieniNelloSchermo looks for this object name among the window's direct children.
    static constexpr const char *Nome = "TieniNelloSchermo";

    explicit Custode(QWidget *finestra)
        : QObject(finestra)
        , m_finestra(finestra)
    {
        setObjectName(QLatin1String(Nome));
        finestra->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override
    {
        if (oggetto != m_finestra)
            return false;
        switch (evento->type()) {
        case QEvent::Show:
            m_inAttesa = true;
            adatta();
            break;
        case QEvent::Move:
        case QEvent::Resize:
            // Only what the desktop did; the program's own sizes are its business.
            if (m_inAttesa && evento->spontaneous())
                adatta();
            break;
        case QEvent::Paint:
            // Painted means shown by the desktop, framed by then. The last
            // fit waits for the paint to end.
            if (m_inAttesa) {
                m_inAttesa = false;
                // Queued with this as context, so the fit runs after the current paint returns,
                // and not at all if the guardian is gone.
                QTimer::singleShot(0, this, [this] { adatta(); });
            }
            break;
        default:
            break;
        }
        // Events are never consumed; the window still handles every one.
        return false;
    }

private:
    void adatta()
    {
        QWidget *f = m_finestra;
        const QScreen *schermo = SchermoPrincipale();
        // m_adattando stops a nested fit from the window's own resize or move. Minimized,
        // maximized and full-screen windows are left to the desktop.
        if (m_adattando || !schermo || !f->isVisible()
            || f->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))
            return;
        const QRect cornice = f->frameGeometry();
        // The borders are the frame minus the client size: a 1010x740 frame around a 1000x700
        // window gives 10x40. They are added to the minimum and taken off again before resize,
        // which works in client size.
        const QSize bordi = cornice.size() - f->size();
        const QSize minima = f->minimumSizeHint().expandedTo(f->minimumSize()) + bordi;
        const QRect voluta = CorniceNelloSpazio(cornice, minima, schermo->availableGeometry());
        // When the frame already fits, nothing is resized or moved, so no further events are
        // caused.
        if (voluta == cornice)
            return;
        m_adattando = true;
        if (voluta.size() != cornice.size())
            f->resize(voluta.size() - bordi);
        // A window's position is its frame's.
        if (voluta.topLeft() != cornice.topLeft())
            f->move(voluta.topLeft());
        m_adattando = false;
    }

    QWidget *m_finestra;
    bool m_inAttesa = false;
    bool m_adattando = false;
};
} // namespace

void ImpostaFinestraPrincipale(QWidget *finestra)
{
    principale() = finestra;
}

QScreen *SchermoPrincipale()
{
    if (principale() && principale()->screen())
        return principale()->screen();
    return QGuiApplication::primaryScreen();
}

QRect CorniceNelloSpazio(const QRect &cornice, const QSize &minima, const QRect &spazio)
{
    // The size is first bounded by the area and then expanded to minima, so minima wins. Example:
    // area 1920x1040 at 0,0 and an 800x600 frame at x=1500 gives right 2299, which is pulled to
    // 1919, so left becomes 1120.
    QRect r(cornice.topLeft(), cornice.size().boundedTo(spazio.size()).expandedTo(minima));
    r.moveRight(qMin(r.right(), spazio.right()));
    r.moveBottom(qMin(r.bottom(), spazio.bottom()));
    // Left and top are applied last, so a frame wider than the area ends at x=0 and runs past the
    // right edge.
    r.moveLeft(qMax(r.left(), spazio.left()));
    r.moveTop(qMax(r.top(), spazio.top()));
    return r;
}

void TieniNelloSchermo(QWidget *finestra)
{
    // Only direct children are searched, by name, so repeated calls install a single guardian.
    if (!finestra->findChild<QObject *>(QLatin1String(Custode::Nome), Qt::FindDirectChildrenOnly))
        new Custode(finestra);
}
