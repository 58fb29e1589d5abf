/*
 * Installs a filter on the window that runs a callback on one event type, either once or every
 * time. The observer is a child of the window and is deleted with it.
 */
#include "AzioneSuEvento.h"

#include <QWidget>

namespace
{
// A child of the window, so it goes with it.
class OsservatoreEvento : public QObject
{
public:
    OsservatoreEvento(QWidget *finestra, QEvent::Type tipo, std::function<void(QWidget *)> azione,
                      Ripetizione ripetizione)
        : QObject(finestra)
        , m_tipo(tipo)
        , m_azione(std::move(azione))
        , m_ripetizione(ripetizione)
    {
        finestra->installEventFilter(this);
    }

    bool eventFilter(QObject *oggetto, QEvent *evento) override
    {
        if (evento->type() != m_tipo || oggetto != parent())
            return false;
        // A one-shot observer detaches and schedules its own deletion before running the action,
        // so an action that raises the same event does not run twice. Returning false lets the
        // window still handle the event.
        if (m_ripetizione == Ripetizione::SoloLaPrima) {
            oggetto->removeEventFilter(this);
            deleteLater();
        }
        m_azione(static_cast<QWidget *>(oggetto));
        return false;
    }

private:
    const QEvent::Type m_tipo;
    const std::function<void(QWidget *)> m_azione;
    const Ripetizione m_ripetizione;
};
} // namespace

void AzioneSuEvento(QWidget *finestra, QEvent::Type tipo, std::function<void(QWidget *)> azione,
                    Ripetizione ripetizione)
{
    new OsservatoreEvento(finestra, tipo, std::move(azione), ripetizione);
}
