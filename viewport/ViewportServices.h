// What other folders call in the viewports.  Until this folder has its own
// code, every call goes to a replaceable service set: the installed one when
// there is one, else a neutral set that does nothing and answers 0, -1 for
// "no slot" or null.  Tests install recording doubles.
#pragma once

#include <windows.h>

class ViewportServices {
  public:
    virtual ~ViewportServices() = default;

    // The active layout slot of the viewport panel, -1 when none.
    virtual int GetActiveViewportIndex() { return -1; }
    // The window of a layout slot; null when there is none.
    virtual HWND GetViewportWindow(int) { return nullptr; }
};

// The installed set, or the neutral one.
ViewportServices& GetViewportServices();
// Installs a set (not owned); null restores the neutral set.
void InstallViewportServices(ViewportServices* services);

int GetActiveViewportIndex();
HWND GetViewportWindow(int slot);
