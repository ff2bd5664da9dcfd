// Merge Animation's command: the target from the selection, the file's
// nodes under a temporary root, the dialog, the transfer in one undo step
// and the clean-up of the temporary nodes.
#include <animation/MergeAnimation.h>
#include <animation/intern/AnimationServicesImpl.h>

#include <scene/RootNode.h>
#include <scene/SceneServices.h>
#include <services/AppShellServices.h>
#include <services/CmdPanelServices.h>
#include <services/FileServices.h>
#include <services/ModeServices.h>
#include <services/SelectServices.h>

#include <orvane/Hold.h>
#include <orvane/INode.h>
#include <orvane/Reference.h>

#include <lexari/ResourceManager.h>

#include <vector>

namespace {

constexpr int kMergeUndoName = 30793;
constexpr int kRedrawAllViews = 2;

// The walk starts at the parent, so a node does not count as its own descendant.
bool DescendsFrom(INode* node, INode* ancestor)
{
    for (INode* parent = node->GetParentNode(); parent; parent = parent->GetParentNode()) {
        if (parent == ancestor)
            return true;
    }
    return false;
}

std::vector<INode*> SelectedNodes()
{
    NodeSelection* selection = GetSelectionSet();
    const int count = NodeSelGetCount(selection);
    std::vector<INode*> nodes;
    for (int i = 0; i < count; ++i) {
        if (INode* node = NodeSelGetNode(selection, i))
            nodes.push_back(node);
    }
    return nodes;
}

// Deletes the merged nodes, the last child first, and the root.
void DeleteMergedNodes(RootNode* root)
{
    const TimeValue now = CmdGetTime();
    // Counting down keeps the remaining indices valid while children leave the root.
    for (int i = root->NumberOfChildren() - 1; i >= 0; --i) {
        if (auto* child = dynamic_cast<BaseNode*>(root->GetChildNode(i)))
            child->DeleteNodeTree(now, TRUE, TRUE);
    }
    root->DeleteThis();
}

// The transfer in one undo step; the replace method leaves no undo list
// and lets the current task edit again.
void TransferAnimation(INode* source, INode* target)
{
    // Read once, so the task editing calls before and after the transfer follow the same decision.
    const bool replace = MergeOptions().method == kMergeReplaceControllers;
    ClearMergeVisited(target);
    // Editing stops before controllers are replaced and resumes at the end.
    if (replace)
        TaskEndEditing();
    theHold.Begin();
    RemapDir* remap = NewRemapDir(FALSE);
    MergeRun run{MergeOptions(), remap, Quat()};
    MergeAnimationTree(run, source, target);
    // The remap directory serves the whole tree and is released once the merge is done.
    remap->DeleteThis();
    theHold.Accept(getResMgr()->getString(kMergeUndoName));
    ClearMergeVisited(target);
    RedrawViews(CmdGetTime(), kRedrawAllViews);
    if (replace) {
        ResetUndoKeepSaveFlag();
        TaskBeginEditing();
    }
}

} // namespace

// One set of options for the whole run: choices last from one merge to the next, and the functions
// here work on the same object.
MergeAnimationOptions& MergeOptions()
{
    static MergeAnimationOptions options;
    return options;
}

// A single selected node is the target. Of several, it is the one all the others descend from:
// with A the parent of B and C, selecting all three gives A, while B and C alone give null.
INode* GetMergeTargetNode()
{
    const std::vector<INode*> nodes = SelectedNodes();
    if (nodes.size() == 1)
        return nodes.front();
    for (INode* head : nodes) {
        bool all = true;
        for (INode* other : nodes) {
            if (other != head && !DescendsFrom(other, head)) {
                all = false;
                break;
            }
        }
        if (all)
            return head;
    }
    return nullptr;
}

// The target is settled before the file's nodes are loaded. From then on the temporary root
// exists, and each way out passes through DeleteMergedNodes.
void MergeAnimation()
{
    INode* target = GetMergeTargetNode();
    if (!target)
        return;
    auto* root = new RootNode();
    if (!MergeIntoObjectDialog(root)) {
        DeleteMergedNodes(root);
        return;
    }
    MergeAnimationOptions& options = MergeOptions();
    // The times are taken afresh on each run and set before the dialog opens; the other options
    // keep their last values.
    options.targetTime = CmdGetTime();
    options.rangeStart = CmdGetAnimStart();
    options.rangeEnd = CmdGetAnimEnd();
    INode* source = nullptr;
    // source is filled in by the dialog and used only when the dialog is accepted.
    if (MergeAnimationDialog(GetAppMainWindow(), root, target, &source))
        TransferAnimation(source, target);
    DeleteMergedNodes(root);
}

BOOL AnimationServicesImpl::CanMergeAnimation()
{
    // Uses the same test the command starts with, so the two agree on what counts as a valid
    // selection.
    return GetMergeTargetNode() ? TRUE : FALSE;
}

void AnimationServicesImpl::MergeAnimationCommand()
{
    MergeAnimation();
}
