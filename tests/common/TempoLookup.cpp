/*
 * Times how long a lookup dialog keeps the user waiting, split into stages. MisuraLookup runs the
 * start callback, finds the dialog, and attaches a Spia to its timer, its list's viewport and its
 * message label. Then it runs the event loop until the spy has seen a paint that follows the
 * timer's first event. One QElapsedTimer, read by both through a reference, stamps every moment.
 * Afterwards the dialog is cancelled and deferred deletes are flushed.
 */
#include "TempoLookup.h"

#include "Errore.h"
#include "LookupDiProva.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>

namespace
{
// Notes the moments of the dialog's events as they are delivered.
class Spia : public QObject
{
public:
    Spia(const QElapsedTimer &orologio, QWidget *dialogo)
        : m_orologio(orologio)
        , m_timer(dialogo->findChild<QTimer *>(QStringLiteral("Timer1")))
        , m_vista(dialogo->findChild<QTreeView *>(QStringLiteral("Lista")))
        , m_messaggio(dialogo->findChild<QLabel *>(QStringLiteral("lblMessaggio")))
    {
        // Throws before any filter is installed, so a dialog without these named children is
        // rejected whole.
        if (!m_timer || !m_vista || !m_messaggio)
            throw Errore(ErroreDatabase, QStringLiteral("Il dialogo del lookup non ha Timer1, Lista o lblMessaggio."));
        // The viewport is watched instead of the view, because a tree view's rows are painted
        // through its viewport.
        for (QObject *o : {static_cast<QObject *>(m_timer), static_cast<QObject *>(m_vista->viewport()),
                           static_cast<QObject *>(m_messaggio)})
            o->installEventFilter(this);
    }

    qint64 scattato = -1;
    bool dipinto = false;
    QTreeView *vista() const { return m_vista; }

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        // Only the first timer event is stamped, and a paint counts only after it. A paint from
        // the dialog's first show, before the timer fires, does not end the wait.
        if (o == m_timer && e->type() == QEvent::Timer && scattato < 0)
            scattato = m_orologio.nsecsElapsed();
        else if (e->type() == QEvent::Paint && scattato >= 0 && o != m_timer)
            dipinto = true;
        // Returning false passes every event on, so watching does not change what the dialog does.
        return false;
    }

private:
    // A reference to the caller's clock, which must outlive the spy; in MisuraLookup both are
    // locals and the clock is declared first.
    const QElapsedTimer &m_orologio;
    QTimer *m_timer;
    QTreeView *m_vista;
    QLabel *m_messaggio;
};
} // namespace

TempoLookup MisuraLookup(const std::function<void()> &avvia)
{
    QElapsedTimer orologio;
    orologio.start();
    avvia();
    const qint64 caricato = orologio.nsecsElapsed();
    QWidget *dialogo = dialogoDelLookup();
    if (!dialogo)
        throw Errore(ErroreDatabase, QStringLiteral("Il lookup non si è aperto."));
    Spia spia(orologio, dialogo);
    // Painted when the events that followed the timer's are all handled.
    while (!spia.dipinto && orologio.nsecsElapsed() < 10'000'000'000LL)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const qint64 fine = orologio.nsecsElapsed();
    if (!spia.dipinto)
        throw Errore(ErroreDatabase, QStringLiteral("Il lookup non ha mostrato le righe."));

    // The whole wait from the start: whatever runs between the dialog's show
    // and its timer's start keeps the user waiting as much as the query does.
    TempoLookup t;
    // The stages add up to this: caricato + (scattato − caricato − 500) + (fine − scattato) = fine
    // − 500. For example, fine = 1.2e9 ns gives 1200 − 500 = 700 ms.
    t.attesa = fine / 1e6 - RitardoNominaleMs;
    t.caricamento = caricato / 1e6;
    t.finoAlTimer = (spia.scattato - caricato) / 1e6 - RitardoNominaleMs;
    t.dopoIlTimer = (fine - spia.scattato) / 1e6;
    t.righe = spia.vista()->model()->rowCount();
    // Sending the posted DeferredDelete events right away runs any pending deleteLater before the
    // caller measures again.
    dialogo->findChild<QPushButton *>(QStringLiteral("CancelButton"))->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return t;
}
