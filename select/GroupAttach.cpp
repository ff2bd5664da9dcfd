// Attach: a pick mode (and its pick by name) that chooses a group, then
// makes the selected nodes members of it as one undo step.
#include <select/GroupCommands.h>

#include <select/Groups.h>
#include <select/NodeHitTest.h>
#include <select/NodeSelection.h>
#include <select/LinkMessages.h>
#include <select/SelectCursors.h>

#include <scene/BaseNode.h>
#include <scene/NodeDisplay.h>
#include <scene/NodeGroups.h>

#include <services/ModeServices.h>
#include <services/SelectServices.h>
#include <services/StatusServices.h>

#include <lexari/ResourceManager.h>
#include <orvane/HitByNameDlg.h>
#include <orvane/interact/CommandMode.h>

#include <vector>

namespace {

// Routes a viewport click and a by-name choice into AttachSelectionToGroup, with AttachPickAccepts
// filtering the candidates of both. StartGroupAttach makes the mode current; a click on an
// accepted node or a finished by-name choice attaches and then goes back to the standard mode. The
// attach first climbs to the head that will receive the nodes and checks the selection for loops,
// and only then opens the hold, so a refusal leaves the scene and the undo list alone.
constexpr int kAttachModeId = 800;
constexpr int kAttachModeClass = 17;
constexpr int kStandardModeId = 1;
constexpr int IDS_ATTACH_UNDO = 10025;
constexpr int IDS_ATTACH_TITLE = 10179;
constexpr int IDS_ATTACH_PROMPT = 10309;
constexpr int kFreeMoveHitFlags = 8;
constexpr DWORD kAttachHeadBits = NODE_GROUP_HEAD | NODE_GROUP_HEAD_OPEN;

// Replaces just the group bits of the flags. `code` is ORed in unmasked, so it must hold nothing
// but group bits. The old code is read before the write because the restore record is put after
// it.
void SetAttachCode(BaseNode* node, DWORD code)
{
    const DWORD oldCode = GetGroupCode(node);
    node->m_flags = (node->m_flags & ~NODE_GROUP_BITS) | code;
    PutGroupCodeRestore(node, oldCode);
}

// A group to attach to: not selected, and a head or a closed member.
class AttachFilter : public HitNodeFilter {
  public:
    BOOL AcceptsNode(INode* node) override { return Selection::AttachPickAccepts(node) ? TRUE : FALSE; }
};

AttachFilter& AttachNodeFilter()
{
    static AttachFilter filter;
    return filter;
}

class AttachMouseProc : public MouseCallBack {
  public:
    int proc(HWND window, int message, int, int, IPoint2 m) override
    {
        const TimeValue t = CmdGetTime();
        if (message == MOUSE_POINT) {
            INode* node = Selection::HitNodeAtPoint(window, t, m.x, m.y, 0, &AttachNodeFilter());
            if (node) {
                // The result is ignored: a pick refused for a loop still ends the mode, while a
                // click that hits no accepted node leaves it running for another try.
                Selection::AttachSelectionToGroup(node);
                ModeStackSetStd(kStandardModeId);
            }
        } else if (message == MOUSE_FREEMOVE) {
            INode* node = Selection::HitNodeAtPoint(window, t, m.x, m.y, kFreeMoveHitFlags, &AttachNodeFilter());
            SetCursor(node ? Selection::GetSelectCursor(kCursorSelect) : LoadCursor(nullptr, IDC_ARROW));
        }
        return TRUE;
    }
};

class AttachPickMode : public CommandMode {
  public:
    int Class() override { return kAttachModeClass; }
    int ID() override { return kAttachModeId; }
    MouseCallBack* MouseProc(int* numPoints) override
    {
        if (numPoints)
            *numPoints = 1;
        return &m_proc;
    }
    SceneRedrawHandler* ChangeFGProc() override { return nullptr; }
    BOOL ChangeFG(CommandMode*) override { return FALSE; }
    // The prompt pushed here is popped by ExitMode, so the two must stay paired.
    void EnterMode() override { StatusPushPrompt(getResMgr()->getString(IDS_ATTACH_PROMPT)); }
    void ExitMode() override { StatusPopPrompt(); }

  private:
    AttachMouseProc m_proc;
};

class AttachByName : public HitByNameDlgCallback {
  public:
    const char* Title() override { return getResMgr()->getString(IDS_ATTACH_TITLE); }
    const char* ButtonText() override { return getResMgr()->getString(IDS_ATTACH_UNDO); }
    BOOL SingleSelection() override { return TRUE; }
    BOOL UseFilter() override { return TRUE; }
    BOOL Filter(INode* node) override { return Selection::AttachPickAccepts(node) ? TRUE : FALSE; }
    BOOL UseProcedure() override { return TRUE; }
    void Procedure(Tab<INode*>& nodes) override
    {
        if (nodes.Count() > 0)
            Selection::AttachSelectionToGroup(nodes[0]);
        ModeStackSetStd(kStandardModeId);
    }
};

// The mode stack is given this object's address, so it has to outlive the call; a function static
// does.
AttachPickMode& AttachMode()
{
    static AttachPickMode mode;
    return mode;
}

// Whether `node` is `head` or lies above it.
bool IsAncestorOrSelf(INode* node, INode* head)
{
    for (INode* at = head; at; at = at->GetParentNode()) {
        if (at == node)
            return true;
    }
    return false;
}

Tab<INode*> AttachSelectedTable()
{
    Tab<INode*> nodes;
    for (int i = 0; i < Selection::NodeSelGetCount(); ++i) {
        INode* node = Selection::NodeSelGetNode(i);
        nodes.Append(1, &node);
    }
    return nodes;
}

} // namespace

namespace Selection {

// The null test comes first because the other tests use the node. An open member that heads no
// group is refused, as it is neither a head nor a closed member.
bool AttachPickAccepts(INode* node)
{
    return node && !node->IsSelectedNode() && (IsGroupHead(node) || IsClosedGroupMember(node));
}

HitByNameDlgCallback* GetGroupAttachByNameCallback()
{
    static AttachByName callback;
    return &callback;
}

CommandMode* GetGroupAttachPickMode()
{
    return &AttachMode();
}

void StartGroupAttach()
{
    if (CanAttachToGroup(AttachSelectedTable()))
        ModeStackSet(&AttachMode());
}

bool AttachSelectionToGroup(INode* picked)
{
    if (!AttachPickAccepts(picked))
        return false;
    INode* head = picked;
    // Climbs past closed members to the first head that is not itself one. With a mesh in closed
    // group B inside closed group A, the climb goes mesh, B, A and stops at A, so the nodes join
    // the outermost closed group.
    while (head && (!IsGroupHead(head) || IsClosedGroupMember(head)))
        head = head->GetParentNode();
    if (!head || head->IsRootNode())
        return false;
    const bool open = IsOpenGroupHead(head);
    std::vector<INode*> attached;
    for (int i = 0; i < NodeSelGetCount(); ++i) {
        INode* node = NodeSelGetNode(i);
        // Nodes that already belong to a group are passed over, not moved; if that leaves none,
        // the function returns before a hold is begun.
        if (IsGroupMember(node))
            continue;
        if (IsAncestorOrSelf(node, head) || !AsBaseNode(head)->TestForLoop(FOREVER, AsBaseNode(node))) {
            ShowLinkLoopMessage();
            return false;
        }
        attached.push_back(node);
    }
    if (attached.empty())
        return false;
    theHold.Begin();
    theHold.Put(new GroupBoxRecalc(head));
    BaseNode* headBase = AsBaseNode(head);
    for (INode* node : attached) {
        if (IsGroupMember(head) && head->GetParentNode() == node)
            SetAttachCode(headBase, GetGroupCode(headBase) & kAttachHeadBits);
    }
    for (INode* node : attached) {
        BaseNode* base = AsBaseNode(node);
        // The member's open bit follows the head: joining an open group gives both member bits,
        // joining a closed one adds NODE_GROUP_MEMBER alone.
        DWORD code = GetGroupCode(base) | NODE_GROUP_MEMBER | (open ? NODE_GROUP_MEMBER_OPEN : 0);
        if (!open && IsOpenGroupHead(node))
            code &= ~NODE_GROUP_HEAD_OPEN;
        SetAttachCode(base, code);
        // A node whose parent is also selected stays under that parent, which keeps linked
        // hierarchies whole: with A and its child B selected, both get the member bit but only A
        // is linked to the head.
        if (!node->GetParentNode() || !node->GetParentNode()->IsSelectedNode())
            BaseNode::AttachChildNode(headBase, base, TRUE);
    }
    Selection::InvalidateGroupBoxes(head);
    // The selection may change only after the loop above, which asks whether each parent is
    // selected.
    Selection::SelectNode(head, 1, 1, 1);
    theHold.Accept(getResMgr()->getString(IDS_ATTACH_UNDO));
    return true;
}

} // namespace Selection
