/*
 * Starts GMime once per process, even when first called from several threads at once.
 */
#include "OggettoGMime.h"

#include <mutex>

void AvviaGMime()
{
    static std::once_flag avviato;
    std::call_once(avviato, [] { g_mime_init(); });
}
