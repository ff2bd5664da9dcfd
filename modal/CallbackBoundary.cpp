// Modeless dialogs through the boundary.  The dialog manager calls
// ModelessBoundaryProc, which finds the dialog's own procedure in a window
// property from WM_INITDIALOG on (before it, while the dialog is being
// made, in the maker's thread) and runs it through the boundary.
#include <modal/CallbackBoundary.h>

namespace {

struct ModelessProc {
    DLGPROC proc;
    LPARAM param;
};

const wchar_t kModelessProp[] = L"LumoModelessProc";
// The dialog being made on this thread; its messages before WM_INITDIALOG
// (the font, the controls' notifications) find their procedure here.
thread_local ModelessProc* t_making = nullptr;

INT_PTR CallOwn(DLGPROC proc, HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    return CallbackBoundary<INT_PTR>([&] { return proc(dialog, message, wParam, lParam); }, FALSE);
}

INT_PTR CALLBACK ModelessBoundaryProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* own = static_cast<ModelessProc*>(GetPropW(dialog, kModelessProp));
    if (own) {
        const DLGPROC proc = own->proc;
        if (message == WM_NCDESTROY) {
            RemovePropW(dialog, kModelessProp);
            delete own;
        }
        return CallOwn(proc, dialog, message, wParam, lParam);
    }
    ModelessProc* making = t_making;
    if (!making)
        return FALSE;
    if (message != WM_INITDIALOG)
        return CallOwn(making->proc, dialog, message, wParam, lParam);
    // From here the dialog keeps its own copy: it may outlive this call, or
    // end inside its procedure's answer to WM_INITDIALOG.
    SetPropW(dialog, kModelessProp, new ModelessProc(*making));
    return CallOwn(making->proc, dialog, message, wParam, making->param);
}

template <typename Make> HWND MakeModeless(DLGPROC proc, LPARAM param, Make make)
{
    if (!proc)
        return make(nullptr, param);
    ModelessProc making{proc, param};
    ModelessProc* outer = t_making;
    t_making = &making;
    HWND dialog = make(ModelessBoundaryProc, 0);
    t_making = outer;
    return dialog;
}

} // namespace

HWND ModelessDialogA(HINSTANCE instance, LPCSTR dialogTemplate, HWND owner, DLGPROC proc, LPARAM param)
{
    return MakeModeless(proc, param, [&](DLGPROC boundary, LPARAM value) {
        return CreateDialogParamA(instance, dialogTemplate, owner, boundary, value);
    });
}

HWND ModelessDialogW(HINSTANCE instance, LPCWSTR dialogTemplate, HWND owner, DLGPROC proc, LPARAM param)
{
    return MakeModeless(proc, param, [&](DLGPROC boundary, LPARAM value) {
        return CreateDialogParamW(instance, dialogTemplate, owner, boundary, value);
    });
}

HWND ModelessDialogIndirectA(HINSTANCE instance, const DLGTEMPLATE* dialogTemplate, HWND owner, DLGPROC proc,
                             LPARAM param)
{
    return MakeModeless(proc, param, [&](DLGPROC boundary, LPARAM value) {
        return CreateDialogIndirectParamA(instance, dialogTemplate, owner, boundary, value);
    });
}
