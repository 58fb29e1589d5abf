#include "RegistratoreMessaggi.h"

#include <QStringList>

RegistratoreMessaggi::RegistratoreMessaggi()
{
    ImpostaGestoreMessaggi([this](const Messaggio &m) {
        m_messaggi.append(m);
        if (m.pulsanti == Pulsanti::Ok)
            return Risposta::Ok;
        return m_risposte.isEmpty() ? Risposta::Si : m_risposte.dequeue();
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
