#pragma once

#include <optional>

// Whether caps lock and num lock are on, when the platform tells it.
std::optional<bool> BloccoMaiuscoleAttivo();
std::optional<bool> BloccoNumericoAttivo();
