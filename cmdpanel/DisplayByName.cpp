// Hide, unhide, freeze and unfreeze by name: the select-by-name dialog
// lists the nodes a command can change and hands the chosen ones to it.
#include <cmdpanel/intern/DisplayPicks.h>

#include <cmdpanel/intern/DisplayAttributes.h>
#include <services/AppShellServices.h>
#include <services/ModeServices.h>
#include <services/SelectServices.h>

#include <scene/BaseNode.h>
#include <scene/NodeDisplay.h>

#include <lexari/ResourceManager.h>
#include <orvane/Hold.h>
#include <orvane/INode.h>

namespace DisplayPicks {
namespace {

constexpr int kByNameStandardMode = 1;
constexpr int kByNamePickMode = 710;
// Both bits must be set for a match, hence the comparison with the whole mask in InOpenGroup. A
// node that carries just one of them doesn't count.
constexpr DWORD kOpenGroupMember = NODE_GROUP_MEMBER | NODE_GROUP_MEMBER_OPEN;
constexpr int kExpandOpenToo = 1;
constexpr int kExpandClosed = 0;

// Each command: its texts, its label, its macro id (-1: none) and whether
// it lists hidden nodes.
struct ByNameRow {
    ByName kind;
    int title;
    int button;
    int label;
    int macro;
    BOOL showHidden;
};
// ByNameRowOf uses the enum's numeric value as the index, with no range check. The rows must
// therefore stand in the order of the ByName values, and a new command needs its row at the
// matching place.
const ByNameRow kByNameRows[] = {
    {ByName::kHide, 20783, 20784, 20785, -1, FALSE},
    {ByName::kUnhide, 20542, 20543, 20083, 35, TRUE},
    {ByName::kFreeze, 20786, 20077, 20787, -1, FALSE},
    {ByName::kUnfreeze, 20544, 20090, 20087, 36, TRUE},
};

const ByNameRow& ByNameRowOf(ByName kind)
{
    return kByNameRows[static_cast<int>(kind)];
}

bool InOpenGroup(INode* node)
{
    BaseNode* base = AsBaseNode(node);
    return base && (base->m_flags & kOpenGroupMember) == kOpenGroupMember;
}

// Looks at both ends of the link whatever the node's class, and a missing end counts as not
// hidden. The node's own state is left to the caller.
bool OwnerOrTargetHidden(INode* node)
{
    INode* owner = node->GetLookatOwner();
    INode* target = node->GetLookatTarget();
    return (owner && owner->IsNodeHidden(0, FALSE)) || (target && target->IsNodeHidden(0, FALSE));
}

// A look-at target of a camera, light or helper goes with its owner, and
// such a node with its target.
bool HiddenWithLink(INode* node)
{
    const TimeValue end = TIME_PosInfinity;
    if (node->IsLookatTarget()) {
        INode* owner = node->GetLookatOwner();
        BaseNode* ownerBase = AsBaseNode(owner);
        if (ownerBase && IsCameraLightOrHelper(ownerBase, end))
            return node->IsNodeHidden(0, FALSE) || owner->IsNodeHidden(0, FALSE);
        // A target whose owner is some other kind of node, or has no base node, answers false
        // without its own hidden state being asked.
        return false;
    }
    BaseNode* base = AsBaseNode(node);
    if (base && IsCameraLightOrHelper(base, end)) {
        INode* target = node->GetLookatTarget();
        return node->IsNodeHidden(0, FALSE) || (target && target->IsNodeHidden(0, FALSE));
    }
    return false;
}

// Expanding comes first, so that the attribute change and its undo record cover the same group
// nodes. The tab is worked on in place: after a deselecting call it holds just the nodes that were
// selected.
void ChangeChosen(Tab<INode*>& nodes, int code, int value, int expand, bool deselect, int label)
{
    theHold.Begin();
    ExpandTabToGroups(nodes, expand);
    DisplayAttrib::SetDisplayAttribute(nodes, code, value);
    theHold.Put(new DisplayAttrib::AttribRestore(nodes, code, value));
    if (deselect) {
        // Runs from the end because Delete closes the gap. Removing entry 2 moves entry 3 to place
        // 2, and entry 3 has already been checked.
        for (int i = nodes.Count() - 1; i >= 0; --i) {
            if (!nodes[i]->IsSelectedNode())
                nodes.Delete(i, 1);
        }
        DeselectNodes(nodes, 0, 0, 0, 1);
        NotifySelectionChanged();
    }
    theHold.Accept(label);
}

} // namespace

const char* ByNameCallback::Title()
{
    return getResMgr()->getString(ByNameRowOf(m_kind).title);
}

const char* ByNameCallback::ButtonText()
{
    return getResMgr()->getString(ByNameRowOf(m_kind).button);
}

BOOL ByNameCallback::ShowHidden()
{
    return ByNameRowOf(m_kind).showHidden;
}

// The two switching-on commands leave out members of open groups; the two clearing commands ask
// for nothing but the state they clear. A hidden node that is no camera, light, helper or target
// of one still passes the freeze test, since HiddenWithLink answers false for it.
BOOL ByNameCallback::Filter(INode* node)
{
    if (!node)
        return FALSE;
    switch (m_kind) {
    case ByName::kHide:
        return !InOpenGroup(node) && !node->IsNodeHidden(0, FALSE) && !OwnerOrTargetHidden(node);
    case ByName::kUnhide:
        return node->IsNodeHidden(0, FALSE);
    case ByName::kFreeze:
        return !InOpenGroup(node) && !node->IsNodeFrozen() && !HiddenWithLink(node);
    case ByName::kUnfreeze:
        return node->IsNodeFrozen();
    }
    return FALSE;
}

void ByNameCallback::Procedure(Tab<INode*>& chosen)
{
    if (chosen.Count() == 0)
        return;
    // ChangeChosen expands and trims its tab, so it gets this local one and not the caller's.
    Tab<INode*> nodes = chosen;
    const int label = ByNameRowOf(m_kind).label;
    switch (m_kind) {
    case ByName::kHide:
        ChangeChosen(nodes, DisplayAttrib::kHidden, 1, kExpandOpenToo, true, label);
        break;
    case ByName::kUnhide:
        ChangeChosen(nodes, DisplayAttrib::kHidden, 0, kExpandOpenToo, false, label);
        break;
    case ByName::kFreeze:
        ChangeChosen(nodes, DisplayAttrib::kFrozen, 1, kExpandOpenToo, true, label);
        break;
    case ByName::kUnfreeze:
        ChangeChosen(nodes, DisplayAttrib::kFrozen, 0, kExpandClosed, false, label);
        break;
    }
}

// The callbacks are static because the dialog receives a pointer to one. Their order must follow
// the ByName values, as in kByNameRows.
ByNameCallback& ByNameCallbackOf(ByName kind)
{
    static ByNameCallback callbacks[] = {ByNameCallback(ByName::kHide), ByNameCallback(ByName::kUnhide),
                                         ByNameCallback(ByName::kFreeze), ByNameCallback(ByName::kUnfreeze)};
    return callbacks[static_cast<int>(kind)];
}

void RunByName(ByName kind)
{
    const int macro = ByNameRowOf(kind).macro;
    if (macro >= 0)
        DisplayAttrib::RecordDisplayMacro(macro, nullptr, -1);
    // A running node pick is ended before the dialog opens; another mode on top of the stack stays
    // as it is.
    if (ModeStackGetTopID() == kByNamePickMode)
        ModeStackSetStd(kByNameStandardMode);
    RunSelectObjectsDialog(GetAppMainWindow(), GetModuleHandleA(nullptr), &ByNameCallbackOf(kind));
    UpdateSelectionFloater();
}

} // namespace DisplayPicks
