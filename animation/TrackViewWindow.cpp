// The track view window: construction from a layout record, teardown that
// gives the record back, activation, the label and key panes, and the
// floating frame.
#include <animation/intern/TrackViewWindow.h>
#include <animation/intern/TrackViewImages.h>
#include <animation/intern/TrackViewKeyPane.h>
#include <animation/intern/TrackViewMouseProcs.h>
#include <animation/intern/TrackViewRuler.h>

#include <scene/Redraw.h>
#include <scene/SceneServices.h>
#include <services/CmdPanelServices.h>
#include <services/ModeServices.h>
#include <services/SelectServices.h>
#include <services/MtlEditorServices.h>

#include <holdra/ParamBlock.h>
#include <orvane/BaseObject.h>
#include <orvane/CoreInterface.h>
#include <orvane/Hold.h>
#include <orvane/INode.h>
#include <orvane/Interface.h>
#include <orvane/Notify.h>
#include <orvane/TreeEntries.h>
#include <orvane/controls/ColorMan.h>
#include <orvane/interact/PickMode.h>
#include <orvane/interact/MouseManager.h>
#include <orvane/services/TrackView.h>

#include <lexari/ResourceManager.h>

#include <windowsx.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

// Whether a step holds the views' key repaints, and the views that owe one.
bool g_keyRepaintsHeld = false;
// Raw pointers: the destructor takes a dying view out, and m_keyRepaintOwed keeps a view from
// being listed twice.
std::vector<TVWindow*> g_keyRepaintsOwed;

// The label pane's own colours: names, the highlight behind a selected
// name or a marked icon, a selected name, a name the view's pick refuses.
constexpr DWORD kLabelTextColour = 8;
constexpr DWORD kLabelHighlightColour = 13;
constexpr DWORD kLabelSelectedTextColour = 14;
constexpr DWORD kLabelRefusedColour = 17;
// The lighter of the two edge lines down the pane's left side.
constexpr DWORD kLabelEdgeColour = 16;
// The open box of an expandable row.
constexpr int kBoxSize = 9;
constexpr int kIconSize = 16;
// Entries of the label pane's menus.
constexpr UINT kLabelMenuExpandObjects = 40008;
constexpr UINT kLabelMenuExpandTracks = 40009;
constexpr UINT kLabelMenuExpandAll = 40010;
constexpr UINT kLabelMenuCollapseObjects = 40011;
constexpr UINT kLabelMenuCollapseTracks = 40012;
constexpr UINT kLabelMenuCollapseAll = 40013;
constexpr UINT kLabelMenuSelectAll = 40014;
constexpr UINT kLabelMenuInvert = 40015;
constexpr UINT kLabelMenuProperties = 40024;
constexpr UINT kLabelDoubleClickMessage = 36546;
constexpr SClass_ID kNodeSuperClass = 0x1;
// Both ends of the controller range count: TrackIconIndex gives the controller picture to 0x9001,
// to 0x9010 and to what lies between them.
constexpr SClass_ID kFirstControllerSuperClass = 0x9001;
constexpr SClass_ID kLastControllerSuperClass = 0x9010;

// The label pane's picture of a row, by the kind of animatable it shows.
int TrackIconIndex(const TrackItem& row)
{
    // A row may stand for a track with no animatable; it gets the same picture as an unknown kind,
    // and the calls below need a non-null pointer.
    if (!row.anim)
        return 6;
    const SClass_ID superClass = row.anim->SuperClassID();
    if (superClass >= kFirstControllerSuperClass && superClass <= kLastControllerSuperClass)
        return 5;
    switch (superClass) {
    case kNodeSuperClass:
        return 4;
    case NOTETRACK_CLASS_ID:
        return 13;
    // This super class covers quite different things, so the class ID decides; one not named here
    // falls back to the default picture.
    case REF_TARGET_CLASS_ID: {
        const Class_ID id = row.anim->ClassID();
        if (id == Class_ID(0x2222, 0))
            return 12;
        if (id == Class_ID(0x1111, 0) || id == Class_ID(0xc80, 0))
            return 11;
        return 6;
    }
    case MATERIAL_CLASS_ID:
        return 11;
    case OSM_CLASS_ID:
    case WSM_CLASS_ID:
        return 9;
    case TEXMAP_CLASS_ID:
        return 14;
    case SOUNDOBJ_CLASS_ID:
        return 10;
    default:
        return 6;
    }
}

// Collects every animatable under the root for the layout's open entries.
class CollectAll : public AnimEnum {
  public:
    CollectAll() : AnimEnum(ANIMENUM_SCOPE_ALL) {}
    int proc(Animatable* anim, Animatable*, int) override
    {
        found.push_back(anim);
        // Proceeding after each animatable lets the walk run to its end, so the list is complete
        // when EnumAnimTree returns.
        return ANIM_ENUM_PROCEED;
    }
    std::vector<Animatable*> found;
};

} // namespace

// The order of the steps matters: the record's settings are applied before the windows are made,
// the root is set before OpenLayoutEntries walks it, and the panes exist before LayoutTrackView
// sizes them. A null record leaves the members' own initial values. If the main window cannot be
// created, the splitters, the ruler, the track panes and the toolbars are left out, which is why
// later code tests those pointers.
TVWindow::TVWindow(Animatable* rootAnim, HWND parent, DWORD flags, int parentMessageValue, TrackViewLayout* record)
    : m_parent(parent), m_flags(flags), m_parentMessageValue(parentMessageValue), m_record(record)
{
    layout = record;
    treeEntryId = TakeTreeEntrySlot(flags);
    m_list = std::make_unique<TrackList>(*this);
    // Both registrations pass this view as the callback's parameter; the destructor's
    // UnRegisterNotification must come before the object goes, or OnNotify would get a dangling
    // pointer.
    RegisterNotification(OnNotify, this, kNotifyTimeUnitsChanged);
    RegisterNotification(OnNotify, this, kNotifyNodeDeleted);
    // A view without a frame of its own passes null, so the stored window rectangle does not move
    // the parent it merely sits in.
    ApplyLayout(HasNoFrame() ? nullptr : parent);
    LoadTrackViewImages();
    RegisterTrackViewClasses();
    root = rootAnim;
    rootClient = nullptr;
    rootSubNum = 0;
    m_timeCursor = CmdGetTime();
    OpenLayoutEntries();

    RECT rc = {0, 0, 0, 0};
    GetClientRect(parent, &rc);
    HINSTANCE instance = GetModuleHandleA(nullptr);
    // Created hidden and shown only after LayoutTrackView, so the unplaced children are not seen.
    // The view goes along as the creation parameter, and std::max keeps a parent of zero width
    // from giving a width of -1.
    m_window = CreateWindowExA(0, "TVWindow", "", WS_CHILD | WS_CLIPCHILDREN, 0, 0, std::max(0L, rc.right - 1),
                               rc.bottom, parent, nullptr, instance, this);
    // Both views' windows are made at once, at zero size; LayoutTrackView gives them their places.
    // The value scroll bars start without WS_VISIBLE, unlike the row scroll bars.
    for (int view = 0; view < 2; ++view) {
        m_labelPanes[view] = CreateWindowExA(0, "TVLabelWindow", "", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, m_window,
                                             nullptr, instance, this);
        m_keyPanes[view] = CreateWindowExA(0, "TVTrackWindow", "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0, 0, 0,
                                           m_window, nullptr, instance, this);
        m_rowScrolls[view] = CreateWindowExA(0, "SCROLLBAR", "", WS_CHILD | WS_VISIBLE | SBS_VERT, 0, 0, 0, 0, m_window,
                                             nullptr, instance, nullptr);
        m_valueScrolls[view] =
            CreateWindowExA(0, "SCROLLBAR", "", WS_CHILD | SBS_VERT, 0, 0, 0, 0, m_window, nullptr, instance, nullptr);
    }
    m_labelScroll = CreateWindowExA(0, "SCROLLBAR", "", WS_CHILD | WS_VISIBLE | SBS_HORZ, 0, 0, 0, 0, m_window, nullptr,
                                    instance, nullptr);
    m_timeScroll = CreateWindowExA(0, "SCROLLBAR", "", WS_CHILD | WS_VISIBLE | SBS_HORZ, 0, 0, 0, 0, m_window, nullptr,
                                   instance, nullptr);
    if (m_window) {
        m_splitters[kVerticalSplitter] = std::make_unique<TVSplitWindow>(*this, kVerticalSplitter);
        m_splitters[kHorizontalSplitter] = std::make_unique<TVSplitWindow>(*this, kHorizontalSplitter);
        m_ruler = std::make_unique<TVTimeWindow>(*this);
        for (int view = 0; view < 2; ++view)
            m_trackPanes[view] = std::make_unique<TVTrackWindow>(*this, view, m_keyPanes[view]);
    }
    m_mouse = std::make_unique<MouseManager>();
    m_mouseProcs = std::make_unique<TrackViewMouseProcs>(*this);
    m_mouse->SetMouseProc(&m_mouseProcs->rightClick, RIGHT_BUTTON, 1);
    SetKeyTool(RememberedKeyTool());
    if (m_window) {
        BuildTrackViewToolbars();
        // Both switches run, so the curve buttons' states are read before
        // the first real mode is shown.
        const int mode = editMode;
        SetEditMode(kEditCurvesMode);
        SetEditMode(mode);
    }
    LayoutTrackView();
    ShowWindow(m_window, SW_SHOW);
    // From here on the view is in the list of open views, and the destructor must take it out
    // again.
    AddOpenTrackView(this);
    UpdateTrackViewButtons();
    // A view opens on the keys of all its tracks.
    if (m_ruler)
        m_ruler->FitTimeAxis(kFitTimeAxisToKeys);
    UpdatePrompt(nullptr);
    SetTrackViewActive(true);
}

// Undoes the construction in an order that matters: the layout is captured while toolbars and
// windows still exist, outside holders of the view are cut off next, then the mouse procedures and
// panes go, and the windows themselves come near the end.
TVWindow::~TVWindow()
{
    if (!(m_flags & kTrackViewSecondary))
        ReturnTreeEntrySlot(treeEntryId, m_flags);
    // Must come before ReleaseTrackViewToolbars, since in the curve mode the capture reads the
    // fly-off buttons, and before DestroyWindow, since it may read the frame's rectangle.
    CaptureLayout();
    RemoveOpenTrackView(this);
    // A view may die while key repaints are held; left in the list, it would be used after its end
    // by ReleaseKeyRepaints.
    g_keyRepaintsOwed.erase(std::remove(g_keyRepaintsOwed.begin(), g_keyRepaintsOwed.end(), this),
                            g_keyRepaintsOwed.end());
    if (m_window) {
        ReleaseTrackViewDeleteKey(m_window);
        DeactivateTrackViewKeys(m_window);
        // Cleared only when it names this window, so that closing one view does not take the mark
        // from another that was activated later.
        if (GetLastActiveTrackView() == m_window)
            SetLastActiveTrackView(nullptr);
    }
    if (m_ownedRecord)
        ForgetTrackViewLayout(m_ownedRecord.get());
    UnRegisterNotification(OnNotify, this);
    // The owning handle is only detached here, while the cached one was made by CachedHandle for
    // this view and is deleted as well.
    if (m_owningHandle)
        DetachTrackViewHandle(m_owningHandle);
    if (m_cachedHandle) {
        DetachTrackViewHandle(m_cachedHandle);
        delete m_cachedHandle;
    }
    // Forwarders are detached but not deleted: a plug-in was handed its forwarder in Init and may
    // still hold it after the view has gone.
    for (TrackViewPluginForwarder* forwarder : m_forwarders)
        forwarder->Detach();
    if (m_redrawHandler)
        ClearSceneRedrawHandler(m_redrawHandler.get(), nullptr);
    // A drag still under way ends before its procedures go.
    if (m_mouse) {
        for (int type : {LEFT_BUTTON, MIDDLE_BUTTON, RIGHT_BUTTON})
            m_mouse->SetMouseProc(nullptr, type, 0);
    }
    ReleaseTrackViewToolbars();
    // The pane objects refer to this view and to its windows, so they go before DestroyWindow.
    m_ruler.reset();
    m_trackPanes[0].reset();
    m_trackPanes[1].reset();
    m_splitters[0].reset();
    m_splitters[1].reset();
    if (m_window && IsWindow(m_window)) {
        // DestroyWindow sends further messages to the window and its children. Zeroing the user
        // data first means those messages no longer find this half torn down view there.
        SetWindowLongPtrA(m_window, GWLP_USERDATA, 0);
        for (HWND pane : {m_labelPanes[0], m_labelPanes[1], m_keyPanes[0], m_keyPanes[1]})
            SetWindowLongPtrA(pane, GWLP_USERDATA, 0);
        DestroyWindow(m_window);
    }
    m_list.reset();
}

// Copies the record into the view's members; CaptureLayout is its counterpart, so a setting added
// to one belongs in the other too. The record is repaired before anything is read from it. A null
// record changes nothing, and a null frame only skips the window placement.
void TVWindow::ApplyLayout(HWND frame)
{
    if (!m_record)
        return;
    TrackViewLayout& r = *m_record;
    RepairTrackViewLayout(r);
    labelWidth = r.labelWidth;
    splitPos = r.splitPos;
    snapFrames = r.snapFrames;
    valueScale = r.valueScale;
    selectionLocked = r.selectionLocked;
    modeToggleA = r.modeToggleA;
    modeToggleB = r.modeToggleB;
    modeToggleC = r.modeToggleC;
    std::copy(r.modeSetting, r.modeSetting + 3, modeSetting);
    curveFlyoffChoice = r.curveFlyoffChoice;
    std::copy(r.valueScrollPos, r.valueScrollPos + 2, valueScrollPos);
    timeScale = r.timeScale;
    std::copy(r.filter, r.filter + 2, filter);
    hiddenControllerTypes = r.hiddenControllerTypes;
    std::copy(r.timeRange, r.timeRange + 2, timeRange);
    keyPaneShown = r.keyPaneShown;
    splitOn = r.splitOn;
    editMode = r.editMode;
    // Only a rectangle with positive width and height moves the frame; one that is all zeros, for
    // example, leaves it where it is.
    if (frame && r.windowRect.right > r.windowRect.left && r.windowRect.bottom > r.windowRect.top) {
        MoveWindow(frame, r.windowRect.left, r.windowRect.top, r.windowRect.right - r.windowRect.left,
                   r.windowRect.bottom - r.windowRect.top, TRUE);
        UpdateWindow(frame);
    }
    // An open record is passed over when a closing view works out its use stamp in CaptureLayout.
    r.isOpen = 1;
}

// Opens the tree entries the record remembers, then empties those lists, so the entries are
// restored once. This needs root and treeEntryId to be set already. Empty triples are dropped from
// the two remembered selections as well.
void TVWindow::OpenLayoutEntries()
{
    if (!m_record)
        return;
    TrackViewLayout& r = *m_record;
    if (!r.openEntryAnims.empty() && root) {
        CollectAll all;
        // The record's pointers may name animatables that no longer exist. They are therefore only
        // compared by address with those found under the root, and one that is not among them is
        // skipped without being touched.
        root->EnumAnimTree(&all, nullptr, 0);
        for (size_t i = 0; i < r.openEntryAnims.size(); ++i) {
            Animatable* anim = r.openEntryAnims[i];
            if (std::find(all.found.begin(), all.found.end(), anim) == all.found.end())
                continue;
            // The two kind lists run parallel to openEntryAnims but may be shorter; an entry past
            // the end of one counts as not open for that kind.
            if (i < r.openEntryKind0.size() && r.openEntryKind0[i])
                OpenTreeEntry(anim, 0, treeEntryId);
            if (i < r.openEntryKind1.size() && r.openEntryKind1[i])
                OpenTreeEntry(anim, 1, treeEntryId);
        }
    }
    r.openEntryAnims.clear();
    r.openEntryKind0.clear();
    r.openEntryKind1.clear();
    auto empty = [](const TrackTriple& t) { return !t.anim && !t.client; };
    r.rememberedSelection.erase(std::remove_if(r.rememberedSelection.begin(), r.rememberedSelection.end(), empty),
                                r.rememberedSelection.end());
    r.selectedTracks.erase(std::remove_if(r.selectedTracks.begin(), r.selectedTracks.end(), empty),
                           r.selectedTracks.end());
}

// Writes the view's state back to the record. With closing set, the record is also marked as no
// longer open and gets a new use stamp; otherwise the view stays open and only the settings are
// refreshed.
void TVWindow::CaptureLayout(bool closing)
{
    if (!m_record)
        return;
    TrackViewLayout& r = *m_record;
    r.labelWidth = labelWidth;
    r.splitPos = splitPos;
    r.snapFrames = snapFrames;
    r.valueScale = valueScale;
    r.selectionLocked = selectionLocked;
    r.modeToggleA = modeToggleA;
    r.modeToggleB = modeToggleB;
    r.modeToggleC = modeToggleC;
    // In the curve mode these two settings live in the fly-off buttons, so they are fetched before
    // the copy below. In other modes, or without toolbars, the members already hold what is to be
    // saved.
    if (editMode == kEditCurvesMode && m_tools) {
        modeSetting[1] = FlyOffEntry(220);
        modeSetting[2] = FlyOffEntry(530);
    }
    std::copy(modeSetting, modeSetting + 3, r.modeSetting);
    r.curveFlyoffChoice = curveFlyoffChoice;
    std::copy(valueScrollPos, valueScrollPos + 2, r.valueScrollPos);
    r.timeScale = timeScale;
    std::copy(filter, filter + 2, r.filter);
    r.hiddenControllerTypes = hiddenControllerTypes;
    std::copy(timeRange, timeRange + 2, r.timeRange);
    r.keyPaneShown = keyPaneShown;
    r.splitOn = splitOn;
    r.editMode = editMode;
    r.treeEntryId = static_cast<int>(treeEntryId);
    // A minimised or maximised frame does not give its rectangle: the record keeps the one it had,
    // so the next opening uses an ordinary size.
    if (!HasNoFrame() && m_parent && IsWindow(m_parent)) {
        WINDOWPLACEMENT placement = {};
        placement.length = sizeof placement;
        if (GetWindowPlacement(m_parent, &placement) && placement.showCmd != SW_SHOWMINIMIZED &&
            placement.showCmd != SW_SHOWMAXIMIZED && !IsIconic(m_parent) && !IsZoomed(m_parent))
            GetWindowRect(m_parent, &r.windowRect);
    }
    if (!closing)
        return;
    // The record gets a stamp one above the highest among the other closed records. Closed records
    // stamped 2 and 5 give 6; with no other closed record, highest stays -1 and the stamp is 0.
    // The search starts at index 1, so layout 0 does not count.
    int highest = -1;
    for (int i = 1; i < GetTrackViewLayoutCount(); ++i) {
        TrackViewLayout* other = GetTrackViewLayoutAt(i);
        if (other != m_record && !other->isOpen)
            highest = std::max(highest, other->useStamp);
    }
    r.useStamp = highest + 1;
    r.isOpen = 0;
}

// Builds the rows on demand. Code that goes through m_list directly skips this step and works on
// the rows as they stand.
TrackList& TVWindow::GetTrackList()
{
    m_list->EnsureTrackListBuilt();
    return *m_list;
}

// Static callback; param is the view given at registration. Changed time units only alter how
// times are shown, so edits and panes are redrawn. A deleted node matters here only when it is
// this view's root.
void TVWindow::OnNotify(void* param, NotifyInfo* info)
{
    auto* view = static_cast<TVWindow*>(param);
    if (info->intcode == kNotifyTimeUnitsChanged) {
        view->InvalidateStatusEdits();
        view->RefreshStatusEdits();
        view->InvalidateTrackViewPanes(kAllPanes, true);
        view->InvalidateLabelPanes();
    } else if (info->intcode == kNotifyNodeDeleted && info->callParam == view->root && view->root) {
        // The root pointer and the rows go together, so that no later paint or click reaches the
        // deleted node through either of them.
        view->root = nullptr;
        view->m_list->RefreshTrackListIfDirty();
        view->m_list->ClearTrackRows();
    }
}

// The first part runs on each call, even when the state does not change, so a click in an already
// active view claims the keys and the last-active mark again. Secondary views take no part in
// that. The message to the parent and the Delete key handling below follow real changes only.
void TVWindow::SetTrackViewActive(bool on)
{
    if (!(m_flags & kTrackViewSecondary) && m_window) {
        if (on) {
            ActivateTrackViewKeys(m_window);
            SetLastActiveTrackView(m_window);
            SetCurrentTrackViewName(m_record);
        } else {
            DeactivateTrackViewKeys(m_window);
            // Another view may have been activated before this one is told to stop; its mark must
            // stay.
            if (GetLastActiveTrackView() == m_window)
                SetLastActiveTrackView(nullptr);
        }
    }
    if (on == m_active)
        return;
    m_active = on;
    if (on && m_parent)
        SendMessageA(m_parent, kTrackViewActivatedMessage, static_cast<WPARAM>(m_parentMessageValue), 0);
    // A floating view's frame takes the Delete key as it is activated; a
    // view without one (a viewport's) as the view is.
    if (HasNoFrame() && m_window) {
        if (on)
            TakeTrackViewDeleteKey(m_window);
        else
            ReleaseTrackViewDeleteKey(m_window);
    }
}

// The three values together name the new root track, and all are set before the list is refreshed,
// so that a rebuild does not mix old and new ones.
void TVWindow::SetTrackViewRoot(Animatable* anim, Animatable* client, int subNum)
{
    root = anim;
    rootClient = client;
    rootSubNum = subNum;
    m_list->RefreshTrackListIfDirty();
    if (!m_list->IsBuilt())
        InvalidateLabelPanes();
}

void TVWindow::SetLabelOnlyMode(bool on)
{
    if (on == m_labelOnly)
        return;
    m_labelOnly = on;
    LayoutTrackView();
    InvalidateKeyPanes();
    InvalidateRect(m_window, nullptr, FALSE);
}

// Two XOR lines per row move the cursor; nothing repaints.
void TVWindow::MoveTrackViewTimeCursor(TimeValue t)
{
    const TimeValue from = m_timeCursor;
    m_timeCursor = t;
    if (from == t)
        return;
    for (auto& pane : m_trackPanes) {
        // Both times are passed because XOR drawing at the old place removes the line there.
        // Hidden panes are skipped.
        if (pane && IsWindowVisible(pane->Window()))
            pane->MoveTrackTimeCursor(from, t);
    }
}

void TVWindow::SetTopRow(int line)
{
    // Rows just opened must be within the bars' reach first.
    UpdateTrackViewScrollRanges();
    // Goes through the view's own WM_VSCROLL handling once for each row bar, so both views move
    // together. The position travels in 16 bits and is read back as a signed short, so a line must
    // not exceed 32767. A negative line is raised to 0.
    for (HWND bar : m_rowScrolls)
        SendMessageA(m_window, WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, static_cast<WORD>(std::max(0, line))),
                     reinterpret_cast<LPARAM>(bar));
    InvalidateLabelPanes();
    InvalidateKeyPanes();
}

// Finds the row at a height in the pane by adding up row heights from the top, or answers -1 below
// the last row. m_rowPos counts lines, not rows: scrolled by two lines, a first row of three lines
// spans from minus two row heights to plus one, so y = 0 still hits row 0.
int TVWindow::RowAt(int y, int view)
{
    TrackList& list = GetTrackList();
    int top = -kTrackRowHeight * m_rowPos[view];
    for (int i = 0; i < list.Count(); ++i) {
        const int bottom = top + kTrackRowHeight * list.GetTrackItem(i).Lines();
        // The top pixel belongs to the row and the bottom one to the next, so neighbouring rows do
        // not overlap.
        if (y >= top && y < bottom)
            return i;
        top = bottom;
    }
    return -1;
}

void TVWindow::ExpandTracks()
{
    if (m_list->Count() > 0)
        m_list->BuildTrackRows(0, 0x4);
    RepaintTrackView();
}

// Made at the first request and then kept; the view owns it and the destructor deletes it, so
// callers must not.
ITrackView* TVWindow::CachedHandle()
{
    if (!m_cachedHandle)
        m_cachedHandle = NewTrackViewHandle(this, false);
    return m_cachedHandle;
}

// The plug-in talks to the forwarder instead of the view, so the destructor can cut the link while
// the plug-in lives on. Both are listed before Init runs, so changes that Init itself causes are
// already reported to the plug-in.
void TVWindow::AddPlugin(TrackViewUtility* plugin)
{
    auto* forwarder = new TrackViewPluginForwarder(this);
    m_forwarders.push_back(forwarder);
    m_plugins.push_back(plugin);
    plugin->Init(GetCOREInterface(), forwarder);
}

void TVWindow::RedrawAfterColourChange()
{
    // Stays set until the next WM_PAINT of a key pane, where OnKeyMessage clears it after the
    // painting.
    m_bufferReset = true;
    InvalidateTrackViewPanes(kAllPanes, true);
    InvalidateLabelPanes();
}

void TVWindow::InvalidateKeyPanes()
{
    InvalidateTrackViewPanes(kKeyPane0 | kKeyPane1, !GetTrackViewNoEraseDrawing());
}

void TVWindow::InvalidateLabelPanes()
{
    for (HWND pane : m_labelPanes) {
        if (pane)
            InvalidateRect(pane, nullptr, TRUE);
    }
}

void TVWindow::InvalidateTrackRow(int row)
{
    InvalidateTrackRow(row, false);
}

// Repaints one row's strip in both views. In the curve mode the key panes are invalidated as a
// whole, and a keysOnly call is then finished. A row number that is not valid does nothing more.
void TVWindow::InvalidateTrackRow(int row, bool keysOnly)
{
    if (editMode == kEditCurvesMode) {
        InvalidateTrackViewPanes(kKeyPane0 | kKeyPane1, false);
        if (keysOnly)
            return;
    }
    TrackList& list = GetTrackList();
    if (!list.IsValidRow(row))
        return;
    for (int view = 0; view < 2; ++view) {
        if (!m_labelPanes[view])
            continue;
        RECT rc;
        GetClientRect(m_labelPanes[view], &rc);
        int top = -kTrackRowHeight * m_rowPos[view];
        // The sum stops at the pane's bottom edge, so a row far below costs no more than the
        // visible ones and is then skipped. A row scrolled above the pane gives negative
        // coordinates, which are simply clipped away.
        for (int i = 0; i < row && top < rc.bottom; ++i)
            top += kTrackRowHeight * list.GetTrackItem(i).Lines();
        if (top >= rc.bottom)
            continue;
        rc.top = top;
        rc.bottom = top + kTrackRowHeight * list.GetTrackItem(row).Lines();
        if (!keysOnly)
            InvalidateRect(m_labelPanes[view], &rc, TRUE);
        if (m_keyPanes[view]) {
            // The strip takes its height from the label pane and its width from the key pane,
            // since rows stand side by side in the two.
            RECT keys;
            GetClientRect(m_keyPanes[view], &keys);
            keys.top = rc.top;
            keys.bottom = rc.bottom;
            InvalidateRect(m_keyPanes[view], &keys, FALSE);
            m_paneValid[view] = false;
        }
    }
}

// For changes to the rows themselves: scroll ranges are worked out again, and the plug-ins are
// told that the track list changed. Key edits use RepaintAfterKeyEdit, which reports a key
// selection change instead.
void TVWindow::RepaintTrackView()
{
    InvalidateKeyPanes();
    InvalidateLabelPanes();
    UpdateTrackViewScrollRanges();
    for (TrackViewUtility* plugin : m_plugins)
        plugin->TrackListChanged();
}

void TVWindow::RepaintAfterKeyEdit()
{
    // The edits fill again at the next refresh: a key edit may still be
    // replacing the tracks the rows name.
    m_statusValid = false;
    for (TrackViewUtility* plugin : m_plugins)
        plugin->KeySelectionChanged();
}

void TVWindow::RefreshStatusAfterKeySelection()
{
    // Once the click's messages are handled; one refresh serves any number
    // of selections before it.
    if (m_window && !m_statusRefreshPosted)
        m_statusRefreshPosted = PostMessageA(m_window, kRefreshStatusMessage, 0, 0) != FALSE;
}

// A plain flag for all views, not a counter: the first ReleaseKeyRepaints ends the hold, however
// often this was called before.
void TVWindow::HoldKeyRepaints()
{
    g_keyRepaintsHeld = true;
}

// The flag drops first, so repaints asked for inside the loop are no longer deferred. The list is
// swapped out so that the loop does not walk a vector that plug-ins, told by RepaintAfterKeyEdit,
// could cause to change.
void TVWindow::ReleaseKeyRepaints()
{
    g_keyRepaintsHeld = false;
    std::vector<TVWindow*> owing;
    owing.swap(g_keyRepaintsOwed);
    for (TVWindow* view : owing) {
        view->m_keyRepaintOwed = false;
        view->InvalidateKeyPanes();
        view->RepaintAfterKeyEdit();
    }
}

// Answers true when the repaint is held back; the caller must then leave it out, as
// ReleaseKeyRepaints will make it up. However often a view asks during one hold, it is listed
// once.
bool TVWindow::DeferKeyRepaint()
{
    if (!g_keyRepaintsHeld)
        return false;
    if (!m_keyRepaintOwed) {
        m_keyRepaintOwed = true;
        g_keyRepaintsOwed.push_back(this);
    }
    return true;
}

void TVWindow::NotifyNodeSelectionChanged()
{
    for (TrackViewUtility* plugin : m_plugins)
        plugin->NodeSelectionChanged();
}

// ---- the plug-in host ----

int TVWindow::NumTracks()
{
    // Reads the count without building the list, and the row queries below check their index the
    // same way. An index out of range gives null, -1 or an empty name instead of failing.
    return m_list->Count();
}

Animatable* TVWindow::GetAnim(int i)
{
    return m_list->IsValidRow(i) ? m_list->GetTrackItem(i).anim : nullptr;
}

Animatable* TVWindow::GetClient(int i)
{
    return m_list->IsValidRow(i) ? m_list->GetTrackItem(i).client : nullptr;
}

int TVWindow::GetSubNum(int i)
{
    return m_list->IsValidRow(i) ? m_list->GetTrackItem(i).subNum : -1;
}

void TVWindow::GetTrackName(int i, CStr& name)
{
    // With the controller type filter on, Name is asked to include the type, so plug-ins get the
    // same text as the label pane paints.
    name = m_list->IsValidRow(i) ? m_list->GetTrackItem(i).Name(TestTrackFilterFlag(TVF_CONTROLLER_TYPES, 0)) : "";
}

BOOL TVWindow::IsSelected(int i)
{
    return m_list->IsTrackRowSelected(i);
}

void TVWindow::SetSelect(int i, BOOL on)
{
    if (!m_list->IsValidRow(i))
        return;
    if (on)
        m_list->SelectTrackRow(i);
    else
        m_list->SetTrackItemSelected(i, false);
    InvalidateTrackRow(i);
}

Interval TVWindow::GetTimeRange()
{
    return Interval(timeRange[0], timeRange[1]);
}

// Only takes the plug-in off the list, so it gets no more calls from the view. It is not deleted,
// and its forwarder stays listed until the view's destructor detaches it.
void TVWindow::RemoveUtility(TrackViewUtility* plugin)
{
    m_plugins.erase(std::remove(m_plugins.begin(), m_plugins.end(), plugin), m_plugins.end());
}

// ---- painting ----

namespace {

COLORREF LabelColour(DWORD id)
{
    IColorManager* colours = GetColorManager();
    // Without a colour manager, every ID gives the system's window text colour.
    return colours ? colours->GetColor(ColorId(id)) : GetSysColor(COLOR_WINDOWTEXT);
}

// Fills the rectangle with the highlight colour, pen and brush.
void FillLabelHighlight(HDC dc, const RECT& area)
{
    const COLORREF colour = LabelColour(kLabelHighlightColour);
    // Rectangle draws its outline with the pen and its inside with the brush, so both take the
    // highlight colour to leave no visible border. The right and bottom edges of the area are not
    // painted.
    HPEN pen = CreatePen(PS_SOLID, 1, colour);
    HBRUSH brush = CreateSolidBrush(colour);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    Rectangle(dc, area.left, area.top, area.right, area.bottom);
    // The old objects go back first, because a pen or brush must not be deleted while it is
    // selected into a device context.
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(pen);
    DeleteObject(brush);
}

// Every other pixel, black, on the same grid for every line, so that
// lines that meet or overlap keep the pattern.
void DottedLine(HDC dc, int x0, int y0, int x1, int y1)
{
    // Meant for horizontal and vertical lines, where one of the loops runs once; a slanted pair of
    // points would fill the whole rectangle between them. Both end points are included. From (4,
    // 10) to (7, 10), the pixels at x = 4 and x = 6 are set, as their sums 14 and 16 are even.
    for (int x = std::min(x0, x1); x <= std::max(x0, x1); ++x) {
        for (int y = std::min(y0, y1); y <= std::max(y0, y1); ++y) {
            if (((x + y) & 1) == 0)
                SetPixel(dc, x, y, RGB(0, 0, 0));
        }
    }
}

// The top of the last row painted at each depth, from which a deeper
// row's tree line comes down.
class LabelTreeTops {
  public:
    // All depths start at the top of the first row, which lies above the pane when the view is
    // scrolled. Entry 0 keeps this value, since Next stores tops for depth 1 and deeper only.
    explicit LabelTreeTops(int startY) { m_tops.fill(startY); }
    // Notes a row's top; answers where its line starts (just under its
    // parent's box), or -1 for a row without a line.
    int Next(int depth, int y)
    {
        // Rows outside depths 1 to 39 get no vertical line, but their depth is still noted for the
        // gap test of the next row.
        if (depth < 1 || depth >= kDepths) {
            m_lastDepth = depth;
            return -1;
        }
        // Overwrites the top of the row before it at this depth, so a deeper row that follows
        // hangs from the nearest one above.
        m_tops[static_cast<size_t>(depth)] = y;
        int level = depth;
        // A row more than one level below the last had its parent filtered
        // out: its line comes from the row above.
        if (m_lastDepth < depth - 1 && depth > 1) {
            // With a last depth of 1 and a row of depth 3, the missing depth 2 takes this row's
            // top and the line starts at the depth 1 row. A further row of depth 3 then finds a
            // sensible entry for depth 2.
            m_tops[static_cast<size_t>(depth - 1)] = y;
            --level;
        }
        m_lastDepth = depth;
        // Half of row height plus box size is the bottom edge of a box centred in its row, the
        // same sum PaintLabels uses for the box.
        return m_tops[static_cast<size_t>(level - 1)] + (kTrackRowHeight + kBoxSize) / 2;
    }

  private:
    static constexpr int kDepths = 40;
    std::array<int, kDepths> m_tops{};
    int m_lastDepth = 0;
};

} // namespace

// A name is refused when the filter does not accept the track or gives a non-zero TextColor for
// it. Without a filter all names take the normal colour.
COLORREF TVWindow::LabelNameColour(const TrackItem& row) const
{
    if (selectFilter && (!selectFilter->SelectTrack(row.anim, row.client, row.subNum) ||
                         selectFilter->TextColor(row.anim, row.client, row.subNum)))
        return LabelColour(kLabelRefusedColour);
    return LabelColour(kLabelTextColour);
}

void TVWindow::PaintLabels(HDC dc, const RECT& client, int view)
{
    // WM_ERASEBKGND is answered without drawing, so this fill is the only thing that clears the
    // old labels.
    FillRect(dc, &client, GetTrackViewLabelBrush());
    SetBkMode(dc, TRANSPARENT);
    HGDIOBJ font = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    const bool withType = TestTrackFilterFlag(TVF_CONTROLLER_TYPES, 0);
    const int count = m_list->Count();
    const bool treeLines = ShowsLabelTree();
    int y = -kTrackRowHeight * m_rowPos[view];
    LabelTreeTops tops(y);
    // The height of the current row is added before the index moves on; with the two steps
    // swapped, y would advance by the next row's height.
    for (int i = 0; i < count && y < client.bottom; y += kTrackRowHeight * m_list->GetTrackItem(i).Lines(), ++i) {
        const TrackItem& row = m_list->GetTrackItem(i);
        // Rows above the window still leave their tops for the lines below.
        const int lineTop = tops.Next(row.depth, y);
        // Only the first line of a row is tested, because box, icon and name all stand there, even
        // in a row several lines high.
        if (y + kTrackRowHeight <= 0)
            continue;
        const LabelRowPlace place = PlaceLabelRow(row);
        const int indent = place.indent;
        const bool boxed = place.boxed;
        if (treeLines && row.depth > 0) {
            // From the middle of the parent's box down and across to this
            // row's box, or its icon when it has none.
            const int lineX = indent - kTrackIndent + kBoxSize / 2, lineY = y + (kTrackRowHeight - 1) / 2;
            // Stops one pixel short of the box or icon. The vertical part is left out when lineTop
            // is -1.
            DottedLine(dc, lineX, lineY, (boxed ? indent : place.iconX) - 1, lineY);
            if (lineTop >= 0)
                DottedLine(dc, lineX, lineTop, lineX, lineY);
        }
        if (boxed) {
            // The open box: minus while any entry is open.
            RECT box = {indent, y + (kTrackRowHeight - kBoxSize) / 2, indent + kBoxSize,
                        y + (kTrackRowHeight + kBoxSize) / 2};
            FrameRect(dc, &box, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
            const int midY = (box.top + box.bottom) / 2, midX = (box.left + box.right) / 2;
            MoveToEx(dc, box.left + 2, midY, nullptr);
            LineTo(dc, box.right - 2, midY);
            // The second stroke turns the minus into a plus, and is drawn only when neither the
            // children nor the sub-tracks are open.
            if (!(row.flags & (kTrackItemChildrenOpen | kTrackItemSubsOpen))) {
                MoveToEx(dc, midX, box.top + 2, nullptr);
                LineTo(dc, midX, box.bottom - 2);
            }
        }
        const int iconX = place.iconX, iconY = y + (kTrackRowHeight - kIconSize) / 2;
        // A node selected in the scene, a selected curve, a material being
        // edited and the command panel's edited object or modifier are
        // marked behind their icons.
        if (row.IsNodeSelected() || m_list->IsCurveItemSelected(i) || row.IsEditedMaterial() ||
            ((row.IsObject() || row.IsModifier()) && TaskIsEditedObject(static_cast<BaseObject*>(row.anim))))
            FillLabelHighlight(dc, {iconX, iconY, iconX + kIconSize, iconY + kIconSize});
        ImageList_Draw(GetTrackViewTrackIcons(), TrackIconIndex(row), dc, iconX, iconY, ILD_TRANSPARENT);
        const int textX = iconX + kIconSize + 2;
        CStr name = row.Name(withType);
        RECT text = {textX, y, client.right, y + kTrackRowHeight};
        if (row.IsSelected()) {
            // The bar behind a selected name is as wide as its text plus two pixels on each side,
            // not as wide as the pane.
            SIZE size = {};
            GetTextExtentPoint32A(dc, name.data(), name.Length(), &size);
            FillLabelHighlight(dc, {textX - 2, y, textX + size.cx + 2, y + kTrackRowHeight});
            SetBkMode(dc, OPAQUE);
            SetBkColor(dc, LabelColour(kLabelHighlightColour));
            SetTextColor(dc, LabelColour(kLabelSelectedTextColour));
        } else {
            // The mode has to be set back here, as an earlier selected row may have left the
            // device context OPAQUE.
            SetBkMode(dc, TRANSPARENT);
            SetTextColor(dc, LabelNameColour(row));
        }
        // DT_NOPREFIX keeps an ampersand in a track name from turning into an underline.
        DrawTextA(dc, name.data(), -1, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    SelectObject(dc, font);
    // The edge lines stand over rows scrolled left; a view of labels alone
    // (the pick dialogs') has none.
    if (!m_labelOnly) {
        const struct {
            int x;
            COLORREF colour;
        } edges[] = {{0, LabelColour(kLabelEdgeColour)}, {1, RGB(0, 0, 0)}};
        for (const auto& edge : edges) {
            HPEN pen = CreatePen(PS_SOLID, 1, edge.colour);
            HGDIOBJ oldPen = SelectObject(dc, pen);
            MoveToEx(dc, edge.x, client.top, nullptr);
            LineTo(dc, edge.x, client.bottom);
            SelectObject(dc, oldPen);
            DeleteObject(pen);
        }
    }
}

bool TVWindow::ShowsLabelTree()
{
    // Tree lines and indents need the hierarchy filter on and the filter for selected tracks off.
    return TestTrackFilterFlag(TVF_HIERARCHY, 1) && !TestTrackFilterFlag(TVF_SELECTED_TRACKS, 0);
}

// A list of chosen tracks alone is flat and has nothing to open: its rows
// show no boxes, and their icons start where the boxes would.
TVWindow::LabelRowPlace TVWindow::PlaceLabelRow(const TrackItem& row)
{
    LabelRowPlace place;
    // With no sideways scroll, a row of depth 0 has its box from 4 up to 13, its icon at 4 + 9 + 2
    // = 15 and its name at 15 + 16 + 2 = 33. Each level adds kTrackIndent, and the scroll position
    // moves all of it left. Painting and hit testing both use this place, so they cannot drift
    // apart.
    place.indent = (ShowsLabelTree() ? row.depth : 0) * kTrackIndent + 4 - m_labelPos;
    const bool boxes = !TestTrackFilterFlag(TVF_SELECTED_TRACKS, 0);
    place.boxed = boxes && (row.HasSubTracks() || (row.anim && row.anim->NumChildren() > 0));
    place.iconX = place.indent + (boxes ? kBoxSize + 2 : 0);
    return place;
}

// Tests from right to left. With the box at 4, x from 31 on is the name, 15 to 30 the icon and 5
// to 11 the box. The name has no right end: blank space behind it counts as the name too.
TVWindow::LabelPart TVWindow::LabelRowPart(int row, int x)
{
    const LabelRowPlace place = PlaceLabelRow(m_list->GetTrackItem(row));
    if (x >= place.iconX + kIconSize)
        return LabelPart::Name;
    if (x >= place.iconX)
        return LabelPart::Icon;
    // Exactly on a box's edge is on no part of the row; so is a row without a box.
    if (place.boxed && x > place.indent && x < place.indent + kBoxSize - 1)
        return LabelPart::Box;
    return LabelPart::None;
}

namespace {

bool HasControllerCurve(const TrackItem& row)
{
    return row.anim && row.anim->GetInterface(I_CONTROL) != nullptr;
}

// The undo label of a selection made by a click.
constexpr int kLabelSelectUndoText = 10007;
constexpr int kLabelRedrawViews = 2;

} // namespace

// A click below the rows or on no part of a row starts a pan; a box opens or closes entries; an
// icon goes to OnLabelIconClick; a name changes the selection. The row and part are settled first,
// so only a name click reaches the selection code at the end.
void TVWindow::OnLabelClick(int view, int x, int y, WPARAM keys)
{
    const int row = RowAt(y, view);
    if (row < 0) {
        // A click on empty space clears the selection, but with Ctrl held it is kept, and the pan
        // starts either way.
        if (!(keys & MK_CONTROL))
            m_list->DeselectAllTracks();
        BeginLabelPan(m_labelPanes[view], view, x, y, WM_LBUTTONUP);
        return;
    }
    const TrackItem& item = m_list->GetTrackItem(row);
    LabelPart part = LabelRowPart(row, x);
    // The curve mode selects curves with their rows, so the icon of a row
    // that has a curve of its own acts as its name.
    if (part == LabelPart::Icon && editMode == kEditCurvesMode &&
        (item.IsUnassignedParam() || HasControllerCurve(item)))
        part = LabelPart::Name;
    switch (part) {
    case LabelPart::None:
        BeginLabelPan(m_labelPanes[view], view, x, y, WM_LBUTTONUP);
        return;
    case LabelPart::Box:
        // The open box toggles the node's children, else the sub-tracks.
        if (item.IsNode() && !(keys & MK_SHIFT) && item.anim->NumChildren() > 0)
            m_list->ToggleTrackTreeEntry(row, 0);
        else
            m_list->ToggleTrackTreeEntry(row, 1);
        // Opening or closing an entry changes the number of lines, so the scroll ranges must
        // follow before the panes are painted.
        UpdateTrackViewScrollRanges();
        InvalidateLabelPanes();
        InvalidateKeyPanes();
        return;
    case LabelPart::Icon:
        OnLabelIconClick(row, keys);
        return;
    case LabelPart::Name:
        break;
    }
    // Asked only for names, so boxes and icons keep working while a pick mode runs.
    if (!PickModeTakesRow(row))
        return;
    const bool ctrl = (keys & MK_CONTROL) != 0;
    const bool shift = (keys & MK_SHIFT) != 0;
    // The mouse message carries Ctrl and Shift in its flags but not Alt, so Alt is read from the
    // keyboard state.
    const bool alt = (GetKeyState(VK_MENU) & 0x8000) != 0;
    if (!ctrl && !shift)
        m_list->DeselectAllTracks();
    // False only for Ctrl without Alt on a row already selected, which takes the row out. Ctrl
    // with Alt selects it even so. A plain click has just cleared the selection and therefore
    // always selects.
    const bool select = !(ctrl && m_list->IsTrackRowSelected(row) && !alt);
    m_list->ClickSelectTrack(row, select, shift, alt);
    if (editMode == kEditCurvesMode && m_list->IsTrackRowSelected(row)) {
        // The curve mode selects the curves the rows show as well.
        ClickRowCurve(row, ctrl, shift);
    }
    // The buttons, and the holder told through them, follow the selection.
    UpdateTrackViewButtons();
    InvalidateLabelPanes();
    InvalidateKeyPanes();
}

// While a pick mode runs (a parameter wiring, say), it decides whether a
// name's track may be chosen.  A float or point3 parameter without a
// controller gets its default one first, so that there is a track to offer.
bool TVWindow::PickModeTakesRow(int row)
{
    Interface* core = GetCOREInterface();
    PickModeCallback* pick = core ? core->GetCurPickCallback() : nullptr;
    if (!pick)
        return true;
    // A copy, unlike the references used elsewhere, so the values read here hold even if making a
    // controller changes the list.
    const TrackItem item = m_list->GetTrackItem(row);
    Animatable* anim = item.anim;
    if (item.IsUnassignedParam()) {
        // A client that is not a parameter block gives kind 0, so no controller is made and the
        // row's own animatable is offered.
        auto* block = dynamic_cast<ParamBlock*>(item.client);
        const SClass_ID kind = block ? block->ParamControllerSuperClass(item.subNum) : 0;
        if (kind == CTRL_FLOAT_CLASS_ID || kind == CTRL_POINT3_CLASS_ID)
            anim = GetOrCreateRowController(row);
    }
    return pick->PickAnimatable(anim) != FALSE;
}

// toggle wins over range. A plain click first clears the other curves, while a range click keeps
// them and extends the choice to this row.
void TVWindow::ClickRowCurve(int row, bool toggle, bool range)
{
    if (toggle) {
        m_list->ClickSelectCurve(row, !m_list->IsCurveItemSelected(row), false);
    } else {
        if (!range)
            m_list->DeselectAllCurves();
        m_list->ClickSelectCurve(row, true, range);
    }
    InvalidateTrackViewPanes(kKeyPane0 | kKeyPane1, false);
}

// An icon acts on what its row shows: a node is selected in the scene, a
// material or map opens in the material editor, an object or modifier in
// the command panel; in the curve mode it selects the row's curve, in the
// keys mode the row's client acts.
void TVWindow::OnLabelIconClick(int row, WPARAM keys)
{
    const TrackItem& item = m_list->GetTrackItem(row);
    const bool ctrl = (keys & MK_CONTROL) != 0;
    const bool shift = (keys & MK_SHIFT) != 0;
    // Zero for a row without an animatable, which matches neither of the super classes tested
    // below.
    const SClass_ID super = item.anim ? item.anim->SuperClassID() : 0;
    if (item.IsNode()) {
        INode* node = static_cast<INode*>(item.anim);
        // The root node cannot be selected. While the view lists selected objects only, a plain or
        // Shift click is ignored as well; Ctrl still works there, to take a node out.
        if (node->IsRootNode() || (TestTrackFilterFlag(TVF_SELECTED_OBJECTS, 0) && !ctrl))
            return;
        // Clearing the old selection and making the new one fall between Begin and Accept, so a
        // single undo brings back both.
        theHold.Begin();
        if (ctrl) {
            m_list->ClickSelectNode(row, !item.IsNodeSelected(), false);
        } else {
            if (!shift)
                m_list->ClearTrackNodeSelection();
            m_list->ClickSelectNode(row, true, shift);
        }
        theHold.Accept(getResMgr()->getString(kLabelSelectUndoText));
        RedrawViews(CmdGetTime(), kLabelRedrawViews);
        InvalidateLabelPanes();
        return;
    }
    if (super == MATERIAL_CLASS_ID || super == TEXMAP_CLASS_ID) {
        MtlEditorShowTrackViewRow(CachedHandle(), row);
        return;
    }
    if (item.IsObject() || item.IsModifier()) {
        INode* hint = nullptr;
        // Climbs from the row to the nearest node above it. The same object can belong to several
        // nodes, and this one tells the command panel which is meant; it stays null when no parent
        // row is a node.
        for (int i = GetParentRow(row); i >= 0 && !hint; i = GetParentRow(i)) {
            if (m_list->GetTrackItem(i).IsNode())
                hint = static_cast<INode*>(m_list->GetTrackItem(i).anim);
        }
        TaskSetCurEditObject(static_cast<BaseObject*>(item.anim), hint);
        InvalidateLabelPanes();
        return;
    }
    if (editMode == kEditCurvesMode) {
        ClickRowCurve(row, ctrl && item.IsSelected() && (item.IsUnassignedParam() || HasControllerCurve(item)), shift);
        InvalidateLabelPanes();
        return;
    }
    if (editMode == kEditKeysMode && item.client) {
        // The client's action answers nothing, so the step is always kept
        // (an empty step undoes nothing).
        theHold.Begin();
        item.client->SubAnimIconAction(item.subNum);
        theHold.Accept(getResMgr()->getString(kLabelSelectUndoText));
        RedrawViews(CmdGetTime(), kLabelRedrawViews);
    }
}

// Windows sends a normal press before the double click, so OnLabelClick has already run for this
// place. A node is thus selected in the scene before its children are added, and a name is
// normally selected before the test below. The message to the window's parent carries the pane in
// its lParam.
void TVWindow::OnLabelDoubleClick(HWND pane, int view, int x, int y)
{
    const int row = RowAt(y, view);
    if (row < 0)
        return;
    const TrackItem& item = m_list->GetTrackItem(row);
    if (LabelRowPart(row, x) == LabelPart::Icon) {
        // A node's icon selects the node's children as well.
        INode* node = item.IsNode() ? static_cast<INode*>(item.anim) : nullptr;
        if (node && !node->IsRootNode())
            SelectChildrenCommand();
        return;
    }
    // A chosen row's double click answers a pick dialog holding the view.
    if (m_list->IsTrackRowSelected(row))
        SendMessageA(GetParent(m_window), kLabelDoubleClickMessage, 0, reinterpret_cast<LPARAM>(pane));
}

// Keeps where the pan began, so each move is worked out from the press and no rounding adds up.
// upMessage is both the button message that ends the pan and the mark that one is running: zero
// means none.
void TVWindow::BeginLabelPan(HWND pane, int view, int x, int y, UINT upMessage)
{
    m_labelPan.upMessage = upMessage;
    m_labelPan.view = view;
    m_labelPan.start = {x, y};
    m_labelPan.startRow = m_rowPos[view];
    m_labelPan.startLabel = m_labelPos;
    SetCapture(pane);
}

void TVWindow::MoveLabelPan(int x, int y)
{
    const LabelPan pan = m_labelPan;
    const int line = pan.startRow - (y - pan.start.y) / kTrackRowHeight;
    if (line != m_rowPos[pan.view])
        OnScroll(SB_THUMBTRACK, line, m_rowScrolls[pan.view]);
    // Sideways the pan goes by pixels: from label position 10, a drag from x = 100 to x = 80 gives
    // 30. Nothing is scrolled while the position stays the same.
    const int label = pan.startLabel + (pan.start.x - x);
    if (label != m_labelPos)
        OnScroll(SB_THUMBTRACK, label, m_labelScroll);
}

void TVWindow::EndLabelPan()
{
    if (!m_labelPan.upMessage)
        return;
    // Cleared before the capture is released, because ReleaseCapture sends WM_CAPTURECHANGED at
    // once. The test below leaves a capture held by another window alone.
    m_labelPan.upMessage = 0;
    if (GetCapture() == m_labelPanes[m_labelPan.view])
        ReleaseCapture();
}

// The menu of the row under the click: a node's with child nodes, a
// track's without sub-tracks, the other rows'.  Entries the row cannot
// take are greyed first.
void TVWindow::OnLabelRightClick(int view, int x, int y)
{
    const int row = RowAt(y, view);
    if (row < 0)
        return;
    const TrackItem& item = m_list->GetTrackItem(row);
    const bool node = item.IsNode();
    const bool children = node && item.anim->NumChildren() > 0;
    // A node counts as having sub-tracks whatever its row says, so a node without children gets
    // the last menu below and not the one for plain tracks.
    const bool subTracks = node || item.HasSubTracks();
    HMENU menu = GetTrackViewMenu();
    if (menu) {
        // By command, a menu changes only the first entry it finds; the
        // pop-ups share their entries, so each is changed.
        auto enable = [menu](UINT command, bool on) {
            for (int i = 0; i < GetMenuItemCount(menu); ++i) {
                if (HMENU popup = GetSubMenu(menu, i))
                    EnableMenuItem(popup, command, MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED));
            }
        };
        enable(kLabelMenuProperties, CanEditTrackProperties());
        enable(kLabelMenuExpandObjects, children);
        enable(kLabelMenuCollapseObjects, children);
        enable(kLabelMenuExpandTracks, subTracks);
        enable(kLabelMenuCollapseTracks, subTracks);
        enable(kLabelMenuExpandAll, subTracks || children);
        enable(kLabelMenuCollapseAll, subTracks || children);
        enable(kLabelMenuSelectAll, multiSelect);
        enable(kLabelMenuInvert, multiSelect);
    }
    // Mouse positions are relative to the pane, while the menus are placed by screen position.
    POINT screen = {x, y};
    ClientToScreen(m_labelPanes[view], &screen);
    if (children)
        ShowControllerMenu(screen.x, screen.y, row);
    else if (!subTracks)
        ShowTrackMenu(screen.x, screen.y);
    else
        ShowNodeMenu(screen.x, screen.y, row);
}

// ---- window procedures ----

LRESULT TVWindow::OnViewMessage(HWND, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_SIZE:
        // A minimised window has no room to lay out; the panes keep their places until it is
        // restored.
        if (wp != SIZE_MINIMIZED) {
            LayoutTrackView();
            InvalidateTrackViewPanes(kAllPanes, false);
            InvalidateRect(m_window, nullptr, FALSE);
        }
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(m_window, &ps);
        PaintCornerBox(dc);
        EndPaint(m_window, &ps);
        return 0;
    }
    case WM_VSCROLL:
    case WM_HSCROLL:
        // The cast to short keeps a negative position negative, and limits what a scroll message
        // can carry to 32767. lParam names the bar, which tells OnScroll what to move.
        OnScroll(LOWORD(wp), static_cast<short>(HIWORD(wp)), reinterpret_cast<HWND>(lp));
        return 0;
    case WM_COMMAND:
        OnCommand(HIWORD(wp), LOWORD(wp), lp);
        return 0;
    case WM_NOTIFY:
        OnToolbarNotify(reinterpret_cast<NMHDR*>(lp));
        return 0;
    case kStatusEditConfirmedMessage:
        StatusEditConfirmed(static_cast<int>(wp));
        return 0;
    case WM_NEXTDLGCTL:
        MoveStatusFocus(wp != 0);
        return 1;
    case WM_MOUSEACTIVATE:
        SetTrackViewActive(true);
        // Activates the window and still lets the click through, so the same press also acts in
        // the pane.
        return MA_ACTIVATE;
    case WM_MOUSEWHEEL:
        OnWheel(GET_WHEEL_DELTA_WPARAM(wp));
        return 1;
    case kRefreshStatusMessage:
        // Cleared before the refresh, so a selection made while it runs can post a new one. If
        // posting failed earlier, the flag stayed false and the next selection tries again.
        m_statusRefreshPosted = false;
        RefreshStatusEdits();
        return 0;
    case kFitTimeAxisMessage:
        if (m_ruler)
            m_ruler->FitTimeAxis(FlyOffEntry(kFitTimeAxisButton));
        return 0;
    default:
        return DefWindowProcA(m_window, msg, wp, lp);
    }
}

// BeginPaint and EndPaint must enclose the painting even if nothing is drawn, since they mark the
// area as painted. The painter gets the whole client area, and Windows clips it to what needs
// repainting.
void TVWindow::PaintPane(HWND pane, int view, void (TVWindow::*paint)(HDC, const RECT&, int))
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(pane, &ps);
    RECT rc;
    GetClientRect(pane, &rc);
    (this->*paint)(dc, rc, view);
    EndPaint(pane, &ps);
}

LRESULT TVWindow::OnLabelMessage(HWND pane, UINT msg, WPARAM wp, LPARAM lp)
{
    // A pane that is not found gives a negative view, which is raised to 0 so that it can serve as
    // an index.
    const int view = std::max(0, ViewOfPane(pane));
    switch (msg) {
    case WM_PAINT:
        PaintPane(pane, view, &TVWindow::PaintLabels);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_LBUTTONDOWN:
        SetTrackViewActive(true);
        OnLabelClick(view, GET_X_LPARAM(lp), GET_Y_LPARAM(lp), wp);
        return 0;
    case WM_RBUTTONDOWN:
        SetTrackViewActive(true);
        OnLabelRightClick(view, GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
        return 0;
    case WM_LBUTTONDBLCLK:
        OnLabelDoubleClick(pane, view, GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
        return 0;
    case WM_MBUTTONDOWN:
        SetTrackViewActive(true);
        // The middle button pans from anywhere in the pane, on rows too, and leaves the selection
        // alone.
        BeginLabelPan(pane, view, GET_X_LPARAM(lp), GET_Y_LPARAM(lp), WM_MBUTTONUP);
        return 0;
    case WM_MOUSEMOVE:
        if (m_labelPan.upMessage)
            MoveLabelPan(GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
        return 0;
    case WM_SETCURSOR: {
        // The arrow over the rows, the pan cursor where a press would pan.
        POINT at{};
        // Outside the client area, or when the position cannot be read, the default handling picks
        // the cursor.
        if (LOWORD(lp) != HTCLIENT || !GetCursorPos(&at) || !ScreenToClient(pane, &at))
            return DefWindowProcA(pane, msg, wp, lp);
        HCURSOR pan = GetTrackViewCursor(TrackViewCursor::Pan);
        SetCursor(RowAt(at.y, view) < 0 && pan ? pan : LoadCursor(nullptr, IDC_ARROW));
        return TRUE;
    }
    case WM_LBUTTONUP:
    case WM_MBUTTONUP:
        // Only the button that began the pan ends it; a middle release during a left pan is
        // ignored.
        if (msg == m_labelPan.upMessage)
            EndLabelPan();
        return 0;
    case WM_CAPTURECHANGED:
        // The capture can be lost without a button release, for instance to another window.
        // Without this, later mouse moves would go on panning.
        m_labelPan.upMessage = 0;
        return 0;
    case WM_MOUSEWHEEL:
        return OnViewMessage(m_window, msg, wp, lp);
    default:
        return DefWindowProcA(pane, msg, wp, lp);
    }
}

LRESULT TVWindow::OnKeyMessage(HWND pane, UINT msg, WPARAM wp, LPARAM lp)
{
    const int view = std::max(0, ViewOfPane(pane));
    switch (msg) {
    case WM_PAINT:
        // Without a painter the pane must still be validated, or Windows would send WM_PAINT again
        // and again.
        if (m_trackPanes[view])
            m_trackPanes[view]->OnMessage(msg, wp, lp);
        else
            ValidateRect(pane, nullptr);
        m_bufferReset = false;
        return 0;
    case WM_MOUSEWHEEL:
        return OnViewMessage(m_window, msg, wp, lp);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MOUSEMOVE:
    case WM_KEYDOWN:
    case WM_CAPTURECHANGED:
    case WM_MOUSE_CANCEL_INTERACTION:
        // The mouse manager gets these messages first and hands them to the procedures set for
        // each button. Most stop there; a lost capture and key presses go on to the pane's own
        // handler as well.
        if (m_mouse)
            m_mouse->MouseWinProc(pane, msg, wp, lp);
        if (msg == WM_CAPTURECHANGED || msg == WM_KEYDOWN)
            break;
        return 0;
    default:
        break;
    }
    return m_trackPanes[view] ? m_trackPanes[view]->OnMessage(msg, wp, lp) : DefWindowProcA(pane, msg, wp, lp);
}
