// The track view half of the animation service set: the saved layouts as
// the menus see them, the operations on every open view and the views by
// name that the application internals forward.
#include <animation/intern/AnimationServicesImpl.h>
#include <animation/intern/TrackClipboard.h>
#include <animation/intern/TrackViewWindow.h>
#include <animation/intern/ZIrodTrackViewHost.h>

#include <scene/Scene.h>
#include <services/AppShellServices.h>
#include <services/ModeServices.h>

#include <orvane/services/TrackView.h>

#include <cstdint>

namespace {

// The record of public index n, or null outside the table.
TrackViewLayout* SavedRecord(int index)
{
    // Public index 0 is table slot 1, as slot 0 does not count among the saved views. A negative
    // index from a failed name search becomes null here.
    return index >= 0 ? GetTrackViewLayoutAt(index + 1) : nullptr;
}

TVWindow* OpenViewNamed(const char* name)
{
    // A name that is not found goes on as a null record, so FindOpenTrackView has to accept null.
    return FindOpenTrackView(SavedRecord(FindSavedTrackViewByName(name)));
}

HWND FrameOf(TVWindow* view)
{
    return view->HasNoFrame() ? view->Window() : GetParent(view->Window());
}

// An open view keeps its own filter words, so the change goes to the view while it is open and to
// the saved record otherwise; TestTrackViewFilter reads by the same choice. The result tells
// whether the name was found, not whether a bit changed.
bool ChangeFilter(const char* name, int mask, BOOL secondWord, BOOL rebuild, bool set)
{
    const int index = FindSavedTrackViewByName(name);
    TrackViewLayout* record = SavedRecord(index);
    if (!record)
        return false;
    // A BOOL may hold other values than 1, so it is reduced to 0 or 1 before it serves as an array
    // index.
    const int word = secondWord ? 1 : 0;
    const DWORD bits = static_cast<DWORD>(mask);
    if (TVWindow* view = FindOpenTrackView(record)) {
        if (set)
            view->SetTrackFilterFlag(bits, word);
        else
            view->ClearTrackFilterFlag(bits, word);
        if (rebuild) {
            view->GetTrackList().RefreshTrackListIfDirty();
            view->RepaintTrackView();
        }
    } else if (set) {
        record->filter[word] |= bits;
    } else {
        // Clears just the bits of the mask: filter 0x7 with mask 0x2 leaves 0x5.
        record->filter[word] &= ~bits;
    }
    return true;
}

} // namespace

const std::vector<HWND>& TrackViewPopUps();

void AnimationServicesImpl::SetTrackViewNoEraseDrawing(int on)
{
    SetTrackViewNoEraseDrawingOption(on != 0);
}

void AnimationServicesImpl::RefreshTrackViewsForVisibility()
{
    for (TVWindow* view : OpenTrackViews()) {
        if (view->TestTrackFilterFlag(TVF_VISIBLE_OBJECTS, 1))
            view->GetTrackList().RefreshTrackListIfDirty();
    }
}

int AnimationServicesImpl::GetNumSavedTrackViews()
{
    // With 4 slots in the table this gives 3, and the public indices run from 0 to 2.
    return GetTrackViewLayoutCount() - 1;
}

const char* AnimationServicesImpl::GetSavedTrackViewName(int index)
{
    TrackViewLayout* record = SavedRecord(index);
    return record ? record->name.data() : "";
}

BOOL AnimationServicesImpl::CanAddSavedTrackView()
{
    // The count includes slot 0, so the limit leaves room for kMaxTrackViewLayouts - 1 saved
    // views.
    return GetTrackViewLayoutCount() < kMaxTrackViewLayouts;
}

BOOL AnimationServicesImpl::HasClosedSavedTrackView()
{
    for (int i = 1; i < GetTrackViewLayoutCount(); ++i) {
        if (!GetTrackViewLayoutAt(i)->isOpen)
            return TRUE;
    }
    return FALSE;
}

BOOL AnimationServicesImpl::IsSavedTrackViewOpen(int index)
{
    TrackViewLayout* record = SavedRecord(index);
    return record && record->isOpen;
}

void AnimationServicesImpl::DestroyAllTrackViewWindows()
{
    DestroyAllTrackViewPopUps();
}

void AnimationServicesImpl::EnableAllTrackViewWindows(BOOL enable)
{
    // Walks a copy of the list: EnableWindow sends messages before it returns, and a handler that
    // opens or closes a view would otherwise change the vector under the loop.
    for (HWND frame : std::vector<HWND>(TrackViewPopUps()))
        EnableWindow(frame, enable);
}

void AnimationServicesImpl::ShowAllTrackViewWindows(int showCommand)
{
    for (HWND frame : std::vector<HWND>(TrackViewPopUps()))
        ShowWindow(frame, showCommand);
}

void AnimationServicesImpl::UpdateAllTrackViewRanges()
{
    for (TVWindow* view : OpenTrackViews())
        view->InvalidateKeyPanes();
}

void AnimationServicesImpl::UpdateAllTrackViewTimes()
{
    const TimeValue t = CmdGetTime();
    for (TVWindow* view : OpenTrackViews())
        view->MoveTrackViewTimeCursor(t);
}

void AnimationServicesImpl::ClearAllTrackLists()
{
    for (TVWindow* view : OpenTrackViews())
        view->GetTrackList().ClearTrackRows();
}

void AnimationServicesImpl::RebuildAllTrackLists()
{
    for (TVWindow* view : OpenTrackViews()) {
        view->GetTrackList().RebuildTrackList();
        view->RepaintTrackView();
    }
}

void AnimationServicesImpl::ResetTrackViewLayouts()
{
    // The windows go before the saved records, because an open view is looked up through its
    // record.
    ResetTrackPasteChoice();
    DestroyAllTrackViewPopUps();
    DeleteAllSavedTrackViews();
    ResetZIrodTrackViewPreset();
}

IOResult AnimationServicesImpl::SaveTrackViewLayouts(ISave* isave)
{
    return SaveTrackViewLayoutTable(isave);
}

IOResult AnimationServicesImpl::LoadTrackViewLayouts(ILoad* iload)
{
    return LoadTrackViewLayoutTable(iload);
}

void AnimationServicesImpl::RedrawAllTrackViews(int keyPanes, int labelPanes)
{
    for (TVWindow* view : OpenTrackViews()) {
        if (keyPanes)
            view->InvalidateKeyPanes();
        if (labelPanes)
            view->InvalidateLabelPanes();
    }
}

BOOL AnimationServicesImpl::OpenTrackViewByName(const char* name)
{
    const int index = FindSavedTrackViewByName(name);
    if (TVWindow* view = FindOpenTrackView(SavedRecord(index))) {
        HWND frame = FrameOf(view);
        // SetForegroundWindow does not restore a minimized window, so that has to happen first.
        if (IsIconic(frame))
            ShowWindow(frame, SW_RESTORE);
        SetForegroundWindow(frame);
        SetFocus(view->Window());
        return TRUE;
    }
    HWND main = GetAppMainWindow();
    // The frame takes a table slot, not a public index: saved view 2 opens with layout 3.
    if (index >= 0)
        return OpenTrackViewFrame(GetScene(), main, 0, 0, index + 1) != nullptr;
    // A name without a record opens a new view with layout 0 and gets its name afterwards, once
    // the view can be reached through its frame.
    HWND frame = OpenTrackViewFrame(GetScene(), main, 0, 0, 0);
    if (!frame)
        return FALSE;
    if (TVWindow* view = TrackViewFromWindow(frame))
        view->SetTrackViewName(name);
    return TRUE;
}

BOOL AnimationServicesImpl::ShowTrackViewByName(const char* name)
{
    if (TVWindow* view = OpenViewNamed(name)) {
        // SW_SHOW keeps the window's current state, so a minimized frame is not restored here,
        // unlike in OpenTrackViewByName.
        ShowWindow(FrameOf(view), SW_SHOW);
        SetFocus(view->Window());
        return TRUE;
    }
    // An unknown name opens nothing here, whereas OpenTrackViewByName would create a new view for
    // it.
    if (FindSavedTrackViewByName(name) >= 0)
        OpenTrackViewByName(name);
    return FALSE;
}

BOOL AnimationServicesImpl::ZoomSelectedTrackView(const char* name)
{
    TVWindow* view = OpenViewNamed(name);
    if (!view)
        return FALSE;
    view->CachedHandle()->ZoomSelected();
    return TRUE;
}

BOOL AnimationServicesImpl::ZoomOnTrackInTrackView(const char* name, Animatable* parent, int sub)
{
    TVWindow* view = OpenViewNamed(name);
    if (!view)
        return FALSE;
    view->CachedHandle()->ZoomOnTrack(parent, sub);
    return TRUE;
}

BOOL AnimationServicesImpl::CloseTrackViewByName(const char* name)
{
    TVWindow* view = OpenViewNamed(name);
    // Without a frame, FrameOf gives the view's own window, and DestroyWindow would hit that
    // instead; such a view is refused.
    if (!view || view->HasNoFrame())
        return FALSE;
    DestroyWindow(FrameOf(view));
    return TRUE;
}

BOOL AnimationServicesImpl::SetTrackViewFilter(const char* name, int mask, BOOL secondWord, BOOL rebuild)
{
    return ChangeFilter(name, mask, secondWord, rebuild, true);
}

BOOL AnimationServicesImpl::ClearTrackViewFilter(const char* name, int mask, BOOL secondWord, BOOL rebuild)
{
    return ChangeFilter(name, mask, secondWord, rebuild, false);
}

BOOL AnimationServicesImpl::TestTrackViewFilter(const char* name, int mask, BOOL secondWord)
{
    TrackViewLayout* record = SavedRecord(FindSavedTrackViewByName(name));
    if (!record)
        return FALSE;
    const int word = secondWord ? 1 : 0;
    TVWindow* view = FindOpenTrackView(record);
    const DWORD bits = view ? view->filter[word] : record->filter[word];
    // One common bit is enough: bits 0x4 against mask 0x6 answer TRUE.
    return (bits & static_cast<DWORD>(mask)) != 0;
}

ITrackView* AnimationServicesImpl::CreateEmbeddedTrackView(ReferenceTarget* root, HWND parent, DWORD style, ULONG id,
                                                           DWORD flags)
{
    return CreateEmbeddedTrackViewHandle(root, parent, style, static_cast<int>(id), static_cast<int>(flags));
}

HWND AnimationServicesImpl::OpenTrackViewWindow(ReferenceTarget* root, HWND parent, DWORD flags, int option,
                                                int layoutIndex)
{
    // layoutIndex is passed on as a table slot, without the + 1 that public indices need.
    return OpenTrackViewFrame(root, parent, flags, option, layoutIndex);
}

ITrackView* AnimationServicesImpl::GetTrackViewInterface(int index)
{
    return TrackViewHandleOfLayout(index);
}

ITrackView* AnimationServicesImpl::GetTrackViewInterfaceFromWindow(HWND window)
{
    return TrackViewHandleOfWindow(window);
}

void AnimationServicesImpl::RefreshTrackViewNumberFormats()
{
    for (TVWindow* view : OpenTrackViews()) {
        // The order matters: RefreshStatusEdits returns at once while the edits still count as
        // valid.
        view->InvalidateStatusEdits();
        view->RefreshStatusEdits();
        view->InvalidateKeyPanes();
    }
}

void AnimationServicesImpl::SuspendAllTrackListRefresh(BOOL on)
{
    for (TVWindow* view : OpenTrackViews())
        view->refreshSuspended = on != FALSE;
}
