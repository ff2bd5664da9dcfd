// A plug-in library that registers an exit callback when it is loaded: the
// callback refuses to let the program close while the file named by the
// environment variable LUMO_HOLD_OPEN_FILE exists.  A program in batch
// mode closes itself at the end of start-up; with this plug-in a test
// keeps it running until it removes the file.
#include <orvane/ClassDesc.h>
#include <orvane/CoreInterface.h>
#include <orvane/Interface.h>
#include <orvane/plugin.h>

#include <windows.h>

namespace {

const char kHoldOpenVariable[] = "LUMO_HOLD_OPEN_FILE";

class HoldOpenDesc : public ClassDesc {
  public:
    int IsPublic() override { return 0; }
    void* Create(BOOL) override { return nullptr; }
    const char* ClassName() override { return "Hold It Open"; }
    SClass_ID SuperClassID() override { return UTILITY_CLASS_ID; }
    Class_ID ClassID() override { return Class_ID(0x7E57C004, 0); }
    const char* Category() override { return ""; }
};

class HoldOpen : public ExitCallback {
  public:
    BOOL Exit(HWND) override
    {
        char file[MAX_PATH] = "";
        const DWORD length = GetEnvironmentVariableA(kHoldOpenVariable, file, sizeof file);
        if (length == 0 || length >= sizeof file)
            return TRUE;
        return GetFileAttributesA(file) == INVALID_FILE_ATTRIBUTES;
    }
};

HoldOpenDesc g_holdOpenDesc;
HoldOpen g_holdOpen;
bool g_registered = false;

} // namespace

extern "C" {

__declspec(dllexport) const char* __cdecl orv_plugin_description()
{
    return "Keeps the program open while a file exists";
}

__declspec(dllexport) int __cdecl orv_plugin_class_count()
{
    if (!g_registered) {
        if (Interface* ip = GetCOREInterface())
            g_registered = ip->RegisterExitCallback(&g_holdOpen) != 0;
    }
    return 1;
}

__declspec(dllexport) ClassDesc* __cdecl orv_plugin_class(int i)
{
    return i == 0 ? &g_holdOpenDesc : nullptr;
}

__declspec(dllexport) unsigned long __cdecl orv_plugin_api_version()
{
    return ORVANE_PLUGIN_API_VERSION;
}
}
