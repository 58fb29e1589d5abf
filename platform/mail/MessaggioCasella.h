#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

// One message as a fetch lists it: what its headers say and where it lies.
struct RiepilogoMessaggio
{
    QDateTime DataRicezione; // invalid when the message gives none
    QString Mittente;        // the display name, else the address
    QString Oggetto;
    bool NonLetto = true;
    QString File;          // the Maildir file, or the mbox file
    qint64 Marcatore = -1; // mbox: where its "From " line begins; -1 in a Maildir
    qint64 Inizio = 0;     // mbox: where its headers begin
    qint64 Fine = -1;      // mbox: where the next message began, or the file ended, at the fetch
    qint64 Dimensione = 0; // Maildir: the file's size at the fetch
    QByteArray Impronta;   // of the headers ("From " line included) as the fetch read them
};

// Recipient kinds as the messages control numbers them.
enum class TipoDestinatario { Principale = 1, Copia = 2, CopiaNascosta = 3 };

struct DestinatarioPosta
{
    TipoDestinatario Tipo = TipoDestinatario::Principale;
    QString Nome; // the display name, else the address
    QString Indirizzo;
};

struct AllegatoPosta
{
    QString Nome;     // a single file name, never a path
    QString Percorso; // the file it was saved to
};

// A message read whole.
struct ContenutoMessaggio
{
    QString Testo;
    // The body as earlier versions filed it (its first text part only, an
    // mbox's escape kept), when that differs: a message they filed is still
    // known as filed.
    QString TestoPrecedente;
    QList<DestinatarioPosta> Destinatari;
    QList<AllegatoPosta> Allegati; // empty unless a folder was given to save them
};
