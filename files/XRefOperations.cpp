#include <files/XRefOperations.h>

#include <files/MergeLoader.h>
#include <files/MergeScene.h>
#include <files/XRefFiles.h>
#include <files/XRefObject.h>
#include <files/intern/XRefIntern.h>

#include <scene/BaseNode.h>
#include <scene/NodeDescriptors.h>
#include <services/SelectServices.h>

#include <baskel/NameTab.h>
#include <orvane/Hold.h>
#include <orvane/INode.h>
#include <orvane/INodeTab.h>

#include <set>

namespace xref {

namespace {

void CollectTree(INode* node, std::vector<INode*>& out)
{
    std::vector<INode*> pending{node};
    while (!pending.empty()) {
        INode* at = pending.back();
        pending.pop_back();
        out.push_back(at);
        for (int i = at->CountChildren() - 1; i >= 0; --i) {
            if (INode* child = at->ChildAt(i))
                pending.push_back(child);
        }
    }
}

void MakeXRefObject(const char* file, INode* node, INodeTab& made, BOOL proxy)
{
    auto* object = new XRefObject(false);
    std::string name = node->GetNodeName();
    if (const char* kept = node->GetMergeSourceName()) {
        if (*kept)
            name = kept;
        node->ClearMergeSourceName();
    }
    object->SetFileAndObject(file, name.c_str(), node->GetObjectRef(), proxy ? 1 : 0);
    const BOOL wasBlocked = BlockNodeChangeMessages;
    BlockNodeChangeMessages = TRUE;
    node->SetNodeObjectRef(object);
    BlockNodeChangeMessages = wasBlocked;
    made.Append(1, &node);
    XRefFileTable& table = GetXRefFileTable();
    table.RegisterXRefObject(object, 1, FALSE);
    table.RegisterXRefObject(object, 0, FALSE);
}

} // namespace

void MakeXRefObjectsFromNodes(const char* file, const std::vector<INode*>& nodes, INodeTab& made, BOOL proxy)
{
    for (INode* node : nodes) {
        if (node && !node->IsRootNode())
            MakeXRefObject(file, node, made, proxy);
    }
}

void MakeXRefObjectsFromTree(const char* file, INode* node, INodeTab& made, BOOL proxy)
{
    if (!node)
        return;
    std::vector<INode*> tree, marked;
    CollectTree(node, tree);
    for (INode* each : tree) {
        BaseNode* base = AsBaseNode(each);
        if (base && (base->m_flags2 & merge::kMergedMark))
            marked.push_back(each);
    }
    MakeXRefObjectsFromNodes(file, marked, made, proxy);
}

XRefObject* AddNewXRefObject(const char* fileName, const char* objectName, BOOL proxy)
{
    const std::string found = SearchXRefFile(fileName);
    INode* root = GetSceneRootNode();
    if (found.empty() || !root || !objectName)
        return nullptr;
    std::vector<INode*> before;
    CollectTree(root, before);
    const std::set<INode*> existing(before.begin(), before.end());
    NameTab names;
    names.AddName(objectName);
    constexpr int kSelectMerged = 1;
    constexpr int kMergeDuplicates = 1;
    if (!SceneFiles::MergeSceneFile(SceneFiles::kMergeAll | SceneFiles::kMergeKeepSourceNames, found.c_str(), nullptr,
                                    0, kSelectMerged, kMergeDuplicates, &names, nullptr, 0))
        return nullptr;
    std::vector<INode*> after, added;
    CollectTree(root, after);
    for (INode* node : after) {
        if (!existing.count(node))
            added.push_back(node);
    }
    INodeTab made;
    {
        ScopedHoldSuspension suspended;
        MakeXRefObjectsFromNodes(fileName, added, made, proxy);
        for (int i = 0; i < made.Count(); ++i)
            DeselectNode(made[i], 0, 1, 0);
    }
    return made.Count() > 0 ? dynamic_cast<XRefObject*>(made[0]->GetObjectRef()) : nullptr;
}

} // namespace xref
