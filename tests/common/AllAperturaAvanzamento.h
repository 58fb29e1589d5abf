#pragma once

#include <QObject>

#include <functional>

// While it lives, progress boxes show from the work's first step, and azione
// runs once from the first box's own event loop, at the step after the box
// opened: a known point of the work, whatever the machine's speed.
class AllAperturaAvanzamento : public QObject
{
public:
    explicit AllAperturaAvanzamento(std::function<void()> azione);
    ~AllAperturaAvanzamento() override;

    bool eseguita() const { return m_eseguita; }

protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

private:
    std::function<void()> m_azione;
    int m_ritardoPrecedente;
    bool m_aperta = false;
    bool m_eseguita = false;
};
