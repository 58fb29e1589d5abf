#pragma once

#include "Messaggi.h"

#include <QList>
#include <QQueue>

#include <functional>

// Replaces the message boxes while it lives: records every message and
// answers questions from a script (Yes or OK when the script is empty).
class RegistratoreMessaggi
{
public:
    RegistratoreMessaggi();
    ~RegistratoreMessaggi();

    void risponde(Risposta r) { m_risposte.enqueue(r); }
    // Runs while each message is "open", as the box's own loop would run
    // whatever happens meanwhile (a window closed under it).
    void mentreAperto(std::function<void(const Messaggio &)> azione) { m_mentreAperto = std::move(azione); }
    const QList<Messaggio> &messaggi() const { return m_messaggi; }
    QStringList testi() const;
    const Messaggio &ultimo() const { return m_messaggi.constLast(); }
    void svuota() { m_messaggi.clear(); }

private:
    QList<Messaggio> m_messaggi;
    QQueue<Risposta> m_risposte;
    std::function<void(const Messaggio &)> m_mentreAperto;
};
