#pragma once

#include <QString>

#include <sane/sane.h>

// The SANE library, loaded by file name on first use so that a machine
// without it still runs the program (the scanner is then "not available").
struct LibreriaSane
{
    decltype(&sane_init) init = nullptr;
    decltype(&sane_exit) exit = nullptr;
    decltype(&sane_get_devices) get_devices = nullptr;
    decltype(&sane_open) open = nullptr;
    decltype(&sane_close) close = nullptr;
    decltype(&sane_get_option_descriptor) get_option_descriptor = nullptr;
    decltype(&sane_control_option) control_option = nullptr;
    decltype(&sane_get_parameters) get_parameters = nullptr;
    decltype(&sane_start) start = nullptr;
    decltype(&sane_read) read = nullptr;
    decltype(&sane_cancel) cancel = nullptr;
    SANE_Int versione = 0;

    // The library, loaded and initialised; nullptr when it cannot be.
    static LibreriaSane *Carica();
    // Tests: the file name to load next, after unloading the current one.
    static void ImpostaNomeFile(const QString &nome);
    // True when the library file can be found by the loader.
    static bool Installata();
};
