// Scene-wide work done by walking the node tree from the scene root: the
// walk itself, bounding, foreground marking, evaluation, hit testing and
// snapping; the display filters that hide nodes by class; and the
// emergency evaluate-and-save of the crash handler.
#pragma once

#include <orvane/AppServices.h>
#include <orvane/NodeDisplay.h>

#include <tessal/Box3.h>

#include <windows.h>

class BaseNode;
class HitLog;
class INode;
class IPoint2;
class Scene;
class Viewport;
struct HitRegion;

// The longest class display filter name kept, without its terminating zero.
constexpr int kClassFilterNameMax = 199;
// The name of a class no loaded plug-in provides.
constexpr char kUnsupportedObjectName[] = "Unsupported Object";

// The program's own display filter: hides the nodes of one class.  Kept in
// the scene's classDisplayFilters table and saved with the scene; live
// while it is also registered in displayFilters.
class ClassDisplayFilter : public DisplayFilterCallback {
  public:
    ClassDisplayFilter(SClass_ID superClass, ULONG classIdA, ULONG classIdB);
    virtual ~ClassDisplayFilter() = default;

    // The class name from the class directory of the core interface, or
    // kUnsupportedObjectName; cut to kClassFilterNameMax characters.
    const char* FilterName() override;
    // Nonzero when the filter is off, or when the class is the filter's.
    BOOL CatchesNode(SClass_ID superClass, ULONG classIdA, ULONG classIdB, INode* node) override;

    int superClass;
    int classIdA;
    int classIdB;
    char name[kClassFilterNameMax + 1] = {};
};

// ---- display filter tables of a scene ----
// Switches the filter off, appends it and refreshes the Display task.
void RegisterDisplayFilter(Scene* scene, DisplayFilterCallback* filter);
// Removes the filter when present and refreshes the Display task.
void UnregisterDisplayFilter(Scene* scene, DisplayFilterCallback* filter);
void AddClassDisplayFilter(Scene* scene, ClassDisplayFilter* record);
// Removing a record that is not in the table does nothing.
void RemoveClassDisplayFilter(Scene* scene, ClassDisplayFilter* record);
// True when an enabled display filter of the scene catches the object.
BOOL SceneFiltersHide(Scene* scene, SClass_ID superClass, Class_ID classId, INode* node);

// ---- walks ----
// Flags of a root node's walk.
constexpr int kSceneWalkSkipRoot = 0x1;
constexpr int kSceneWalkXRefRoots = 0x2;
// The walk of a root node (the scene's or an xref scene's): with flag 0x1
// the root is not passed to the callback, only the nodes below it; with 0x2
// the trees of the root's loaded xref scenes follow its own, each walked the
// same way.  True when the callback stopped the walk.
int WalkRootTree(BaseNode* root, ITreeEnumProc* callback, int flags);
// EnumNodeTree on the scene root, with flag 0x1 when skipRoot is nonzero
// and 0x2 when includeXRefRoots is nonzero.  Nonzero when the callback
// stopped the walk (answered 2).
int EnumSceneNodes(Scene* scene, ITreeEnumProc* callback, int skipRoot, int includeXRefRoots);
// The first node below the scene's root, in the order EnumSceneNodes
// visits them (the root and the xref scenes left out), named `name`
// regardless of case, or with the handle `handle`; null for none (and for
// a null name or a zero handle).  They walk the child lists directly, so a
// look-up costs about one pass over the nodes.
BaseNode* FindSceneNodeNamed(Scene* scene, const char* name);
BaseNode* FindSceneNodeWithHandle(Scene* scene, ULONG handle);
// Whether two node names match as the system compares text regardless of
// case.
bool SameNodeName(const char* a, const char* b);
// The union of the nodes' world boxes (root skipped, xref scenes in).
Box3 GetSceneBoundBox(Scene* scene, TimeValue t, Viewport* vp);
// Marks the selected nodes (or, while only the pivot moves, their top
// ancestors), their look-at owners and the nodes with manipulators as
// foreground.
void UpdateSelectedNodes(Scene* scene, TimeValue t);
// Forgets every node's screen rectangle kept for a viewport (as marking it
// for redraw does), the xref scenes' nodes too: after a view changes, the
// next redraw measures each node again.
void ResetSceneNodeDisplayCaches(Scene* scene);
// Marks every node whose world state changes within the animation range as
// foreground.
void UpdateAnimatedNodes(Scene* scene, TimeValue t);
// Evaluates the whole tree at t while the scene is active.
void EvaluateSceneTree(Scene* scene, TimeValue t);
// Hit tests every top-level node tree with the selection filter's hit flag
// added; true when some node was hit.
BOOL HitTestSceneNodes(Scene* scene, TimeValue t, int type, int crossing, HitRegion* region, int flags, HitLog* log,
                       Viewport* vp, void* extra);
// The hit flag the main toolbar's selection filter entry adds; for a
// stored combination also sets the custom filter index.
DWORD SelectFilterHitFlags(int entry);
// The custom selection filter index node hit testing reads (-1 for none).
int GetCustomSelectFilterIndex();
// Runs the root node's snap walk between the snap manager's traversal
// calls; the manager decides whether a traversal starts.
void SnapSceneNodes(Scene* scene, TimeValue t, Viewport* vp, const IPoint2* p, void* snapInfo);
// Counts the nodes whose object, evaluated at the current time, has this
// superclass (root skipped).
int CountNodesOfSuperClass(Scene* scene, SClass_ID superClass);

// ---- emergency save ----
// Runs call(context) under the program's crash guard and answers whether
// it completed; the default catches C++ exceptions only.  The program
// installs a guard that also catches processor faults.
using SceneGuardedCall = bool (*)(void (*call)(void*), void* context);
void InstallSceneGuard(SceneGuardedCall guard);

// Evaluates every node below root at time 0 (hidden ones too), putting a
// red 10-unit dummy box in place of each object whose evaluation fails
// (and reporting it through *badNode), then saves the scene to path.
// True when the save completed.
BOOL SceneEvaluateAndSave(INode* root, const char* path, BOOL* badNode);
