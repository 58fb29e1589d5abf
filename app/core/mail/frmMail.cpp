#include "frmMail.h"

#include "ClientePosta.h"
#include "Messaggi.h"

#include <QCoreApplication>

namespace
{
void Riporta(const EsitoPosta &esito)
{
    MostraMessaggio(QString::number(esito.numero) + QStringLiteral(" - ") + esito.descrizione,
                    Icona::Critica, Pulsanti::Ok, QStringLiteral("Invia mail"));
}
} // namespace

frmMail::frmMail(QObject *parent)
    : QObject(parent)
{
    setDatiCollegamento({});
}

void frmMail::setDatiCollegamento(const QStringList &dati)
{
    m_dati.clear();
    for (int i = 0; i < NumeroElementi; ++i)
        m_dati.append(dati.value(i));
}

void frmMail::LanciaMail()
{
    const MessaggioPosta messaggio{m_dati.at(Destinatario), m_dati.at(Oggetto), m_dati.at(Testo),
                                   m_dati.at(Allegato)};
    // The client outlives this service, so its outcome is reported without
    // it, and from the event loop: the box's loop must not run inside the
    // process's own signal.
    const EsitoPosta esito = ComponiMessaggio(messaggio, [](const EsitoPosta &fine) {
        if (!fine.riuscito())
            QMetaObject::invokeMethod(QCoreApplication::instance(), [fine] { Riporta(fine); }, Qt::QueuedConnection);
    });
    if (!esito.riuscito())
        Riporta(esito);
}
