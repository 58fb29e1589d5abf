/*
 * Loads the SANE library with dlopen, resolves its entry points into a LibreriaSane and calls
 * sane_init. The outcome, success or failure, is kept per file name for the rest of the run, so
 * Carica returns the same object each time. Installata only checks whether the file loads.
 */
#include "LibreriaSane.h"

#include <QFile>

#include <dlfcn.h>

#include <map>
#include <memory>

namespace
{
// A loaded library stays loaded for the whole run: SANE reads its
// configuration once per process, and unloading it would also unload the
// scanner drivers it opened.
struct Caricamento
{
    QString nomeFile = QStringLiteral("libsane.so.1");
    // Per file name: the library, or nullptr when it could not be loaded.
    std::map<QString, std::unique_ptr<LibreriaSane>> provate;
};

Caricamento &Stato()
{
    static Caricamento c;
    return c;
}

template<typename F>
bool Risolvi(void *handle, F &funzione, const char *nome)
{
    funzione = reinterpret_cast<F>(dlsym(handle, nome));
    return funzione != nullptr;
}

std::unique_ptr<LibreriaSane> Apri(const QString &nomeFile)
{
    // RTLD_NOW makes missing symbols fail here rather than at the first call; RTLD_LOCAL keeps
    // them out of the global namespace.
    void *handle = dlopen(QFile::encodeName(nomeFile).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return nullptr;
    LibreriaSane l;
    // All eleven entry points must resolve; the && chain stops at the first one that is missing.
    const bool completa = Risolvi(handle, l.init, "sane_init") && Risolvi(handle, l.exit, "sane_exit")
                          && Risolvi(handle, l.get_devices, "sane_get_devices") && Risolvi(handle, l.open, "sane_open")
                          && Risolvi(handle, l.close, "sane_close")
                          && Risolvi(handle, l.get_option_descriptor, "sane_get_option_descriptor")
                          && Risolvi(handle, l.control_option, "sane_control_option")
                          && Risolvi(handle, l.get_parameters, "sane_get_parameters")
                          && Risolvi(handle, l.start, "sane_start") && Risolvi(handle, l.read, "sane_read")
                          && Risolvi(handle, l.cancel, "sane_cancel");
    // A library that resolves but fails sane_init is closed and treated as absent.
    if (!completa || l.init(&l.versione, nullptr) != SANE_STATUS_GOOD) {
        dlclose(handle);
        return nullptr;
    }
    return std::make_unique<LibreriaSane>(l);
}
} // namespace

LibreriaSane *LibreriaSane::Carica()
{
    Caricamento &c = Stato();
    auto trovata = c.provate.find(c.nomeFile);
    // A failed load is cached as nullptr, so each file name is tried only once.
    if (trovata == c.provate.end())
        trovata = c.provate.emplace(c.nomeFile, Apri(c.nomeFile)).first;
    return trovata->second.get();
}

void LibreriaSane::ImpostaNomeFile(const QString &nome)
{
    Stato().nomeFile = nome;
}

bool LibreriaSane::Installata()
{
    Caricamento &c = Stato();
    const auto trovata = c.provate.find(c.nomeFile);
    // A library that is already loaded counts without being opened again; otherwise the file is
    // opened lazily and closed at once.
    if (trovata != c.provate.end() && trovata->second)
        return true;
    void *h = dlopen(QFile::encodeName(c.nomeFile).constData(), RTLD_LAZY | RTLD_LOCAL);
    if (h)
        dlclose(h);
    return h != nullptr;
}
