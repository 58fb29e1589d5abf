#pragma once

#include <QString>

#include <functional>

class QWidget;

enum class Icona { Nessuna, Critica, Esclamativa, Informazione };
enum class Pulsanti { Ok, SiNo, OkAnnulla };
enum class Risposta { Ok, Si, No, Annulla };

struct Messaggio
{
    QString testo;
    Icona icona = Icona::Nessuna;
    Pulsanti pulsanti = Pulsanti::Ok;
    QString titolo;
};

// Every message box of the program goes through here. The title defaults to
// the application title.
Risposta MostraMessaggio(const QString &testo, Icona icona, Pulsanti pulsanti = Pulsanti::Ok,
                         const QString &titolo = QString());

// Tests replace the boxes with a recorder; an empty function restores them.
using GestoreMessaggi = std::function<Risposta(const Messaggio &)>;
void ImpostaGestoreMessaggi(GestoreMessaggi gestore);
