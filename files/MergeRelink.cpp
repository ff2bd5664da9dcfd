/*
 * Offers to hang merged nodes under scene nodes named like the parents they had in their file,
 * when those parents were not loaded with them. The records of the loader supply the parent's
 * index and name, a walk of the scene finds a node of that name from before the merge, and a
 * dialog asks before linking. The merge must be finished first, because the code relies on each
 * record's loaded flag and object.
 */
#include <files/intern/MergeRelink.h>

#include <files/MergeLoader.h>
#include <files/intern/FileStrings.h>

#include <scene/BaseNode.h>
#include <scene/Scene.h>

#include <baskel/CStr.h>
#include <lexari/ResourceManager.h>
#include <modal/ModalQuestion.h>
#include <orvane/controls/UIServices.h>

#include <cstring>
#include <set>
#include <string>

namespace SceneFiles {
namespace {

constexpr int kRelinkModule = 3;
constexpr int kRelinkDialog = 223;
constexpr int kRelinkYes = 1719;
constexpr int kRelinkYesToAll = 1720;
constexpr int kRelinkNo = 1721;
constexpr int kRelinkStop = 1722;
constexpr int kRelinkText = 1723;
constexpr int IDS_RELINK_QUESTION = 31130;
constexpr int IDS_RELINK_CAPTION = 10161;

// The dialog ends with the id of the pressed button, which the caller compares with the same
// constants. The question text comes through lParam and is read only during initialisation.
INT_PTR CALLBACK RelinkDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        CenterWindow(dialog, GetParent(dialog));
        SetWindowTextA(dialog, FileString(IDS_RELINK_CAPTION));
        SetDlgItemTextA(dialog, kRelinkText, reinterpret_cast<const char*>(lParam));
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case kRelinkYes:
        case kRelinkYesToAll:
        case kRelinkNo:
        case kRelinkStop:
            EndDialog(dialog, LOWORD(wParam));
            return TRUE;
        // Escape arrives as IDCANCEL and counts as stopping the whole round, not as refusing one
        // link.
        case IDCANCEL:
            EndDialog(dialog, kRelinkStop);
            return TRUE;
        default:
            return FALSE;
        }
    default:
        return FALSE;
    }
}

int AskRelink(const std::string& child, const std::string& parent)
{
    // The resource string takes four strings in the order child, parent, child, parent. The buffer
    // must live until the modal call returns, since the dialog receives only a pointer to it.
    CStr text;
    text.printf(FileString(IDS_RELINK_QUESTION), child.c_str(), parent.c_str(), child.c_str(), parent.c_str());
    return static_cast<int>(ModalDialogBox(getResMgr()->getHInst(kRelinkModule), MAKEINTRESOURCEW(kRelinkDialog),
                                           FilesMainWindow(), RelinkDlgProc, reinterpret_cast<LPARAM>(text.data())));
}

// The first node of the scene with exactly that name that this merge did
// not make.
BaseNode* SceneNodeNamed(const std::string& name, const std::set<INode*>& merged)
{
    Scene* scene = GetScene();
    std::vector<BaseNode*> pending{scene ? scene->GetRootNode() : nullptr};
    while (!pending.empty()) {
        BaseNode* node = pending.back();
        pending.pop_back();
        if (!node)
            continue;
        // A node without a parent is the scene's root, which is never offered. Leaving out the
        // merged nodes keeps a namesake from this merge from being taken for the old one.
        if (node->m_parent && !merged.count(node) && name == node->GetNodeName())
            return node;
        // Pushing the children backwards makes the first child come off the stack first. With
        // children A and B, A and all below it are searched before B, which decides the winner
        // among equal names.
        for (int i = node->m_children.Count() - 1; i >= 0; --i)
            pending.push_back(node->m_children[i]);
    }
    return nullptr;
}

} // namespace

void RelinkMergedNodes(merge::MergeLoader& loader, const std::vector<INode*>& mergedNodes)
{
    const std::set<INode*> merged(mergedNodes.begin(), mergedNodes.end());
    std::vector<merge::MergeRecord>& records = loader.Merge();
    bool yesToAll = false;
    for (size_t i = 0; i < records.size(); ++i) {
        const merge::MergeRecord& record = records[i];
        const int parent = record.parent;
        // Suppose Arm is loaded and its parent index is 4: record 4 must exist, must not be
        // loaded, and must have a name, say Body, to search for. An index of -1 or one beyond the
        // records is passed over before it is used as a subscript.
        if (!record.loaded || parent < 0 || parent >= static_cast<int>(records.size()) || records[parent].loaded ||
            records[parent].name.empty())
            continue;
        INode* node = dynamic_cast<INode*>(loader.Records()[i].object);
        if (!node || !merged.count(node))
            continue;
        BaseNode* found = SceneNodeNamed(records[parent].name, merged);
        if (!found)
            continue;
        if (!yesToAll) {
            const int answer = AskRelink(node->GetNodeName(), records[parent].name);
            // Stopping leaves the links already made in place. A result of zero or less is no
            // button's id and ends the round as well.
            if (answer == kRelinkStop || answer <= 0)
                return;
            if (answer == kRelinkNo)
                continue;
            yesToAll = answer == kRelinkYesToAll;
        }
        BaseNode::AttachChildNode(found, AsBaseNode(node), FALSE);
    }
}

} // namespace SceneFiles
