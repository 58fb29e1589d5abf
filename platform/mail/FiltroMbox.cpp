/*
 * Implements the mbox unescape filter as a GObject subclass of GMimeFilter. Filtra does the work
 * for both filter and complete. The two differ only in whether a line that might be an escaped
 * "From " line can be held back for the next block. inizioRiga carries between calls whether the
 * next byte starts a line, and it is set back to true on creation and on reset.
 */
#include "FiltroMbox.h"

#include <cstring>

namespace
{
struct Filtro
{
    GMimeFilter base;
    bool inizioRiga;
};

void Filtra(GMimeFilter *filtro, char *ingresso, size_t lunghezza, size_t, char **uscita, size_t *lunghezzaUscita,
            size_t *prespazioUscita, bool ultimo)
{
    auto *stato = reinterpret_cast<Filtro *>(filtro);
    // Output never exceeds input, because at most one ">" per line is dropped, so outbuf is sized
    // to the input length.
    g_mime_filter_set_size(filtro, lunghezza, FALSE);
    char *scritto = filtro->outbuf;
    const char *p = ingresso;
    const char *const termine = ingresso + lunghezza;
    while (p < termine) {
        if (stato->inizioRiga) {
            const char *q = p;
            while (q < termine && *q == '>')
                ++q;
            const size_t resto = size_t(termine - q);
            // A block ending on ">>Fro", or just on ">>", cannot yet tell whether the line is
            // escaped. In the last call, such a tail is passed on unchanged.
            if (q > p && resto < 5 && !ultimo && std::memcmp(q, "From ", resto) == 0) {
                // The block ends before the line tells: it waits for the next one.
                g_mime_filter_backup(filtro, p, size_t(termine - p));
                break;
            }
            // ">>From x" becomes ">From x", while a line that is "From " with no ">" is left
            // alone.
            if (q > p && resto >= 5 && std::memcmp(q, "From ", 5) == 0)
                ++p;
        }
        const auto *a = static_cast<const char *>(std::memchr(p, '\n', size_t(termine - p)));
        const char *fineRiga = a ? a + 1 : termine;
        std::memcpy(scritto, p, size_t(fineRiga - p));
        scritto += fineRiga - p;
        p = fineRiga;
        // Only a copied newline makes the next byte a line start, so a line split across blocks is
        // not tested again in its middle.
        stato->inizioRiga = a != nullptr;
    }
    *uscita = filtro->outbuf;
    *lunghezzaUscita = size_t(scritto - filtro->outbuf);
    *prespazioUscita = filtro->outpre;
}

GType TipoFiltro()
{
    // The static local registers the type once, on first use.
    static const GType tipo = g_type_register_static_simple(
        GMIME_TYPE_FILTER, "DossarinFiltroEscapeMbox", sizeof(GMimeFilterClass),
        [](gpointer classe, gpointer) {
            auto *c = static_cast<GMimeFilterClass *>(classe);
            c->copy = [](GMimeFilter *) { return FiltroEscapeMbox().release(); };
            c->filter = [](GMimeFilter *f, char *in, size_t n, size_t pre, char **out, size_t *nOut, size_t *preOut) {
                Filtra(f, in, n, pre, out, nOut, preOut, false);
            };
            c->complete = [](GMimeFilter *f, char *in, size_t n, size_t pre, char **out, size_t *nOut, size_t *preOut) {
                Filtra(f, in, n, pre, out, nOut, preOut, true);
            };
            c->reset = [](GMimeFilter *f) { reinterpret_cast<Filtro *>(f)->inizioRiga = true; };
        },
        sizeof(Filtro), [](GTypeInstance *istanza, gpointer) { reinterpret_cast<Filtro *>(istanza)->inizioRiga = true; },
        GTypeFlags(0));
    return tipo;
}
} // namespace

OggettoGMime<GMimeFilter> FiltroEscapeMbox()
{
    AvviaGMime();
    return OggettoGMime<GMimeFilter>(static_cast<GMimeFilter *>(g_object_new(TipoFiltro(), nullptr)));
}
