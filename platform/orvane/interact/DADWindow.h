// In-window drags: entries shown in a window (materials, maps) dragged with
// the left button onto another place of the same window or onto another
// wrapped window.  Each wrapped window has a drag manager that answers what
// would be dragged and takes the drop.  Main thread only.
#pragma once

#include <orvane/BaseTypes.h>
#include <orvane/Export.h>

#include <windows.h>

class ReferenceTarget;

// A window's drag manager: the three base slots, then fifteen operations in
// this order (raw slots 3-17).  The reserved ones keep their places with
// neutral answers.
class ORVANE_API DADMgr : public ThreeSlotBase {
  public:
    // The superclass of what a drag starting at `p` would carry; 0: none.
    virtual SClass_ID GetDragType(HWND, POINT) { return 0; }
    // Whether the dragged entry is a new object (not yet in the scene).
    virtual BOOL IsNew() { return FALSE; }
    virtual BOOL OkToDrop(ReferenceTarget*, HWND, HWND, POINT, SClass_ID, BOOL) { return FALSE; }
    virtual int ReservedDropQuery(ReferenceTarget*, HWND, HWND, POINT, SClass_ID, BOOL) { return 0; }
    // Who owns the entries of the window (a code of the owner's own).
    virtual int SlotOwner() { return 0; }
    virtual ReferenceTarget* GetInstance(HWND, POINT, SClass_ID) { return nullptr; }
    virtual void Drop(ReferenceTarget*, HWND, POINT, SClass_ID) {}
    // A drag that ended in the window it started in.
    virtual void SameWindowDrop(HWND, POINT, POINT) {}
    virtual int ReservedFlag() { return 0; }
    // A drag between two windows of the same manager.
    virtual void LocalDrop(HWND, HWND, POINT, POINT) {}
    virtual int ReservedA() { return 0; }
    virtual int ReservedB() { return 0; }
    virtual int ReservedC() { return 0; }
    virtual int ReservedD() { return 0; }
    virtual BOOL OkToDropForeign(ReferenceTarget*, HWND, HWND, POINT, SClass_ID) { return FALSE; }

  protected:
    ~DADMgr() = default;
};

// Pixels the mouse must travel with the button down before a drag starts.
const int DAD_DRAG_THRESHOLD = 4;

// A window wrapped for in-window drags.  The wrapper subclasses the window:
// left-button drags go to the managers, every other message to the window
// procedure set here (the window's own when none is set).
class ORVANE_API IDADWindow {
  public:
    virtual void SetWindowProc(WNDPROC proc) = 0;
    virtual void SetDADMgr(DADMgr* mgr) = 0;
    virtual DADMgr* GetDADMgr() = 0;
    virtual void Enable(BOOL on = TRUE) = 0;
    virtual BOOL IsEnabled() = 0;
    virtual HWND GetHwnd() = 0;

  protected:
    ~IDADWindow() = default;
};

// Wraps the window (once; later calls answer the same wrapper); null for no
// window.  ReleaseIDADWindow unwraps it and gives the window its procedure
// back; a wrapper also goes when its window is destroyed.
ORVANE_API IDADWindow* GetIDADWindow(HWND hwnd);
ORVANE_API void ReleaseIDADWindow(IDADWindow* window);
