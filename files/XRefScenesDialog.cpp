// The XRef Scenes dialog: the scene root's xref scenes, their options and
// the nodes they are bound to.  One at most, modeless, owned by the main
// window.  The scene root asks for a refill when its entries change; the
// refill waits for the next paint, so a burst of changes costs one.
#include <files/XRefDialogs.h>

#include <files/XRefFiles.h>
#include <files/XRefOperations.h>
#include <files/XRefScenes.h>
#include <files/intern/FileStrings.h>
#include <files/intern/XRefDialogIntern.h>
#include <files/intern/XRefIntern.h>

#include <scene/BaseNode.h>
#include <scene/LightRefs.h>
#include <scene/RootNode.h>
#include <scene/SceneServices.h>
#include <services/AppShellServices.h>
#include <services/DialogResizer.h>
#include <services/SelectServices.h>

#include <aidra/HelpSys.h>
#include <baskel/DebugPrint.h>
#include <lexari/ResourceManager.h>
#include <modal/ModalQuestion.h>
#include <orvane/CoreInterface.h>
#include <orvane/INode.h>
#include <orvane/Interface.h>
#include <orvane/controls/ColorMan.h>
#include <orvane/controls/ControlHelpers.h>
#include <orvane/controls/ControlIds.h>
#include <orvane/controls/CustCtrl.h>
#include <orvane/interact/PickMode.h>
#include <orvane/interact/ViewExp.h>

#include <shellapi.h>

#include <algorithm>

namespace xref {

namespace scenes_dialog {

constexpr int kScenesDialog = 221;
constexpr DWORD kScenesHelp = 11260;

constexpr int kList = 1685;
constexpr int kAddScene = 1686;
constexpr int kRemoveScenes = 1687;
constexpr int kVisible = 1688;
constexpr int kUnbind = 1689;
constexpr int kAutomatic = 1690;
constexpr int kMergeScenes = 1691;
constexpr int kAsBoxes = 1692;
constexpr int kUpdateScenes = 1693;
constexpr int kSceneFileEdit = 1696;
constexpr int kBrowseScene = 1698;
constexpr int kAll = 1700;
constexpr int kNone = 1701;
constexpr int kInvert = 1702;
constexpr int kSceneEnabled = 1706;
constexpr int kBind = 1707;
constexpr int kBoundName = 1708;
// The five ignore boxes have consecutive ids, 1709 to 1713. The layout, the box table and the
// command handler all rely on that run being unbroken and in the order of the flag bits.
constexpr int kIgnoreLights = 1709;
constexpr int kIgnoreAnimationScene = 1713;
constexpr int kConvertScene = 1732;
constexpr int kCloseScenes = IDOK;
constexpr int kFirstSceneLabel = 1759;
constexpr int kLastSceneLabel = 1764;

constexpr DWORD kAutoUpdateBit = 0x1;
constexpr DWORD kBoxesBit = 0x2;
// This bit and the disabled one say the opposite of their boxes: a checked box means a clear bit.
constexpr DWORD kHiddenBit = 0x4;
constexpr DWORD kDisabledBit = 0x8;
// First of five adjacent bits, 0x10 to 0x100, reached by shifting with the distance of the box's
// id from kIgnoreLights.
constexpr DWORD kIgnoreLightsBit = 0x10;
// Has no box of its own. It colours the entry red and keeps a selection that contains it from
// being merged.
constexpr DWORD kUnresolvedBit = 0x800;

constexpr int IDS_NO_BOUND_NODE = 30137;
constexpr int IDS_MERGE_SCENES = 31120;
constexpr int IDS_MERGE_SCENES_CAPTION = 31121;
constexpr int kSceneEditLimit = 256;
constexpr int kDroppedNameLimit = 1024;
constexpr DWORD kBindHighlight = 4;

RootNode* TheSceneRoot()
{
    return dynamic_cast<RootNode*>(AsBaseNode(GetSceneRootNode()));
}

void RedrawAll()
{
    GetAppShellServices().RedrawAllViewports();
}

class XRefScenesDialog;

// The bind button's pick: a click on a node binds the selected entries.
class XRefBindPickMode : public PickModeCallback, public PickNodeCallback {
  public:
    // The mode passes itself as the pick's filter, and Filter accepts any node.
    BOOL HitTest(Interface* ip, HWND hwnd, ViewExp*, IPoint2 m, int) override
    {
        return ip && ip->PickNode(hwnd, m, this) != nullptr;
    }
    BOOL Pick(Interface*, ViewExp* vpt) override;
    BOOL RightClick(Interface*, ViewExp*) override { return TRUE; }
    // The button follows the mode, not the click, so it is also released when something else ends
    // the picking.
    void EnterMode(Interface*) override { SetBindChecked(true); }
    void ExitMode(Interface*) override { SetBindChecked(false); }
    PickNodeCallback* GetFilter() override { return this; }
    BOOL Filter(INode*) override { return TRUE; }

  private:
    static void SetBindChecked(bool on);
};

// Static, because the interface keeps a pointer to the mode while it is set and the dialog may
// close in the meantime.
XRefBindPickMode s_bindPick;

// Holds no copy of the entries: each list item carries an entry's index, and names, flags and
// bound nodes are read from the scene root when needed. Refill rebuilds the list and loses the
// selection; RefreshControls only brings the buttons and boxes into line with the current
// selection. Commands change the root first and then call one or the other.
class XRefScenesDialog : public XRefSingleDialog<XRefScenesDialog> {
  public:
    static constexpr int kTemplate = kScenesDialog;
    XRefScenesDialog() : XRefSingleDialog(kScenesHelp, kSceneFileEdit) {}

    void Refill();
    void RefreshControls();
    void Invalidate();
    void BindSelected(INode* node);
    // Selects by list position, which matches the entry's index because Refill adds the entries in
    // order. Other selected items stay selected; its callers refill first, so theirs is the only
    // one.
    void SelectEntry(int index) { SendMessageA(GetDlgItem(m_window, kList), LB_SETSEL, TRUE, index); }

    // Shared by the class and not by one window, so it can be set while no dialog is open and
    // still holds for the next one.
    static bool s_suspended;

  private:
    void FillLists() override { Refill(); }
    void OnInit() override;
    void OnDestroy() override;
    void OnCommand(int id, int code) override;
    void OnDrawItem(DRAWITEMSTRUCT* item) override;
    void OnEditEnter(int id) override;
    INT_PTR OnOtherMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnDrop(HDROP drop);
    void RenameFirstSelected(const std::string& path);
    std::vector<int> Selected() const;
    void SetFlagOnSelected(DWORD bit, bool on, bool reload);

    // Set by Invalidate and cleared by Refill, whoever calls it.
    bool m_refillPending = false;
};

bool XRefScenesDialog::s_suspended = false;

// The hit node is handed to the dialog only if that is still open.
BOOL XRefBindPickMode::Pick(Interface*, ViewExp* vpt)
{
    INode* node = vpt ? vpt->GetCurrentNodeHit() : nullptr;
    if (!node)
        return FALSE;
    if (XRefScenesDialog* dialog = XRefScenesDialog::Open())
        dialog->BindSelected(node);
    return TRUE;
}

// The custom button interface is borrowed, and each successful get needs its release.
void XRefBindPickMode::SetBindChecked(bool on)
{
    XRefScenesDialog* dialog = XRefScenesDialog::Open();
    if (!dialog)
        return;
    if (ICustButton* button = GetICustButton(GetDlgItem(dialog->Window(), kBind))) {
        button->SetCheck(on ? TRUE : FALSE);
        ReleaseICustButton(button);
    }
}

INT_PTR XRefScenesDialog::OnOtherMessage(UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_PAINT:
        // Filling the list here is what makes the postponed refill happen. FALSE is returned so
        // that the normal painting still follows and validates the window.
        if (m_refillPending)
            Refill();
        return FALSE;
    case WM_DROPFILES:
        OnDrop(reinterpret_cast<HDROP>(wParam));
        return TRUE;
    default:
        return FALSE;
    }
}

void XRefScenesDialog::OnEditEnter(int id)
{
    if (id == kSceneFileEdit)
        RenameFirstSelected(XRefEditText(m_window, kSceneFileEdit, kSceneEditLimit));
}

void XRefScenesDialog::OnInit()
{
    if (ICustButton* button = GetICustButton(GetDlgItem(m_window, kBind))) {
        button->SetType(CBT_CHECK);
        button->SetHighlightColor(GetColorManager()->GetColor(ColorId(kBindHighlight)));
        ReleaseICustButton(button);
    }
    // Without this the window gets no WM_DROPFILES, and OnDrop would not be reached.
    DragAcceptFiles(m_window, TRUE);
    std::vector<int> moving{kAll,          kNone,         kInvert,      kBrowseScene, kAddScene,     kConvertScene,
                            kRemoveScenes, kSceneEnabled, kMergeScenes, kAutomatic,   kUpdateScenes, kVisible,
                            kAsBoxes,      kBoundName,    kBind,        kUnbind,      kCloseScenes};
    // The labels and the ignore boxes are added as id ranges. A new control outside these ranges
    // needs an entry in the list above to take part in resizing.
    for (int id = kFirstSceneLabel; id <= kLastSceneLabel; ++id)
        moving.push_back(id);
    for (int id = kIgnoreLights; id <= kIgnoreAnimationScene; ++id)
        moving.push_back(id);
    AttachResizer({kList, kSceneFileEdit}, moving);
}

void XRefScenesDialog::OnDestroy()
{
    // Ends the picking along with the dialog, since a later click would have no entries to bind.
    if (Interface* ip = GetCOREInterface())
        ip->ClearPickMode();
}

// The values serve directly as entry indexes of the scene root, so they hold only until entries
// are removed.
std::vector<int> XRefScenesDialog::Selected() const
{
    return XRefListSelection(GetDlgItem(m_window, kList));
}

// Clears the pending mark first, so a direct call also settles a waiting request. Resetting the
// list drops the selection; a caller that wants to keep it must read it before and set it again
// after.
void XRefScenesDialog::Refill()
{
    m_refillPending = false;
    HWND list = GetDlgItem(m_window, kList);
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    if (RootNode* root = TheSceneRoot()) {
        for (int i = 0; i < root->GetXRefSceneCount(); ++i) {
            const CStr name = root->GetXRefSceneFileName(i);
            const LRESULT item = SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.data()));
            // The entry's index goes into the item data because OnDrawItem reads it there to look
            // up the flags.
            SendMessageA(list, LB_SETITEMDATA, item, i);
        }
    }
    RefreshControls();
}

void XRefScenesDialog::Invalidate()
{
    // A request made while suspended is dropped, not saved up. Code that suspends the refresh has
    // to ask for a refill itself afterwards.
    if (s_suspended)
        return;
    m_refillPending = true;
    InvalidateRect(m_window, nullptr, FALSE);
}

// Sums up the selected entries in one pass: the first gives the reference flags and bound name,
// the others only record where they differ. The controls are then set from that summary.
void XRefScenesDialog::RefreshControls()
{
    const std::vector<int> selected = Selected();
    RootNode* root = TheSceneRoot();
    // Also false without a scene root, which is why every use of `root` below stands behind
    // `some`.
    const bool some = !selected.empty() && root;
    EnableXRefItem(m_window, kRemoveScenes, some);
    EnableXRefItem(m_window, kUpdateScenes, some);
    DWORD reference = 0;
    DWORD mixed = 0;
    std::string bound;
    bool boundMixed = false;
    bool anyUnresolved = false;
    bool anyBound = false;
    const std::string none = FileString(IDS_NO_BOUND_NODE);
    for (size_t i = 0; some && i < selected.size(); ++i) {
        const DWORD flags = root->GetXRefSceneFlags(selected[i]);
        INode* parent = root->GetXRefSceneParent(selected[i]);
        // Unbound entries take part under the placeholder text, so a bound and an unbound entry
        // together count as mixed. Names are compared, not nodes.
        const std::string name = parent ? parent->GetNodeName() : none;
        anyUnresolved = anyUnresolved || (flags & kUnresolvedBit);
        anyBound = anyBound || parent;
        if (i == 0) {
            reference = flags;
            bound = name;
        } else {
            // XOR leaves the bits that differ from the first entry. Flags 0x5 and 0x1 give 0x4:
            // the visible box becomes undecided, while the automatic box, whose bit 0x1 both have,
            // stays checked. A third entry of 0x4 adds 0x1 and makes that one undecided too.
            mixed |= flags ^ reference;
            boundMixed = boundMixed || name != bound;
        }
    }
    // One unresolved entry is enough to block the merge for the whole selection.
    EnableXRefItem(m_window, kMergeScenes, some && !anyUnresolved);
    const bool one = some && selected.size() == 1;
    EnableXRefItem(m_window, kSceneFileEdit, one);
    EnableXRefItem(m_window, kBrowseScene, one);
    // The name is a temporary that lives until the call returns, so its data must not be kept in a
    // pointer beyond this statement.
    SetXRefEditText(m_window, kSceneFileEdit, one ? root->GetXRefSceneFileName(selected[0]).data() : "");
    EnableXRefItem(m_window, kBind, some);
    EnableXRefItem(m_window, kUnbind, some && anyBound);
    struct Box {
        int id;
        DWORD bit;
        // True where the box shows the bit's absence. With the hidden bit set, (true != true)
        // gives 0 and the visible box is unchecked.
        bool opposite;
    };
    const Box boxes[] = {{kVisible, kHiddenBit, true},         {kAutomatic, kAutoUpdateBit, false},
                         {kAsBoxes, kBoxesBit, false},         {kSceneEnabled, kDisabledBit, true},
                         {kIgnoreLights, 0x10, false},         {kIgnoreLights + 1, 0x20, false},
                         {kIgnoreLights + 2, 0x40, false},     {kIgnoreLights + 3, 0x80, false},
                         {kIgnoreAnimationScene, 0x100, false}};
    for (const Box& box : boxes) {
        EnableXRefItem(m_window, box.id, some);
        // With nothing selected the boxes are only disabled and keep their last check. -1 asks for
        // the undecided state when the entries disagree.
        if (some)
            SetXRefCheck(m_window, box.id, (mixed & box.bit) ? -1 : ((reference & box.bit) != 0) != box.opposite);
    }
    SetDlgItemTextA(m_window, kBoundName, some && !boundMixed ? bound.c_str() : "");
}

void XRefScenesDialog::OnDrawItem(DRAWITEMSTRUCT* item)
{
    // Windows sends item -1 for an empty list, which has no item data to read.
    if (!item || item->itemID == static_cast<UINT>(-1))
        return;
    RootNode* root = TheSceneRoot();
    const DWORD flags = root ? root->GetXRefSceneFlags(static_cast<int>(item->itemData)) : 0;
    // Unresolved is tested first, so an entry that is both unresolved and disabled shows red.
    const int style = (flags & kUnresolvedBit) ? CUSTLIST_RED : (flags & kDisabledBit) ? CUSTLIST_DISABLED : 0;
    CustListDrawItem(item->hwndItem, item, style);
}

// `reload` is for flags that must be followed by loading the entry again; each entry is reloaded
// right after its own flag is set.
void XRefScenesDialog::SetFlagOnSelected(DWORD bit, bool on, bool reload)
{
    RootNode* root = TheSceneRoot();
    if (!root)
        return;
    for (int i : Selected()) {
        root->SetXRefSceneFlags(i, bit, on ? TRUE : FALSE);
        if (reload)
            root->ReloadXRefScene(i);
    }
}

// A null node unbinds. The controls are refreshed here because both callers, the pick and the
// unbind button, stop after this call.
void XRefScenesDialog::BindSelected(INode* node)
{
    for (int i : Selected())
        xref::SetXRefSceneBindNode(i, node);
    RedrawViews(XRefCurrentTime(), kXRefRedrawNormal);
    RefreshControls();
}

// Only the first selected entry takes a typed or browsed name.
void XRefScenesDialog::RenameFirstSelected(const std::string& path)
{
    const std::vector<int> selected = Selected();
    RootNode* root = TheSceneRoot();
    if (selected.empty() || !root || path.empty() || !CheckNotCurrentScene(path.c_str()))
        return;
    // Read before Refill, which empties the selection. The same entry is then selected again, and
    // the last RefreshControls shows its new name.
    const int index = selected[0];
    root->SetXRefSceneFileName(index, path.c_str(), TRUE);
    Refill();
    SelectEntry(index);
    RedrawAll();
    RefreshControls();
}

void XRefScenesDialog::OnDrop(HDROP drop)
{
    RootNode* root = TheSceneRoot();
    // The index 0xFFFFFFFF asks for the number of dropped files instead of a name.
    const UINT count = DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count && root; ++i) {
        char name[kDroppedNameLimit] = {};
        // Dropped files take the same check as every other road: the
        // current scene is never its own xref.
        if (DragQueryFileA(drop, i, name, sizeof name) && CheckNotCurrentScene(name))
            root->AddXRefSceneFile(name, TRUE);
    }
    // Releases the memory of the drop, and so runs even when there was no root or every file was
    // refused.
    DragFinish(drop);
    Refill();
    RedrawViews(XRefCurrentTime(), kXRefRedrawNormal);
}

// Cases that break fall through to RefreshControls at the end. Those that return have refreshed
// through another call, changed nothing shown here, or closed the window.
void XRefScenesDialog::OnCommand(int id, int code)
{
    RootNode* root = TheSceneRoot();
    std::vector<int> selected = Selected();
    switch (id) {
    case kList:
        if (code == LBN_SELCHANGE)
            RefreshControls();
        return;
    case kAddScene:
        BrowseAddXRefScene();
        return;
    case kRemoveScenes:
        // Highest index first, because removing an entry moves the later ones down. With 1 and 3
        // selected, deleting 3 leaves 1 in place; the other way round, 3 would by then mean the
        // former entry 4.
        std::sort(selected.rbegin(), selected.rend());
        for (int i : selected) {
            if (root)
                root->DeleteXRefSceneFile(i);
        }
        RedrawAll();
        Refill();
        return;
    case kMergeScenes:
        if (ModalMessageBoxA(m_window, FileString(IDS_MERGE_SCENES), FileString(IDS_MERGE_SCENES_CAPTION),
                             MB_OKCANCEL | MB_ICONWARNING) != IDOK)
            return;
        // Highest first again, so that an entry leaving the list cannot shift one still waiting
        // its turn.
        std::sort(selected.rbegin(), selected.rend());
        for (int i : selected) {
            if (root)
                root->BindXRefScene(i);
        }
        RedrawAll();
        Refill();
        return;
    case kUpdateScenes:
        for (int i : selected) {
            if (root)
                root->ReloadXRefScene(i);
        }
        RedrawViews(XRefCurrentTime(), kXRefRedrawNormal);
        return;
    case kVisible:
        // Inverted: an unchecked visible box sets the hidden bit.
        SetFlagOnSelected(kHiddenBit, CheckOf(kVisible) == 0, false);
        RedrawAll();
        break;
    case kAutomatic:
        SetFlagOnSelected(kAutoUpdateBit, CheckOf(kAutomatic) != 0, false);
        break;
    case kAsBoxes:
        SetFlagOnSelected(kBoxesBit, CheckOf(kAsBoxes) != 0, false);
        RedrawAll();
        break;
    case kSceneEnabled: {
        const bool enabled = CheckOf(kSceneEnabled) != 0;
        for (int i : selected) {
            // Only entries whose state really changes are set and reloaded. With one enabled and
            // one disabled entry selected, checking the box reloads just the disabled one.
            if (root && ((root->GetXRefSceneFlags(i) & kDisabledBit) == 0) != enabled) {
                root->SetXRefSceneFlags(i, kDisabledBit, enabled ? FALSE : TRUE);
                root->ReloadXRefScene(i);
            }
        }
        RedrawAll();
        break;
    }
    case kBrowseScene: {
        if (selected.empty())
            return;
        // The browser starts at the name now in the edit, so it opens beside the present file.
        const std::string path = ChooseXRefSourceFile(XRefEditText(m_window, kSceneFileEdit, kSceneEditLimit));
        if (!path.empty())
            RenameFirstSelected(path);
        return;
    }
    case kAll:
    case kNone:
    case kInvert:
        PickXRefListEntries(GetDlgItem(m_window, kList), id, kAll);
        break;
    case kBind:
        // Only starts the picking. The binding happens later, when Pick gets a node, and applies
        // to the entries selected at that time.
        if (Interface* ip = GetCOREInterface())
            ip->SetPickMode(&s_bindPick);
        return;
    case kUnbind:
        BindSelected(nullptr);
        return;
    case kConvertScene:
        // Works on the scene's selected nodes, not on the list's entries. The conversion refills
        // this list itself.
        if (NodeSelGetCount(GetSelectionSet()) > 0)
            ConvertSelectionToXRefs(1);
        return;
    case kCloseScenes:
    case IDCANCEL:
        // Returns at once, since the controls that the refresh would touch are gone with the
        // window.
        DestroyWindow(m_window);
        return;
    default:
        if (id > kIgnoreLights - 1 && id <= kIgnoreAnimationScene) {
            // Box 1711 is two past kIgnoreLights, so 0x10 << 2 gives 0x40, the bit the box table
            // pairs with it.
            const DWORD bit = kIgnoreLightsBit << (id - kIgnoreLights);
            SetFlagOnSelected(bit, CheckOf(id) != 0, true);
            // Reloading the entries may change which lights count, so the light list is reset and
            // the lights are told, for any of the five boxes, before the views are redrawn.
            ResetSceneLightList();
            if (LightRefs* lights = GetSceneLightRefs())
                lights->SetLightsChanged();
            RedrawAll();
            break;
        }
        return;
    }
    RefreshControls();
}

} // namespace scenes_dialog

using scenes_dialog::XRefScenesDialog;

HWND ShowXRefScenesDialog()
{
    return XRefScenesDialog::Show();
}

HWND GetXRefScenesDialog()
{
    return XRefScenesDialog::OpenWindow();
}

// Does nothing while the dialog is closed, so callers need not check. This refill is immediate,
// unlike InvalidateXRefSceneDialog, which waits for the next paint.
void RefillXRefScenesList()
{
    if (XRefScenesDialog* dialog = XRefScenesDialog::Open())
        dialog->Refill();
}

void RefillXRefScenesAfterNotify()
{
    RefillXRefScenesList();
}

void RefreshXRefScenesDialog()
{
    if (XRefScenesDialog* dialog = XRefScenesDialog::Open())
        dialog->RefreshControls();
}

void InvalidateXRefSceneDialog()
{
    if (XRefScenesDialog* dialog = XRefScenesDialog::Open())
        dialog->Invalidate();
}

// Turning the suspension off starts no refill by itself.
void SuspendXRefSceneDialogRefresh(BOOL on)
{
    XRefScenesDialog::s_suspended = on != FALSE;
}

// A scene added while the dialog is open (or asked to open) shows as the
// selected entry.
void ShowAddedXRefScene(bool showDialog, int index)
{
    // An add made with the dialog closed does not open it unless that was asked for.
    if (!XRefScenesDialog::Open() && !showDialog)
        return;
    ShowXRefScenesDialog();
    if (XRefScenesDialog* dialog = XRefScenesDialog::Open()) {
        // Done at once instead of waiting for a paint, because the entry must be in the list
        // before it can be selected.
        dialog->Refill();
        dialog->SelectEntry(index);
        // Needed again after Refill's own call, which ran with nothing selected; selecting by
        // message sends no LBN_SELCHANGE.
        dialog->RefreshControls();
    }
}

} // namespace xref
