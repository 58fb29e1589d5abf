#pragma once

#include "MessaggioCasella.h"
#include "OggettoGMime.h"

#include <QList>
#include <QString>

// The messages of a mailbox as their headers tell; the mailbox is only read.
// Throws Errore 32003 when it cannot be read.
// A Maildir folder: the files of new/ and cur/; unread = in new/ or without
// the S flag; received = the delivery time the file name begins with.
QList<RiepilogoMessaggio> ElencaMaildir(const QString &cartella);
// An mbox file: unread unless Status holds R or X-Mozilla-Status has its
// read bit; received = the date of the "From " line.
QList<RiepilogoMessaggio> ElencaMbox(const QString &file);
// True when the open file fd is empty or begins with a "From " line, the
// only files taken for an mbox.
bool InizioMbox(int fd);

// The whole message the summary points at, parsed on a stream that stays
// on the file, so no part is read into memory until it is written out;
// never more of an mbox than the fetch saw of the message. Throws Errore
// 32002 when it can no longer be read, 32017 when it is gone or is no
// longer the message the fetch listed (its headers, its size, and in an
// mbox its place).
OggettoGMime<GMimeMessage> ApriMessaggio(const RiepilogoMessaggio &riepilogo);

// The display name of the first address of a list, else its address.
QString NomeVisualizzato(InternetAddress *indirizzo);
