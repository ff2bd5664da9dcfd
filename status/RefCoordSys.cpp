// The reference coordinate system list of the main toolbar: six fixed
// systems, "pick", and the last four picked nodes, newest first.  The
// picked nodes are held by reference, so a deleted node leaves the list;
// picking is a command mode whose press and release must both land on a
// node.
#include <status/MainToolbar.h>
#include <status/intern/StatusIntern.h>

#include <services/ModeServices.h>
#include <services/SelectServices.h>

#include <scene/SceneServices.h>

#include <orvane/CoreInterface.h>
#include <orvane/INode.h>
#include <orvane/Interface.h>
#include <orvane/Reference.h>
#include <orvane/interact/CommandMode.h>

#include <tessal/Matrix3.h>

#include <algorithm>
#include <vector>

namespace {

using namespace toolbarids;

constexpr int kPickModeId = 700;
// In list order: a text's position here is its entry in the combo. FillRefCoordSysList then adds a
// divider as entry 6, the pick entry as 7, another divider as 8 and the picked nodes from 9 on.
// Reordering these changes what a stored index means.
constexpr int kFixedSystemTexts[6] = {30333, 30334, 30338, 30335, 30336, 30337};
constexpr int kPickText = 30339;
const char kSystemDivider[] = "------------------";
constexpr int kListWidth = 70;
constexpr int kListHeight = 150;
constexpr int kPickCursor = 6;  // the pick cursor of the system cursors
constexpr int kArrowCursor = 7; // the plain arrow
constexpr int kRedrawNormal = 2;

// The picked nodes: reference slots 0-3, and the table of slots newest
// first.
class RefCoordSysList final : public ReferenceMaker {
  public:
    SClass_ID SuperClassID() override { return static_cast<SClass_ID>(-256); }
    Class_ID ClassID() override { return Class_ID(0x52ef0c31, 0x1a7b4e90); }
    void GetClassName(CStr&) override {}
    // The list is a static object, so a request to delete it must do nothing.
    void DeleteThis() override {}
    int NumRefs() override { return kMaxPickedNodes; }
    RefTargetHandle GetReference(int i) override { return i >= 0 && i < kMaxPickedNodes ? m_slots[i] : nullptr; }
    // The only writer of m_slots. Add looks for a free slot by its null pointer, so a dropped
    // reference has to arrive here as null.
    void SetReference(int i, RefTargetHandle target) override
    {
        if (i >= 0 && i < kMaxPickedNodes)
            m_slots[i] = target;
    }
    BOOL IsRealDependency(ReferenceTarget*) override { return FALSE; }
    RefResult NotifyRefChanged(Interval, RefTargetHandle target, PartID&, RefMessage message) override;

    int Count() const { return static_cast<int>(m_order.size()); }
    // The position counts from the newest pick and is not a slot number. Any position out of range
    // gives null, so callers may subtract kFirstPickedEntry from any list entry without checking
    // it first.
    INode* Node(int i) const
    {
        return i >= 0 && i < Count() ? static_cast<INode*>(static_cast<ReferenceTarget*>(m_slots[m_order[i]]))
                                     : nullptr;
    }
    int Find(INode* node) const
    {
        for (int i = 0; i < Count(); ++i) {
            if (Node(i) == node)
                return i;
        }
        return -1;
    }
    void Add(INode* node);
    // Drops the references but leaves the combo as it is; ClearRefCoordSysNodes refills it
    // afterwards.
    void Clear()
    {
        for (int slot : m_order)
            DeleteReference(slot);
        m_order.clear();
    }

  private:
    // A node stays in its slot for as long as it is held; only m_order changes when others come
    // and go.
    RefTargetHandle m_slots[kMaxPickedNodes] = {};
    // Slot numbers, newest first. After picking A, B and C into slots 0, 1 and 2 it holds 2, 1, 0.
    // Each slot number appears at most once.
    std::vector<int> m_order;
};

// Built at the first call, so it does not depend on the order in which static objects are set up.
RefCoordSysList& PickedNodes()
{
    static RefCoordSysList s_list;
    return s_list;
}

void Refill(bool keepSelection)
{
    if (MainToolbar* toolbar = MainToolbar::Get())
        toolbar->FillRefCoordSysList(keepSelection);
}

// Leaves the node selected as the reference system, unless the reference cannot be made.
void RefCoordSysList::Add(INode* node)
{
    const int present = Find(node);
    // A node picked again is selected where it stands; it does not move to the front.
    if (present >= 0) {
        XformSetRefCoordSys(kFirstPickedEntry + present);
        return;
    }
    // Full: the oldest gives up its slot to the new node. With the order 3, 2, 1, 0 slot 0 is
    // freed, taken again below, and the order becomes 0, 3, 2, 1.
    if (Count() >= kMaxPickedNodes) {
        const int oldest = m_order.back();
        m_order.pop_back();
        DeleteReference(oldest);
    }
    int slot = 0;
    while (slot < kMaxPickedNodes && m_slots[slot])
        ++slot;
    if (slot >= kMaxPickedNodes || !MakeRefByID(FOREVER, slot, node))
        return;
    // Entered only once the reference holds, so the order never names a slot that was not filled.
    m_order.insert(m_order.begin(), slot);
    // The combo must have the new entry before that entry can be selected.
    Refill(true);
    XformSetRefCoordSys(kFirstPickedEntry);
}

// Keeps the combo in step with the held nodes: a rename refills it, a deletion takes the node out
// and corrects the selected index.
RefResult RefCoordSysList::NotifyRefChanged(Interval, RefTargetHandle target, PartID&, RefMessage message)
{
    if (message == REFMSG_NODE_NAMECHANGE) {
        Refill(true);
        return REF_SUCCEED;
    }
    if (message != REFMSG_TARGET_DELETED)
        return REF_SUCCEED;
    int gone = -1;
    for (int i = 0; i < Count(); ++i) {
        if (m_slots[m_order[i]] == target)
            gone = i;
    }
    if (gone < 0)
        return REF_SUCCEED;
    // The core clears the slot once every maker has heard.
    const int current = XformGetRefCoordSys(0);
    // Out of the order before the refill, so the refill does not ask the dying node for its name.
    m_order.erase(m_order.begin() + gone);
    Refill(true);
    // Entries behind the gap move up by one. If the second picked node goes while the third is
    // selected, the index drops by one and still means the same node. If the selected node itself
    // goes, entry 0 takes over; earlier entries keep their index.
    if (current == kFirstPickedEntry + gone)
        XformSetRefCoordSys(0);
    else if (current > kFirstPickedEntry + gone)
        XformSetRefCoordSys(current - 1);
    return REF_SUCCEED;
}

// The picking mode: a press and a release on a node.
class PickMouseProc final : public MouseCallBack {
  public:
    int proc(HWND window, int message, int point, int, IPoint2 m) override
    {
        switch (message) {
        case MOUSE_POINT:
            if (point == 0) {
                // Point 0 is the press. Off any node it returns 0 and nothing is remembered.
                m_node = HitNodeAtPoint(window, CmdGetTime(), m.x, m.y, 0, nullptr);
                if (!m_node)
                    return 0;
            } else {
                // The press is forgotten whatever the release hits. The node under the release is
                // the one added: pressing on A and releasing on B adds B. A release that misses
                // leaves the mode on the stack, ready for another press.
                INode* pressed = m_node;
                m_node = nullptr;
                INode* released = HitNodeAtPoint(window, CmdGetTime(), m.x, m.y, 0, nullptr);
                if (pressed && released) {
                    ModeStackPop();
                    AddPickedRefCoordSysNode(released);
                }
            }
            RedrawViews(CmdGetTime(), kRedrawNormal);
            return 1;
        case MOUSE_FREEMOVE: {
            const bool over = HitNodeAtPoint(window, CmdGetTime(), m.x, m.y, 0, nullptr) != nullptr;
            if (Interface* core = GetCOREInterface())
                SetCursor(core->GetSysCursor(over ? kPickCursor : kArrowCursor));
            return 1;
        }
        case MOUSE_ABORT:
            m_node = nullptr;
            return 0;
        default:
            return 1;
        }
    }

  private:
    INode* m_node = nullptr;
};

class PickRefCoordSysMode final : public CommandMode {
  public:
    int Class() override { return SELECT_COMMAND; }
    int SuperClass() override { return 0; }
    int ID() override { return kPickModeId; }
    // Two points, the press as 0 and the release as 1, which is how proc tells them apart.
    MouseCallBack* MouseProc(int* numPoints) override
    {
        *numPoints = 2;
        return &m_mouse;
    }
    SceneRedrawHandler* ChangeFGProc() override { return CHANGE_FG_SELECTED; }
    BOOL ChangeFG(CommandMode*) override { return FALSE; }
    void EnterMode() override {}
    void ExitMode() override {}

  private:
    PickMouseProc m_mouse;
};

// The mode stack is given this object's address, so it has to outlive any pick; hence a static
// one.
PickRefCoordSysMode s_pickMode;

} // namespace

int RefCoordSysNodeCount()
{
    return PickedNodes().Count();
}

INode* RefCoordSysNode(int i)
{
    return PickedNodes().Node(i);
}

void AddPickedRefCoordSysNode(INode* node)
{
    if (node)
        PickedNodes().Add(node);
}

void StartRefCoordSysPick()
{
    ModeStackPush(&s_pickMode);
}

void ClearRefCoordSysNodes()
{
    PickedNodes().Clear();
    Refill(true);
}

// Takes a list entry, not a position among the picked nodes. Entries that are no picked node, the
// fixed systems included, give the identity matrix.
void GetRefCoordSysTMAt(int index, Matrix3& tm)
{
    INode* node = RefCoordSysNode(index - kFirstPickedEntry);
    if (node)
        tm = node->GetNodeTM(CmdGetTime());
    else
        tm.IdentityMatrix();
}

// Answers false and leaves the name alone when the entry is no picked node; a node without a name
// gives an empty one.
bool GetRefCoordSysNameAt(int index, std::string& name)
{
    INode* node = RefCoordSysNode(index - kFirstPickedEntry);
    if (!node)
        return false;
    const char* text = node->GetNodeName();
    name = text ? text : "";
    return true;
}

// ---- the list ----

void MainToolbar::FillRefCoordSysList(bool keepSelection)
{
    HWND combo = Item(kRefCoordSysList);
    if (!combo)
        return;
    // Read first, because emptying the combo also drops its selection.
    const int current = static_cast<int>(SendMessageA(combo, CB_GETCURSEL, 0, 0));
    SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    auto add = [combo](const std::string& text) {
        SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    };
    for (int text : kFixedSystemTexts)
        add(StatusResText(text));
    add(kSystemDivider);
    add(StatusResText(kPickText));
    add(kSystemDivider);
    for (int i = 0; i < RefCoordSysNodeCount(); ++i) {
        INode* node = RefCoordSysNode(i);
        // A nameless node still gets an entry; leaving it out would shift the later entries away
        // from their nodes.
        add(node && node->GetNodeName() ? node->GetNodeName() : "");
    }
    SendMessageA(combo, CB_SETDROPPEDWIDTH, kListWidth, 0);
    (void)kListHeight;
    const int count = static_cast<int>(SendMessageA(combo, CB_GETCOUNT, 0, 0));
    // Keeping the selection touches the combo only; otherwise the index goes through
    // XformSetRefCoordSys. An index the list no longer has becomes 0: entry 12 of 13 is gone once
    // one of four picked nodes leaves, and a caller that knows better sets the index afterwards.
    if (keepSelection) {
        SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(current >= 0 && current < count ? current : 0), 0);
        return;
    }
    XformSetRefCoordSys(current >= 0 && current < count ? current : 0);
}

int MainToolbar::GetRefCoordSysIndex() const
{
    HWND combo = Item(kRefCoordSysList);
    const int entry = combo ? static_cast<int>(SendMessageA(combo, CB_GETCURSEL, 0, 0)) : m_refIndex;
    // The pick entry and the dividers on either side of it are no systems, so they answer as entry
    // 2. No selection at all answers 0.
    if (entry >= kRefPickEntry - 1 && entry <= kRefPickEntry + 1)
        return 2;
    return entry < 0 ? 0 : entry;
}

// A negative index means "show the stored one again". The index is stored before the combo is
// looked at, so it is kept even when there is no combo or it is disabled.
BOOL MainToolbar::SetRefCoordSysIndex(int index)
{
    HWND combo = Item(kRefCoordSysList);
    if (index >= 0)
        m_refIndex = index;
    if (!combo)
        return FALSE;
    if (!IsWindowEnabled(combo))
        return TRUE;
    if (index < 0) {
        if (m_refIndex < 0)
            return FALSE;
        index = m_refIndex;
    }
    SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    return TRUE;
}

BOOL MainToolbar::EnableRefCoordSys(BOOL enable)
{
    HWND combo = Item(kRefCoordSysList);
    if (!combo)
        return FALSE;
    const BOOL enabled = IsWindowEnabled(combo) ? TRUE : FALSE;
    if ((enable ? TRUE : FALSE) == enabled)
        return enabled;
    EnableWindow(combo, enable);
    // An index set while the combo was disabled was only stored; this shows it now.
    if (enable)
        SetRefCoordSysIndex(-1);
    return enable ? TRUE : FALSE;
}
