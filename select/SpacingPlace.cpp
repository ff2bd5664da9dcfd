// The spacing tool's preview: the whole selection cloned once per item of
// the layout inside an open hold.  The hold stays open; the dialog accepts
// it (Apply) or cancels it (every refresh, Close, deactivation).
#include <select/SpacingTool.h>

#include <select/CloneNodes.h>
#include <select/NodeSelection.h>

#include <scene/BaseNode.h>
#include <scene/LightRefs.h>
#include <scene/NodeNames.h>
#include <scene/Scene.h>
#include <scene/SceneServices.h>

#include <services/ModeServices.h>

#include <orvane/Control.h>
#include <orvane/Hold.h>
#include <orvane/INode.h>
#include <orvane/Notify.h>
#include <orvane/Reference.h>

#include <unordered_set>

namespace Spacing {

namespace {

const char kPreviewUndoName[] = "Array Creation";

// One shared state for the whole preview: the name cache is filled on the first pass and serves
// the later ones, while cloneSet and clones are emptied and refilled by each pass.
struct PlacementEngine {
    NameCache cache;
    INodeTab cloneSet;
    INodeTab clones;
    // Set when a selected source is a light; cleared only on the first pass, so it still holds
    // when PlaceSpacingCopies reads it after the loop.
    int lightAmongSources = 0;
    bool previewOpen = false;
};

PlacementEngine& SpacingEngine()
{
    static PlacementEngine engine;
    return engine;
}

BaseNode* PlacementRoot()
{
    Scene* scene = GetScene();
    return scene ? scene->GetRootNode() : nullptr;
}

void AppendPlaced(INodeTab& tab, INode* node)
{
    tab.Append(1, &node);
}

Point3 PlacedPosition(INode* node, TimeValue t)
{
    return node->GetNodeTM(t).GetTrans();
}

// A zero-length vector comes back as zero instead of being divided by its length.
Point3 PlaceUnit(const Point3& v)
{
    const float length = v.Length();
    return length > 0.0f ? v / length : Point3(0.0f, 0.0f, 0.0f);
}

// One copy of the selection at `item` (the selection stays as it is).
void SpacingClonePass(const SpacingItem& item, bool first, BOOL follow)
{
    PlacementEngine& e = SpacingEngine();
    Cloning::SceneRedrawOff redrawOff;
    Cloning::ClearWorkFlags();
    RemapDir* remap = NewRemapDir(FALSE);
    theHold.DisableUndo();
    theHold.Suspend();
    SuspendAnimate();
    // Undo comes back on with the pass: the copies' records go in after it.
    struct Resume {
        ~Resume()
        {
            ResumeAnimate();
            theHold.Resume();
            theHold.EnableUndo();
        }
    } resume;

    if (first) {
        NameCacheFill(e.cache);
        e.lightAmongSources = 0;
    }
    const TimeValue t = CmdGetTime();
    e.cloneSet.ZeroCount();
    std::vector<bool> selected;
    // selected runs parallel to cloneSet: entry i tells whether node i was itself selected, as the
    // set can also hold nodes that were not.
    Cloning::CollectSelectionSet(e.cloneSet, selected);
    std::unordered_set<INode*> inSet;
    for (int i = 0; i < e.cloneSet.Count(); ++i) {
        inSet.insert(e.cloneSet[i]);
        if (selected[i] && Cloning::IsLight(e.cloneSet[i]))
            e.lightAmongSources = 1;
    }
    // True when the node's parent is cloned too. Such a node counts as a child of the group unless
    // it has a target; nodes with a target are placed on their own.
    auto childOfSet = [&](INode* node) { return inSet.count(node->GetParentNode()) != 0; };

    // The group's centre: its top-level selected nodes.
    Point3 centre(0.0f, 0.0f, 0.0f);
    int counted = 0;
    for (int i = 0; i < e.cloneSet.Count(); ++i) {
        INode* node = e.cloneSet[i];
        if (!selected[i] || (childOfSet(node) && !node->GetTarget()))
            continue;
        centre += PlacedPosition(node, t);
        ++counted;
    }
    // With nothing counted the centre stays at the origin, which avoids a division by zero.
    if (counted > 0)
        centre /= static_cast<float>(counted);

    INodeTab sources;
    for (int i = 0; i < e.cloneSet.Count(); ++i) {
        INode* source = e.cloneSet[i];
        const BOOL parentCloned = childOfSet(source) && !source->GetTarget();
        Node* clone = Cloning::CloneOne(source, parentCloned, *remap, e.cache);
        // A source that yields no clone is left out of both tabs, so sources[i] stays the origin
        // of clones[i]; the loops below depend on that pairing.
        if (!clone)
            continue;
        AppendPlaced(sources, source);
        AppendPlaced(e.clones, clone);
    }
    BaseNode* root = PlacementRoot();
    // Each clone first goes under the scene root; the real hierarchy is rebuilt further down, once
    // the top-level clones have their transforms.
    for (int i = 0; i < e.clones.Count(); ++i) {
        BaseNode::AttachChildNode(root, AsBaseNode(e.clones[i]), TRUE);
        BroadcastNotification(NOTIFY_SCENE_ADDED_NODE, e.clones[i]);
    }
    for (int i = 0; i < e.clones.Count(); ++i) {
        INode* source = sources[i];
        if (childOfSet(source) && !source->GetTarget())
            continue;
        INode* clone = e.clones[i];
        Matrix3 tm = clone->GetNodeTM(t);
        if (follow) {
            const Point3 z = tm.GetRow(2);
            const Point3 x = PlaceUnit(item.direction);
            const Point3 y = PlaceUnit(-(z ^ item.direction));
            const Point3 zz = PlaceUnit(y ^ item.direction);
            Matrix3 turn(x, y, zz, Point3(0.0f, 0.0f, 0.0f));
            tm = tm * turn;
        }
        // Replaces the translation, including whatever the turn did to it, and keeps each node's
        // offset from the centre. Sources at x = 0 and x = 10 have their centre at 5, so an item
        // at x = 100 puts the copies at 95 and 105.
        tm.SetTrans(item.position + (PlacedPosition(source, t) - centre));
        clone->SetNodeTM(t, tm);
    }
    // Mirrors the parent links of the sources among the clones. If the parent itself gave no
    // clone, the inner loop finds no match and the child stays under the root.
    for (int i = 0; i < e.clones.Count(); ++i) {
        INode* parent = sources[i]->GetParentNode();
        if (!inSet.count(parent))
            continue;
        for (int k = 0; k < sources.Count(); ++k) {
            if (sources[k] == parent) {
                BaseNode::AttachChildNode(AsBaseNode(e.clones[k]), AsBaseNode(e.clones[i]), FALSE);
                break;
            }
        }
    }
    Cloning::RemapClones(e.clones, *remap);
    Cloning::NameTargetsAfterLookAt(e.clones);
    remap->Backpatch();
    remap->DeleteThis();
    if (first && e.lightAmongSources)
        ResetSceneLightList();
}

// Runs with the hold suspended; the caller records the clones afterwards through PutCloneRestores.
void FinishSpacingPass(int cloneType)
{
    theHold.Suspend();
    RemapDir* remap = NewRemapDir(FALSE);
    Cloning::FinishClones(SpacingEngine().clones, cloneType, 0, TRUE, *remap);
    remap->DeleteThis();
    theHold.Resume();
}

} // namespace

void PlaceSpacingCopies(const std::vector<SpacingItem>& items, int cloneType, BOOL follow)
{
    PlacementEngine& e = SpacingEngine();
    // The hold is opened even for an empty item list, so a later cancel or accept still has one to
    // close.
    theHold.Begin();
    theHold.EnableUndo();
    e.previewOpen = true;
    INodeTab selection;
    // The nodes are copied out first because ClearSelection below empties the selection they are
    // read from.
    for (int i = 0; i < Selection::NodeSelGetCount(); ++i)
        AppendPlaced(selection, Selection::NodeSelGetNode(i));
    if (!items.empty()) {
        Selection::SetSelectionNotify(FALSE);
        Selection::ClearSelection(0, 1, 1);
        Selection::SelectNodes(selection, 0, 1, 1, 1);
        for (size_t i = 0; i < items.size(); ++i) {
            // The tab holds one item's clones at a time, so PutCloneRestores must run before the
            // next turn. Three items with two nodes each give three rounds of two clones.
            e.clones.ZeroCount();
            SpacingClonePass(items[i], i == 0, follow);
            if (i > 0) {
                theHold.Suspend();
                InvalidateTransformAxes();
                theHold.Resume();
            }
            FinishSpacingPass(cloneType);
            Cloning::PutCloneRestores(e.clones);
        }
        if (e.lightAmongSources) {
            theHold.Suspend();
            ResetSceneLightList();
            theHold.Resume();
        }
        theHold.EnableUndo();
        Selection::SetSelectionNotify(TRUE);
    }
    // Drops the node pointers, since a cancelled preview may remove those nodes, and the name
    // cache, which the next preview fills again.
    e.clones.ZeroCount();
    e.cloneSet.ZeroCount();
    DestroyNameCache(e.cache);
    RedrawViews(CmdGetTime(), 0);
}

void CancelSpacingPreview()
{
    PlacementEngine& e = SpacingEngine();
    // The flag shows that this tool opened a preview, and Holding that a hold is still open. The
    // flag is cleared either way, so a repeated call does nothing.
    if (e.previewOpen && theHold.Holding())
        theHold.Cancel();
    e.previewOpen = false;
}

void AcceptSpacingPreview()
{
    PlacementEngine& e = SpacingEngine();
    if (e.previewOpen && theHold.Holding())
        theHold.Accept(kPreviewUndoName);
    e.previewOpen = false;
}

} // namespace Spacing
