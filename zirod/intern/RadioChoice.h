// The editor's small questions of two radio buttons and OK / Cancel, whose
// last choice is remembered for the program run.
#pragma once

#include <windows.h>

struct ZirodRadioChoice {
    int first; // the two radio buttons' ids
    int second;
    int chosen; // the remembered choice, shown checked
};

// Runs dialog `dialog` of resource module `module` centred on `owner`;
// answers the chosen radio button, or 0 when cancelled (a click before
// cancelling is still remembered).
int ZirodAskRadioChoice(int module, int dialog, HWND owner, ZirodRadioChoice& choice);
