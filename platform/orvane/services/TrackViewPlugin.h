// Track view utility plug-ins (superclass 0x1030) and the host each track
// view window hands them.  Fixed orders, no virtual destructors.
#pragma once

#include <orvane/Interval.h>

#include <baskel/CStr.h>

#include <windows.h>

class Animatable;
class Interface;
class TrackViewUtility;

// Rows are indexed from 0; an index outside answers the neutral value.
class TrackViewPluginHost {
  public:
    virtual int NumTracks() { return 0; }
    virtual Animatable* GetAnim(int) { return nullptr; }
    virtual Animatable* GetClient(int) { return nullptr; }
    virtual int GetSubNum(int) { return -1; }
    // The display name (with the controller type when the view shows types).
    virtual void GetTrackName(int, CStr& name) { name = ""; }
    virtual BOOL IsSelected(int) { return FALSE; }
    virtual void SetSelect(int, BOOL) {}
    virtual HWND GetHWnd() { return nullptr; }
    virtual int GetEditMode() { return 0; }
    virtual Interval GetTimeRange() { return NEVER; }
    virtual BOOL IsSubtreeMode() { return FALSE; }
    virtual Animatable* GetRootAnim() { return nullptr; }
    // A plug-in closing itself leaves the view's list of plug-ins.
    virtual void RemoveUtility(TrackViewUtility*) {}

  protected:
    ~TrackViewPluginHost() = default;
};

class TrackViewUtility {
  public:
    virtual void Init(Interface*, TrackViewPluginHost*) {}
    // Notices from the track view, in this order of the table.
    virtual void TrackSelectionChanged() {}
    virtual void NodeSelectionChanged() {}
    virtual void KeySelectionChanged() {}
    virtual void TimeSpanChanged() {}
    virtual void MajorModeChanged() {}
    virtual void TrackListChanged() {}

  protected:
    ~TrackViewUtility() = default;
};
