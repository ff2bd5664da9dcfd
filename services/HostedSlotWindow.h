// A window the viewport panel hosts in a slot instead of a 3D viewport (a
// track view, LiveShade, a plug-in view window).  Beyond the slot
// operations it has a serial number that messages from it carry, a name,
// an activation of its own and its window.  The panel owns it: deleting it
// destroys it.
#pragma once

#include <services/ViewportSlotWindow.h>

#include <windows.h>

// Sent to a hosted window's window once it has taken its slot (wParam 0,
// lParam 0).
constexpr UINT kHostedMsgPlacedInSlot = 0xBDA1;

// Messages a hosted window sends the panel window.
constexpr UINT kPanelMsgMaximizeHosted = 30345;   // wParam: the serial
constexpr UINT kPanelMsgDeactivateOthers = 30346; // wParam: the serial

class HostedSlotWindow : public ViewportSlotWindow {
  public:
    virtual int GetHostedSerial() = 0;
    virtual const char* GetHostedName() = 0;
    virtual void DeactivateHosted() = 0;
    virtual BOOL IsHostedActive() = 0;
    virtual void SetHostedActive(BOOL active) = 0;
    virtual HWND GetHostedHwnd() = 0;
};
