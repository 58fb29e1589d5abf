#pragma once

#include <csignal>

#include <sys/resource.h>

// While it lives no file grows past the limit: writes fail as on a full disk.
class LimiteDimensioneFile
{
public:
    explicit LimiteDimensioneFile(rlim_t byte)
        : m_segnale(std::signal(SIGXFSZ, SIG_IGN))
    {
        getrlimit(RLIMIT_FSIZE, &m_prima);
        rlimit limite = m_prima;
        limite.rlim_cur = byte;
        setrlimit(RLIMIT_FSIZE, &limite);
    }
    ~LimiteDimensioneFile()
    {
        setrlimit(RLIMIT_FSIZE, &m_prima);
        std::signal(SIGXFSZ, m_segnale);
    }
    LimiteDimensioneFile(const LimiteDimensioneFile &) = delete;
    LimiteDimensioneFile &operator=(const LimiteDimensioneFile &) = delete;

private:
    rlimit m_prima{};
    void (*m_segnale)(int);
};
