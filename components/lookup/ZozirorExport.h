/*
 * Exports the library's classes when building it, and imports them elsewhere.
 */
#pragma once

#include <QtGlobal>

#if defined(ZOZIROR_LIBRARY)
#define ZOZIROR_EXPORT Q_DECL_EXPORT
#else
#define ZOZIROR_EXPORT Q_DECL_IMPORT
#endif
