// The handle through which code outside the track views drives one track
// view, and the filter a caller may install to refuse tracks.  Fixed
// orders: plug-ins call both by slot.
#pragma once

#include <orvane/FunctionPublishing.h>

#include <windows.h>

class Animatable;
class Control;
class ReferenceTarget;

// The published mixin interface of a track view.
const Interface_ID TRACKVIEW_INTERFACE_ID(0x60fb7eef, 0x1f6d6dd3);

// Asked by pick dialogs and by a track view's selection; every answer
// defaults to taking the track.
class TrackViewFilter {
  public:
    // Whether the track is listed.
    virtual BOOL proc(Animatable* /*anim*/, Animatable* /*client*/, int /*subNum*/) { return TRUE; }
    // Whether the track is drawn in the refused colour.
    virtual BOOL TextColor(Animatable* /*anim*/, Animatable* /*client*/, int /*subNum*/) { return FALSE; }
    // Whether the track may be selected.
    virtual BOOL SelectTrack(Animatable* /*anim*/, Animatable* /*client*/, int /*subNum*/) { return TRUE; }

  protected:
    ~TrackViewFilter() = default;
};

// One track view.  Deleting a handle made by CreateEmbeddedTrackView closes
// its view; the handle a view hands out for itself is deleted by the view.
// Row indexes outside the rows raise KivException where a script can pass
// them.
class ITrackView : public FPMixinInterface {
  public:
    virtual ~ITrackView() = default;

    virtual int GetNumTracks() = 0;
    virtual int NumSelTracks() = 0;
    virtual void GetSelectedTrack(int i, Animatable*& anim, Animatable*& client, int& subNum) = 0;
    virtual Animatable* GetTrack(int row) = 0;
    virtual Animatable* GetParent(int row) = 0;
    virtual BOOL CanAssignController() = 0;
    virtual void AssignControllerDialog(BOOL option) = 0;
    virtual void ShowControllerTypes(BOOL state) = 0;
    virtual const char* GetName() = 0;
    virtual void SetName(const char* name) = 0;
    virtual void Close() = 0;
    virtual void SetFilterBits(DWORD bits, int word, BOOL redraw) = 0;
    virtual void ClearFilterBits(DWORD bits, int word, BOOL redraw) = 0;
    virtual BOOL TestFilterBits(DWORD bits, int word) = 0;
    virtual void ZoomOnTrack(Animatable* client, int subNum) = 0;
    virtual void ZoomSelected() = 0;
    virtual void ExpandTracks() = 0;
    virtual int GetIndex(Animatable* anim) = 0;
    virtual BOOL SelectTrackByIndex(int row, BOOL clearSelection) = 0;
    virtual int SelectTrack(Animatable* anim, BOOL clearSelection) = 0;
    virtual BOOL AssignController(Control* controller) = 0;
    virtual void SetEditMode(int mode) = 0;
    virtual int GetEditMode() = 0;
    virtual BOOL IsCurrent() = 0;
    virtual void SetCurrent() = 0;
    virtual Animatable* GetSelected(int i) = 0;
    virtual Animatable* GetParentOfSelected(int i) = 0;
    virtual int GetSelectedSubNum(int i) = 0;
    virtual void SetFilter(const char* names) = 0;
    virtual void ClearFilter(const char* names) = 0;
    virtual void MoveWindow(int x, int y, int width, int height) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual BOOL IsVisible() = 0;
    virtual BOOL IsHosted() = 0;
    virtual void SetRoot(Animatable* anim, Animatable* client, int subNum) = 0;
    virtual void SetNoLabelEdge(BOOL on) = 0;
    virtual void SetMultiSelect(BOOL on) = 0;
    virtual void SetSelectFilter(TrackViewFilter* filter) = 0;
    virtual void SetActive(BOOL on) = 0;
    virtual BOOL IsActive() = 0;
    virtual HWND GetHWnd() = 0;
    virtual int GetParentRow(int row) = 0;
    virtual void ClearRows() = 0;
    virtual void Rebuild() = 0;
    virtual void SetSpareFlag() = 0;
    virtual DWORD GetTreeEntryIndex() = 0;
};

// The error the track views raise towards scripts.
inline KivException ConstructKivException(const char* message, int code)
{
    return KivException(message, code);
}
