#pragma once

// Makes every window kind of the program known to the window registry.
void RegistraFinestre();
