// Recalling a named selection set as the scene selection.
#include <select/Groups.h>
#include <select/NamedSelSets.h>
#include <select/NodeSelection.h>

#include <services/AppShellServices.h>
#include <services/CmdPanelServices.h>

#include <modal/ModalQuestion.h>

#include <orvane/CoreInterface.h>
#include <orvane/Interface.h>

#include <lexari/ResourceManager.h>

namespace {

// The question before unhiding, and the undo step's label.
constexpr int IDS_NAMED_SET_HIDDEN_QUESTION = 20754;
constexpr int IDS_NAMED_SET_RECALL_UNDO = 10007;
constexpr SHORT kKeyDown = static_cast<SHORT>(0x8000);

bool KeyDown(int key)
{
    return (GetKeyState(key) & kKeyDown) != 0;
}

// The set's nodes, with the members directly below each group head.
void RecallList(const NodeNamedSelSet& set, Tab<INode*>& list)
{
    set.LiveNodes(list);
    const int count = list.Count();
    for (int i = 0; i < count; ++i) {
        INode* node = list[i];
        if (!Selection::IsGroupHead(node))
            continue;
        for (int c = 0; c < node->NumberOfChildren(); ++c) {
            INode* child = node->GetChildNode(c);
            if (child && Selection::IsGroupMember(child))
                list.Append(1, &child);
        }
    }
}

bool AnyHiddenOrFrozen(const NodeNamedSelSet& set)
{
    for (int i = 0; i < set.m_nodes.Count(); ++i) {
        INode* node = set.m_nodes[i];
        if (node && (node->IsNodeHidden() || node->IsNodeFrozen()))
            return true;
    }
    return false;
}

bool AskToUnhide()
{
    Interface* ip = GetCOREInterface();
    const char* title = GetAppTitleText();
    return ModalMessageBoxA(ip ? ip->GetMainWindow() : nullptr, getResMgr()->getString(IDS_NAMED_SET_HIDDEN_QUESTION),
                            title ? title : "", MB_YESNO | MB_ICONWARNING) == IDYES;
}

} // namespace

// Ctrl adds the set to the selection, Alt takes it away (Alt wins), neither
// replaces the selection; a lock does not stop any of them.
void NodeNamedSelSet::SelectNamedSet()
{
    const bool subtract = KeyDown(VK_MENU);
    const bool add = !subtract && KeyDown(VK_CONTROL);
    Tab<INode*> list;
    RecallList(*this, list);
    const bool unhide = AnyHiddenOrFrozen(*this) && AskToUnhide();
    theHold.Begin();
    if (unhide)
        UnhideAndUnfreezeNodes(list);
    if (subtract) {
        Selection::DeselectNodes(list, 1, 1, 1, 0);
    } else {
        if (!add)
            Selection::ClearSelection(0, 1, 0);
        Selection::SelectNodes(list, 1, 1, 1, 0);
    }
    theHold.Accept(IDS_NAMED_SET_RECALL_UNDO);
    Selection::UpdateNamedSelSetField();
}
