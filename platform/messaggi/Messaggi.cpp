/*
 * Routes every message box through one replaceable handler. When no handler is set, it falls back
 * to a modal QMessageBox and maps the pressed button to a Risposta.
 */
#include "Messaggi.h"

#include "TitoloApplicazione.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>

namespace
{
GestoreMessaggi &gestore()
{
    // A function-local static, so the handler exists before its first use.
    static GestoreMessaggi g;
    return g;
}

QMessageBox::Icon iconaDi(Icona icona)
{
    switch (icona) {
    case Icona::Critica: return QMessageBox::Critical;
    case Icona::Esclamativa: return QMessageBox::Warning;
    case Icona::Informazione: return QMessageBox::Information;
    case Icona::Nessuna: break;
    }
    return QMessageBox::NoIcon;
}
} // namespace

void ImpostaGestoreMessaggi(GestoreMessaggi g)
{
    gestore() = std::move(g);
}

Risposta MostraMessaggio(const QString &testo, Icona icona, Pulsanti pulsanti, const QString &titolo)
{
    Messaggio m{testo, icona, pulsanti,
                titolo.isEmpty() ? QString::fromLatin1(TitoloApplicazione) : titolo};
    // A set handler receives the Messaggio with the default title already filled in, and its
    // answer is returned unchanged.
    if (gestore())
        return gestore()(m);

    QMessageBox::StandardButtons tasti = QMessageBox::Ok;
    if (pulsanti == Pulsanti::SiNo)
        tasti = QMessageBox::Yes | QMessageBox::No;
    else if (pulsanti == Pulsanti::OkAnnulla)
        tasti = QMessageBox::Ok | QMessageBox::Cancel;
    // On the heap and watched: the box's own loop may delete the window under
    // it, which then deletes the box (a question so ended answers No or Annulla).
    QPointer<QMessageBox> box = new QMessageBox(iconaDi(m.icona), m.titolo, m.testo, tasti,
                                                QApplication::activeWindow());
    const int scelta = box->exec();
    // Deleting a null QPointer does nothing, so a box its parent already destroyed is not deleted
    // twice.
    delete box.data();
    switch (pulsanti) {
    case Pulsanti::Ok: return Risposta::Ok;
    case Pulsanti::SiNo: return scelta == QMessageBox::Yes ? Risposta::Si : Risposta::No;
    case Pulsanti::OkAnnulla: break;
    }
    // For OkAnnulla, any result other than Ok counts as Annulla.
    return scelta == QMessageBox::Ok ? Risposta::Ok : Risposta::Annulla;
}
