// The XRef Objects dialog: the files of the xref file table, the objects of
// the chosen files and their options.  One at most, modeless, owned by the
// main window.
//
// The object list's entries carry an index into the dialog's own copy of
// the listed pairs, taken at each refill: a record's pair list moves when
// objects register or go, so addresses into it would not stay valid.
#include <files/XRefDialogs.h>

#include <files/XRefFiles.h>
#include <files/XRefObject.h>
#include <files/XRefOperations.h>
#include <files/XRefScenes.h>
#include <files/intern/FileStrings.h>
#include <files/intern/XRefDialogIntern.h>
#include <files/intern/XRefIntern.h>

#include <scene/BaseNode.h>
#include <scene/RootNode.h>
#include <scene/SceneServices.h>
#include <services/AppShellServices.h>
#include <services/CmdPanelServices.h>
#include <services/DialogResizer.h>
#include <services/SelectServices.h>

#include <aidra/HelpSys.h>
#include <baskel/DebugPrint.h>
#include <baskel/CStr.h>
#include <lexari/ResourceManager.h>
#include <modal/ModalQuestion.h>
#include <orvane/CoreInterface.h>
#include <orvane/INode.h>
#include <orvane/INodeTab.h>
#include <orvane/Interface.h>
#include <orvane/controls/ControlHelpers.h>
#include <orvane/controls/ControlIds.h>
#include <orvane/controls/CustCtrl.h>

#include <algorithm>

namespace xref {

namespace objects_dialog {

constexpr int kObjectsDialog = 222;
constexpr DWORD kObjectsHelp = 11250;

constexpr int kFiles = 1685;
constexpr int kObjects = 1712;
constexpr int kAdd = 1686;
constexpr int kAsProxy = 1728;
constexpr int kRemove = 1687;
constexpr int kAutoUpdate = 1690;
constexpr int kUpdate = 1693;
constexpr int kEnabled = 1706;
constexpr int kMerge = 1691;
constexpr int kFileEdit = 1696;
constexpr int kBrowse = 1698;
constexpr int kUseProxyBox = 1713;
constexpr int kRenderProxyBox = 1714;
constexpr int kUpdateMaterialsBox = 1715;
constexpr int kIgnoreAnimationBox = 1718;
constexpr int kSelectInScene = 1716;
constexpr int kSelectFromScene = 1717;
constexpr int kFilesAll = 1700;
constexpr int kFilesNone = 1701;
constexpr int kFilesInvert = 1702;
constexpr int kObjectsAll = 1703;
constexpr int kObjectsNone = 1704;
constexpr int kObjectsInvert = 1705;
constexpr int kConvert = 1729;
constexpr int kClose = IDOK;
// The ids from 1759 to 1763 are handled as one run in OnInit.
constexpr int kFirstLabel = 1759;
constexpr int kLastLabel = 1763;

constexpr int IDS_ADD = 31157;
constexpr int IDS_BIND = 31158;
constexpr int IDS_ADD_AS_PROXY = 31159;
constexpr int IDS_BIND_AS_PROXY = 31160;
constexpr int IDS_PROXY_OF = 31137;
constexpr int IDS_HIDDEN_OR_FROZEN = 31168;

constexpr int kFileEditLimit = 512;
constexpr int kBrowseEditLimit = 256;
// The option bits that the check boxes compare. kReported is left out, so a running report cannot
// make two objects look different.
constexpr DWORD kObjectBits = kUseProxy | kRenderProxy | kUpdateMaterials | kIgnoreAnimation;

// Changes flow one way: RefillFiles ends in RefillObjects, which ends in RefreshObjectControls, so
// a caller starts at the first stage its change affects. File entries carry table indexes, object
// entries carry indexes into m_pairs, and the buttons work on what the selected entries map to.
class XRefObjectsDialog : public XRefSingleDialog<XRefObjectsDialog> {
  public:
    static constexpr int kTemplate = kObjectsDialog;
    XRefObjectsDialog() : XRefSingleDialog(kObjectsHelp, kFileEdit) {}
    static HWND Show();

    void RefillFiles(bool keepSelection);
    void RefillObjects();
    void RefreshObjectControls();
    void SelectFileEntry(const char* path);
    bool AsProxy() const { return IsDlgButtonChecked(m_window, kAsProxy) == BST_CHECKED; }

  private:
    void FillLists() override { RefillFiles(false); }
    void OnInit() override;
    void OnCommand(int id, int code) override;
    void OnDrawItem(DRAWITEMSTRUCT* item) override;
    void OnEditEnter(int id) override;

    HWND List(int id) const { return GetDlgItem(m_window, id); }
    std::vector<XRefPair> SelectedPairs() const;
    std::vector<int> SelectedRecords() const;
    void ForEachSelectedFile(DWORD bit, bool on, bool update);
    void SelectInScene();
    void SelectFromScene();

    // Rebuilt together with the object list, whose item data are indexes into it; changing one
    // without the other would make entries stand for the wrong pairs.
    std::vector<XRefPair> m_pairs;
};

// Empty files go from the table before the dialog lists it.
HWND XRefObjectsDialog::Show()
{
    // Purges only while no dialog is open, since the file entries of an open one hold table
    // indexes that removing records could shift.
    if (!Open())
        GetXRefFileTable().PurgeEmptyXRefFiles();
    return XRefSingleDialog::Show();
}

void XRefObjectsDialog::OnInit()
{
    std::vector<int> moving{kFilesAll,
                            kFilesNone,
                            kFilesInvert,
                            kObjectsAll,
                            kObjectsNone,
                            kObjectsInvert,
                            kBrowse,
                            kAdd,
                            kAsProxy,
                            kConvert,
                            kRemove,
                            kEnabled,
                            kAutoUpdate,
                            kUpdate,
                            kSelectInScene,
                            kSelectFromScene,
                            kMerge,
                            kUseProxyBox,
                            kRenderProxyBox,
                            kUpdateMaterialsBox,
                            kIgnoreAnimationBox,
                            kClose};
    for (int id = kFirstLabel; id <= kLastLabel; ++id)
        moving.push_back(id);
    AttachResizer({kFiles, kObjects, kFileEdit}, moving);
    // Ignore animation takes the place of render proxy, which stays hidden.
    RECT slot = {};
    GetWindowRect(GetDlgItem(m_window, kRenderProxyBox), &slot);
    // The rectangle comes in screen coordinates, while MoveWindow wants those of the dialog's
    // client area; its two corners are converted as two points.
    MapWindowPoints(nullptr, m_window, reinterpret_cast<POINT*>(&slot), 2);
    MoveWindow(GetDlgItem(m_window, kIgnoreAnimationBox), slot.left, slot.top, slot.right - slot.left,
               slot.bottom - slot.top, FALSE);
    ShowWindow(GetDlgItem(m_window, kRenderProxyBox), SW_HIDE);
}

// Returns copies, so a caller can go on looping over them even when its work refills the dialog
// and replaces m_pairs.
std::vector<XRefPair> XRefObjectsDialog::SelectedPairs() const
{
    std::vector<XRefPair> pairs;
    for (int item : XRefListSelection(List(kObjects))) {
        const auto index = static_cast<size_t>(SendMessageA(List(kObjects), LB_GETITEMDATA, item, 0));
        // Also rejects LB_ERR: -1 cast to size_t is larger than any index.
        if (index < m_pairs.size())
            pairs.push_back(m_pairs[index]);
    }
    return pairs;
}

// Gives table indexes from the item data, not positions in the list. They hold only until records
// are added to or removed from the table.
std::vector<int> XRefObjectsDialog::SelectedRecords() const
{
    std::vector<int> records;
    for (int item : XRefListSelection(List(kFiles)))
        records.push_back(static_cast<int>(SendMessageA(List(kFiles), LB_GETITEMDATA, item, 0)));
    return records;
}

// Rebuilds the list from the table. A kept selection is restored by position, not by path, so it
// suits changes that leave the order of the files alone.
void XRefObjectsDialog::RefillFiles(bool keepSelection)
{
    HWND list = List(kFiles);
    std::vector<int> kept;
    // Has to be read before the reset, which drops the selection along with the entries.
    if (keepSelection)
        kept = XRefListSelection(list);
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    const XRefFileTable& table = GetXRefFileTable();
    for (int i = 0; i < table.Count(); ++i) {
        const LRESULT item =
            SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(table.Record(i)->path.c_str()));
        SendMessageA(list, LB_SETITEMDATA, item, i);
    }
    for (int item : kept) {
        // Positions past the new end are dropped: with 1 and 4 kept and four files left, 1 is
        // selected again and 4 is not.
        if (item < table.Count())
            SendMessageA(list, LB_SETSEL, TRUE, item);
    }
    // Selecting by message sends no LBN_SELCHANGE, so the object list must be refilled by hand.
    RefillObjects();
}

// Lists the pairs of all selected files, in table records' own order, and sets the file buttons
// from the same pass.
void XRefObjectsDialog::RefillObjects()
{
    HWND list = List(kObjects);
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    m_pairs.clear();
    const XRefFileTable& table = GetXRefFileTable();
    bool any = false;
    bool autoUpdate = false;
    bool enabled = false;
    for (int index : SelectedRecords()) {
        const XRefFileRecord* record = table.Record(index);
        if (!record)
            continue;
        any = true;
        // Each selected record overwrites these two, so with several files chosen the boxes show
        // the state of the last one. The disabled flag is turned round for the Enabled box.
        autoUpdate = (record->flags & kFileAutoUpdate) != 0;
        enabled = (record->flags & kFileDisabled) == 0;
        for (const XRefPair& pair : record->objects) {
            std::string text;
            if (pair.proxy) {
                CStr of;
                // A proxy entry reads as the proxy object's name followed by a text naming the
                // normal object, so the resource string must take exactly one string argument.
                of.printf(FileString(IDS_PROXY_OF), pair.object->GetObjectNameOf(0).c_str());
                text = pair.object->GetObjectNameOf(1) + of.data();
            } else {
                text = pair.object->GetObjectNameOf(0);
            }
            const LRESULT item = SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
            // The size before the push is the index the pair is about to get.
            SendMessageA(list, LB_SETITEMDATA, item, static_cast<LPARAM>(m_pairs.size()));
            m_pairs.push_back(pair);
        }
    }
    for (int id : {kRemove, kEnabled, kAutoUpdate, kUpdate})
        EnableXRefItem(m_window, id, any);
    // With no file selected the boxes are disabled and keep their last state.
    if (any) {
        SetXRefCheck(m_window, kAutoUpdate, autoUpdate ? 1 : 0);
        SetXRefCheck(m_window, kEnabled, enabled ? 1 : 0);
    }
    RefreshObjectControls();
}

// Sums up the selected pairs: the first one sets the reference bits and file, and later ones only
// record where they differ. It changes controls, never the objects.
void XRefObjectsDialog::RefreshObjectControls()
{
    int count = 0;
    bool mergeAllowed = true;
    DWORD reference = 0;
    DWORD mixed = 0;
    std::string text;
    bool textMixed = false;
    bool anyUser = false;
    for (const XRefPair& pair : SelectedPairs()) {
        XRefObject* object = pair.object;
        const std::string& file = object->GetFileName(pair.proxy);
        // One object without a source is enough to disable merging for the whole selection.
        if (!object->Source())
            mergeAllowed = false;
        INodeTab users;
        CollectXRefUsers(object, users);
        // Nodes inside xref scenes do not count, in line with SelectInScene, which leaves them
        // out; the button is thus enabled only if there is something to select.
        for (int i = 0; i < users.Count(); ++i)
            anyUser = anyUser || !xref::IsInXRefScene(users[i]);
        const DWORD bits = object->Flags() & kObjectBits;
        if (count++ == 0) {
            reference = bits;
            text = file;
        } else {
            // XOR keeps the bits that differ from the first object. With 0x1 first and 0x9 second
            // it gives 0x8: ignore animation is mixed, while use proxy is on in both.
            mixed |= bits ^ reference;
            textMixed = textMixed || !IsSameFileName(file.c_str(), text.c_str());
        }
    }
    EnableXRefItem(m_window, kSelectInScene, anyUser);
    const bool some = count > 0;
    SetDlgItemTextA(m_window, kAdd, FileString(some ? IDS_BIND : IDS_ADD));
    SetDlgItemTextA(m_window, kAsProxy, FileString(some ? IDS_BIND_AS_PROXY : IDS_ADD_AS_PROXY));
    // Without selected objects the button adds, with exactly one it binds; with more than one it
    // is disabled.
    EnableXRefItem(m_window, kAdd, !some || count == 1);
    for (int id : {kUseProxyBox, kUpdateMaterialsBox, kIgnoreAnimationBox, kBrowse, kFileEdit})
        EnableXRefItem(m_window, id, some);
    EnableXRefItem(m_window, kMerge, some && mergeAllowed);
    if (some) {
        const std::pair<int, DWORD> boxes[] = {{kUseProxyBox, kUseProxy},
                                               {kRenderProxyBox, kRenderProxy},
                                               {kUpdateMaterialsBox, kUpdateMaterials},
                                               {kIgnoreAnimationBox, kIgnoreAnimation}};
        for (const auto& [id, bit] : boxes)
            SetXRefCheck(m_window, id, (mixed & bit) ? -1 : (reference & bit) ? 1 : 0);
    }
    // Differing files leave the edit empty instead of showing the first one's name as if it held
    // for all.
    SetXRefEditText(m_window, kFileEdit, some && !textMixed ? text.c_str() : "");
}

// Adds the entry to the selection without clearing the others. A path that is not listed selects
// nothing, but the objects are refilled all the same.
void XRefObjectsDialog::SelectFileEntry(const char* path)
{
    HWND list = List(kFiles);
    // Start index -1 searches the whole list from the top.
    const LRESULT item =
        SendMessageA(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(path));
    if (item != LB_ERR)
        SendMessageA(list, LB_SETSEL, TRUE, item);
    RefillObjects();
}

void XRefObjectsDialog::OnDrawItem(DRAWITEMSTRUCT* item)
{
    // An item id of -1 is sent for an empty list, where there is no entry to draw.
    if (!item || item->itemID == static_cast<UINT>(-1))
        return;
    int style = CUSTLIST_NORMAL;
    if (item->CtlID == kFiles)
        style = XRefFileEntryStyle(GetXRefFileTable().Record(static_cast<int>(item->itemData)));
    else if (item->itemData < m_pairs.size())
        style = XRefObjectEntryStyle(m_pairs[item->itemData]);
    CustListDrawItem(item->hwndItem, item, style);
}

// Sets or clears one flag on each selected record. The indexes are collected before the loop, so a
// refill of the lists during an update does not disturb it.
void XRefObjectsDialog::ForEachSelectedFile(DWORD bit, bool on, bool update)
{
    XRefFileTable& table = GetXRefFileTable();
    for (int index : SelectedRecords()) {
        if (XRefFileRecord* record = table.Record(index)) {
            record->flags = on ? (record->flags | bit) : (record->flags & ~bit);
            // Runs after the flag is stored, so the update works with the new state.
            if (update)
                UpdateXRefFile(index);
        }
    }
}

void XRefObjectsDialog::OnCommand(int id, int code)
{
    // Taken before any handler runs, as copies, so the handlers below work on the selection as it
    // was at the click.
    const std::vector<XRefPair> pairs = SelectedPairs();
    switch (id) {
    case kFiles:
        if (code == LBN_SELCHANGE)
            RefillObjects();
        return;
    case kObjects:
        if (code == LBN_SELCHANGE)
            RefreshObjectControls();
        return;
    case kAdd:
        // Serves both labels of the button: the pairs are empty when it adds and hold the selected
        // object when it binds.
        ReplaceXRefObjectSources(pairs, AsProxy() ? TRUE : FALSE);
        return;
    case kRemove:
        RemoveXRefFiles(m_window, SelectedRecords());
        return;
    case kAutoUpdate:
        // Only the flag changes here, without updating the files; the root node then restarts its
        // auto update to take the new set of files into account.
        ForEachSelectedFile(kFileAutoUpdate, CheckOf(kAutoUpdate) != 0, false);
        if (auto* root = dynamic_cast<RootNode*>(AsBaseNode(GetSceneRootNode())))
            root->RestartXRefAutoUpdate();
        return;
    case kUpdate: {
        const std::vector<int> records = SelectedRecords();
        for (int index : records)
            UpdateXRefFile(index);
        // One redraw after all files, and none when nothing was selected.
        if (!records.empty())
            RedrawViews(XRefCurrentTime(), kXRefRedrawNormal);
        return;
    }
    case kEnabled:
        // The box and the flag are opposites: clearing the box gives CheckOf 0, which sets
        // kFileDisabled. Unlike auto update, this updates the files at once.
        ForEachSelectedFile(kFileDisabled, CheckOf(kEnabled) == 0, true);
        // The flag decides the colour of entries in both lists, so they are repainted; their
        // contents stay the same and need no refill.
        InvalidateRect(List(kFiles), nullptr, FALSE);
        InvalidateRect(List(kObjects), nullptr, FALSE);
        if (auto* root = dynamic_cast<RootNode*>(AsBaseNode(GetSceneRootNode())))
            root->RestartXRefAutoUpdate();
        RedrawViews(XRefCurrentTime(), kXRefRedrawNormal);
        return;
    case kMerge:
        MergeXRefObjectsIntoScene(m_window, pairs);
        return;
    case kBrowse:
        BrowseXRefObjectsFile(XRefEditText(m_window, kFileEdit, kBrowseEditLimit).c_str(), pairs);
        return;
    case kUseProxyBox:
        // Redraw is FALSE for each object so that a large selection costs a single redraw after
        // the loop.
        for (const XRefPair& pair : pairs)
            pair.object->SetUseProxy(CheckOf(kUseProxyBox), FALSE);
        if (!pairs.empty())
            RedrawViews(XRefCurrentTime(), kXRefRedrawNormal);
        return;
    case kRenderProxyBox:
        for (const XRefPair& pair : pairs)
            pair.object->SetRenderProxy(CheckOf(kRenderProxyBox));
        return;
    case kUpdateMaterialsBox:
        for (const XRefPair& pair : pairs)
            pair.object->SetUpdateMaterials(CheckOf(kUpdateMaterialsBox));
        return;
    case kIgnoreAnimationBox:
        for (const XRefPair& pair : pairs)
            pair.object->SetIgnoreAnimation(CheckOf(kIgnoreAnimationBox), FALSE);
        RedrawViews(XRefCurrentTime(), kXRefRedrawNormal);
        return;
    case kSelectInScene:
        SelectInScene();
        return;
    case kSelectFromScene:
        SelectFromScene();
        return;
    case kFilesAll:
    case kFilesNone:
    case kFilesInvert:
        PickXRefListEntries(List(kFiles), id, kFilesAll);
        // The list was changed by message, so no LBN_SELCHANGE follows and the dependent part is
        // refreshed directly; the object buttons below do the same.
        RefillObjects();
        return;
    case kObjectsAll:
    case kObjectsNone:
    case kObjectsInvert:
        PickXRefListEntries(List(kObjects), id, kObjectsAll);
        RefreshObjectControls();
        return;
    case kConvert:
        if (NodeSelGetCount(GetSelectionSet()) > 0)
            ConvertSelectionToXRefs(2);
        return;
    case kClose:
    case IDCANCEL:
        // A modeless dialog is ended by destroying its window; EndDialog is for modal ones.
        DestroyWindow(m_window);
        return;
    default:
        return;
    }
}

// Applies the typed file name to the selected pairs, but only after Enter; leaving the field by
// other means changes nothing.
void XRefObjectsDialog::OnEditEnter(int id)
{
    if (id != kFileEdit)
        return;
    bool entered = false;
    // The custom edit interface is fetched and must be released again, which happens before any
    // name is applied.
    if (ICustEdit* edit = GetICustEdit(GetDlgItem(m_window, kFileEdit))) {
        entered = edit->GotReturn() != FALSE;
        ReleaseICustEdit(edit);
    }
    if (!entered)
        return;
    const std::string text = XRefEditText(m_window, kFileEdit, kFileEditLimit);
    // A name that fails the check is dropped here, before any object is touched.
    if (CheckNotCurrentScene(text.c_str()))
        SetXRefObjectsFile(text.c_str(), SelectedPairs());
}

// Collects the nodes that use the selected objects, then deselects them with Alt, adds them with
// Ctrl, or makes them the selection without either key. Alt is tested first and wins when both are
// held.
void XRefObjectsDialog::SelectInScene()
{
    INodeTab nodes;
    for (const XRefPair& pair : SelectedPairs()) {
        INodeTab users;
        CollectXRefUsers(pair.object, users);
        for (int i = 0; i < users.Count(); ++i) {
            INode* node = users[i];
            // Starting as listed for a node in an xref scene skips both the search and the append.
            // The search keeps out duplicates, for instance when an object's normal and proxy pair
            // are both selected.
            bool listed = xref::IsInXRefScene(node) != FALSE;
            for (int j = 0; j < nodes.Count() && !listed; ++j)
                listed = nodes[j] == node;
            if (!listed)
                nodes.Append(1, &node);
        }
    }
    if (nodes.Count() == 0)
        return;
    // GetKeyState returns a negative value while the key is down, because the top bit marks it.
    const bool alt = GetKeyState(VK_MENU) < 0;
    const bool ctrl = GetKeyState(VK_CONTROL) < 0;
    // Deselecting needs no visible nodes, so the question is left out with Alt.
    if (!alt) {
        bool hiddenOrFrozen = false;
        for (int i = 0; i < nodes.Count(); ++i)
            hiddenOrFrozen = hiddenOrFrozen || nodes[i]->IsNodeHidden() || nodes[i]->IsNodeFrozen();
        // Answering No only skips the unhiding and unfreezing; the nodes are selected either way.
        if (hiddenOrFrozen && ModalMessageBoxA(FilesMainWindow(), FileString(IDS_HIDDEN_OR_FROZEN), GetAppTitleText(),
                                               MB_YESNO | MB_ICONWARNING) == IDYES)
            UnhideAndUnfreezeNodes(nodes);
    }
    if (alt) {
        DeselectNodes(nodes, 1, 0, 0, 1);
    } else if (ctrl) {
        SelectNodes(nodes, 1, 0, 0, 1);
    } else {
        ClearSelection(0, 0, 1);
        SelectNodes(nodes, 1, 0, 0, 1);
    }
}

// Works in two passes: first it selects the files that have an object used by a selected node,
// then, once their objects are listed, those objects. Files already selected stay selected.
void XRefObjectsDialog::SelectFromScene()
{
    SendMessageA(List(kObjects), LB_SETSEL, FALSE, -1);
    const XRefFileTable& table = GetXRefFileTable();
    auto anyUserSelected = [](XRefObject* object) {
        INodeTab users;
        CollectXRefUsers(object, users);
        for (int i = 0; i < users.Count(); ++i) {
            if (users[i]->Selected())
                return true;
        }
        return false;
    };
    for (int i = 0; i < table.Count(); ++i) {
        const XRefFileRecord* record = table.Record(i);
        const bool any = std::any_of(record->objects.begin(), record->objects.end(),
                                     [&](const XRefPair& pair) { return anyUserSelected(pair.object); });
        if (!any)
            continue;
        const LRESULT item = SendMessageA(List(kFiles), LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                          reinterpret_cast<LPARAM>(record->path.c_str()));
        if (item != LB_ERR)
            SendMessageA(List(kFiles), LB_SETSEL, TRUE, item);
    }
    // Must come between the passes: it rebuilds m_pairs from the files just selected, and the loop
    // below runs over that new copy.
    RefillObjects();
    for (size_t i = 0; i < m_pairs.size(); ++i) {
        // The pair's index serves as the list position, which holds as long as the list keeps its
        // entries in the order they were added.
        if (anyUserSelected(m_pairs[i].object))
            SendMessageA(List(kObjects), LB_SETSEL, TRUE, static_cast<LPARAM>(i));
    }
    // Needed because the selections above were made by message and sent no notification.
    RefreshObjectControls();
}

} // namespace objects_dialog

// Unresolved is tested before disabled, so a file with both flags shows red. A null record, as
// from a failed lookup, counts as normal.
int XRefFileEntryStyle(const XRefFileRecord* record)
{
    if (!record)
        return CUSTLIST_NORMAL;
    return (record->flags & kFileUnresolved) ? CUSTLIST_RED
           : (record->flags & kFileDisabled) ? CUSTLIST_DISABLED
                                             : CUSTLIST_NORMAL;
}

// Judges by the file the object currently uses, not by the pair's own: while the proxy is active,
// the normal pair also takes the style of the proxy file.
int XRefObjectEntryStyle(const XRefPair& pair)
{
    const XRefFileTable& table = GetXRefFileTable();
    const int style = XRefFileEntryStyle(table.Record(table.FindXRefFile(pair.object->CurrentFileName().c_str())));
    // A missing source turns only the active pair red, and only when the file itself has nothing
    // to show; the inactive pair keeps the normal style.
    if (style == CUSTLIST_NORMAL && !pair.object->Source() && table.IsPairActive(pair))
        return CUSTLIST_RED;
    return style;
}

using objects_dialog::XRefObjectsDialog;

HWND ShowXRefObjectsDialog()
{
    return XRefObjectsDialog::Show();
}

HWND GetXRefObjectsDialog()
{
    return XRefObjectsDialog::OpenWindow();
}

bool IsXRefObjectsDialogOpen()
{
    return XRefObjectsDialog::Open() != nullptr;
}

// Callers need not know whether the dialog is open: this and the functions below do nothing, or
// answer FALSE, when it is closed.
void RefillXRefFileList(bool keepSelection)
{
    if (XRefObjectsDialog* dialog = XRefObjectsDialog::Open())
        dialog->RefillFiles(keepSelection);
}

void SelectXRefFileEntry(const char* path)
{
    // A null path becomes an empty string, so the search gets a valid pointer and the objects are
    // still refilled.
    if (XRefObjectsDialog* dialog = XRefObjectsDialog::Open())
        dialog->SelectFileEntry(path ? path : "");
}

void RefreshXRefObjectControls()
{
    if (XRefObjectsDialog* dialog = XRefObjectsDialog::Open())
        dialog->RefreshObjectControls();
}

BOOL GetXRefObjectsAsProxy()
{
    XRefObjectsDialog* dialog = XRefObjectsDialog::Open();
    return dialog && dialog->AsProxy() ? TRUE : FALSE;
}

} // namespace xref
