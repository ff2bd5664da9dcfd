// A plug-in library without classes, built once per file pattern of the
// plug-in loader (PatternDlu.dlu, PatternDlo.dlo, ...), so that tests can
// see the order in which directories and patterns are loaded.
#include <orvane/plugin.h>

extern "C" {

__declspec(dllexport) const char* __cdecl orv_plugin_description()
{
    return "pattern order test library";
}

__declspec(dllexport) int __cdecl orv_plugin_class_count()
{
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
