#include "CopiaDati.h"

#include "MotivoDiSistema.h"

#include <QByteArray>

#include <cerrno>

#include <unistd.h>

namespace
{
constexpr qint64 Blocco = 1 << 20;

// Copies through a buffer: the side that failed is known.
EsitoCopiaDati perBlocchi(int da, int a, const std::function<void(qint64 byte)> &dopoBlocco)
{
    QByteArray blocco(Blocco, Qt::Uninitialized);
    for (;;) {
        const ssize_t letti = ::read(da, blocco.data(), size_t(blocco.size()));
        if (letti < 0 && errno == EINTR)
            continue;
        if (letti < 0)
            return {errno, true};
        if (letti == 0)
            return {};
        if (const int errore = ScriviTutto(a, blocco.constData(), letti))
            return {errore, false};
        if (dopoBlocco)
            dopoBlocco(letti);
    }
}
} // namespace

QString EsitoCopiaDati::Motivo() const
{
    return MotivoDiSistema(errore);
}

EsitoCopiaDati CopiaDati(int da, int a, const std::function<void(qint64 byte)> &dopoBlocco)
{
    // The kernel copies without bringing the bytes here. Whatever stops it
    // (not supported between these files, or a real failure) is left to the
    // copy through a buffer from where it stopped, which says which side failed.
    for (;;) {
        const ssize_t n = ::copy_file_range(da, nullptr, a, nullptr, size_t(Blocco), 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return perBlocchi(da, a, dopoBlocco);
        if (n == 0)
            return {};
        if (dopoBlocco)
            dopoBlocco(n);
    }
}

int ScriviTutto(int fd, const char *dati, qint64 quanti)
{
    for (qint64 scritti = 0; scritti < quanti;) {
        const ssize_t n = ::write(fd, dati + scritti, size_t(quanti - scritti));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? errno : ENOSPC;
        scritti += n;
    }
    return 0;
}
