// A kind of window a plug-in offers for a viewport slot (a schematic or
// track view, for instance).  The plug-in registers one object per kind
// with Interface::RegisterViewWindow; the viewport panel then lists the
// kind by its name and asks it for a window whenever a slot is to show
// one.  Fixed order, no virtual destructor.
#pragma once

#include <windows.h>

class ViewWindow {
  public:
    // The kind's name, as the view menus list it and scene files keep it.
    virtual const char* GetName() = 0;
    // A new child window of `parent` at the rectangle, or null.
    virtual HWND CreateViewWindow(HWND parent, int x, int y, int width, int height) = 0;
    // Destroys a window CreateViewWindow made.
    virtual void DestroyViewWindow(HWND window) = 0;
    // Whether a window can be made now.
    virtual BOOL CanCreate() { return TRUE; }
    // How many windows of the kind may show at once; 0 or less: any number.
    virtual int NumberCanCreate() { return -1; }

  protected:
    ~ViewWindow() = default;
};
