#pragma once

#include <QString>

#include <functional>

// How a copy of bytes ended: errore is 0 when every byte was copied, else the
// system's error number, met reading the source when inLettura is set.
struct EsitoCopiaDati
{
    int errore = 0;
    bool inLettura = false;

    explicit operator bool() const { return errore == 0; }
    QString Motivo() const;
};

// Copies the file open on da from where it stands to its end onto a. A short
// write is followed by the rest, so a full disk or a file-size limit gives its
// own reason rather than none. dopoBlocco, when given, gets the size of each
// block copied (it may throw to stop the copy).
EsitoCopiaDati CopiaDati(int da, int a, const std::function<void(qint64 byte)> &dopoBlocco = {});

// Writes all of dati onto the file open on fd, following a short write with
// the rest. 0, or the system's error number (ENOSPC when the file takes no
// more and the system says nothing).
int ScriviTutto(int fd, const char *dati, qint64 quanti);
