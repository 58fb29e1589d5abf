/*
 * Records every message shown while the object lives by installing a handler; the destructor
 * installs an empty one.
 */
#include "RegistratoreMessaggi.h"

#include <QStringList>

RegistratoreMessaggi::RegistratoreMessaggi()
{
    // The message is recorded and mentreAperto runs before the answer. An Ok-only box always gets
    // Ok and uses no queued answer. Other boxes take the next queued answer, or else Ok for
    // OkAnnulla and Si for the rest.
    ImpostaGestoreMessaggi([this](const Messaggio &m) {
        m_messaggi.append(m);
        if (m_mentreAperto)
            m_mentreAperto(m);
        if (m.pulsanti == Pulsanti::Ok)
            return Risposta::Ok;
        if (!m_risposte.isEmpty())
            return m_risposte.dequeue();
        return m.pulsanti == Pulsanti::OkAnnulla ? Risposta::Ok : Risposta::Si;
    });
}

RegistratoreMessaggi::~RegistratoreMessaggi()
{
    ImpostaGestoreMessaggi({});
}

QStringList RegistratoreMessaggi::testi() const
{
    QStringList t;
    for (const Messaggio &m : m_messaggi)
        t.append(m.testo);
    return t;
}
