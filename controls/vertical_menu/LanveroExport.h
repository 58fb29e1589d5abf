/*
 * Exports the symbols when building the library, imports them otherwise.
 */
#pragma once

#include <QtGlobal>

#if defined(LANVERO_LIBRARY)
#define LANVERO_EXPORT Q_DECL_EXPORT
#else
#define LANVERO_EXPORT Q_DECL_IMPORT
#endif
