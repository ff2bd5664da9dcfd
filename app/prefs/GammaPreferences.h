// The gamma settings in section "Gamma" of the ini file.
#pragma once

#include <windows.h>

// Hands each key that exists to the gamma manager; the others keep its
// values.
void ReadGammaPreferences();
// The gamma page's apply: the gamma manager, the ini and whoever draws with
// the display gamma or reads files with the input gamma.
void ApplyGammaPage(HWND page);
