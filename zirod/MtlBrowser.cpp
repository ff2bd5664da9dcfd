// The browser object, its dialog and controls, the modeless window's life,
// the modal browse, the settings every browser shares and the reaction to
// changes in the scene.
#include <zirod/MtlBrowser.h>
#include <modal/CallbackBoundary.h>

#include <zirod/DefaultNames.h>
#include <zirod/InstanceOrCopy.h>
#include <zirod/SceneMaterials.h>
#include <zirod/intern/EditorParts.h>
#include <zirod/intern/MtlBrowserIds.h>

#include <scene/BaseNode.h>
#include <services/AppShellServices.h>
#include <services/FileServices.h>
#include <services/SelectServices.h>

#include <baskel/StrUtil.h>
#include <aidra/HelpSys.h>
#include <lexari/ResourceManager.h>
#include <modal/ModalQuestion.h>
#include <orvane/CoreInterface.h>
#include <orvane/FunctionPublishing.h>
#include <orvane/Interface.h>
#include <orvane/builtin/MtlLib.h>
#include <orvane/controls/ControlIds.h>
#include <orvane/controls/CustCtrl.h>
#include <orvane/controls/UIServices.h>
#include <pravel/ConfigManager.h>

#include <commctrl.h>

#include <algorithm>

namespace {

constexpr int kDialogsModule = 1;
constexpr int kBrowserDialog = 123;
constexpr int kTypeIconsBitmap = 178;
constexpr int kTypeIconsMask = 181;
constexpr int kToolbarBitmap = 298;
constexpr int kToolbarMask = 296;
constexpr const char* kListClass = "MatBrowseList";

// Controls of dialog 123.
constexpr int kPreviewControl = 1216;
constexpr int kMtlsBox = 1217;
constexpr int kMapsBox = 1218;
constexpr int kRootOnlyBox = 1219;
constexpr int kByObjectBox = 1220;
constexpr int kSearchEdit = 1225;
constexpr int kListControl = 1380;
constexpr int kKindGroup = 1385;
constexpr int kVScrollBar = 1397;
constexpr int kHScrollBar = 1423;
constexpr int kLibraryToolbar = 1414;
constexpr int kUpdateFromLibrary = 1411;
constexpr int kModalRadioFirst = 40048;
constexpr int kModalRadioSecond = 40049;
constexpr int kOpenLibrary = 40050;
constexpr int kListViewBox = 40057;
constexpr int kHiddenControls[] = {1212, 1390, 1391, 1392, 1393, 1394, 1395};
constexpr int kSourceRadios[] = {kBrowseLibrary, kBrowseSelected, kBrowseScene, kBrowseHostedView, kBrowseSceneObjects};

constexpr int kIdsLibraryGroup = 10227;
constexpr int kIdsOpenLibrary = 10228;
constexpr int kIdsUpdateTip = 10237;
constexpr int kIdsListFont = 60059;
constexpr int kHelpContextFirst = 11190;
constexpr int kHelpContext = 10004;

// What the scene says when its material list may have changed.
constexpr RefMessage kMsgSceneMtlsChanged = 264;

// SetTimer with the same id starts the wait again, so changes coming less than 180 ms apart put
// off the timer's repaint until they pause.
constexpr UINT kChangeDelayMs = 180;

constexpr const char* kPlaceSection = "MaterialBrowserDialogPosition";
constexpr const char* kMaximizedKey = "Maximized";
constexpr const char* kModelessKey = "Dimension";
constexpr const char* kModalKey = "ModalDimension";

// The hosted view of source 40063: an outside component found by its id.
const Interface_ID kHostedViewInterface(0x65342378, 0x4c540d3b);

// Made by the first OpenMtlBrowserWindow and kept when its window closes, so the object can exist
// without a dialog. Users of the window have to test Dialog() or the window handles as well as
// this pointer.
MtlBrowser* s_modeless = nullptr;
// Points at a browser on the stack of BrowseForMtlModal and is valid just while that function runs
// its dialog.
MtlBrowser* s_modal = nullptr;
int s_suspended = 0;
HIMAGELIST s_typeIcons = nullptr;
HIMAGELIST s_toolbarImages = nullptr;

// ImageList_Add copies the pixels, so both bitmaps can be deleted here. When the image does not
// load, the list is still returned, but empty.
HIMAGELIST MakeImageList(HINSTANCE instance, int bitmap, int mask, int width, int height)
{
    HIMAGELIST list = ImageList_Create(width, height, ILC_COLOR24 | ILC_MASK, 6, 0);
    HBITMAP image = LoadBitmapA(instance, MAKEINTRESOURCEA(bitmap));
    HBITMAP maskImage = LoadBitmapA(instance, MAKEINTRESOURCEA(mask));
    if (image)
        ImageList_Add(list, image, maskImage);
    if (image)
        DeleteObject(image);
    if (maskImage)
        DeleteObject(maskImage);
    return list;
}

// The one instance is a static inside FirstConstruction, so the shared image lists live until the
// program ends and outlast the single browsers that draw with them.
struct ImageListsAtExit {
    ~ImageListsAtExit()
    {
        if (s_typeIcons)
            ImageList_Destroy(s_typeIcons);
        if (s_toolbarImages)
            ImageList_Destroy(s_toolbarImages);
    }
};

// Null before WM_INITDIALOG has stored the browser and again after OnDestroy has cleared it, so
// both window procedures must be ready for a dialog without a browser.
MtlBrowser* FromDialog(HWND dialog)
{
    return dialog ? reinterpret_cast<MtlBrowser*>(GetWindowLongPtrA(dialog, GWLP_USERDATA)) : nullptr;
}

INT_PTR CALLBACK BrowserDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The creation parameter carries the browser. It is stored before the lookup below, so that
    // this same message already reaches DialogMessage and through it OnInitDialog. Messages sent
    // earlier, while the dialog is being created, find no browser and get FALSE.
    if (message == WM_INITDIALOG) {
        SetWindowContextHelpId(dialog, kHelpContextFirst);
        if (HWND main = GetAppShellServices().GetAppMainWindow()) {
            const LONG_PTR icon = GetClassLongPtrA(main, GCLP_HICONSM);
            SendMessageA(dialog, WM_SETICON, ICON_SMALL, icon);
        }
        SetWindowLongPtrA(dialog, GWLP_USERDATA, lParam);
    }
    MtlBrowser* browser = FromDialog(dialog);
    return browser ? browser->DialogMessage(dialog, message, wParam, lParam) : FALSE;
}

// Serves both as the procedure of the list class and as the one given to the drag wrappers of the
// list and the preview. The browser comes from the parent's user data, so a child's messages go to
// the default procedure while the dialog is still being created and after it has let the browser
// go.
LRESULT CALLBACK BrowserChildProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    MtlBrowser* browser = FromDialog(GetParent(window));
    if (!browser)
        return DefWindowProcA(window, message, wParam, lParam);
    if (GetDlgCtrlID(window) == kPreviewControl)
        return browser->PreviewMessage(window, message, wParam, lParam);
    return browser->ListMessage(window, message, wParam, lParam);
}

void RegisterListClass()
{
    WNDCLASSEXA cls = {};
    cls.cbSize = sizeof(cls);
    // CS_GLOBALCLASS lets a dialog created with another module's instance find the class. The
    // dialog here comes from the resource module, while the class is registered for the program
    // itself.
    cls.style = CS_DBLCLKS | CS_GLOBALCLASS;
    cls.lpfnWndProc = GuardedWindowProc<BrowserChildProc>;
    cls.hInstance = GetModuleHandleA(nullptr);
    cls.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    cls.lpszClassName = kListClass;
    RegisterClassExA(&cls);
}

// Run by each constructor but effective once. It has to come before any dialog opens, because the
// toolbars take their images from the shared list and a dialog cannot create a control whose class
// is not registered.
void FirstConstruction()
{
    static bool s_done = false;
    if (s_done)
        return;
    s_done = true;
    static ImageListsAtExit s_atExit;
    s_typeIcons = MakeImageList(getResMgr()->getHInst(kDialogsModule), kTypeIconsBitmap, kTypeIconsMask, 12, 12);
    s_toolbarImages = MakeImageList(getResMgr()->getHInst(0), kToolbarBitmap, kToolbarMask, 16, 15);
    RegisterListClass();
}

bool IsChecked(HWND dialog, int id)
{
    return IsDlgButtonChecked(dialog, id) == BST_CHECKED;
}

void EnableItem(HWND dialog, int id, bool on)
{
    if (HWND item = GetDlgItem(dialog, id))
        EnableWindow(item, on ? TRUE : FALSE);
}

void ShowItem(HWND dialog, int id, bool on)
{
    if (HWND item = GetDlgItem(dialog, id))
        ShowWindow(item, on ? SW_SHOW : SW_HIDE);
}

// One by one: the source ids' range holds other buttons of the dialog.
void CheckSourceRadio(HWND dialog, int source)
{
    for (int id : kSourceRadios)
        CheckDlgButton(dialog, id, id == source ? BST_CHECKED : BST_UNCHECKED);
}

void AddPushButton(ICustToolbar* toolbar, int id, int image)
{
    ToolItem item;
    item.kind = TI_BUTTON;
    item.id = id;
    item.type = CBT_PUSH;
    // The same picture is used for each state of the button, so a disabled or pressed one has no
    // image of its own.
    for (int& i : item.images)
        i = image;
    item.imageW = 16;
    item.imageH = 15;
    item.width = 20;
    item.height = 20;
    toolbar->AddTool(item);
}

class CacheRelease : public RefEnumProc {
  public:
    int proc(ReferenceMaker* maker) override
    {
        maker->FreeCaches();
        return 0;
    }
};

} // namespace

HIMAGELIST ZirodBrowserTypeIcons()
{
    return s_typeIcons;
}

void ZirodFreeCachesBelow(MtlBase* entry)
{
    CacheRelease release;
    entry->EnumRefHierarchy(release);
}

// ---- the object ----

MtlBrowser::Remembered& MtlBrowser::Settings()
{
    static Remembered s_settings;
    return s_settings;
}

// A new browser starts from copies of the shared settings. Later changes stay with this browser
// until WriteBackSettings copies them back, which is how a cancelled modal browse leaves the
// shared ones alone.
MtlBrowser::MtlBrowser(DWORD browseFlags)
    : m_source(Settings().source), m_displayMode(Settings().displayMode), m_kindMask(Settings().kindMask),
      m_hierarchy(Settings().hierarchy), m_browseFlags(browseFlags), m_dragPart(this)
{
    m_selection = GetSelectionSetTarget();
    FirstConstruction();
}

// Destroying a window that is still open runs OnDestroy from within, which in the modeless case
// tears down the list and unregisters the browser; the test below then finds nothing left to do.
// The font goes last, after the windows that were given it.
MtlBrowser::~MtlBrowser()
{
    if (m_dialog)
        DestroyWindow(m_dialog);
    if (m_registered)
        UnRegisterGlobalReference(this);
    if (m_font)
        DeleteObject(m_font);
}

void MtlBrowser::WriteBackSettings()
{
    Remembered& s = Settings();
    s.source = m_source;
    s.displayMode = m_displayMode;
    s.hierarchy = m_hierarchy;
    // A mask forced by the browse flags was not the user's choice, so it is kept out of the shared
    // settings.
    if (!KindsRestricted())
        s.kindMask = m_kindMask;
}

// Answers whether drawing previews may go on or should yield to the user. The messages are just
// looked at and stay queued for their windows. Mouse moves count while a window has the capture,
// that is during a drag; otherwise merely crossing the window would hold up the previews.
bool MtlBrowser::StampMayContinue()
{
    MSG msg;
    if (PeekMessageA(&msg, nullptr, WM_KEYDOWN, WM_KEYUP, PM_NOREMOVE))
        return false;
    if (PeekMessageA(&msg, nullptr, WM_LBUTTONDOWN, WM_LBUTTONUP, PM_NOREMOVE))
        return false;
    if (GetCapture() && PeekMessageA(&msg, nullptr, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_NOREMOVE))
        return false;
    return true;
}

// Stronger than MarkForRebuild: the entries may point at deleted objects, so besides rebuilding
// the list nobody may follow them until then. DiscardLargeStamps and TearDown test
// m_entriesTrusted for this reason.
void MtlBrowser::MarkStale()
{
    m_entriesTrusted = false;
    MarkForRebuild();
}

// Nothing is built here; the windows are invalidated and EnsureValid builds later. Further calls
// before that return at once, so a burst of scene changes costs one rebuild.
void MtlBrowser::MarkForRebuild()
{
    if (!m_listValid)
        return;
    if (m_list)
        InvalidateRect(m_list, nullptr, FALSE);
    if (m_preview)
        InvalidateRect(m_preview, nullptr, FALSE);
    m_listValid = false;
}

// True when the list was built by this call, which means row numbers and entries fetched before it
// may no longer hold.
bool MtlBrowser::EnsureValid()
{
    if (m_listValid)
        return false;
    Build();
    return true;
}

// The box is a wish and m_byObject what takes effect. With the box ticked and the library as
// source the result is false, yet the tick is kept and works again when the source returns to the
// scene. It must therefore be worked out anew whenever source, mode or box changes.
void MtlBrowser::RecomputeByObject()
{
    m_byObject =
        m_byObjectBox && m_displayMode != kBrowseGridView && (m_source == kBrowseSelected || m_source == kBrowseScene);
}

void MtlBrowser::DiscardLargeStamps()
{
    if (!m_entriesTrusted)
        return;
    for (MtlBase* entry : m_entries)
        entry->DiscardPStamp(PSTAMP_LARGE);
}

void MtlBrowser::SelectSource(int source)
{
    // The large previews are dropped while m_entries still lists the old source; after Build they
    // could not be reached from here. The by-object state depends on the source and is used for
    // the list, so it is settled between the two.
    DiscardLargeStamps();
    m_source = source;
    RecomputeByObject();
    Build();
    if (!m_dialog)
        return;
    // The library group and its update button belong to the modeless window. They were created
    // hidden, and this is where they appear and vanish with the library source.
    if (!m_modal) {
        const bool library = source == kBrowseLibrary;
        if (library)
            PlaceLibraryGroup();
        for (HWND window : {m_libraryBox, m_libraryOpen, GetDlgItem(m_dialog, kLibraryToolbar)}) {
            if (window)
                ShowWindow(window, library ? SW_SHOW : SW_HIDE);
        }
        if (m_libraryToolbar) {
            if (ICustButton* button = m_libraryToolbar->GetICustButton(kUpdateFromLibrary)) {
                button->Enable(library ? TRUE : FALSE);
                ReleaseICustButton(button);
            }
        }
    } else if (source == kBrowseLibrary || (m_browseFlags & kBrowseTakeEntryItself)) {
        // In a modal browser the radio pair follows the source: a library entry selects the first,
        // anything else the second. Without the take-itself flag a source other than the library
        // leaves the pair as it was.
        m_modalRadio = source == kBrowseLibrary ? kModalRadioFirst : kModalRadioSecond;
        CheckRadioButton(m_dialog, kModalRadioFirst, kModalRadioSecond, m_modalRadio);
    }
    if (!KindsRestricted())
        SetKindBoxes();
    EnableControls();
    RECT client = {};
    GetClientRect(m_dialog, &client);
    LayoutControls(client.right, client.bottom);
    CheckSourceRadio(m_dialog, source);
    m_vOffset = 0;
    MarkForRebuild();
}

void MtlBrowser::SetDisplayMode()
{
    // The toggle is the input and m_displayMode the result, so callers set m_listViewToggle first.
    // Changing the mode can switch the by-object grouping off, which is why it is recomputed
    // before the controls are enabled.
    m_displayMode = m_listViewToggle ? kBrowseListView : kBrowseGridView;
    DiscardLargeStamps();
    RecomputeByObject();
    if (m_dialog)
        EnableControls();
    MarkForRebuild();
    if (m_dialog) {
        for (int id : {kBrowserApplyButton, kBrowserScriptedEditorButton}) {
            if (HWND button = m_toolbar ? m_toolbar->GetItemHwnd(id) : nullptr) {
                InvalidateRect(button, nullptr, FALSE);
                UpdateWindow(button);
            }
        }
    }
    RebuildTooltips();
    MoveTooltips();
}

void MtlBrowser::SetKindMask(int mask)
{
    // An empty mask would list nothing, so zero falls back to materials.
    m_kindMask = mask ? mask : kBrowseKindMtls;
}

void MtlBrowser::SetHierarchy(int on)
{
    m_hierarchy = on ? 1 : 0;
}

void MtlBrowser::SetByObjectBox(bool on)
{
    m_byObjectBox = on;
    RecomputeByObject();
    MarkForRebuild();
}

// Rows move when the list is built again, so callers keep the entry's pointer across Build and
// turn it back into a row here. Null clears the selection.
void MtlBrowser::ReselectEntry(MtlBase* entry)
{
    Select(entry ? FindEntry(entry) : -1);
}

// ---- notifications ----

void SuspendBrowserNotifications()
{
    ++s_suspended;
}

void ResumeBrowserNotifications()
{
    // Surplus calls are ignored. Were the count to fall from 0 to -1, NotifyRefChanged would read
    // it as suspended, and the next suspension would bring it to 0 and switch the messages on.
    if (s_suspended > 0)
        --s_suspended;
}

RefResult MtlBrowser::NotifyRefChanged(Interval, RefTargetHandle target, PartID&, RefMessage message)
{
    // Messages arriving while suspended are dropped, not kept for later; whoever suspends has to
    // mark or repaint the browsers afterwards. The library and new sources do not show the scene,
    // so its changes do not concern them.
    if (s_suspended || !m_dialog || m_source == kBrowseLibrary || m_source == kBrowseNew)
        return REF_SUCCEED;
    // The selection matters just for the source that lists it, and there a change means other
    // entries, not another look of the same ones; so the list is rebuilt and the handling of
    // stamps below is skipped.
    if (m_selection && target == m_selection && m_source == kBrowseSelected) {
        if (message == REFMSG_CHANGE)
            MarkStale();
        return REF_SUCCEED;
    }
    switch (message) {
    case REFMSG_CHANGE:
        m_firstPaintDone = false;
        UpdateApplyButton();
        MarkStale();
        // While a transform is in progress the stored previews are kept. Otherwise a listed
        // material or map that changed loses both sizes, and the timer repaints once the changes
        // pause. The search compares pointers without following them, so it may run on entries
        // that MarkStale has just declared untrusted.
        if (!IsTransformInProgress() && target) {
            const SClass_ID sc = target->SuperClassID();
            if ((sc == MATERIAL_CLASS_ID || sc == TEXMAP_CLASS_ID) &&
                std::find(m_entries.begin(), m_entries.end(), target) != m_entries.end()) {
                MtlBase* changed = static_cast<MtlBase*>(target);
                changed->DiscardPStamp(PSTAMP_SMALL);
                changed->DiscardPStamp(PSTAMP_LARGE);
                SetTimer(m_dialog, kBrowserChangeTimer, kChangeDelayMs, nullptr);
            }
        }
        break;
    case REFMSG_NODE_NAMECHANGE:
        if (m_list)
            InvalidateRect(m_list, nullptr, FALSE);
        if (m_preview)
            InvalidateRect(m_preview, nullptr, FALSE);
        break;
    case REFMSG_TARGET_DELETED:
        // A listed entry going away would leave the list a dangling
        // pointer: rebuild before the next use.
        if (std::find(m_entries.begin(), m_entries.end(), target) != m_entries.end())
            MarkStale();
        break;
    case kMsgSceneMtlsChanged:
        // The message says that the scene's list may have changed; comparing the count with the
        // one the browser remembers avoids a rebuild when the number is the same.
        if (GetTheSceneMaterials()->Count() != m_sceneMtlCount)
            MarkStale();
        break;
    default:
        break;
    }
    return REF_SUCCEED;
}

// ---- the dialog ----

void MtlBrowser::SetKindBoxes()
{
    // Callers make sure the kinds are not restricted by the browse flags, as this would enable the
    // boxes again.
    EnableItem(m_dialog, kMtlsBox, true);
    EnableItem(m_dialog, kMapsBox, true);
    EnableItem(m_dialog, kKindGroup, true);
    EnableItem(m_dialog, kListViewBox, true);
    CheckDlgButton(m_dialog, kMtlsBox, (m_kindMask & kBrowseKindMtls) ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(m_dialog, kMapsBox, (m_kindMask & kBrowseKindMaps) ? BST_CHECKED : BST_UNCHECKED);
}

void MtlBrowser::EnableControls()
{
    EnableItem(m_dialog, kByObjectBox,
               m_displayMode == kBrowseListView && (m_source == kBrowseSelected || m_source == kBrowseScene));
    for (int id : kHiddenControls)
        ShowItem(m_dialog, id, false);
    ShowItem(m_dialog, kHScrollBar, m_source != kBrowseHostedView);
    EnableItem(m_dialog, kRootOnlyBox, m_source != kBrowseHostedView);
}

void MtlBrowser::PlaceLibraryGroup()
{
    if (!m_libraryBox)
        return;
    RECT box = {};
    GetWindowRect(m_libraryBox, &box);
    // GetWindowRect gives screen coordinates, while SetWindowPos on a child wants those of the
    // parent. A box with left 10 and bottom 200 in the dialog puts a toolbar 24 high at 42 and
    // 174, two pixels above the box's lower edge.
    MapWindowPoints(nullptr, m_dialog, reinterpret_cast<POINT*>(&box), 2);
    if (HWND toolbar = GetDlgItem(m_dialog, kLibraryToolbar)) {
        RECT bar = {};
        GetWindowRect(toolbar, &bar);
        const int height = bar.bottom - bar.top;
        SetWindowPos(toolbar, nullptr, box.left + 32, box.bottom - 2 - height, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void MtlBrowser::ShowList(bool show)
{
    if (!m_dialog)
        return;
    for (HWND window : {m_vBar, m_hBar, m_list, GetDlgItem(m_dialog, 1386)}) {
        if (window)
            ShowWindow(window, show ? SW_SHOW : SW_HIDE);
    }
    if (m_listDrag)
        m_listDrag->Enable(show ? TRUE : FALSE);
    // The kind boxes come back just when the browse flags leave the choice open, but they go off
    // whenever the list is hidden. The placeholder is shown exactly when the list is not.
    if (show && !KindsRestricted()) {
        EnableItem(m_dialog, kMtlsBox, true);
        EnableItem(m_dialog, kMapsBox, true);
    } else if (!show) {
        EnableItem(m_dialog, kMtlsBox, false);
        EnableItem(m_dialog, kMapsBox, false);
    }
    if (m_hostPlaceholder)
        ShowWindow(m_hostPlaceholder, show ? SW_HIDE : SW_SHOW);
}

void MtlBrowser::OnInitDialog(HWND dialog)
{
    m_dialog = dialog;
    if (Interface* core = GetCOREInterface())
        core->RegisterDlgWnd(dialog);
    SetWindowContextHelpId(dialog, kHelpContext);
    m_preview = GetDlgItem(dialog, kPreviewControl);
    // The wrapper routes drags from the preview to this browser's drag part and its messages to
    // BrowserChildProc. It is released in TearDown, or not held at all if the control gave none.
    if ((m_previewDrag = GetIDADWindow(m_preview)) != nullptr) {
        m_previewDrag->SetDADMgr(&m_dragPart);
        m_previewDrag->SetWindowProc(BrowserChildProc);
    }
    // The font is kept when the window closes and used again at the next opening; the destructor
    // deletes it.
    if (!m_font) {
        LOGFONTA face = {};
        GetObjectA(GetStockObject(SYSTEM_FONT), sizeof(face), &face);
        face.lfWeight = FW_NORMAL;
        face.lfHeight = 14;
        face.lfWidth = 0;
        lstrcpynA(face.lfFaceName, getResMgr()->getString(kIdsListFont), LF_FACESIZE);
        m_font = CreateFontIndirectA(&face);
    }
    m_list = GetDlgItem(dialog, kListControl);

    // The library group below the kind boxes, sized by the list font.
    HDC dc = GetDC(m_list);
    HGDIOBJ old = SelectObject(dc, m_font);
    SIZE m = {};
    GetTextExtentPoint32A(dc, "M", 1, &m);
    SelectObject(dc, old);
    ReleaseDC(m_list, dc);
    // The group is laid out in letter sizes. For an M 12 wide and 15 high, w is 12 and h is 20:
    // the box starts 10 below the kind group and is 70 high, and the button starts 30 below it,
    // 108 wide and 20 high.
    const int w = m.cx;
    const int h = m.cy * 4 / 3;
    RECT kinds = {};
    if (HWND group = GetDlgItem(dialog, kKindGroup)) {
        GetWindowRect(group, &kinds);
        MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&kinds), 2);
    }
    HINSTANCE instance = GetModuleHandleA(nullptr);
    m_libraryBox =
        CreateWindowExA(0, "BUTTON", getResMgr()->getString(kIdsLibraryGroup), WS_CHILD | BS_GROUPBOX, kinds.left,
                        kinds.bottom + h / 2, kinds.right - kinds.left, 7 * h / 2, dialog, nullptr, instance, nullptr);
    m_libraryOpen = CreateWindowExA(0, "BUTTON", getResMgr()->getString(kIdsOpenLibrary), WS_CHILD | BS_PUSHBUTTON,
                                    kinds.left + w / 2, kinds.bottom + 3 * h / 2, 9 * w, h, dialog,
                                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(kOpenLibrary)), instance, nullptr);
    for (HWND window : {m_libraryBox, m_libraryOpen})
        SendMessageA(window, WM_SETFONT, reinterpret_cast<WPARAM>(m_font), FALSE);

    if (m_modal) {
        // A modal browser has no minimize or maximize button and starts with the scene, whatever
        // source the shared settings name. Its radio is disabled for the hosted view, which is
        // reserved for the modeless window.
        SetWindowLongA(dialog, GWL_STYLE,
                       GetWindowLongA(dialog, GWL_STYLE) & ~static_cast<LONG>(WS_MINIMIZEBOX | WS_MAXIMIZEBOX));
        m_source = kBrowseScene;
        EnableItem(dialog, kBrowseHostedView, false);
    } else {
        // OK and Cancel are hidden here, not removed: Escape still arrives as IDCANCEL, and
        // OnCommand turns it into a close.
        ShowItem(dialog, IDOK, false);
        ShowItem(dialog, IDCANCEL, false);
        m_hostPlaceholder = CreateWindowExA(WS_EX_TRANSPARENT, "BUTTON", "", WS_CHILD | WS_VISIBLE | BS_GROUPBOX, 0, 0,
                                            400, 500, dialog, nullptr, instance, nullptr);
        // The hosted view is an outside component; nothing here registers
        // it, and without it the placeholder stays empty.
        if (FPInterface* view = GetCOREInterface(kHostedViewInterface))
            (void)view;
        ShowWindow(m_hostPlaceholder, SW_HIDE);
    }

    if ((m_listDrag = GetIDADWindow(m_list)) != nullptr) {
        m_listDrag->SetDADMgr(&m_dragPart);
        m_listDrag->SetWindowProc(BrowserChildProc);
    }
    m_vBar = GetDlgItem(dialog, kVScrollBar);
    m_hBar = GetDlgItem(dialog, kHScrollBar);
    CenterWindow(dialog, GetWindow(dialog, GW_OWNER));
    RECT outer = {};
    GetWindowRect(dialog, &outer);
    // The size from the template becomes the smallest allowed one. It has to be taken before
    // ReadPlace, which may enlarge the window to its remembered size and would otherwise make that
    // the limit.
    m_minWidth = outer.right - outer.left;
    m_minHeight = outer.bottom - outer.top;

    if ((m_toolbar = GetICustToolbar(GetDlgItem(dialog, kBrowserToolbar))) != nullptr) {
        m_toolbar->SetImage(s_toolbarImages);
        AddPushButton(m_toolbar, kBrowserApplyButton, 0);
        AddPushButton(m_toolbar, kBrowserScriptedEditorButton, 1);
    }
    if (!m_modal) {
        if ((m_libraryToolbar = GetICustToolbar(GetDlgItem(dialog, kLibraryToolbar))) != nullptr) {
            m_libraryToolbar->SetImage(s_toolbarImages);
            AddPushButton(m_libraryToolbar, kUpdateFromLibrary, 2);
        }
    }

    // The flags override the mask taken from the shared settings. If both were given, the second
    // test would win and maps be listed.
    if (m_browseFlags & kBrowseMtlsOnly)
        m_kindMask = kBrowseKindMtls;
    if (m_browseFlags & kBrowseMapsOnly)
        m_kindMask = kBrowseKindMaps;
    if (KindsRestricted()) {
        for (int id : {kMtlsBox, kMapsBox, kKindGroup, kListViewBox})
            EnableItem(dialog, id, false);
    }
    if (m_modal) {
        if (m_browseFlags & kBrowseTakeEntryItself)
            m_modalRadio = kModalRadioSecond;
        CheckRadioButton(dialog, kModalRadioFirst, kModalRadioSecond, m_modalRadio);
    }
    CheckSourceRadio(dialog, m_source);
    CheckDlgButton(dialog, kMtlsBox, (m_kindMask & kBrowseKindMtls) ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dialog, kMapsBox, (m_kindMask & kBrowseKindMaps) ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dialog, kByObjectBox, m_byObjectBox ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dialog, kListViewBox, m_listViewToggle ? BST_CHECKED : BST_UNCHECKED);
    // The box says root only, the opposite of m_hierarchy: a ticked box means m_hierarchy is 0.
    CheckDlgButton(dialog, kRootOnlyBox, m_hierarchy ? BST_UNCHECKED : BST_CHECKED);
    EnableControls();

    // Needs all controls, toolbars and the font made above, since it builds the list, shows or
    // hides the library group and lays out the window.
    SelectSource(m_source);
    Select(0);
    RECT client = {};
    GetClientRect(dialog, &client);
    LayoutControls(client.right, client.bottom);
    ShowItem(dialog, kHScrollBar, m_source != kBrowseHostedView);
    if (!m_modal) {
        // The scene's messages are asked for once the list and controls stand, so none can reach a
        // half-made window. A modal browser is not registered and does not follow the scene.
        RegisterGlobalReference(this);
        m_registered = true;
    }
    ReadPlace();
}

// While the modeless window is active the program's keys are off: Escape
// reaches the dialog (and closes it), typed letters its search edit.
void MtlBrowser::TakeKeys(bool take)
{
    if (m_modal)
        return;
    if (take) {
        // m_keysTaken pairs the two calls. Closing the window sends a deactivation and then
        // WM_DESTROY, both asking to give the keys back, and the flag lets the accelerators be
        // enabled once for each time they were taken.
        m_keysTaken = true;
        DisableAccelerators();
    } else if (m_keysTaken) {
        m_keysTaken = false;
        EnableAccelerators();
    }
}

void MtlBrowser::OnCommand(int id, int code)
{
    switch (id) {
    case IDOK:
    case IDCANCEL:
        if (m_modal)
            EndDialog(m_dialog, id == IDOK ? 1 : 0);
        else if (id == IDCANCEL)
            // Escape closes the modeless window as its close box does.
            PostMessageA(m_dialog, WM_CLOSE, 0, 0);
        return;
    case kMtlsBox:
    case kMapsBox: {
        // One kind stays on at all times: unticking a box selects the other kind instead of
        // leaving none. With materials alone ticked, unticking them gives maps.
        const bool checked = IsChecked(m_dialog, id);
        if (id == kMtlsBox)
            m_kindMask = checked ? (m_kindMask | kBrowseKindMtls) : kBrowseKindMaps;
        else
            m_kindMask = checked ? (m_kindMask | kBrowseKindMaps) : kBrowseKindMtls;
        CheckDlgButton(m_dialog, kMtlsBox, (m_kindMask & kBrowseKindMtls) ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(m_dialog, kMapsBox, (m_kindMask & kBrowseKindMaps) ? BST_CHECKED : BST_UNCHECKED);
        // The entry is fetched before Build, since its row number may mean something else
        // afterwards. Row 0 is not carried over; it comes back as no selection.
        MtlBase* remembered = m_selected > 0 ? Entry(m_selected) : nullptr;
        Select(-1);
        Build();
        ReselectEntry(remembered);
        InvalidateRect(m_list, nullptr, FALSE);
        for (int hidden : kHiddenControls)
            ShowItem(m_dialog, hidden, false);
        return;
    }
    case kRootOnlyBox: {
        MtlBase* remembered = m_selected >= 1 ? Entry(m_selected) : nullptr;
        m_hierarchy = m_hierarchy ? 0 : 1;
        Build();
        ReselectEntry(remembered);
        InvalidateRect(m_list, nullptr, FALSE);
        CheckDlgButton(m_dialog, kRootOnlyBox, m_hierarchy ? BST_UNCHECKED : BST_CHECKED);
        return;
    }
    case kByObjectBox:
        SetByObjectBox(IsChecked(m_dialog, kByObjectBox));
        return;
    case kSearchEdit: {
        // The edit also reports focus and update codes with the same id; just a changed text
        // starts a search. An emptied edit leaves the selection where it is.
        if (code != EN_CHANGE)
            return;
        char text[257] = {};
        GetDlgItemTextA(m_dialog, kSearchEdit, text, 256);
        if (!text[0])
            return;
        // The second argument is true when the text is the one searched last, letter case aside.
        // The remembered text is replaced afterwards, as the comparison needs the old one.
        FindByTyping(text, lstrcmpiA(text, m_lastSearch.c_str()) == 0);
        m_lastSearch = text;
        return;
    }
    case kBrowseLibrary:
    case kBrowseSelected:
    case kBrowseScene:
    case kBrowseSceneObjects:
        SelectSource(id);
        SetDisplayMode();
        UpdateScrollRanges();
        return;
    case kModalRadioFirst:
    case kModalRadioSecond:
        m_modalRadio = id;
        CheckDlgButton(m_dialog, 1388, BST_UNCHECKED);
        CheckDlgButton(m_dialog, 1389, BST_UNCHECKED);
        return;
    case kOpenLibrary: {
        // The dialog may replace the library's contents, so the lists are emptied first and hold
        // no pointers into it meanwhile. A modal browser does the same for the modeless one when
        // that shows the library too. The condition is worked out once, so that just a list
        // cleared here is built again after.
        Clear();
        MtlBrowser* modeless = m_modal ? s_modeless : nullptr;
        const bool clearModeless = modeless && modeless->m_dialog && modeless->m_source == kBrowseLibrary;
        if (clearModeless)
            modeless->Clear();
        OpenMatLibDialog(m_dialog, 0, GetTheMaterialLibrary());
        m_hPos = 0;
        m_vOffset = 0;
        InvalidateRect(m_list, nullptr, FALSE);
        Build();
        if (clearModeless) {
            modeless->Build();
            InvalidateRect(modeless->m_list, nullptr, FALSE);
        }
        SetScrollPos(m_vBar, SB_CTL, 0, TRUE);
        SetScrollPos(m_hBar, SB_CTL, 0, TRUE);
        return;
    }
    case kListViewBox:
        m_listViewToggle = m_listViewToggle ? 0 : 1;
        CheckDlgButton(m_dialog, kListViewBox, m_listViewToggle ? BST_CHECKED : BST_UNCHECKED);
        SetDisplayMode();
        return;
    case kBrowseHostedView:
        SelectSource(kBrowseHostedView);
        return;
    default:
        RunEntryCommand(id);
        return;
    }
}

void MtlBrowser::OnPaintDialog()
{
    // The list is painted before the name below it is written. The selected row is then checked
    // against the current count, so a row left over from a longer list is not looked up among the
    // names.
    if (m_list)
        UpdateWindow(m_list);
    if (m_selected >= Count())
        m_selected = -1;
    SetDlgItemTextA(m_dialog, 1386, m_selected >= 0 ? m_names[m_selected].c_str() : getResMgr()->getString(30137));
    // The dialog paints without BeginPaint, so its area has to be validated by hand; otherwise
    // Windows would keep sending WM_PAINT.
    ValidateRect(m_dialog, nullptr);
}

INT_PTR MtlBrowser::DialogMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        OnInitDialog(dialog);
        return TRUE;
    case WM_COMMAND:
        // The search edit gives the program's keys back as it loses the
        // focus; inside the active browser they stay off.
        if (HIWORD(wParam) == EN_KILLFOCUS && m_keysTaken && GetActiveWindow() == dialog)
            DisableAccelerators();
        OnCommand(LOWORD(wParam), HIWORD(wParam));
        return TRUE;
    case WM_ACTIVATE:
        TakeKeys(LOWORD(wParam) != WA_INACTIVE);
        // FALSE lets the dialog's own handling of the activation, such as restoring the focus,
        // still take place.
        return FALSE;
    case WM_SIZE:
        LayoutControls(LOWORD(lParam), HIWORD(lParam));
        return TRUE;
    case WM_WINDOWPOSCHANGING: {
        WINDOWPOS* pos = reinterpret_cast<WINDOWPOS*>(lParam);
        // With SWP_NOSIZE the sizes carry no meaning and are left alone. Otherwise each is raised
        // to its minimum: asked for 300 where the minimum is 400, the window gets 400.
        if (!(pos->flags & SWP_NOSIZE)) {
            pos->cx = std::max(pos->cx, m_minWidth);
            pos->cy = std::max(pos->cy, m_minHeight);
        }
        return FALSE;
    }
    case WM_PAINT:
        OnPaintDialog();
        return TRUE;
    case WM_MOUSEMOVE:
        SetCursor(LoadCursor(nullptr, IDC_ARROW));
        return TRUE;
    case WM_MOUSEWHEEL:
        WheelScroll(GET_WHEEL_DELTA_WPARAM(wParam));
        return TRUE;
    case WM_VSCROLL:
        OnVScroll(LOWORD(wParam), static_cast<short>(HIWORD(wParam)));
        return TRUE;
    case WM_HSCROLL:
        OnHScroll(LOWORD(wParam), static_cast<short>(HIWORD(wParam)));
        return TRUE;
    case WM_TIMER:
        // Windows timers repeat, so each is stopped at its first tick and acts as a single delay.
        // The change timer repaints list and preview, the preview timer just the preview.
        KillTimer(dialog, wParam);
        if (wParam == kBrowserChangeTimer && m_list)
            InvalidateRect(m_list, nullptr, FALSE);
        if ((wParam == kBrowserChangeTimer || wParam == kBrowserPreviewTimer) && m_preview)
            InvalidateRect(m_preview, nullptr, FALSE);
        return TRUE;
    case WM_NOTIFY: {
        NMHDR* header = reinterpret_cast<NMHDR*>(lParam);
        if (header->code != TTN_GETDISPINFOA)
            return FALSE;
        // The buttons' tips are swapped: each shows the other's text.
        NMTTDISPINFOA* info = reinterpret_cast<NMTTDISPINFOA*>(lParam);
        // The tips were asked for by window, so idFrom holds the button's window handle and the
        // control id is read from that.
        const int button = GetDlgCtrlID(reinterpret_cast<HWND>(header->idFrom));
        int text = 0;
        if (button == kUpdateFromLibrary)
            text = kIdsUpdateTip;
        else if (button == kBrowserApplyButton)
            text = kBrowserScriptedEditorButton;
        else if (button == kBrowserScriptedEditorButton)
            text = kBrowserApplyButton;
        if (!text)
            return FALSE;
        info->lpszText = const_cast<char*>(getResMgr()->getString(text));
        return TRUE;
    }
    case WM_SYSCOMMAND:
        // Windows uses the low four bits of wParam for itself, so they are masked off before the
        // comparison.
        if ((wParam & 0xFFF0) != SC_CONTEXTHELP)
            return FALSE;
        getHelpSys()->help(HELP_TYPE_CONTEXT, kHelpContextFirst);
        getHelpSys()->help(HELP_TYPE_CONTEXT, kHelpContext);
        return TRUE;
    case WM_CLOSE:
        // Left to the default dialog handling, which turns the close into IDCANCEL and so ends the
        // modal loop through EndDialog. The modeless window has no such loop and is destroyed
        // directly.
        if (m_modal)
            return FALSE;
        DestroyWindow(dialog);
        return TRUE;
    case WM_DESTROY:
        TakeKeys(false);
        OnDestroy();
        return TRUE;
    default:
        return FALSE;
    }
}

void MtlBrowser::ReadPlace()
{
    ConfigManager* ini = getCfgMgr();
    if (!ini || !ini->sectionExists(kPlaceSection))
        return;
    ini->setSection(kPlaceSection);
    int maximized = 0;
    // A maximized modeless window returns here, before its normal rectangle is read. A modal
    // browser ignores the entry.
    if (!m_modal && ini->getInt(kMaximizedKey, &maximized) && maximized) {
        ShowWindow(m_dialog, SW_SHOWMAXIMIZED);
        return;
    }
    int place[4] = {};
    int count = 4;
    // The place is used just when all four numbers are there: left, top, width and height.
    // Otherwise the window stays centred at the template's size.
    if (ini->getIntArray(m_modal ? kModalKey : kModelessKey, place, &count, 4) && count == 4)
        SetWindowPos(m_dialog, nullptr, place[0], place[1], place[2], place[3], SWP_NOZORDER | SWP_NOACTIVATE);
}

void MtlBrowser::WritePlace()
{
    ConfigManager* ini = getCfgMgr();
    if (!ini)
        return;
    ini->setSection(kPlaceSection);
    const bool maximized = IsZoomed(m_dialog) != FALSE;
    // A maximized window leaves the rectangle stored earlier as it is, so the normal size is not
    // lost. Corners (100, 50) and (700, 450) are stored as 100, 50, 600 and 400, the order
    // ReadPlace expects.
    if (!maximized) {
        RECT r = {};
        GetWindowRect(m_dialog, &r);
        const int place[4] = {std::min(r.left, r.right), std::min(r.top, r.bottom), std::abs(r.right - r.left),
                              std::abs(r.bottom - r.top)};
        ini->putIntArray(m_modal ? kModalKey : kModelessKey, place, 4);
    }
    if (!m_modal)
        ini->putInt(kMaximizedKey, maximized ? 1 : 0);
}

void MtlBrowser::TearDown()
{
    // Previews and caches are reached through the entries, so both are let go before Clear empties
    // the list.
    DiscardLargeStamps();
    // A stale list may hold entries that are gone.
    if (m_source == kBrowseLibrary && m_entriesTrusted) {
        for (MtlBase* entry : m_entries)
            ZirodFreeCachesBelow(entry);
    }
    Clear();
    m_work[0].clear();
    m_work[1].clear();
    if (m_registered) {
        UnRegisterGlobalReference(this);
        m_registered = false;
    }
    if (m_toolbar) {
        ReleaseICustToolbar(m_toolbar);
        m_toolbar = nullptr;
    }
    if (m_libraryToolbar) {
        ReleaseICustToolbar(m_libraryToolbar);
        m_libraryToolbar = nullptr;
    }
    // WM_DESTROY reaches a parent while its children still exist, so the wrapped list and preview
    // windows can be released here. The pointers are cleared because the object may open a window
    // again.
    for (IDADWindow** wrapped : {&m_listDrag, &m_previewDrag}) {
        if (*wrapped)
            ReleaseIDADWindow(*wrapped);
        *wrapped = nullptr;
    }
    if (m_tooltip)
        DestroyWindow(m_tooltip);
    m_tooltip = nullptr;
}

void MtlBrowser::OnDestroy()
{
    if (Interface* core = GetCOREInterface())
        core->UnRegisterDlgWnd(m_dialog);
    WritePlace();
    // A modal browser keeps its entries and selection here, since BrowseForMtlModal asks for the
    // selected entry after the dialog has gone; its destructor and members clean up later.
    if (!m_modal)
        TearDown();
    else if (m_toolbar) {
        ReleaseICustToolbar(m_toolbar);
        m_toolbar = nullptr;
    }
    // The children are destroyed after this and still get messages; without the user data these go
    // to the default procedure instead of a browser that has dropped its windows.
    SetWindowLongPtrA(m_dialog, GWLP_USERDATA, 0);
    m_dialog = nullptr;
    m_list = nullptr;
    m_preview = nullptr;
    m_vBar = nullptr;
    m_hBar = nullptr;
    m_libraryBox = nullptr;
    m_libraryOpen = nullptr;
    m_hostPlaceholder = nullptr;
}

HWND MtlBrowser::OpenModeless(HWND owner)
{
    // An open window is brought to the front and restored if minimized, and the owner passed is
    // then ignored.
    if (m_dialog) {
        SetWindowPos(m_dialog, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        ShowWindow(m_dialog, SW_RESTORE);
        return m_dialog;
    }
    GetTheMaterialLibrary()->Sort(KivAlphaNumCompI);
    m_modal = false;
    ModelessDialogA(getResMgr()->getHInst(kDialogsModule), MAKEINTRESOURCEA(kBrowserDialog),
                    owner ? owner : GetAppShellServices().GetAppMainWindow(), BrowserDialogProc,
                    reinterpret_cast<LPARAM>(this));
    // m_dialog was set by OnInitDialog during the creation call; it is still null when the dialog
    // could not be made, and null is then returned.
    if (m_dialog)
        ShowWindow(m_dialog, SW_SHOW);
    return m_dialog;
}

void MtlBrowser::DestroyWindowOnly()
{
    // The object stays with its source, mode and toggles, so a later OpenModeless shows the same
    // choices.
    if (m_dialog)
        DestroyWindow(m_dialog);
}

INT_PTR MtlBrowser::RunModal(HWND owner)
{
    return ModalDialogBoxA(getResMgr()->getHInst(kDialogsModule), MAKEINTRESOURCEA(kBrowserDialog), owner,
                           BrowserDialogProc, reinterpret_cast<LPARAM>(this));
}

// ---- the program's browsers ----

MtlBrowser* GetModelessMtlBrowser()
{
    return s_modeless;
}

MtlBrowser* GetModalMtlBrowser()
{
    return s_modal;
}

HWND OpenMtlBrowserWindow()
{
    if (!s_modeless)
        s_modeless = new MtlBrowser(kBrowseModeless);
    return s_modeless->OpenModeless(nullptr);
}

void DestroyTheMtlBrowsers()
{
    MtlBrowser* browser = s_modeless;
    // Cleared before the delete, so that code called while the window is torn down finds no
    // browser instead of one half destroyed.
    s_modeless = nullptr;
    delete browser;
}

void EnableTheMtlBrowsers(BOOL enable)
{
    if (s_modeless && s_modeless->Dialog())
        EnableWindow(s_modeless->Dialog(), enable);
}

void SetTheMtlBrowserSource(int source)
{
    // Three cases: an open window switches and rebuilds at once; a browser without a window just
    // remembers the source; with no browser yet, the shared setting is changed and the first one
    // starts from it.
    if (s_modeless && s_modeless->Dialog()) {
        s_modeless->SelectSource(source);
        return;
    }
    if (s_modeless)
        s_modeless->SetStoredSource(source);
    else
        MtlBrowser::Settings().source = source;
}

void RedrawTheLibraryBrowsers()
{
    if (s_modeless && s_modeless->Source() == kBrowseLibrary)
        s_modeless->MarkStale();
    if (s_modal && s_modal->Source() == kBrowseLibrary)
        s_modal->MarkStale();
}

void RepaintTheMtlBrowsers()
{
    for (MtlBrowser* browser : {s_modeless, s_modal}) {
        if (!browser)
            continue;
        if (browser->ListWindow())
            InvalidateRect(browser->ListWindow(), nullptr, FALSE);
        if (browser->PreviewWindow())
            InvalidateRect(browser->PreviewWindow(), nullptr, FALSE);
    }
    // Besides being repainted, lists that show the library are marked stale and will be built
    // again; other sources keep their lists.
    RedrawTheLibraryBrowsers();
}

namespace {

bool SceneSourced(MtlBrowser* browser)
{
    // Anything but the library and new sources counts as showing the scene, the active slot's
    // source included. A null browser gives false, so callers need no test of their own.
    return browser && browser->Source() != kBrowseLibrary && browser->Source() != kBrowseNew;
}

} // namespace

void MtlBrowserMarkSceneStale()
{
    if (SceneSourced(s_modeless))
        s_modeless->MarkStale();
}

void MtlBrowserRepaintScene()
{
    if (!SceneSourced(s_modeless))
        return;
    if (s_modeless->ListWindow())
        InvalidateRect(s_modeless->ListWindow(), nullptr, FALSE);
    if (s_modeless->PreviewWindow())
        InvalidateRect(s_modeless->PreviewWindow(), nullptr, FALSE);
}

void MtlBrowserRebuildScene()
{
    if (!SceneSourced(s_modeless))
        return;
    // The selection is put back by row number, not by entry.
    const int selected = s_modeless->Selected();
    s_modeless->Build();
    s_modeless->Select(selected);
    MtlBrowserRepaintScene();
}

void MtlBrowserActiveSlotChanged()
{
    if (s_modeless && s_modeless->Source() == kBrowseActiveSlot)
        s_modeless->MarkStale();
}

void MtlBrowserActiveSlotReselect()
{
    if (!s_modeless || s_modeless->Source() != kBrowseActiveSlot)
        return;
    s_modeless->Select(s_modeless->Selected());
    MtlBrowserRepaintScene();
}

void ZirodMarkBrowserSceneListStale()
{
    MtlBrowserMarkSceneStale();
}

void ZirodRedrawBrowsers()
{
    MtlBrowserActiveSlotChanged();
    RepaintTheMtlBrowsers();
}

void ZirodSuppressBrowserNotifications(BOOL on)
{
    // The switch is a counter underneath, so each TRUE needs its own FALSE; nested pairs keep the
    // browsers quiet until the outermost ends.
    if (on)
        SuspendBrowserNotifications();
    else
        ResumeBrowserNotifications();
}

BrowseResult BrowseForMtlModal(HWND owner, DWORD browseFlags)
{
    BrowseResult result;
    MtlBrowser browser(browseFlags);
    // The previous modal browser is remembered and put back, so that a browse started from within
    // another leaves the outer one registered.
    MtlBrowser* outer = s_modal;
    s_modal = &browser;
    // A browse for materials starts with a flat list, one for maps with the hierarchy, since maps
    // usually sit below materials. Set before the dialog opens, it decides the state of the
    // root-only box.
    if (browseFlags & kBrowseMtlsOnly)
        browser.SetHierarchy(0);
    if (browseFlags & kBrowseMapsOnly)
        browser.SetHierarchy(1);
    GetTheMaterialLibrary()->Sort(KivAlphaNumCompI);
    HWND modeless = s_modeless ? s_modeless->Dialog() : nullptr;
    // A modal dialog disables its owner, here the main window. The modeless browser is a window of
    // its own and has to be disabled separately.
    if (modeless)
        EnableWindow(modeless, FALSE);
    const INT_PTR answer = browser.RunModal(GetAppShellServices().GetAppMainWindow());
    // The window may have been destroyed during the browse, so the saved handle is tested before
    // use.
    if (modeless && IsWindow(modeless))
        EnableWindow(modeless, TRUE);
    s_modal = outer;
    // Just OK answers 1. Cancel gives 0 and a dialog that could not be shown some other value, and
    // both count as cancelled with the shared settings untouched.
    if (answer != 1) {
        result.cancelled = TRUE;
        return result;
    }
    browser.WriteBackSettings();
    MtlBase* entry = browser.SelectedEntry();
    if (!entry) {
        result.cancelled = TRUE;
        return result;
    }
    if (browser.Source() == kBrowseLibrary) {
        // A library entry is handed out as a copy, so that editing the result does not alter the
        // library. Its unnamed parts get names; if the cloning yields null, that step is left out.
        result.entry = static_cast<MtlBase*>(CloneRefHierarchy(entry));
        if (result.entry)
            ZirodNameUnnamedTree(result.entry);
        result.newMtl = TRUE;
        result.fromLibrary = TRUE;
    } else if (browseFlags & kBrowseTakeEntryItself) {
        // The caller wants the scene's own object, so no question is asked and newMtl is not set.
        result.entry = entry;
    } else {
        // A scene entry may be shared or duplicated, and the user decides. An instance returns the
        // very object, so later edits show wherever it is used; a copy is separate and marked as
        // new. Any other answer cancels the browse, though the settings have been written back by
        // then.
        switch (AskInstanceOrCopy(owner)) {
        case kAnswerInstance:
            result.entry = entry;
            break;
        case kAnswerCopy:
            result.entry = static_cast<MtlBase*>(CloneRefHierarchy(entry));
            result.newMtl = TRUE;
            break;
        default:
            result.cancelled = TRUE;
            break;
        }
    }
    return result;
}
