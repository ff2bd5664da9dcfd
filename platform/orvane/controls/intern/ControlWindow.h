// Plumbing shared by the control window classes: one C++ object per window,
// created on WM_NCCREATE and deleted on WM_NCDESTROY, kept in
// GWLP_USERDATA, and the class check every Get accessor makes.
#pragma once

#include <windows.h>

#include <new>

namespace orvane_controls {

HINSTANCE CoreModule();
bool IsWindowOfClass(HWND hwnd, const char* className);
int ControlId(HWND hwnd);
// Sends a message to the parent (or owner) of a control; 0 without one.
LRESULT NotifyParent(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Sends WM_COMMAND with the control's id and a notification code.
void SendCommand(HWND hwnd, int code);
bool RegisterControlClass(const char* name, WNDPROC proc, HBRUSH background, UINT style = 0);

template <class T> T* ObjectOf(HWND hwnd)
{
    return reinterpret_cast<T*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
}

// The window procedure of a control class: the object handles everything
// through its own Proc; no exception crosses back into the system.
template <class T> LRESULT CALLBACK ControlWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    T* self = ObjectOf<T>(hwnd);
    if (msg == WM_NCCREATE && !self) {
        self = new (std::nothrow) T(hwnd);
        if (!self)
            return FALSE;
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    if (!self)
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    LRESULT result = 0;
    try {
        result = self->Proc(msg, wParam, lParam);
    } catch (...) {
        result = 0;
    }
    if (msg == WM_NCDESTROY) {
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
        delete self;
    }
    return result;
}

// Registered by InitCustomControls, one per family.
bool RegisterSpinner();
bool RegisterCustEdit();
bool RegisterCustButton();
bool RegisterToolbars();
bool RegisterStatusAndSwatch();
bool RegisterSimpleClasses();
bool RegisterRollup();
bool RegisterFrames();

} // namespace orvane_controls
