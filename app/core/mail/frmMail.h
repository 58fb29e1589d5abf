#pragma once

#include <QObject>
#include <QStringList>

// The mail-sending service: hands one document to the desktop's mail client,
// whose own compose window the user completes and sends. It shows nothing
// of its own; callers create it, set the request, call LanciaMail and drop it.
class frmMail : public QObject
{
    Q_OBJECT

public:
    // Elements of DatiCollegamento the send uses.
    enum Elemento { Destinatario = 4, Oggetto = 5, Testo = 6, Allegato = 7, NumeroElementi = 8 };

    explicit frmMail(QObject *parent = nullptr);

    // Keeps eight texts: missing ones are empty, extra ones are dropped.
    void setDatiCollegamento(const QStringList &dati);
    // Every caller sets False: no sending form of its own is shown.
    void setInvioManuale(bool manuale) { m_invioManuale = manuale; }
    bool InvioManuale() const { return m_invioManuale; }

    // Starts the client and returns without waiting for it. Failures are
    // reported to the user under the title "Invia mail", never to the caller.
    void LanciaMail();

private:
    QStringList m_dati;
    bool m_invioManuale = false;
};
