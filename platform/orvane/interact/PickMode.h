// Pick modes: a command mode that lets the user pick a node in a viewport.
// Plug-ins implement the callback; the program calls it by slot: the three
// base slots, then the operations below in this order (the trailing
// comment is the slot).  No virtual destructor.
#pragma once

#include <orvane/BaseTypes.h>
#include <orvane/Export.h>

#include <tessal/IPoint2.h>

#include <windows.h>

class Animatable;
class Interface;
class INode;
class ViewExp;

// Decides which nodes a pick accepts.
class ORVANE_API PickNodeCallback {
  public:
    virtual BOOL Filter(INode* node) = 0;

  protected:
    ~PickNodeCallback() = default;
};

class ORVANE_API PickModeCallback : public ThreeSlotBase {
  public:
    virtual BOOL HitTest(Interface* ip, HWND hwnd, ViewExp* vpt, IPoint2 m, int flags) = 0; // 3
    // TRUE ends the mode.
    virtual BOOL Pick(Interface* ip, ViewExp* vpt) = 0; // 4
    // Whether a track chosen by name in a track view may be picked (null
    // for a parameter row the view could give no controller); true by
    // default.  Defined in the core so that its table of operations is the
    // core's.
    virtual BOOL PickAnimatable(Animatable* anim); // 5
    // TRUE ends the mode.
    virtual BOOL RightClick(Interface*, ViewExp*) { return FALSE; } // 6
    virtual void EnterMode(Interface*) {}                           // 7
    virtual void ExitMode(Interface*) {}                            // 8
    virtual HCURSOR GetDefCursor(Interface*) { return nullptr; }    // 9
    virtual HCURSOR GetHitCursor(Interface*) { return nullptr; }    // 10
    virtual PickNodeCallback* GetFilter() { return nullptr; }       // 11
    virtual BOOL AllowMultiSelect() { return FALSE; }               // 12
    virtual int PickKind() { return 0; }                            // 13

  protected:
    ~PickModeCallback() = default;
};
