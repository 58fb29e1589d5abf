#pragma once

#include "MessaggioCasella.h"

#include <QList>
#include <QString>

// Why posizione is not a mailbox that can be opened, "" when it is one: a
// Maildir is a folder with cur/, new/ and tmp/ (cur/ and new/ readable), an
// mbox a regular file that is empty or begins with a "From " line. The log-on
// dialog and SignOn go by this one rule.
QString MotivoCasellaNonValida(const QString &posizione);

// The inbox session and messages controls of the inbox window, over the
// local mailbox of the user's mail client: a Maildir folder or an mbox file.
// Strictly read-only: no message is moved, flagged or rewritten.
class CasellaPosta
{
public:
    // Opens the session on the mailbox at posizione. Throws Errore 32003
    // with MotivoCasellaNonValida's reason when it is not a mailbox; the
    // session stays closed.
    void SignOn(const QString &posizione);
    void SignOff();
    // 0 while no session is open.
    qint64 SessionID() const { return m_sessione; }
    const QString &Posizione() const { return m_posizione; }

    bool FetchUnreadOnly = true;
    // Reads the headers of the messages (the unread ones, or all). Throws
    // Errore 32003 when the mailbox can no longer be read; the set of the
    // last fetch then stays as it was.
    void Fetch();
    int MsgCount() const { return int(m_messaggi.size()); }

    // The current message, as the messages control selects it.
    int MsgIndex() const { return m_indice; }
    void setMsgIndex(int indice);
    QDateTime MsgDateReceived() const { return Messaggio(m_indice).DataRicezione; }
    QString MsgOrigDisplayName() const { return Messaggio(m_indice).Mittente; }
    QString MsgSubject() const { return Messaggio(m_indice).Oggetto; }

    // Message indice of the last fetch (an empty one outside the set).
    const RiepilogoMessaggio &Messaggio(int indice) const;
    const QList<RiepilogoMessaggio> &Messaggi() const { return m_messaggi; }

private:
    QString m_posizione;
    qint64 m_sessione = 0;
    QList<RiepilogoMessaggio> m_messaggi;
    int m_indice = 0;
};
