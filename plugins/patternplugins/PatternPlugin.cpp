// A plug-in library without classes, built once per file pattern of the
// plug-in loader (PatternDlu.dlu, PatternDlo.dlo, ...), so that tests can
// see the order in which directories and patterns are loaded.  When the
// environment names a file in LUMO_PATTERN_LOAD_LOG, each library appends
// its own path to it as it is loaded, so that a test can watch a real run
// of the program.
#include <orvane/plugin.h>

#include <windows.h>

#include <cstdio>

namespace {

const char* const kLoadLogVariable = "LUMO_PATTERN_LOAD_LOG";

void NoteLoad(HINSTANCE instance)
{
    char logPath[MAX_PATH] = {};
    DWORD length = GetEnvironmentVariableA(kLoadLogVariable, logPath, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return;
    char self[MAX_PATH] = {};
    GetModuleFileNameA(instance, self, MAX_PATH);
    if (FILE* log = fopen(logPath, "a")) {
        fprintf(log, "%s\n", self);
        fclose(log);
    }
}

} // namespace

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH)
        NoteLoad(instance);
    return TRUE;
}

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
