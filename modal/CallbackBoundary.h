// The boundary of every procedure Win32 calls: window, dialog, hook,
// enumeration and timer procedures.
//
// GCC's unwinder cannot cross the system's own frames, so a C++ exception
// that leaves such a procedure ends the process on the spot.  Each
// procedure therefore runs its work through CallbackBoundary, which
// catches whatever it throws and hands it to the failure handler the
// program installs at start-up (its crash guard): a failure the handler
// can report (a script error) is told and the procedure answers its
// failure value; any other does not come back (the crash guard's save
// offer).  The modal seam's dialog procedures (and the hooks of its file
// dialogs), the modeless dialogs made by ModelessDialogA and its kin, and
// the templates below pass every call through it.  Timers of the program
// have no procedure of their own: WM_TIMER reaches a window procedure.
#pragma once

#include <modal/ModalQuestion.h>

namespace Modal {

// Called inside a catch block with the exception in flight; it may rethrow
// to tell one kind from another.  It returns only for a failure it has
// handled.
using CallbackFailureHandler = void (*)();

// Installs the handler (null: none).  Without one a failure is written to
// the debug output and the process ends, as without the boundary.
LUMO_MODAL_API void SetCallbackFailureHandler(CallbackFailureHandler handler);
// Runs the installed handler; call only inside a catch block.
LUMO_MODAL_API void HandleCallbackFailure();

} // namespace Modal

// Modeless dialogs whose procedure runs through the boundary: the same
// arguments and result as CreateDialogParam and CreateDialogIndirectParam.
// A handled failure answers FALSE (the message not handled).
LUMO_MODAL_API HWND ModelessDialogA(HINSTANCE instance, LPCSTR dialogTemplate, HWND owner, DLGPROC proc, LPARAM param);
LUMO_MODAL_API HWND ModelessDialogW(HINSTANCE instance, LPCWSTR dialogTemplate, HWND owner, DLGPROC proc, LPARAM param);
LUMO_MODAL_API HWND ModelessDialogIndirectA(HINSTANCE instance, const DLGTEMPLATE* dialogTemplate, HWND owner,
                                            DLGPROC proc, LPARAM param);

// Runs `body` and answers its result; when it throws, the failure handler
// decides, and a handled failure answers `failure`.
template <class Result, class Body> Result CallbackBoundary(Body&& body, Result failure = Result())
{
    try {
        return body();
    } catch (...) {
        Modal::HandleCallbackFailure();
        return failure;
    }
}

// A dialog procedure whose messages pass through the boundary: a failure
// answers FALSE (not handled).
template <DLGPROC Proc> INT_PTR CALLBACK GuardedDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    return CallbackBoundary<INT_PTR>([&] { return Proc(dialog, message, wParam, lParam); }, FALSE);
}

// The same for a window procedure: a failure answers 0.
template <WNDPROC Proc> LRESULT CALLBACK GuardedWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return CallbackBoundary<LRESULT>([&] { return Proc(window, message, wParam, lParam); }, 0);
}

// A hook procedure (SetWindowsHookEx): a failure answers 0, as a hook that
// lets the event pass.
template <HOOKPROC Proc> LRESULT CALLBACK GuardedHookProc(int code, WPARAM wParam, LPARAM lParam)
{
    return CallbackBoundary<LRESULT>([&] { return Proc(code, wParam, lParam); }, 0);
}

// A window enumeration's procedure: a failure answers FALSE, which ends the
// enumeration.
template <WNDENUMPROC Proc> BOOL CALLBACK GuardedEnumProc(HWND window, LPARAM lParam)
{
    return CallbackBoundary<BOOL>([&] { return Proc(window, lParam); }, FALSE);
}

// A font enumeration's procedure: a failure answers 0, which ends it.
template <FONTENUMPROCA Proc>
int CALLBACK GuardedFontEnumProc(const LOGFONTA* font, const TEXTMETRICA* metrics, DWORD type, LPARAM lParam)
{
    return CallbackBoundary<int>([&] { return Proc(font, metrics, type, lParam); }, 0);
}
