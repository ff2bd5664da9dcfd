// The cloning engine: a table of nodes becomes a set of new nodes in one
// undo step.  The table is widened to what must travel together (closed
// groups whole, optionally whole hierarchies, look-at partners); every node
// of the widened set is cloned through one remap directory, named with the
// next free number of its base name, linked under its parent's clone (or
// beside its source), moved by the offset and recorded for undo.
//
// The pieces of one clone pass are public: the selection's Shift-drag
// clones and the array tool make their own passes with the same naming,
// linking and finishing rules.
#pragma once

#include <scene/Node.h>
#include <scene/NodeNames.h>

#include <orvane/Hold.h>
#include <orvane/INodeTab.h>

#include <tessal/Point3.h>

#include <vector>

class BaseNode;
class RemapDir;

namespace Cloning {

// Marks a node as taken during one cloning run (animatable flag word);
// every run first clears it on all scene nodes.
constexpr DWORD kCloneWorkFlag = A_WORK3;
// Undo names (resource strings).
constexpr int kCloneUndoNameId = 10009;

// ---- the engine ----
// Clones `nodes` through `cache` (emptied before and after): clone type
// 0 copy, 1 instance, 2 reference; the widened source table and the clones,
// in the same order, go to the two out tables when given.  Always TRUE.
BOOL CloneNodeTable(NameCache& cache, INodeTab& nodes, const Point3& offset, BOOL expandHierarchy, int cloneType,
                    INodeTab* actualNodes, INodeTab* newNodes);
// The same through the program's one cache.
BOOL DoCloneNodes(INodeTab& nodes, const Point3& offset, BOOL expandHierarchy, int cloneType, INodeTab* actualNodes,
                  INodeTab* newNodes);

// ---- the pieces of a pass ----
// Clears the work flag on every node of the current scene.
void ClearWorkFlags();
BOOL HasWorkFlag(INode* node);
// A node given in place of its look-at target: the look-at target flag.
BOOL IsTarget(INode* node);
// Whether the node's parent is being cloned with it (work flag) while the
// node has no target of its own.
BOOL IsParentCloned(INode* source);
// Clones one source through `remap` (entered there) and, unless it is a
// look-at target, names it with the next number of its base from `cache`;
// the source loses its foreground bit.
Node* CloneOne(INode* source, BOOL parentCloned, RemapDir& remap, NameCache& cache);
// Links every clone under the scene root keeping its place and announces
// it; then re-links clone i under the clone of source i's parent when that
// parent is among the sources, else under source i's own parent.
void AttachClones(const INodeTab& sources, const INodeTab& clones);
// Every clone re-points its references through `remap`.
void RemapClones(const INodeTab& clones, RemapDir& remap);
// Each cloned look-at target takes its look-at node's name and the target
// suffix.
void NameTargetsAfterLookAt(const INodeTab& clones);
// Gives every clone its object and tracks by clone type; then re-points
// and back-patches.  A clone whose parent is among `clones` and that has
// no target counts as having its parent cloned.
void FinishClones(const INodeTab& clones, int cloneType, int controllerOption, BOOL firstPass, RemapDir& remap);
// Moves each clone by `offset` in world axes, except one that a moved
// ancestor among the clones already carries.
void MoveClonesByOffset(const INodeTab& clones, const Point3& offset);
// One CloneNodeRestore per clone, with its parent now.
void PutCloneRestores(const INodeTab& clones);
// The selected nodes and the look-at partners that travel with them (a
// look-at node whose target is selected, a target whose look-at node is),
// each once and taken (work flag); `selected` tells which were selected.
void CollectSelectionSet(INodeTab& set, std::vector<bool>& selected);
// Whether the node's object is a light.
BOOL IsLight(INode* node);

// Clears the scene's redraw-enabled flag for its life and puts the saved
// value back on every way out, an exception too.
class SceneRedrawOff {
  public:
    SceneRedrawOff();
    ~SceneRedrawOff();
    SceneRedrawOff(const SceneRedrawOff&) = delete;
    SceneRedrawOff& operator=(const SceneRedrawOff&) = delete;

  private:
    int m_saved = 0;
};

} // namespace Cloning

// The undo record of a node made by cloning: undo takes the node out of the
// scene (the record then holds it, and deletes it when it goes while
// holding), redo puts it back under the recorded parent.
class CloneNodeRestore : public RestoreObj {
  public:
    CloneNodeRestore(INode* node, INode* parent);
    ~CloneNodeRestore() override;
    CloneNodeRestore(const CloneNodeRestore&) = delete;
    CloneNodeRestore& operator=(const CloneNodeRestore&) = delete;
    void Restore(int isUndo) override;
    void Redo() override;
    int Size() override { return 1; }
    void Description(CStr& text) override;

    BaseNode* m_node;
    BaseNode* m_parent;
    // The node while the record holds it (out of the scene), else null.
    BaseNode* m_held = nullptr;
};
