// The material/map browser: the modeless browser window (at most one, made
// on first use and kept until shutdown or scene reset) and the modal browse
// that hands its caller the chosen material or map.  Both are MtlBrowser
// objects over dialog 123 of resource module 1.
//
// The browser holds no references to its entries: every notification that
// could leave an entry dangling marks the list stale, and the next paint
// (or any hit test) rebuilds it before a pointer is used.
#pragma once

#include <baskel/CStr.h>
#include <orvane/Reference.h>
#include <orvane/builtin/Mtl.h>
#include <orvane/interact/DADWindow.h>

#include <windows.h>

#include <commctrl.h>

#include <string>
#include <unordered_map>
#include <vector>

class ICustToolbar;
class MtlBaseLib;
class NodeSelection;

// Browse-from sources (the dialog's radio buttons).
constexpr int kBrowseLibrary = 40042;
constexpr int kBrowseMtlEditor = 40043;
constexpr int kBrowseActiveSlot = 40044;
constexpr int kBrowseSelected = 40045;
constexpr int kBrowseScene = 40046;
constexpr int kBrowseNew = 40047;
constexpr int kBrowseHostedView = 40063;
constexpr int kBrowseSceneObjects = 40064;

// Display modes.
constexpr int kBrowseListView = 40062;
constexpr int kBrowseGridView = 40058;

// Browse flags given at construction.
constexpr DWORD kBrowseMtlsOnly = 0x1;
constexpr DWORD kBrowseMapsOnly = 0x2;
constexpr DWORD kBrowseModeless = 0x4;
constexpr DWORD kBrowseTakeEntryItself = 0x8;

// Kind mask bits.
constexpr int kBrowseKindMtls = 0x1;
constexpr int kBrowseKindMaps = 0x2;

// The modal browse's answer beside the chosen entry.
struct BrowseResult {
    MtlBase* entry = nullptr;
    BOOL newMtl = FALSE;
    BOOL cancelled = FALSE;
    BOOL fromLibrary = FALSE;
};

class MtlBrowser;

// The drag-and-drop manager handed to the list and preview windows: entries
// are dragged out to other windows; only the library browser takes drops,
// and only materials and maps coming from another window.
class MtlBrowserDragPart : public DADMgr {
  public:
    explicit MtlBrowserDragPart(MtlBrowser* owner) : m_owner(owner) {}
    MtlBrowser* Owner() const { return m_owner; }

    SClass_ID GetDragType(HWND window, POINT point) override;
    BOOL IsNew() override;
    BOOL OkToDrop(ReferenceTarget* dropped, HWND from, HWND to, POINT point, SClass_ID type, BOOL isNew) override;
    int SlotOwner() override;
    ReferenceTarget* GetInstance(HWND window, POINT point, SClass_ID type) override;
    void Drop(ReferenceTarget* dropped, HWND window, POINT point, SClass_ID type) override;
    int ReservedFlag() override { return 1; }
    BOOL OkToDropForeign(ReferenceTarget*, HWND, HWND, POINT, SClass_ID) override { return TRUE; }

    // The entry a drag from `window` at `point` carries: the selected one
    // for the preview, else the one under the point.
    MtlBase* EntryAt(HWND window, POINT point);

  private:
    MtlBrowser* m_owner;
};

class MtlBrowser : public GlobalReferenceMaker {
  public:
    explicit MtlBrowser(DWORD browseFlags);
    virtual ~MtlBrowser();
    MtlBrowser(const MtlBrowser&) = delete;
    MtlBrowser& operator=(const MtlBrowser&) = delete;

    // ---- StampAbortCheck: whether a stamp render may go on ----
    // No as soon as a key, a left-button press or release or, while some
    // window holds the mouse, a mouse move waits in the queue (peeked only).
    bool StampMayContinue();

    // ---- the reference notifications of the scene (modeless only) ----
    RefResult NotifyRefChanged(Interval changeInt, RefTargetHandle target, PartID& partID, RefMessage message) override;

    // ---- the list (parallel tables, entry i described by element i) ----
    void Clear();
    void Build();
    void AddEntry(MtlBase* entry, int depth, const char* displayName, int forced, int belowMap);
    void Walk(ReferenceMaker* maker, int depth);
    int FindEntry(MtlBase* entry) const;
    int FindEntryAtDepth(MtlBase* entry, int depth) const;
    void Select(int index);
    void FindByTyping(const char* text, bool sameText);
    int Count() const { return static_cast<int>(m_entries.size()); }
    // Null once a change may have deleted an entry, until the list is
    // rebuilt: a sub-map deleted with its last reference tells no one, so
    // only a list built since the last change hands pointers out.
    MtlBase* Entry(int i) const { return m_entriesTrusted && i >= 0 && i < Count() ? m_entries[i] : nullptr; }
    int Depth(int i) const { return m_depths[i]; }
    const std::string& DisplayName(int i) const { return m_names[i]; }
    const char* OwnName(int i) const;
    int XIndent(int i) const { return m_depths[i] * 16; }
    // The object an entry is listed under in the by-object view; "" for none.
    const std::string& ObjectName(int i) const;
    // "  [user, user]" for a root entry of the sources that show users.
    std::string UsersSuffix(int i) const;

    // Stale until the next paint (or hit test) rebuilds it; its entries are
    // not used meanwhile (a change may have deleted any of them).
    void MarkStale();
    // Rebuilt at the next paint, the entries kept meanwhile (the browser's
    // own changes of what it shows).
    void MarkForRebuild();
    bool ListValid() const { return m_listValid; }
    // Rebuilds a stale list now; true when it was stale.
    bool EnsureValid();

    // ---- settings and state ----
    int Source() const { return m_source; }
    void SelectSource(int source);
    // The source the window takes at its next opening.
    void SetStoredSource(int source) { m_source = source; }
    int DisplayMode() const { return m_displayMode; }
    void SetDisplayMode();
    int KindMask() const { return m_kindMask; }
    void SetKindMask(int mask);
    int Hierarchy() const { return m_hierarchy; }
    void SetHierarchy(int on);
    bool ByObject() const { return m_byObject; }
    void SetByObjectBox(bool on);
    int Selected() const { return m_selected; }
    MtlBase* SelectedEntry() const { return Entry(m_selected); }
    DWORD BrowseFlags() const { return m_browseFlags; }
    bool Modal() const { return m_modal; }
    bool KindsRestricted() const { return (m_browseFlags & (kBrowseMtlsOnly | kBrowseMapsOnly)) != 0; }
    HWND Dialog() const { return m_dialog; }
    HWND ListWindow() const { return m_list; }
    HWND PreviewWindow() const { return m_preview; }
    std::string Title() const;
    MtlBrowserDragPart* DragPart() { return &m_dragPart; }

    // ---- commands on entries ----
    // The toolbar buttons and library commands; false for other ids.
    bool RunEntryCommand(int id);
    // A double click in the list at `point`: acts only on the selected entry.
    void OnListDoubleClick(POINT point);
    void DoubleClickEntry(int index);

    // ---- the window (dialog 123 of module 1) ----
    // The modeless window: created on first call, raised afterwards.
    HWND OpenModeless(HWND owner);
    void DestroyWindowOnly();
    INT_PTR RunModal(HWND owner);

    // ---- layout and display ----
    void LayoutEntries();
    void LayoutControls(int width, int height);
    void UpdateScrollRanges();
    void ScrollSelectionIntoView();
    int HitTest(POINT point);
    int ContentWidth();
    void RebuildTooltips();
    void MoveTooltips();
    // Paints into `dc` the part `paint` of the list; false when a stamp
    // render was interrupted and the rest must wait for the next paint.
    bool PaintList(HDC dc, const RECT& paint, HDC screen);
    bool PaintPreview(HDC dc);
    // The stamp image of entry i at size k in the work buffer; false when
    // it could not be had (no stamp rendered).
    bool StampImage(int i, int size, bool interruptible);
    const std::vector<BYTE>& WorkBuffer(int size) const { return m_work[size]; }
    RECT EntryRect(int i) const { return m_rects[i]; }
    int VerticalOffset() const { return m_vOffset; }
    int VerticalMax() const { return m_vMax; }
    int HorizontalPos() const { return m_hPos; }
    int HorizontalMax() const { return m_hMax; }
    void ScrollVerticalTo(int offset);
    void ScrollHorizontalTo(int position);
    void DragScroll(POINT to, bool ctrl);
    void WheelScroll(int delta);
    void KeyDown(UINT key);
    void DiscardLargeStamps();

    // The window procedures (public for the class trampolines).
    INT_PTR DialogMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT ListMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT PreviewMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    // The remembered settings every new browser starts from.
    struct Remembered {
        int source = kBrowseScene;
        int displayMode = kBrowseListView;
        int hierarchy = 1;
        int kindMask = kBrowseKindMtls | kBrowseKindMaps;
    };
    static Remembered& Settings();
    void WriteBackSettings();

  private:
    friend class MtlBrowserTestAccess;

    // Whether the build has listed `entry` at `depth` (the duplicate test,
    // through an index beside the tables).
    bool ListedAtDepth(MtlBase* entry, int depth) const;
    void RecomputeByObject();
    void GroupSort();
    void ByObjectSort();
    void AddObjectName(const char* name);
    void ShowList(bool show);
    void UpdateApplyButton();
    void OnInitDialog(HWND dialog);
    void OnCommand(int id, int code);
    void TakeKeys(bool take);
    void OnDestroy();
    void OnPaintDialog();
    void SetKindBoxes();
    void EnableControls();
    void PlaceLibraryGroup();
    void ReadPlace();
    void WritePlace();
    void TearDown();
    void ReselectEntry(MtlBase* entry);
    void PaintListView(HDC dc, const RECT& paint, HDC screen, bool* interrupted);
    void PaintGridView(HDC dc, const RECT& paint, HDC screen, bool* interrupted);
    // The second pass: missing stamps rendered in order; false when one
    // was interrupted.
    bool PaintStampPass(HDC dc, const RECT& paint, HDC screen, int shiftX, int stampDx, bool stopBelow);
    bool DrawStamp(HDC dc, int i, int size, int x, int y, bool interruptible);
    void DrawTypeIcon(HDC dc, int icon, int x, int y);
    int TypeIcon(int i);
    SIZE MeasureEntryText(HDC dc, int i, bool countSuffixAlways) const;
    void OnVScroll(int code, int position);
    void OnHScroll(int code, int position);
    void ScrollContent(int dx, int dy, int insetX, int insetY);

    // list window, dialog, tooltip window
    HWND m_list = nullptr;
    HWND m_dialog = nullptr;
    HWND m_tooltip = nullptr;
    HWND m_vBar = nullptr;
    HWND m_hBar = nullptr;
    HWND m_preview = nullptr;
    HWND m_libraryBox = nullptr;
    HWND m_libraryOpen = nullptr;
    HFONT m_font = nullptr;
    std::string m_lastSearch;
    int m_objectIndex = -1;
    std::vector<std::string> m_objectNames;
    std::vector<int> m_entryObjects;
    std::vector<std::string> m_names;
    std::vector<RECT> m_rects;
    std::vector<MtlBase*> m_entries;
    std::vector<int> m_belowMap;
    std::vector<int> m_depths;
    std::unordered_map<MtlBase*, std::vector<int>> m_listedDepths;
    std::vector<BYTE> m_work[2];
    ICustToolbar* m_toolbar = nullptr;
    ICustToolbar* m_libraryToolbar = nullptr;
    IDADWindow* m_listDrag = nullptr;
    IDADWindow* m_previewDrag = nullptr;
    HWND m_hostPlaceholder = nullptr;
    int m_listViewToggle = 1;
    int m_sceneMtlCount = 0;
    bool m_firstPaintDone = false;
    int m_source;
    int m_displayMode;
    int m_modalRadio = 40048;
    int m_kindMask;
    int m_hierarchy;
    DWORD m_browseFlags;
    POINT m_anchor = {0, 0};
    int m_vOffset = 0;
    int m_vMax = 0;
    int m_hPos = 0;
    int m_hMax = 0;
    int m_selected = -1;
    int m_mouseMode = 0;
    int m_minWidth = 0;
    int m_minHeight = 0;
    // The scene's node selection, whose own notifications the scene
    // source ignores.
    ReferenceTarget* m_selection = nullptr;
    bool m_listValid = true;
    bool m_entriesTrusted = true;
    // The program's keys are off while the modeless window is active.
    bool m_keysTaken = false;
    bool m_modal = true;
    bool m_byObject = false;
    bool m_byObjectBox = false;
    bool m_registered = false;
    MtlBrowserDragPart m_dragPart;
};

// ---- the program's browsers ----
// The modeless browser: made and opened on first use, raised afterwards.
HWND OpenMtlBrowserWindow();
void DestroyTheMtlBrowsers();
void EnableTheMtlBrowsers(BOOL enable);
void SetTheMtlBrowserSource(int source);
void RedrawTheLibraryBrowsers();
void RepaintTheMtlBrowsers();
MtlBrowser* GetModelessMtlBrowser();
MtlBrowser* GetModalMtlBrowser();
// The modal browse (flags as above); the chosen entry or none.
BrowseResult BrowseForMtlModal(HWND owner, DWORD browseFlags);

void MtlBrowserMarkSceneStale();
void MtlBrowserRepaintScene();
void MtlBrowserRebuildScene();
void MtlBrowserActiveSlotChanged();
void MtlBrowserActiveSlotReselect();
void SuspendBrowserNotifications();
void ResumeBrowserNotifications();

// The 12x12 type icons of the list (one list for the process).
HIMAGELIST ZirodBrowserTypeIcons();

// Lets every target below `entry` release what rendering built.
void ZirodFreeCachesBelow(MtlBase* entry);

// Gives `mtl` a stamp of size `size` when it has none, rendered without
// interruption; nothing is stored when it cannot be rendered.
void MakeMtlStamp(MtlBase* mtl, int size);
// The editor's stamp-image operation for plug-ins: `size` is the stamp size
// index (0 small, 1 large) as a pointer-sized value, `image` receives the
// stamp's rows (PStamp's layout).  1 when it was copied, 0 when there is no
// stamp and none could be rendered.
int ZirodStampImage(MtlBase* mtl, void* size, void* image);
