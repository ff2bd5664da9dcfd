// A plug-in library that makes the program fail inside its message loop:
// when loaded it creates a hidden window of its own and posts it a
// message; that window's procedure marks the scene as changed and then
// writes through a null pointer.  The real-program tests of the crash guard
// put it in a plug-in directory.
#include <orvane/ClassDesc.h>
#include <orvane/Reference.h>
#include <orvane/plugin.h>
#include <orvane/services/SceneState.h>

#include <windows.h>

namespace {

const Class_ID kCrashClass(0x7E57C001, 0);
const char kWindowClass[] = "LumoCrashPluginWindow";
constexpr UINT kCrashMessage = WM_APP + 17;

class CrashDesc : public ClassDesc {
  public:
    int IsPublic() override { return 0; }
    void* Create(BOOL) override { return nullptr; }
    const char* ClassName() override { return "Crash On Message"; }
    SClass_ID SuperClassID() override { return UTILITY_CLASS_ID; }
    Class_ID ClassID() override { return kCrashClass; }
    const char* Category() override { return ""; }
};

CrashDesc g_crash;
HINSTANCE g_instance = nullptr;
bool g_armed = false;

LRESULT CALLBACK CrashWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == kCrashMessage) {
        SetSaveRequiredFlag(TRUE);
        // A store through a literal null pointer would be removed.
        int* volatile target = nullptr;
        *target = 1;
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// Once, on the loader's first call: the program's loop runs later.
void Arm()
{
    if (g_armed)
        return;
    g_armed = true;
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = CrashWindowProc;
    windowClass.hInstance = g_instance;
    windowClass.lpszClassName = kWindowClass;
    RegisterClassA(&windowClass);
    HWND window = CreateWindowA(kWindowClass, "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, g_instance, nullptr);
    PostMessageA(window, kCrashMessage, 0, 0);
}

} // namespace

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH)
        g_instance = instance;
    return TRUE;
}

extern "C" {

__declspec(dllexport) const char* __cdecl orv_plugin_description()
{
    return "Crashes in the message loop";
}

__declspec(dllexport) int __cdecl orv_plugin_class_count()
{
    Arm();
    return 1;
}

__declspec(dllexport) ClassDesc* __cdecl orv_plugin_class(int i)
{
    return i == 0 ? &g_crash : nullptr;
}

__declspec(dllexport) unsigned long __cdecl orv_plugin_api_version()
{
    return ORVANE_PLUGIN_API_VERSION;
}
}
