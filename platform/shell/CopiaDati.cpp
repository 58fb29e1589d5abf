#include "CopiaDati.h"

#include <QByteArray>

#include <cerrno>
#include <cstring>

#include <unistd.h>

QString EsitoCopiaDati::Motivo() const
{
    return QString::fromLocal8Bit(std::strerror(errore));
}

EsitoCopiaDati CopiaDati(int da, int a, const std::function<void(qint64 byte)> &dopoBlocco)
{
    QByteArray blocco(1 << 20, Qt::Uninitialized);
    for (;;) {
        const ssize_t letti = ::read(da, blocco.data(), size_t(blocco.size()));
        if (letti < 0 && errno == EINTR)
            continue;
        if (letti < 0)
            return {errno, true};
        if (letti == 0)
            return {};
        for (ssize_t scritti = 0; scritti < letti;) {
            const ssize_t n = ::write(a, blocco.constData() + scritti, size_t(letti - scritti));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return {n < 0 ? errno : EIO, false};
            scritti += n;
        }
        if (dopoBlocco)
            dopoBlocco(letti);
    }
}
