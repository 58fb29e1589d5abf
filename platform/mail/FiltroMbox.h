#pragma once

#include "OggettoGMime.h"

// A filter that undoes the escape an mbox puts on body lines: a line of
// ">"s followed by "From " loses one ">". Whatever an mbox message holds
// (text, attachments sent as 7bit or 8bit, attached messages) passes through
// it on its way out, so it reads as the same message from a Maildir.
OggettoGMime<GMimeFilter> FiltroEscapeMbox();
