// A plug-in library whose start-up code writes through a null pointer when
// the loader asks for its class count.  (A fault in DllMain is caught by
// the system's loader, which then refuses the library.)  The real-program
// tests check that the log names it before the program goes down.
#include <orvane/plugin.h>

namespace {

void Fault()
{
    // A store through a literal null pointer would be removed.
    int* volatile target = nullptr;
    *target = 1;
}

} // namespace

extern "C" {

__declspec(dllexport) const char* __cdecl orv_plugin_description()
{
    return "Faults while it is loaded";
}

__declspec(dllexport) int __cdecl orv_plugin_class_count()
{
    Fault();
    return 0;
}

__declspec(dllexport) ClassDesc* __cdecl orv_plugin_class(int)
{
    return nullptr;
}

__declspec(dllexport) unsigned long __cdecl orv_plugin_api_version()
{
    return ORVANE_PLUGIN_API_VERSION;
}
}
