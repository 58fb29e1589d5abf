/*
 * Marks the exported calls for export when the library itself is built, and for import everywhere
 * else.
 */
#pragma once

#include <QtGlobal>

#if defined(DOSSARIN_TWAIN_LIBRARY)
#define TWAIN_EXPORT Q_DECL_EXPORT
#else
#define TWAIN_EXPORT Q_DECL_IMPORT
#endif
