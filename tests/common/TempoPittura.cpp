/*
 * Measures the time from a command to the first paint event of a widget. A Spia event filter is
 * installed on the area before the clock starts. The loop blocks for events until the spy sees a
 * paint or 10 s pass. The spy's destructor removes the filter, so the area stops routing events to
 * it after the call.
 */
#include "TempoPittura.h"

#include "Errore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QWidget>

namespace
{
constexpr qint64 AttesaMassimaNs = 10'000'000'000LL;

// Notes that the area got a paint event.
class Spia : public QObject
{
public:
    // Installed before comando runs, so a paint delivered during the command itself also counts.
    explicit Spia(QWidget *area) : m_area(area) { m_area->installEventFilter(this); }
    ~Spia() override { m_area->removeEventFilter(this); }
    bool dipinta = false;

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (o == m_area && e->type() == QEvent::Paint)
            dipinta = true;
        return false;
    }

private:
    QWidget *m_area;
};
} // namespace

double MisuraFinoAllaPittura(QWidget *area, const std::function<void()> &comando)
{
    Spia spia(area);
    QElapsedTimer orologio;
    orologio.start();
    comando();
    // The loop's pass that delivered the paint returns once it is done.
    while (!spia.dipinta && orologio.nsecsElapsed() < AttesaMassimaNs)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if (!spia.dipinta)
        throw Errore(ErroreDatabase, QStringLiteral("La vista non è stata dipinta dopo il comando."));
    // Read after the loop returns, so the result includes handling the paint; 2.5e8 ns becomes
    // 250.0 ms.
    return orologio.nsecsElapsed() / 1e6;
}
