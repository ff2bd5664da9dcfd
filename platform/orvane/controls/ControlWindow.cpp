/*
 * Registers the window classes of the custom controls and carries messages between them and their
 * parents. RegisterControlClass gives each class the same window procedure, BoundaryControlProc,
 * and stores the class's own procedure in s_classProcs under the class atom. Each message is then
 * looked up by that atom and run inside CallbackBoundary. InitCustomControls must have run before
 * a dialog can create these controls by name.
 */
#include <orvane/controls/CustCtrl.h>

#include "intern/ControlWindow.h"

#include <modal/CallbackBoundary.h>

#include <vector>

namespace orvane_controls {

namespace {

// Any address inside this module finds it.
void ModuleAnchor() {}

// Each control class's own procedure; the system calls BoundaryControlProc,
// which finds it by the window's class and runs it through the boundary.
struct ClassProc {
    ATOM atom;
    WNDPROC proc;
};
std::vector<ClassProc> s_classProcs;

LRESULT CALLBACK BoundaryControlProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    const ATOM atom = static_cast<ATOM>(GetClassWord(hwnd, GCW_ATOM));
    for (const ClassProc& entry : s_classProcs) {
        if (entry.atom == atom) {
            // Copied out of the list because the procedure may cause another class to be
            // registered, which can move the entries while this call is still running.
            const WNDPROC proc = entry.proc;
            return CallbackBoundary<LRESULT>([&] { return proc(hwnd, msg, wParam, lParam); }, 0);
        }
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

} // namespace

HINSTANCE CoreModule()
{
    HMODULE module = nullptr;
    // The reference count is left unchanged, so callers have nothing to free.
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(&ModuleAnchor), &module);
    return module;
}

bool IsWindowOfClass(HWND hwnd, const char* className)
{
    if (!hwnd || !IsWindow(hwnd))
        return false;
    char name[64] = {};
    if (!GetClassNameA(hwnd, name, sizeof(name)))
        return false;
    return lstrcmpiA(name, className) == 0;
}

int ControlId(HWND hwnd)
{
    return static_cast<int>(GetWindowLongPtrA(hwnd, GWLP_ID));
}

LRESULT NotifyParent(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // For a popup window GetParent gives the owner; with neither parent nor owner the message is
    // dropped and 0 returned.
    HWND parent = GetParent(hwnd);
    if (!parent)
        return 0;
    return SendMessageA(parent, msg, wParam, lParam);
}

void SendCommand(HWND hwnd, int code)
{
    NotifyParent(hwnd, WM_COMMAND, MAKEWPARAM(ControlId(hwnd), code), reinterpret_cast<LPARAM>(hwnd));
}

bool RegisterControlClass(const char* name, WNDPROC proc, HBRUSH background, UINT style)
{
    WNDCLASSEXA wc = {};
    wc.cbSize = sizeof(wc);
    HINSTANCE module = CoreModule();
    // A second registration of a name succeeds without effect: the first procedure stays in force
    // and no second entry is added.
    if (GetClassInfoExA(module, name, &wc))
        return true;
    wc = WNDCLASSEXA{};
    wc.cbSize = sizeof(wc);
    // Global: dialogs of the program and of plug-ins create them by name.
    wc.style = style | CS_GLOBALCLASS | CS_DBLCLKS;
    wc.lpfnWndProc = BoundaryControlProc;
    wc.hInstance = module;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = background;
    wc.lpszClassName = name;
    const ATOM atom = RegisterClassExA(&wc);
    if (atom == 0)
        return false;
    // Without this entry the class's windows would get only default handling.
    s_classProcs.push_back(ClassProc{atom, proc});
    return true;
}

} // namespace orvane_controls

namespace {

int s_solidBrushes = 0;

} // namespace

BOOL InitCustomControls(HINSTANCE)
{
    using namespace orvane_controls;
    INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_WIN95_CLASSES};
    InitCommonControlsEx(&icc);
    bool ok = RegisterSpinner();
    // The call stands left of && so that it runs even after an earlier failure; one failed class
    // does not keep the others from being registered.
    ok = RegisterCustEdit() && ok;
    ok = RegisterCustButton() && ok;
    ok = RegisterToolbars() && ok;
    ok = RegisterStatusAndSwatch() && ok;
    ok = RegisterSimpleClasses() && ok;
    ok = RegisterRollup() && ok;
    ok = RegisterFrames() && ok;
    return ok ? TRUE : FALSE;
}

void MakeBrushesSolid(int solid)
{
    s_solidBrushes = solid ? 1 : 0;
}

int BrushesAreSolid()
{
    return s_solidBrushes;
}
