/*
 * Lets a test act at a predictable point of some long work that shows a progress dialog. The
 * constructor sets the progress delay to zero and filters every event of the application; the
 * destructor restores both. The first dialog's Show posts the action once, and it runs only if
 * that same dialog is still the active modal widget.
 */
#include "AllAperturaAvanzamento.h"

#include "RitardoAvanzamento.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QProgressDialog>

AllAperturaAvanzamento::AllAperturaAvanzamento(std::function<void()> azione)
    : m_azione(std::move(azione))
    , m_ritardoPrecedente(RitardoAvanzamento())
{
    ImpostaRitardoAvanzamento(0);
    qApp->installEventFilter(this);
}

AllAperturaAvanzamento::~AllAperturaAvanzamento()
{
    qApp->removeEventFilter(this);
    ImpostaRitardoAvanzamento(m_ritardoPrecedente);
}

bool AllAperturaAvanzamento::eventFilter(QObject *oggetto, QEvent *evento)
{
    auto *scatola = evento->type() == QEvent::Show ? qobject_cast<QProgressDialog *>(oggetto) : nullptr;
    // m_aperta stops later dialogs from posting the action again.
    if (scatola && !m_aperta) {
        m_aperta = true;
        // Posted: the box's loop delivers it at the next step of the work.
        QMetaObject::invokeMethod(
            this,
            [this, aperta = QPointer<QProgressDialog>(scatola)] {
                // If the dialog was deleted or is no longer the active modal window, the action is
                // skipped and eseguita() stays false.
                if (!aperta || QApplication::activeModalWidget() != aperta)
                    return;
                m_eseguita = true;
                m_azione();
            },
            Qt::QueuedConnection);
    }
    // The event is never consumed; the dialog still receives it.
    return QObject::eventFilter(oggetto, evento);
}
