// One track view: a child window of class "TVWindow" holding two views
// (upper and lower), each a label pane (the rows' names) beside a key pane
// (their keys over time) with its row scroll bar, the splitters between
// them, the time ruler and the label, time and value scroll bars, over a
// track list.  Floating views live in a "TVPopUp" frame.
#pragma once

#include <animation/intern/TrackList.h>
#include <animation/intern/TrackViewLayout.h>

#include <orvane/AnimTrack.h>
#include <orvane/AppServices.h>
#include <orvane/services/TrackViewPlugin.h>

#include <tessal/IPoint2.h>

#include <memory>
#include <string>
#include <vector>

#include <windows.h>

class ICustButton;
class ICustToolbar;
class ITrackView;
class MouseManager;
struct TrackViewMouseProcs;
class TVSplitWindow;
class TVTrackWindow;
class TVTimeWindow;
class TrackViewRedrawHandler;
struct NotifyInfo;

// Construction flags.
constexpr DWORD kTrackViewViewportButton = 0x1;
constexpr DWORD kTrackViewNoFrame = 0x2;
constexpr DWORD kTrackViewShowsName = 0x4;
constexpr DWORD kTrackViewSecondary = 0x8;

// Sent to the parent when the view's activation changes (wParam: the
// parent message value).
constexpr UINT kTrackViewActivatedMessage = 0x768A;
// Fits the time axis to the range the zoom button's fly-off chose.
constexpr UINT kFitTimeAxisMessage = 0xBDA1;
constexpr int kFitTimeAxisButton = 1050;
// FitTimeAxis kinds: the animation range, or the keys of all rows.
constexpr int kFitTimeAxisToRange = 0;
constexpr int kFitTimeAxisToKeys = 1;
// Posted by a key edit: the status bar's edits fill again.
constexpr UINT kRefreshStatusMessage = WM_APP + 0x7A1;
// A status bar edit's text was confirmed with Enter (wParam: its id).
constexpr UINT kStatusEditConfirmedMessage = 0x6AD;
// Scene core notifications the view hears.
constexpr int kNotifyTimeUnitsChanged = 2;
constexpr int kNotifyNodeDeleted = 0x44;

// GetTrackTimeRange flags.
constexpr DWORD kTrackRangeSelectedOnly = 0x1;
constexpr DWORD kTrackRangeFromAnimation = 0x2;
constexpr DWORD kTrackRangeWithKeys = 0x4;

constexpr int kTrackRowHeight = 16;
constexpr int kTrackIndent = 16;

// Edit modes.
constexpr int kEditKeysMode = 0;
constexpr int kEditTimeMode = 1;
constexpr int kEditRangesMode = 2;
constexpr int kPositionRangesMode = 3;
constexpr int kEditCurvesMode = 4;

// InvalidateTrackViewPanes: which panes.
constexpr int kKeyPane0 = 0x1;
constexpr int kKeyPane1 = 0x2;
constexpr int kRulerPane = 0x4;
constexpr int kAllPanes = kKeyPane0 | kKeyPane1 | kRulerPane;

// Splitter orientations.
constexpr int kVerticalSplitter = 0;
constexpr int kHorizontalSplitter = 1;

// The heights of the bars the view keeps above and below its panes.
constexpr int kTrackViewToolbarHeight = 29;
constexpr int kTrackViewStatusHeight = 24;
constexpr int kTimeRulerHeight = 16;
// Timeline zoom never goes below this many pixels per tick.
constexpr float kMinTimeScale = 5e-7f;

// Ease and multiplier curve state of the selected rows.
constexpr int kNoEaseCurves = 0;
constexpr int kEaseCurvesEnabled = 1;
constexpr int kEaseCurvesDisabled = 2;
constexpr int kEaseCurvesMixed = 3;

// The rows the out-of-range dialog works on.
constexpr int kOutOfRangePlain = 0;
constexpr int kOutOfRangeEase = 1;
constexpr int kOutOfRangeMult = 2;

// HitTestKeys: the test area is the point's box or the given rectangle.
constexpr DWORD kHitTestPoint = 0x400;
constexpr DWORD kHitTestRect = 0x800;

// One row's keys hit by a test; records are linked, newest first.
struct TrackHitList {
    int row = -1;
    Animatable* anim = nullptr;
    Animatable* client = nullptr;
    TrackHitTab hits;
    TrackHitList* next = nullptr;
    int subCurve = 0;
    int subNum = 0;
};
// Frees a whole list.
void FreeTrackHitList(TrackHitList* list);

// One selected track in command 680's table.  Every member is pointer-sized,
// so a record is three machine words whatever the build.
struct TrackViewSelectionRecord {
    Animatable* anim = nullptr;
    Animatable* client = nullptr;
    INT_PTR subNum = 0;
};

// The selection lock's toggles ignore auto-repeat by the message time of the
// last toggle, one value for every view.  Tests replace the clock; null
// restores GetMessageTime.
using TrackViewMessageClock = LONG (*)();
void SetTrackViewMessageClock(TrackViewMessageClock clock);

// Forwards a plug-in's calls to its view while the view lives; afterwards
// it answers the host's neutral values.
class TrackViewPluginForwarder final : public TrackViewPluginHost {
  public:
    explicit TrackViewPluginForwarder(TrackViewPluginHost* view) : m_view(view) {}
    void Detach() { m_view = nullptr; }
    int NumTracks() override { return m_view ? m_view->NumTracks() : 0; }
    Animatable* GetAnim(int i) override { return m_view ? m_view->GetAnim(i) : nullptr; }
    Animatable* GetClient(int i) override { return m_view ? m_view->GetClient(i) : nullptr; }
    int GetSubNum(int i) override { return m_view ? m_view->GetSubNum(i) : -1; }
    void GetTrackName(int i, CStr& name) override
    {
        if (m_view)
            m_view->GetTrackName(i, name);
        else
            name = "";
    }
    BOOL IsSelected(int i) override { return m_view ? m_view->IsSelected(i) : FALSE; }
    void SetSelect(int i, BOOL on) override
    {
        if (m_view)
            m_view->SetSelect(i, on);
    }
    HWND GetHWnd() override { return m_view ? m_view->GetHWnd() : nullptr; }
    int GetEditMode() override { return m_view ? m_view->GetEditMode() : 0; }
    Interval GetTimeRange() override { return m_view ? m_view->GetTimeRange() : NEVER; }
    BOOL IsSubtreeMode() override { return m_view ? m_view->IsSubtreeMode() : FALSE; }
    Animatable* GetRootAnim() override { return m_view ? m_view->GetRootAnim() : nullptr; }
    void RemoveUtility(TrackViewUtility* u) override
    {
        if (m_view)
            m_view->RemoveUtility(u);
    }
    virtual ~TrackViewPluginForwarder() = default;

  private:
    TrackViewPluginHost* m_view;
};

class TVWindow final : public TrackListView, public TrackViewPluginHost {
  public:
    // Takes a tree-entry slot; callers check CanOpenTrackView first.
    TVWindow(Animatable* root, HWND parent, DWORD flags, int parentMessageValue, TrackViewLayout* record);
    ~TVWindow();
    TVWindow(const TVWindow&) = delete;
    TVWindow& operator=(const TVWindow&) = delete;

    HWND Window() const { return m_window; }
    // Index 0 the upper view, 1 the lower.
    HWND LabelPane(int view = 0) const { return m_labelPanes[view]; }
    HWND KeyPane(int view = 0) const { return m_keyPanes[view]; }
    TVTrackWindow* TrackPane(int view = 0) const { return m_trackPanes[view].get(); }
    HWND RowScroll(int view) const { return m_rowScrolls[view]; }
    HWND ValueScroll(int view) const { return m_valueScrolls[view]; }
    HWND LabelScroll() const { return m_labelScroll; }
    HWND TimeScroll() const { return m_timeScroll; }
    HWND Splitter(int orientation) const;
    HWND TimeRulerWindow() const;
    TVTimeWindow& TimeRuler() { return *m_ruler; }
    // The view whose label pane shows a window, or -1.
    int ViewOfPane(HWND pane) const;
    int CurrentView() const { return currentView; }
    TrackList& GetTrackList();
    DWORD Flags() const { return m_flags; }
    bool HasNoFrame() const { return (m_flags & kTrackViewNoFrame) != 0; }
    bool IsActive() const { return m_active; }

    void SetTrackViewActive(bool on);
    void SetTrackViewRoot(Animatable* anim, Animatable* client, int subNum);
    void SetLabelOnlyMode(bool on);
    bool LabelOnly() const { return m_labelOnly; }
    void MoveTrackViewTimeCursor(TimeValue t);
    TimeValue TimeCursor() const { return m_timeCursor; }
    // The current view's first line.
    int TopRow() const { return m_rowPos[currentView]; }
    // Both views scroll to the line, as thumb-track messages.
    void SetTopRow(int line);
    // The row under a label pane point, or -1.
    int RowAt(int y, int view = 0);
    void ExpandTracks();
    // Takes ownership of the cached handle made for this view.
    ITrackView* CachedHandle();
    void SetOwningHandle(ITrackView* handle) { m_owningHandle = handle; }
    // The record goes (a scene load or reset): the view keeps its settings
    // without one.
    void DetachRecord()
    {
        m_record = nullptr;
        layout = nullptr;
    }
    // A record of the view's own (embedded views on the reserved entry).
    void AdoptRecord(std::unique_ptr<TrackViewLayout> record) { m_ownedRecord = std::move(record); }
    void ForgetOwningHandle() { m_owningHandle = nullptr; }
    void AddPlugin(TrackViewUtility* plugin);
    // Dialog 212: a track view utility chosen from the installed classes
    // joins the view.
    void OpenTrackViewPlugin();
    // Dialog 113 edits the filter words and the hidden controller classes.
    void ShowTrackViewFilterDialog();
    // Renames the layout; the name field and the frame's title follow.
    void SetTrackViewName(const char* name);
    // The name field and the frame's title show the layout's name.
    void ShowTrackViewName();

    // Layout, scrolling and zoom (TrackViewLayoutPanes.cpp).
    void LayoutTrackView();
    void UpdateTrackViewScrollRanges();
    // A splitter was dropped at x (vertical bar) or y (horizontal bar).
    void SplitterDragged(int orientation, int position);
    // Key pane pixels: the time under the cursor line is one pixel right.
    int TimeToPixel(TimeValue t) const;
    TimeValue PixelToTime(int x) const;
    int TimeOrigin() const;
    void SetTimeOrigin(int origin);
    float GetValueSpan(int view);
    void SetValueSpan(int view, float span);
    int GetValueScrollOffset(int view);
    void SetValueScrollOffset(int view, int offset);
    int GetRowScrollPos(int view) const { return m_rowPos[view]; }
    bool IsRowVisible(int row);
    TimeValue SnapTime(TimeValue t) const;
    void SetTimeRange(TimeValue a, TimeValue b);
    // kKeyPane0, kKeyPane1, kRulerPane.
    void InvalidateTrackViewPanes(int panes, bool erase);
    bool PaneValid(int pane) const { return m_paneValid[pane]; }
    void SetPaneValid(int pane, bool valid) { m_paneValid[pane] = valid; }
    bool BufferReset() const { return m_bufferReset; }
    void OnScroll(int code, int position, HWND bar);
    void OnWheel(int delta);

    // Assign Controller (AssignController.cpp): the selected rows take new
    // controllers of one class the user picks; with refreshMotion the
    // Motion task lets go of its controller around the change.
    bool CanAssignControllerToSelection();
    void AssignControllerToSelection(bool refreshMotion);
    // The view's command dispatcher (TrackViewCommands.cpp): acts on the
    // low 16 bits of `id`; `table` is read by command 680 only, as a
    // Tab<TrackViewSelectionRecord>*.
    void OnCommand(int notification, int id, LPARAM table);
    // Moves the selected keys by one frame, one undo step.
    void NudgeKeys(bool backwards);

    // Status bar and button states (TrackViewStatusBar.cpp).
    // Enables each tool by whether its operation can act on the selection,
    // then tells the parent (0x3401) and the plug-ins.
    void UpdateTrackViewButtons();
    void SetSelectionLock(bool on);
    bool SelectionLocked() const { return selectionLocked != 0; }
    // The time-mode range flags from tools 410 and 420: 0, 1024, 2048 or
    // 3072.
    DWORD GetKeyCopyFlags();

    void UpdateTimeRangeButtons();
    void UpdatePropertiesButton();
    void UpdateSlideKeysButton();
    void SetModeToggleA(bool on);
    // Fills the time and value edits unless they are up to date.
    void RefreshStatusEdits();
    void InvalidateStatusEdits() { m_statusValid = false; }
    // An edit's text was confirmed with Enter (message 0x6AD).
    void StatusEditConfirmed(int controlId);
    // Tab among the edits 1070, 1080 and 1110.
    void MoveStatusFocus(bool backwards);
    bool CanEditTrackProperties();
    void EditTrackProperties(int row, TimeValue t, bool fromPointer);
    // The text id of the make-unique button's tip, by the kind of track
    // selected.
    int GetPropertiesTooltipId();

    // Edit modes and tools (TrackViewEditModes.cpp).
    void SetEditMode(int mode);
    // Ids 220, 230, 280, 340, 380, 390, 480 and 40324; others are ignored.
    void SetKeyTool(int id);
    // Kinds kPanTool to kZoomBothTool; the active kind again switches it
    // off.
    void SetNavigationTool(int kind);
    void CancelNavigationTool();
    void ReselectKeyTool();
    void UncheckKeyTools();
    int NavigationTool() const { return navigationTool; }
    // The remembered key tool of the current mode.
    int CurrentKeyTool() const;
    // What the left button runs in the key panes, and the tool or
    // navigation kind it runs with.
    enum class LeftButtonTool { KeySelection, ScaleTime, SelectTime, InsertTime, RangeBar, Pan, Zoom, ZoomRegion };
    LeftButtonTool InstalledLeftTool() const { return m_leftTool; }
    int InstalledLeftToolId() const { return m_leftToolId; }
    // With a text, shows it in the status field; without, the prompt of
    // the current tool.
    void UpdatePrompt(const char* text = nullptr);
    // The tooltip for a toolbar command, null for none.
    const char* ToolTipText(int command);
    // The text id of a tooltip (negative: the program's own text); 0 for
    // none.
    int ToolTipTextId(int command);
    int PromptTextId();
    HWND MainToolbar() const { return m_mainToolbar; }
    HWND StatusBar() const { return m_statusBar; }
    // A button of either bar, for tests and commands.
    bool HasTool(int id) const;
    bool IsButtonChecked(int id);
    void SetButtonCheck(int id, bool on);
    void EnableTool(int id, bool on);
    bool IsToolEnabled(int id);
    int FlyOffEntry(int id);
    void SetFlyOffEntry(int id, int entry);
    // Track operations (TrackViewOps.cpp), each with its enable rule.
    void AlignKeysToTime(TimeValue t);
    bool AreAllSelectedControllers();
    void RecoupleRangesToKeys();
    bool CanAddVisibilityTracks();
    void AddVisibilityTracks();
    bool CanDeleteVisibilityTracks();
    void DeleteVisibilityTracks();
    bool CanDeleteSelectedSubAnims();
    void DeleteSelectedSubAnims();
    void AddNoteTracks();
    bool IsLastSelectedNoteTrack();
    // Copy, paste and make unique (TrackViewTrackCopy.cpp).  Copy is
    // offered for one track: the last selected row must qualify.
    bool CanCopyTracks();
    void CopyTrackToClipboard();
    bool CanPasteTracks();
    // The paste dialog, then one undo step over the selected rows.
    void PasteTracks();
    bool CanMakeSelectedTracksUnique();
    // Beyond undo: the undo list goes afterwards.
    void MakeSelectedTracksUnique();
    // The text ids of the copy and paste buttons' tips.
    int GetCopyButtonTipText();
    int GetPasteButtonTipText();
    // Rows (TrackViewRowOps.cpp).
    // The nearest row above with a smaller depth, or -1.
    int GetParentRow(int row);
    // False, with nulls and 0, beyond the selected rows.
    bool GetSelectedTrack(int n, Animatable*& anim, Animatable*& client, int& subNum);
    void ToggleTreeEntryAndRepaint(int row, int kind);
    void RefreshForVisibility();
    // Scrolls the first row of a node selected in the scene to the top,
    // opening the tree down to it when no row shows one.
    void ShowSelectedTrack();
    // Opens the tree down to the track, selects it alone and scrolls it
    // three lines below the top; nothing when no row reaches it.
    void ZoomOnTrack(Animatable* client, int subNum);
    // A row's time range, or for a negative row the range of all rows
    // (kTrackRange flags).
    Interval GetTrackTimeRange(int row, DWORD flags);
    void BeginKeyClone();
    void EndKeyClone();
    void CancelKeyClone();
    int CountSelectedTracks();
    void GetSelectedTrackLists(Tab<Animatable*>& clients, Tab<Animatable*>& anims, Tab<int>& subNums);
    // The current key owner is the track whose key a mouse procedure hit
    // last; its selected key's time, else 0.
    void SetCurrentKeyOwner(Animatable* anim) { m_keyOwner = anim; }
    TimeValue GetCurrentKeyTime();
    // A parameter row whose block expects another kind of controller gets
    // a new one; the row's track otherwise.
    Animatable* GetOrCreateRowController(int row);
    void SetEaseCurvesEnabled(bool on);
    int GetEaseCurveState();
    // Out-of-range types and ease and multiplier curves of the selected
    // controllers (TrackViewCurveOps.cpp).  Kind: kOutOfRangePlain, _Ease,
    // _Mult.  The dialog's get and set work on the selected rows of
    // `outOfRangeKind`; -1 when their types differ or there are none.
    bool CanSetOutOfRange(int kind);
    bool CanApplyEaseOrMultCurve();
    bool CanDeleteEaseOrMultCurves();
    void ShowOutOfRangeTypesDialog(int kind);
    int GetSelectionOutOfRangeType(int side);
    void SetSelectionOutOfRangeType(int type, int side);
    void ApplyEaseOrMultCurve(bool multiplier);
    void DeleteEaseOrMultCurves();
    // The edit-time range's clips and key reduction
    // (TrackViewTimeClips.cpp).
    Interval EditTimeInterval() const;
    bool CanCopyTime();
    bool CanPasteTime();
    bool CanReduceKeys();
    void CopyTime();
    // One undo step each; the range collapses to its start.
    void CutTime();
    void PasteTime();
    // One super hold: a stop keeps the tracks reduced so far, a failure
    // undoes them all.
    void ReduceSelectedKeys();
    // Keys under a point (kHitTestPoint) or in a rectangle (kHitTestRect)
    // of a key pane; the list is the caller's to free.
    int HitTestKeys(HWND pane, const RECT& area, TrackHitList*& hits, DWORD flags);
    void SelectHitKeys(TrackHitList* hits, bool replace);
    void DeselectHitKeys(TrackHitList* hits, bool replace, bool keepEmpty);
    void ClearAllKeySelection();
    // Rows scroll by pixels / 16 lines from `position` (a pan).
    void ScrollViewRows(int view, int pixels, int position);
    // Near a key pane edge during a drag the time axis scrolls and the
    // pointer follows; the answer is the pixels scrolled.
    int AutoScrollDuringDrag(int x);
    void ResetTrackViewScroll();
    void MarkTimeLines(TimeValue a, TimeValue b, bool useCurrentKey);
    void DrawTimeLines(TimeValue a, TimeValue b, bool useCurrentKey);
    void RepaintTrackViewRanges();
    // The viewports redraw with every animated row's track telling its
    // dependents of the change.
    void RedrawViewsFromTrackView(TimeValue t, DWORD flags);
    // The context menus at a screen point; the chosen entry comes back as
    // the view's command.
    void ShowTrackMenu(int x, int y);
    void ShowFilterMenu();
    void ShowNodeMenu(int x, int y, int row);
    void ShowControllerMenu(int x, int y, int row);
    int MenuRow() const { return m_menuRow; }
    // The UI colours changed: every pane repaints from scratch.
    void RedrawAfterColourChange();

    // ---- the key panes' mouse procedures (TrackViewMouseProcs.h) ----
    MouseManager& Mouse() { return *m_mouse; }
    TrackViewMouseProcs& MouseProcs() { return *m_mouseProcs; }
    // Puts on the left button the procedure of a key tool (false for an
    // id that names none) or of a navigation tool.
    bool InstallKeyToolProc(int id);
    void InstallNavigationProc(int kind);
    // The text the status field shows.
    const std::string& Prompt() const { return m_prompt; }
    // Adds a key to the row at a key pane point (in the curve mode the
    // curve hit there) at the time under it; true, adding nothing, when no
    // row is there.
    bool AddKeyAtPoint(HWND pane, IPoint2 m);
    // The value under a key pane row of pixels in the curve mode.
    float ValueAtPixel(HWND pane, int y);
    void SetCurrentKeyOwner(int row, Animatable* anim)
    {
        m_keyOwnerRow = row;
        m_keyOwner = anim;
    }
    int CurrentKeyOwnerRow() const { return m_keyOwner ? m_keyOwnerRow : -1; }
    // The edit modes' state the mouse procedures read.
    int RememberedKeyTool() const { return rememberedTool[editMode >= 0 && editMode < 5 ? editMode : 0]; }
    int rememberedTool[5] = {220, 390, 40324, 40324, 220};
    int navigationTool = -1;
    // 1 while a mode switch or an added key keeps the button refresh from
    // refreshing the curves.
    int modeSetting0 = 0;
    // The curve mode's move-keys flyout entry: 0 time and value, 1 time
    // only, 2 value only.
    int moveKeysEntry = 0;
    // The row whose tangent handle the last press hit (-1 none) and the
    // two key-data words of that hit.
    int tangentKey = -1;
    DWORD tangentKeyData[2] = {0, 0};
    // Captures the settings into the record: closing marks it closed and
    // most recently used; a scene save leaves it open.
    void CaptureLayout(bool closing = true);

    // TrackListView
    // The key, time and range modes work on whole trees under the selected
    // rows while the subtree button is in.
    bool InSubtreeMode() override { return subtreeOn != 0 && editMode >= kEditKeysMode && editMode <= kEditRangesMode; }
    void InvalidateKeyPanes() override;
    void InvalidateLabelPanes() override;
    void InvalidateTrackRow(int row) override;
    // With keysOnly only the row's band of the key panes repaints.
    void InvalidateTrackRow(int row, bool keysOnly);
    void RepaintTrackView() override;
    void RepaintAfterKeyEdit() override;
    // A change of the key selection by the user: the status edits show the
    // selected keys' time and value again.
    void RefreshStatusAfterKeySelection();
    // A drag step restores and maps every selected track, then repaints
    // once: meanwhile the tracks' change messages only note that a repaint
    // is owed, in every view that hears them.  One invalidation per track
    // and per step made a long drag over many tracks cost mostly
    // window-system calls.
    static void HoldKeyRepaints();
    // Ends the hold and repaints each view once for the changes it held.
    static void ReleaseKeyRepaints();
    bool DeferKeyRepaint() override;
    void NotifyNodeSelectionChanged() override;
    void TrackRowsRebuilt() override { UpdateTrackViewScrollRanges(); }
    HWND QuestionOwner() override { return m_window; }

    // TrackViewPluginHost
    int NumTracks() override;
    Animatable* GetAnim(int i) override;
    Animatable* GetClient(int i) override;
    int GetSubNum(int i) override;
    void GetTrackName(int i, CStr& name) override;
    BOOL IsSelected(int i) override;
    void SetSelect(int i, BOOL on) override;
    HWND GetHWnd() override { return m_window; }
    int GetEditMode() override { return editMode; }
    Interval GetTimeRange() override;
    BOOL IsSubtreeMode() override { return InSubtreeMode() ? TRUE : FALSE; }
    Animatable* GetRootAnim() override { return root; }
    void RemoveUtility(TrackViewUtility* plugin) override;

    // Window procedures of the view and its panes.
    LRESULT OnViewMessage(HWND window, UINT msg, WPARAM wp, LPARAM lp);
    LRESULT OnLabelMessage(HWND pane, UINT msg, WPARAM wp, LPARAM lp);
    LRESULT OnKeyMessage(HWND pane, UINT msg, WPARAM wp, LPARAM lp);

    static void OnNotify(void* param, NotifyInfo* info);

    // The label pane paints through this, into any device context.
    void PaintLabels(HDC dc, const RECT& client, int view = 0);
    // A name's colour when its row is not selected: refused by the view's
    // pick filter, or the plain name colour.
    COLORREF LabelNameColour(const TrackItem& row) const;

  private:
    friend class TrackViewRedrawHandler;
    bool PasteTimeClips(bool paste, DWORD pasteFlags);
    void CollapseEditTime();
    void RunCommand(int notification, int command, LPARAM table);
    bool RunToolCommand(int notification, int command);
    bool RunKeyboardCommand(int command);
    bool RunRowCommand(int command);
    void TakeNameFieldText();
    // The time scroll range follows the keys and the viewports redraw.
    void RedrawFromTrackView();
    void ToggleFilterCommand(int command);
    void ApplyFilterPreset(int command);
    void RefreshAfterFilterChange(bool fromRoot);
    void SelectTracksByFindText();
    void FillSelectionTable(LPARAM table);
    void SelectNeighbourTrack(bool below);
    // The first selected row's node trades places with its sibling above or
    // below; the node's row is then the one selected.
    void MoveSelectedNodeAmongSiblings(bool up);
    // The context-menu row's node and its children become selected, one
    // undo step.
    void SelectMenuRowChildren();
    void DeleteKeysCommand();
    // A button of either toolbar, or null when the bars do not hold it.
    ICustButton* ToolButton(int id);
    void BuildTrackViewToolbars();
    void ReleaseTrackViewToolbars();
    void AppendCommonModeTools();
    void EnableStatusEdit(int id, bool on);
    void SetStatusEditText(int id, const char* text);
    void InstallLeftButtonTool(LeftButtonTool tool, int id);
    void OnToolbarNotify(NMHDR* header);
    // The tool's test of the enable table; a tool whose operation is not
    // there yet stays disabled.
    bool CanRunTool(int id);
    void ScrollRowsBy(int view, int lines);
    void SetRowPos(int view, int line);
    void ScrollLabelsBy(int pixels);
    void ScrollTimeBy(int change);
    int ScrollPage(HWND bar, int code, int position, int page, int current);
    void PlaceView(int view, int x, int y, int width, int height, bool keys);
    int TimeLinePixels(TimeValue a, TimeValue b, bool useCurrentKey, int* xs);
    void PaintCornerBox(HDC dc);
    int LinesAbove(int row);
    void ShowContextMenu(int index, int x, int y);
    void CheckTrackFilterMenu(HMENU popup);
    void OnLabelRightClick(int view, int x, int y);
    void ApplyLayout(HWND frame);
    void OpenLayoutEntries();
    void OnLabelClick(int view, int x, int y, WPARAM keys);
    void OnLabelIconClick(int row, WPARAM keys);
    // False when the current pick mode refuses the row's track.
    bool PickModeTakesRow(int row);
    // Ctrl toggles the row's curve; otherwise it is selected, alone or as
    // a range from the curve anchor.
    void ClickRowCurve(int row, bool toggle, bool range);
    enum class LabelPart { None, Box, Icon, Name };
    struct LabelRowPlace {
        int indent = 0;
        int iconX = 0;
        bool boxed = false;
    };
    bool ShowsLabelTree();
    LabelRowPlace PlaceLabelRow(const TrackItem& row);
    LabelPart LabelRowPart(int row, int x);
    void OnLabelDoubleClick(HWND pane, int view, int x, int y);
    // A press outside every part of a row (or any middle press) pans the
    // rows and the labels with the pointer until its button comes up.
    void BeginLabelPan(HWND pane, int view, int x, int y, UINT upMessage);
    void MoveLabelPan(int x, int y);
    void EndLabelPan();
    void PaintPane(HWND pane, int view, void (TVWindow::*paint)(HDC, const RECT&, int));

    HWND m_window = nullptr;
    HWND m_labelPanes[2] = {nullptr, nullptr};
    HWND m_keyPanes[2] = {nullptr, nullptr};
    HWND m_rowScrolls[2] = {nullptr, nullptr};
    HWND m_valueScrolls[2] = {nullptr, nullptr};
    HWND m_labelScroll = nullptr;
    HWND m_timeScroll = nullptr;
    HWND m_mainToolbar = nullptr;
    HWND m_statusBar = nullptr;
    ICustToolbar* m_tools = nullptr;
    ICustToolbar* m_status = nullptr;
    bool m_modeShown = false;
    LeftButtonTool m_leftTool = LeftButtonTool::KeySelection;
    int m_leftToolId = 220;
    bool m_statusValid = false;
    bool m_statusRefreshPosted = false;
    // Set while the name field is given the view's name.
    bool m_showingName = false;
    bool m_keyRepaintOwed = false;
    CStr m_shownTime;
    CStr m_shownValue;
    std::unique_ptr<TVSplitWindow> m_splitters[2];
    std::unique_ptr<TVTrackWindow> m_trackPanes[2];
    std::unique_ptr<TVTimeWindow> m_ruler;
    int m_rowPos[2] = {0, 0};
    int m_labelPos = 0;
    struct LabelPan {
        UINT upMessage = 0; // 0 while no pan runs
        int view = 0;
        POINT start = {0, 0};
        int startRow = 0;
        int startLabel = 0;
    } m_labelPan;
    bool m_paneValid[3] = {false, false, false};
    bool m_bufferReset = false;
    Animatable* m_keyOwner = nullptr;
    int m_keyOwnerRow = -1;
    std::unique_ptr<MouseManager> m_mouse;
    std::unique_ptr<TrackViewMouseProcs> m_mouseProcs;
    std::string m_prompt;
    std::unique_ptr<TrackViewRedrawHandler> m_redrawHandler;
    HWND m_parent = nullptr;
    DWORD m_flags = 0;
    int m_parentMessageValue = 0;
    bool m_active = false;
    bool m_labelOnly = false;
    bool m_spare = false;
    int m_menuRow = -1;
    TimeValue m_timeCursor = 0;
    TrackViewLayout* m_record = nullptr;
    std::unique_ptr<TrackViewLayout> m_ownedRecord;
    std::unique_ptr<TrackList> m_list;
    ITrackView* m_cachedHandle = nullptr;
    ITrackView* m_owningHandle = nullptr;
    std::vector<TrackViewUtility*> m_plugins;
    std::vector<TrackViewPluginForwarder*> m_forwarders;

  public:
    // Settings carried by the layout record.
    int labelWidth = 300;
    int keyPaneShown = 1;
    float timeScale = 0.138f;
    float valueScale = 0.003f;
    int selectionLocked = 0;
    int modeToggleA = 1;
    int modeToggleB = 1;
    int modeToggleC = 0;
    // 1 and 2: the kept fly-off entries of the curve mode's buttons 220
    // and 530 (0 is modeSetting0).
    int modeSetting[3] = {0, 0, 0};
    // The zoom button's fly-off entry.
    int curveFlyoffChoice = 0;
    int valueScrollPos[2] = {0, 0};
    // Command 1060's curve drawing toggle.
    int curveToggle1060 = 0;
    int snapFrames = 1;
    int splitOn = 0;
    int splitPos = 0;
    int currentView = 0;
    int timeRange[2] = {0, 0};
    // The rows the out-of-range dialog works on while it runs.
    int outOfRangeKind = kOutOfRangePlain;
    // Button 530's flyout: 0 ease curve, 1 multiplier curve.
    int curveFlyout = 0;
    // Button 430: kept over mode switches, which build the button anew.
    int subtreeOn = 0;
    void SetSpareFlag() { m_spare = true; }
};

// The scene redraw handler a view installs while it redraws the viewports
// after a key edit.
class TrackViewRedrawHandler final : public SceneRedrawHandler {
  public:
    explicit TrackViewRedrawHandler(TVWindow& view) : m_view(view) {}
    virtual ~TrackViewRedrawHandler() = default;
    BOOL HandlerIsValid() override { return m_valid ? TRUE : FALSE; }
    void HandlerInvalidate() override { m_valid = false; }
    void HandlerValidate() override { m_valid = true; }
    void HandlerSelectForeground(TimeValue t, SceneEnumerator* scene) override;

  private:
    TVWindow& m_view;
    bool m_valid = true;
};

// Key reduction stops when Escape went down since the last look: the
// asynchronous key state, which tests cannot set, so they give a reader of
// their own.  Answers the reader before.
using KeyReduceEscapeReader = bool (*)();
KeyReduceEscapeReader SetKeyReduceEscapeReader(KeyReduceEscapeReader reader);
// The program-wide time clipboard's clips; emptied, with the remembered
// paste mode and reduction threshold back to their first values.
int TimeClipboardCount();
void ResetTimeClipboard();

// Whether any track view utility class is installed (button 670).
bool TrackViewUtilitiesInstalled();

// ---- the open track views (one table per program) ----

// A tree-entry slot among bits 1 to 15 is free.
bool CanOpenTrackView();
DWORD TakeTreeEntrySlot(DWORD flags);
void ReturnTreeEntrySlot(DWORD slot, DWORD flags);
void AddOpenTrackView(TVWindow* view);
void RemoveOpenTrackView(TVWindow* view);
const std::vector<TVWindow*>& OpenTrackViews();
int GetOpenTrackViewCount();
void SetLastActiveTrackView(HWND window);
HWND GetLastActiveTrackView();
// The track view's keys (action table 1) run in this view's window until it
// gives them up; null gives them up whichever view has them.
void ActivateTrackViewKeys(HWND view);
void DeactivateTrackViewKeys(HWND view);
// The view the keys run in; null while they are off.
HWND GetTrackViewKeysWindow();
// The main window's Delete reaches this view as its delete-keys command
// until it gives the key up (the delete router's last user takes it); null
// gives it up whichever view has it.
void TakeTrackViewDeleteKey(HWND view);
void ReleaseTrackViewDeleteKey(HWND view);
HWND GetTrackViewDeleteKeyWindow();
bool GetTrackViewNoEraseDrawing();
void SetTrackViewNoEraseDrawingOption(bool on);
// Registers the window classes once (never in batch mode).
bool RegisterTrackViewClasses();
// The pane classes take background brushes of the current colours: the
// label panes the window colour, the key panes and the time ruler UI
// colour 39, the splitters the panel face.
void RenewTrackViewClassBrushes();
// At exit: the hidden windows that renew the class brushes go, and no
// class keeps the label brush.
void DestroyTrackViewClassWindows();
// A pane class's background brush now; null for other classes.
HBRUSH GetTrackViewClassBrush(const char* className);
// The view stored in a "TVWindow" or "TVPopUp" window; null when none.
TVWindow* TrackViewFromWindow(HWND window);
HWND OpenTrackViewFrame(ReferenceTarget* root, HWND parent, DWORD flags, int option, int layoutIndex);
ITrackView* CreateEmbeddedTrackViewHandle(ReferenceTarget* root, HWND parent, DWORD flags, int option, int layoutIndex);
ITrackView* TrackViewHandleOfWindow(HWND window);
ITrackView* TrackViewHandleOfLayout(int index);
void DestroyAllTrackViewPopUps();
// Forgets every match of a frame window.
void RemoveTrackViewPopUp(HWND window);
// The open view showing a saved layout, or null.
TVWindow* FindOpenTrackView(const TrackViewLayout* record);
// A non-owning (cached) or owning handle on a view.
ITrackView* NewTrackViewHandle(TVWindow* view, bool owns);
// The view goes: the handle answers neutrally from now on.
void DetachTrackViewHandle(ITrackView* handle);
