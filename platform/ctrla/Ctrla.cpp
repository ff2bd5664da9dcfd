#include "Ctrla.h"

namespace {

// Main thread only, like every caller of the two entry points.
bool s_loaded = false;
HINSTANCE s_resourceInstance = nullptr;

// Hands the scheme to the scene core's colour manager and icon loader.
// FIXME: the controls module that receives it is not built yet; until it
// is, loading the scheme only records the state, and the controls keep
// their built-in defaults.
void ApplySchemeToControls(HINSTANCE) {}

void DropSchemeFromControls() {}

} // namespace

extern "C" CTRLA_API void __cdecl InitializeCustomUI(HINSTANCE mainResourceInstance)
{
    s_resourceInstance = mainResourceInstance;
    ApplySchemeToControls(mainResourceInstance);
    s_loaded = true;
}

extern "C" CTRLA_API void __cdecl ShutdownCustomUI(HINSTANCE)
{
    if (!s_loaded)
        return;
    DropSchemeFromControls();
    s_resourceInstance = nullptr;
    s_loaded = false;
}

extern "C" CTRLA_API BOOL __cdecl CtrlaCustomUILoaded()
{
    return s_loaded ? TRUE : FALSE;
}
