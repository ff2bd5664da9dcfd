// Group: a new head over the nodes that share a parent, named by the user,
// as one undo step; the group name dialog and the head's undo record.
#include <select/GroupCommands.h>

#include <select/Groups.h>
#include <select/NodeSelection.h>

#include <scene/BaseNode.h>
#include <scene/Node.h>
#include <scene/NodeDescriptors.h>
#include <scene/NodeGroups.h>
#include <scene/NodeNames.h>
#include <scene/Redraw.h>
#include <scene/SceneServices.h>

#include <services/ModeServices.h>

#include <modal/ModalQuestion.h>

#include <drawsy/UIColors.h>
#include <lexari/ResourceManager.h>
#include <orvane/CoreInterface.h>
#include <orvane/Interface.h>
#include <orvane/TriObject.h>

#include <baskel/Assert.h>
#include <baskel/CStr.h>

#include <string>

namespace {

// Builds a new closed group from a node table. GroupNodes finds the common parent, settles the
// name and collects the members before it begins the hold, so a cancelled dialog or an empty
// member list leaves nothing to undo. Then it creates the head, links it under the parent and lets
// JoinNewGroup mark and relink the members while selection handling and box invalidation are
// switched off. GrpNodeRestore tracks whether the head is currently in the scene or undone.
constexpr int IDS_GROUP_BASE_NAME = 10020;
constexpr int IDS_GROUP_UNDO = 10330;
constexpr int kGroupHeadColour = 67; // the user-interface colour of new heads
constexpr int kGroupRedrawAll = 2;
constexpr DWORD kGroupOpenMemberBits = NODE_GROUP_MEMBER | NODE_GROUP_MEMBER_OPEN;

struct GroupNameState {
    std::string* name;
};

// The state pointer passed at WM_INITDIALOG is kept in DWLP_USER for later messages. It points
// into AskGroupName's stack frame, which lives until the modal dialog ends. The caller's string is
// written only on OK, so Cancel leaves it as it was.
INT_PTR CALLBACK GroupNameProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    using namespace Selection::GroupNameDialog;
    switch (message) {
    case WM_INITDIALOG: {
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        auto* state = reinterpret_cast<GroupNameState*>(lParam);
        // EM_LIMITTEXT restricts typing, not text set by the program. The buffer used on OK holds
        // 255 characters plus the terminator, and GetDlgItemTextA cuts anything longer.
        SendDlgItemMessageA(dialog, kNameEdit, EM_LIMITTEXT, kNameMax, 0);
        SetDlgItemTextA(dialog, kNameEdit, state->name->c_str());
        return TRUE;
    }
    case WM_COMMAND: {
        auto* state = reinterpret_cast<GroupNameState*>(GetWindowLongPtrA(dialog, DWLP_USER));
        if (LOWORD(wParam) == IDOK && state) {
            char text[kNameMax + 1] = {};
            GetDlgItemTextA(dialog, kNameEdit, text, sizeof text);
            *state->name = text;
            EndDialog(dialog, IDOK);
            return TRUE;
        }
        if (LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        }
        return FALSE;
    }
    default:
        return FALSE;
    }
}

HWND GroupMainWindow()
{
    Interface* ip = GetCOREInterface();
    return ip ? ip->GetMainWindow() : nullptr;
}

bool GroupInTable(const Tab<INode*>& nodes, INode* node)
{
    for (int i = 0; i < nodes.Count(); ++i) {
        if (nodes[i] == node)
            return true;
    }
    return false;
}

// A given name is taken as it is, with no dialog and no uniqueness check here. Otherwise a unique
// name made from the base name is offered in the dialog, and false means the user did not confirm
// it.
bool ChooseGroupName(const char* given, std::string& name)
{
    if (given && *given) {
        name = given;
        return true;
    }
    NameCache cache;
    NameCacheFill(cache);
    CStr unique;
    NameCacheMakeUnique(cache, unique, getResMgr()->getString(IDS_GROUP_BASE_NAME));
    DestroyNameCache(cache);
    name = unique.data();
    return Selection::AskGroupName(GroupMainWindow(), name);
}

// Scales components from 0..1 to 0..255, dropping the fraction: 0.5 gives 127.5 and so 127, while
// 1.0 gives 255.
DWORD GroupHeadColour()
{
    const Point3 c = GetUIColor(kGroupHeadColour);
    return RGB(static_cast<int>(c.x * 255.0f), static_cast<int>(c.y * 255.0f), static_cast<int>(c.z * 255.0f));
}

// A head at the centre of the nodes' world box, unrotated.
BaseNode* MakeGroupHead(const Tab<INode*>& nodes, const std::string& name, bool openMember)
{
    auto* dummy = new DummyObject;
    dummy->SetColor(GroupHeadColour());
    BaseNode* head = AddObjectNodeToScene(dummy);
    if (!head)
        return nullptr;
    // Without NODE_GROUP_HEAD_OPEN the new group starts closed. When the nodes come from an open
    // group, the head also becomes an open member of that group.
    head->m_flags = (head->m_flags & ~NODE_GROUP_BITS) | NODE_GROUP_HEAD | (openMember ? kGroupOpenMemberBits : 0);
    head->SetNodeNameRaw(name.c_str());
    Matrix3 tm;
    tm.SetTrans(Selection::GetTableWorldBox(nodes).Center());
    head->SetNodeTM(CmdGetTime(), tm);
    return head;
}

// Marks a node as a closed member, recording its old code for undo. It is linked to the head only
// when its parent is not in the table: for A with child B, both become members but B stays under
// A.
void JoinNewGroup(BaseNode* head, INode* member, const Tab<INode*>& nodes)
{
    BaseNode* base = AsBaseNode(member);
    if (!base)
        return;
    const DWORD oldCode = GetGroupCode(base);
    base->m_flags = (base->m_flags | NODE_GROUP_MEMBER) & ~NODE_GROUP_MEMBER_OPEN;
    PutGroupCodeRestore(base, oldCode);
    if (!GroupInTable(nodes, member->GetParentNode()))
        BaseNode::AttachChildNode(head, base, TRUE);
    base->MarkNodeForRedraw(GetViewportRedrawMask());
}

} // namespace

namespace Selection {

// Any dialog result other than IDOK counts as a refusal.
bool AskGroupName(HWND owner, std::string& name)
{
    GroupNameState state{&name};
    return ModalDialogBoxA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(GroupNameDialog::kTemplate), owner,
                           GroupNameProc, reinterpret_cast<LPARAM>(&state)) == IDOK;
}

INode* GroupNodes(Tab<INode*>& nodes, const char* given, bool selectHead)
{
    int fromOpenGroup = 0;
    INode* parent = FindCommonGroupParent(nodes, &fromOpenGroup);
    if (!parent)
        return nullptr;
    std::string name;
    if (!ChooseGroupName(given, name))
        return nullptr;
    Tab<INode*> members;
    for (int i = 0; i < nodes.Count(); ++i) {
        INode* node = nodes[i];
        // Closed members are left out because they travel with their own head. If closed group G
        // and its mesh are both in the table, G joins the new group and the mesh stays a member of
        // G.
        if (!IsClosedGroupMember(node))
            members.Append(1, &node);
    }
    if (members.Count() == 0)
        return nullptr;
    theHold.Begin();
    BaseNode* head = MakeGroupHead(nodes, name, fromOpenGroup != 0);
    if (!head) {
        theHold.Cancel();
        return nullptr;
    }
    if (theHold.Holding())
        theHold.Put(new GrpNodeRestore(head));
    if (!parent->IsRootNode())
        BaseNode::AttachChildNode(AsBaseNode(parent), head, TRUE);
    NodeSelection* selection = GetSelectionSet();
    // Both switches must be turned back on after the loop, so no return may be added in between.
    // The head's boxes are invalidated explicitly further down.
    selection->m_enabled = FALSE;
    EnableGroupBoxInvalidation(FALSE);
    for (int i = 0; i < members.Count(); ++i)
        JoinNewGroup(head, members[i], nodes);
    EnableGroupBoxInvalidation(TRUE);
    selection->m_enabled = TRUE;
    if (selectHead)
        Selection::SelectNode(head, 1, 1, 1);
    theHold.Accept(getResMgr()->getString(IDS_GROUP_UNDO));
    Selection::InvalidateGroupBoxes(head);
    head->MarkNodeForRedraw(GetViewportRedrawMask());
    RedrawViews(CmdGetTime(), kGroupRedrawAll);
    return head;
}

} // namespace Selection

// ---- GrpNodeRestore ----

// The scene's own creation record takes the head out of the scene on undo
// and owns it while it is out: deleting it here as well would free it
// twice, so this record only follows which state the head is in.
GrpNodeRestore::~GrpNodeRestore() = default;

// One of the two pointers is set and the other null; undo moves the head from m_live to m_held and
// Redo moves it back. With isUndo zero both stay as they are.
void GrpNodeRestore::Restore(int isUndo)
{
    if (!m_live && !m_held) {
        assert1(__LINE__, __FILE__);
        return;
    }
    if (isUndo && m_live) {
        m_held = m_live;
        m_live = nullptr;
    }
}

void GrpNodeRestore::Redo()
{
    if (!m_live && !m_held) {
        assert1(__LINE__, __FILE__);
        return;
    }
    if (m_held) {
        m_live = m_held;
        m_held = nullptr;
    }
}

void GrpNodeRestore::Description(CStr& text)
{
    text = "GrpNodeRestore:";
}
