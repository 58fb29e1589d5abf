/*
 * Exports the library's classes when building it, and imports them elsewhere.
 */
#pragma once

#include <QtGlobal>

#if defined(TESSARO_LIBRARY)
#define TESSARO_EXPORT Q_DECL_EXPORT
#else
#define TESSARO_EXPORT Q_DECL_IMPORT
#endif
