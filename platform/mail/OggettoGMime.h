#pragma once

// GLib names a struct member "signals", which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include <gmime/gmime.h>
#pragma pop_macro("signals")

#include <memory>

// GMime is started once per process, whatever reads mail first.
void AvviaGMime();

struct RilascioGObject
{
    void operator()(gpointer oggetto) const
    {
        if (oggetto)
            g_object_unref(oggetto);
    }
};

// Holds one reference to a GMime object and drops it on every way out.
template <typename T>
using OggettoGMime = std::unique_ptr<T, RilascioGObject>;
