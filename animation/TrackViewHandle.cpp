// ITrackView over one TVWindow.  An owning handle closes its view when
// deleted; a cached one is deleted by its view.  Once the view is gone the
// handle answers neutrally.
#include <animation/intern/TrackViewScript.h>
#include <animation/intern/TrackViewWindow.h>

#include <orvane/Control.h>
#include <orvane/services/TrackView.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

// Script row indexes outside the rows raise this.
KivException BadRow(int row)
{
    // The longest text is 56 characters, with an eleven-character index such as -2147483648, so it
    // fits the buffer with room for the terminator.
    char text[96];
    std::snprintf(text, sizeof text, "track index %d is outside the track view's rows", row);
    return ConstructKivException(text, 0);
}

// The superclasses AssignController accepts; a controller of another kind is refused before the
// selection is looked at.
const SClass_ID kAssignableControllers[] = {CTRL_FLOAT_CLASS_ID,    CTRL_POINT3_CLASS_ID,   CTRL_MATRIX3_CLASS_ID,
                                            CTRL_POSITION_CLASS_ID, CTRL_ROTATION_CLASS_ID, CTRL_SCALE_CLASS_ID};

// Forwards the public track view interface to one TVWindow through m_view, which is null once
// Detach has run. Most methods test it and then return 0, null or FALSE or do nothing; GetIndex
// throws instead, because it finds no row. Row numbers given by a caller are checked against the
// track list, and a bad one raises BadRow, while an index into the selection that does not exist
// just gives empty results.
class TrackViewHandle : public ITrackView {
  public:
    TrackViewHandle(TVWindow* view, bool owns) : m_view(view), m_owns(owns) {}
    // m_view is cleared and the view is told to forget this handle before the view is deleted, so
    // code run by the view's destructor meets a handle that is already detached. A handle that
    // does not own its view leaves it alone.
    ~TrackViewHandle() override
    {
        if (m_owns && m_view) {
            TVWindow* view = m_view;
            m_view = nullptr;
            view->ForgetOwningHandle();
            delete view;
        }
    }
    void Detach() { m_view = nullptr; }

    BaseInterface* GetInterface(Interface_ID id) override
    {
        if (id == TRACKVIEW_INTERFACE_ID)
            return this;
        return FPMixinInterface::GetInterface(id);
    }

    FPInterfaceDesc* GetDescriptor() override { return TrackViewMixinDescriptor(); }
    int DispatchFunction(FunctionID fid, TimeValue, FPValue& result, FPParams* params) override
    {
        return TrackViewMixinDispatch(*this, fid, result, params);
    }

    int GetNumTracks() override { return m_view ? List().Count() : 0; }
    int NumSelTracks() override { return m_view ? List().CountSelectedTracks() : 0; }
    // Here i counts selected tracks, not rows; SelectedRow turns it into a row. The outputs are
    // set to null and 0 before any exit, and GetSelected, GetParentOfSelected and
    // GetSelectedSubNum rely on that because they pass in uninitialised variables.
    void GetSelectedTrack(int i, Animatable*& anim, Animatable*& client, int& subNum) override
    {
        anim = client = nullptr;
        subNum = 0;
        const int row = m_view && i >= 0 ? List().SelectedRow(i) : -1;
        if (row < 0)
            return;
        const TrackItem& item = List().GetTrackItem(row);
        anim = item.anim;
        client = item.client;
        subNum = item.subNum;
    }
    Animatable* GetTrack(int row) override { return Row(row).anim; }
    Animatable* GetParent(int row) override { return Row(row).client; }
    BOOL CanAssignController() override { return m_view && m_view->CanAssignControllerToSelection(); }
    void AssignControllerDialog(BOOL refreshMotion) override
    {
        if (m_view)
            m_view->AssignControllerToSelection(refreshMotion != FALSE);
    }
    void ShowControllerTypes(BOOL state) override
    {
        if (!m_view)
            return;
        if (state)
            m_view->SetTrackFilterFlag(TVF_CONTROLLER_TYPES, 0);
        else
            m_view->ClearTrackFilterFlag(TVF_CONTROLLER_TYPES, 0);
        // Only the label panes are invalidated; unlike SetFilterBits, this path never refreshes
        // the track list.
        m_view->InvalidateLabelPanes();
    }
    // The pointer leads into the layout's own name buffer, so it is good only while that layout
    // exists and shows later renames.
    const char* GetName() override { return m_view && m_view->layout ? m_view->layout->name.data() : nullptr; }
    void SetName(const char* name) override
    {
        if (!m_view || !m_view->layout)
            return;
        m_view->SetTrackViewName(name);
        // The title is read back from the layout instead of taken from the argument, so the window
        // shows the name as it was stored.
        if (HWND holder = HolderOf(m_view->Window()))
            SetWindowTextA(holder, m_view->layout->name.data());
    }
    void Close() override
    {
        // The message is posted, not sent, so Close returns before the frame has handled it and
        // the view still exists at that moment. A view without a frame is not closed this way.
        if (m_view && !m_view->HasNoFrame())
            PostMessageA(::GetParent(m_view->Window()), WM_CLOSE, 0, 0);
    }
    // With redraw FALSE the flag changes but the rows and the picture wait. A caller can change
    // several flags that way and pass TRUE with the last one to refresh once.
    void SetFilterBits(DWORD bits, int word, BOOL redraw) override
    {
        if (!m_view)
            return;
        m_view->SetTrackFilterFlag(bits, word);
        Redraw(redraw);
    }
    void ClearFilterBits(DWORD bits, int word, BOOL redraw) override
    {
        if (!m_view)
            return;
        m_view->ClearTrackFilterFlag(bits, word);
        Redraw(redraw);
    }
    BOOL TestFilterBits(DWORD bits, int word) override { return m_view && m_view->TestTrackFilterFlag(bits, word); }
    void ZoomOnTrack(Animatable* client, int subNum) override
    {
        if (m_view)
            m_view->ZoomOnTrack(client, subNum);
    }
    void ZoomSelected() override
    {
        if (m_view)
            m_view->ShowSelectedTrack();
    }
    void ExpandTracks() override
    {
        if (m_view)
            m_view->ExpandTracks();
    }
    // Not finding the object is an error here, also when the view is gone. SelectTrack makes the
    // same search but returns -1.
    int GetIndex(Animatable* anim) override
    {
        const int row = m_view ? List().FindTrackRow(anim, 0) : -1;
        if (row < 0)
            throw ConstructKivException("no object was found", 0);
        return row;
    }
    BOOL SelectTrackByIndex(int row, BOOL clearSelection) override
    {
        if (!m_view)
            return FALSE;
        // The row is checked before the old selection is cleared, so a bad index raises the
        // exception and leaves the selection as it was.
        if (!List().IsValidRow(row))
            throw BadRow(row);
        if (clearSelection)
            List().DeselectAllTracks();
        const BOOL taken = List().SelectTrackRow(row);
        m_view->RepaintTrackView();
        return taken;
    }
    // Has three outcomes: -1 when the object has no row or the view is gone, otherwise the TRUE or
    // FALSE of SelectTrackByIndex. A caller that tests only for non-zero would take -1 for
    // success.
    int SelectTrack(Animatable* anim, BOOL clearSelection) override
    {
        const int row = m_view ? List().FindTrackRow(anim, 0) : -1;
        if (row < 0)
            return -1;
        return SelectTrackByIndex(row, clearSelection);
    }
    BOOL AssignController(Control* controller) override
    {
        if (!controller || !m_view || List().CountSelectedTracks() == 0)
            return FALSE;
        const SClass_ID kind = controller->SuperClassID();
        if (std::find(std::begin(kAssignableControllers), std::end(kAssignableControllers), kind) ==
            std::end(kAssignableControllers))
            return FALSE;
        // Checked before any is assigned: an assignment makes the rows stale
        // and may free the tracks after it (the sub-controllers of a
        // replaced controller).  The tracks before the first refused one
        // still get the controller.
        TripleList selected;
        // Works on a collected copy of the selection, so rows that change during the assignments
        // do not disturb the loop.
        List().CollectSelectedTriples(selected);
        size_t taken = 0;
        // Counts the leading tracks that have a client and a controller of the same superclass.
        // For a float controller and selected tracks of float, float and position, taken is 2: the
        // first two are assigned and the result is FALSE.
        while (taken < selected.size() && selected[taken].client && selected[taken].anim &&
               selected[taken].anim->SuperClassID() == kind)
            ++taken;
        // Uses only client and subNum. The anim pointers were needed for the check above and may
        // be stale once the first assignment has been made.
        for (size_t i = 0; i < taken; ++i)
            selected[i].client->AssignController(controller, selected[i].subNum);
        return taken == selected.size();
    }
    void SetEditMode(int mode) override
    {
        // Modes outside this range are ignored, and the view keeps its current mode.
        if (m_view && mode >= kEditKeysMode && mode <= kEditCurvesMode)
            m_view->SetEditMode(mode);
    }
    int GetEditMode() override { return m_view ? m_view->editMode : 0; }
    // Asks whether this window is the last active track view, whereas IsActive asks the view for
    // its own state.
    BOOL IsCurrent() override { return m_view && GetLastActiveTrackView() == m_view->Window(); }
    void SetCurrent() override
    {
        if (m_view)
            m_view->SetTrackViewActive(true);
    }
    Animatable* GetSelected(int i) override
    {
        Animatable *anim, *client;
        int sub;
        GetSelectedTrack(i, anim, client, sub);
        return anim;
    }
    Animatable* GetParentOfSelected(int i) override
    {
        Animatable *anim, *client;
        int sub;
        GetSelectedTrack(i, anim, client, sub);
        return client;
    }
    int GetSelectedSubNum(int i) override
    {
        Animatable *anim, *client;
        int sub;
        GetSelectedTrack(i, anim, client, sub);
        return sub;
    }
    // Filters by name are the scripting interface's.
    void SetFilter(const char* names) override
    {
        if (m_view)
            ApplyTrackViewFilterNames(*this, names, true);
    }
    void ClearFilter(const char* names) override
    {
        if (m_view)
            ApplyTrackViewFilterNames(*this, names, false);
    }
    void MoveWindow(int x, int y, int width, int height) override
    {
        // The scope operator is needed because the method of the same name hides the Windows
        // function. The two calls to ::GetParent in this class have it for the same reason.
        if (m_view)
            ::MoveWindow(m_view->Window(), x, y, width, height, TRUE);
    }
    void Show() override
    {
        if (m_view)
            ShowWindow(m_view->Window(), SW_SHOW);
    }
    void Hide() override
    {
        if (m_view)
            ShowWindow(m_view->Window(), SW_HIDE);
    }
    // IsWindowVisible also looks at the parent windows, so this can be FALSE right after Show if a
    // window around the view is hidden.
    BOOL IsVisible() override { return m_view && IsWindowVisible(m_view->Window()); }
    BOOL IsHosted() override { return m_view && m_view->HasNoFrame(); }
    void SetRoot(Animatable* anim, Animatable* client, int subNum) override
    {
        if (m_view)
            m_view->SetTrackViewRoot(anim, client, subNum);
    }
    void SetNoLabelEdge(BOOL on) override
    {
        if (m_view)
            m_view->SetLabelOnlyMode(on != FALSE);
    }
    void SetMultiSelect(BOOL on) override
    {
        if (m_view)
            m_view->multiSelect = on != FALSE;
    }
    void SetSelectFilter(TrackViewFilter* filter) override
    {
        // The handle passes the pointer on and never deletes it.
        if (m_view)
            m_view->selectFilter = filter;
    }
    void SetActive(BOOL on) override
    {
        if (m_view)
            m_view->SetTrackViewActive(on != FALSE);
    }
    BOOL IsActive() override { return m_view && m_view->IsActive(); }
    HWND GetHWnd() override { return m_view ? m_view->Window() : nullptr; }
    int GetParentRow(int row) override
    {
        // A negative row answers -1 instead of raising BadRow, so a loop that climbs from parent
        // to parent may pass a -1 result straight back in.
        if (!m_view || row < 0)
            return -1;
        if (!List().IsValidRow(row))
            throw BadRow(row);
        return m_view->GetParentRow(row);
    }
    void ClearRows() override
    {
        if (m_view)
            List().ClearTrackRows();
    }
    void Rebuild() override
    {
        if (m_view)
            List().RebuildTrackList();
    }
    void SetSpareFlag() override
    {
        if (m_view)
            m_view->SetSpareFlag();
    }
    DWORD GetTreeEntryIndex() override { return m_view ? m_view->treeEntryId : 0; }

  private:
    // Dereferences m_view without a test, so each caller must have checked it first.
    TrackList& List() { return m_view->GetTrackList(); }
    const TrackItem& Row(int row)
    {
        // A static item, because the function returns a reference that must outlive the call.
        // GetTrack and GetParent read their answer from it when the view is gone.
        static const TrackItem none;
        if (!m_view)
            return none;
        if (!List().IsValidRow(row))
            throw BadRow(row);
        return List().GetTrackItem(row);
    }
    void Redraw(BOOL redraw)
    {
        if (!redraw)
            return;
        // Stale rows are brought up to date before the repaint, so that the picture is drawn from
        // the new filter. Callers have already checked m_view.
        List().RefreshTrackListIfDirty();
        m_view->RepaintTrackView();
    }
    static HWND HolderOf(HWND window) { return window ? ::GetParent(window) : nullptr; }

    // Null once the view has detached itself or the destructor has begun to delete it.
    TVWindow* m_view;
    // Set once at construction and read only by the destructor.
    bool m_owns;
};

} // namespace

// The handle comes from new. Deleting it also deletes the view if owns is true; otherwise the view
// stays.
ITrackView* NewTrackViewHandle(TVWindow* view, bool owns)
{
    return new TrackViewHandle(view, owns);
}

// Cuts the link without deleting the handle, so a handle that outlives its view does not keep a
// dangling pointer. The cast is unchecked: the argument must come from NewTrackViewHandle. Null is
// accepted.
void DetachTrackViewHandle(ITrackView* handle)
{
    if (handle)
        static_cast<TrackViewHandle*>(handle)->Detach();
}
