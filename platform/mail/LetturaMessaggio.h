#pragma once

#include "MessaggioCasella.h"

#include <QString>

// Reads one message whole: its body text, its recipients and, when a folder
// is given, its attachments. The body is every plain or HTML text part
// (HTML as plain text) without a name and not marked as an attachment, in
// order, taking of alternatives the plain one; every other part is an
// attachment, an attached message as ".eml". Each
// attachment is streamed to a file of its own, in a folder of its own under
// cartellaAllegati, under a name made safe by NomeAllegato. Throws Errore
// (32002 the message cannot be read, 61 an attachment cannot be written).
ContenutoMessaggio LeggiMessaggio(const RiepilogoMessaggio &riepilogo, const QString &cartellaAllegati = QString());
