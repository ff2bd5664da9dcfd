/*
 * Walks the scene's node tree to find, mark, measure, hit-test, snap, count and evaluate nodes,
 * and keeps the display filter lists. Most walks pass a small callback object through
 * EnumSceneNodes, which turns its two switches into flags for WalkRootTree; the look-ups use their
 * own loop instead. Hit testing and evaluation do nothing while the scene is inactive. The crash
 * save runs each node's evaluation, and then the save, through a replaceable guard, so that one
 * failing node does not end the job.
 */
#include <scene/SceneWalks.h>

#include <scene/BaseNode.h>
#include <scene/RootNode.h>
#include <scene/Scene.h>

#include <services/CmdPanelServices.h>
#include <services/FileServices.h>
#include <services/ModeServices.h>
#include <services/SelectServices.h>
#include <services/StatusServices.h>
#include <services/ViewExpAdapter.h>
#include <services/ViewportServices.h>

#include <orvane/ClassDirectory.h>
#include <orvane/CoreInterface.h>
#include <orvane/DllDir.h>
#include <orvane/Interface.h>
#include <orvane/TriObject.h>
#include <orvane/interact/OsnapManager.h>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace {

// These equal the answers of SceneNodeCallback, whose results reach the walks without conversion.
constexpr int kWalkContinue = 0;
constexpr int kWalkSkipChildren = 1;
constexpr int kWalkStop = 2;

// Hit flags of the selection filter's fixed entries 0-5 (entry -1 is "all"
// too).
const DWORD kSelectFilterFlags[] = {0x400, 0x800, 0x10000, 0x2000, 0x1000, 0x4000};
constexpr int kAllEntry = -1;
// The toolbar's entries from 6 on are the filter combinations, followed by the custom ones.
constexpr int kFirstComboEntry = 6;

// PrepareViewportRedraw kind of a hit-testing pass, and EndViewportRedraw's
// "nothing drawn".
constexpr int kHitTestPrepareKind = 2;
constexpr int kHitTestEndFinish = 0;

// The replacement of an object that fails to evaluate in a crash save.
constexpr float kBadObjectBoxHalf = 5.0f;
constexpr DWORD kBadObjectColor = RGB(255, 0, 0);

// Set by SelectFilterHitFlags and read through GetCustomSelectFilterIndex; negative while no
// custom entry is chosen.
int s_customFilterIndex = -1;

// False means the call threw partway; whatever it had changed by then stays changed.
bool CatchCppExceptions(void (*call)(void*), void* context)
{
    try {
        call(context);
        return true;
    } catch (...) {
        return false;
    }
}

// Used for both node evaluation and the save itself; InstallSceneGuard replaces it.
SceneGuardedCall s_guard = CatchCppExceptions;

// Walk callbacks carry their own data.
class BoundBoxProc : public ITreeEnumProc {
  public:
    explicit BoundBoxProc(TimeValue t) : m_time(t) {}
    int callback(INode* node) override
    {
        Box3 box;
        node->GetNodeWorldBox(m_time, box, nullptr);
        // Nodes without an extent are left out, so they cannot affect the sum.
        if (!box.IsEmpty())
            bounds += box;
        return kWalkContinue;
    }
    Box3 bounds;

  private:
    TimeValue m_time;
};

// For root > A > B > C, both C and A give A. A node without a parent gives itself, and null gives
// null.
BaseNode* TopAncestorBelowRoot(BaseNode* node)
{
    while (node && node->m_parent && !node->m_parent->IsSceneRoot())
        node = node->m_parent;
    return node;
}

// While only the pivot moves, a look-at owner of a marked node is redrawn
// with it.
class LookatOwnerProc : public ITreeEnumProc {
  public:
    int callback(INode* node) override
    {
        BaseNode* owner = AsBaseNode(node);
        // The reference may hold something other than a node; the cast then gives null and the
        // owner is passed over.
        BaseNode* target = owner ? AsBaseNode(dynamic_cast<INode*>(owner->GetReference(NODE_REF_PROPERTY))) : nullptr;
        // Reads the foreground flag, so this walk is of use only after the selected nodes have
        // been marked.
        if (target && (target->m_flags & NODE_FOREGROUND))
            TopAncestorBelowRoot(owner)->SetNodeForegroundAt(CmdGetTime(), FALSE);
        return kWalkContinue;
    }
};

class ManipulatorProc : public ITreeEnumProc {
  public:
    int callback(INode* node) override
    {
        BaseNode* owner = AsBaseNode(node);
        const Tab<ReferenceTarget*>* list = owner ? owner->m_manipulators.manipulators : nullptr;
        if (list && list->Count() > 0)
            owner->SetNodeForegroundAt(CmdGetTime(), FALSE);
        return kWalkContinue;
    }
};

class DisplayCacheProc : public ITreeEnumProc {
  public:
    int callback(INode* node) override
    {
        if (BaseNode* base = AsBaseNode(node))
            base->m_cachedRectViewport = nullptr;
        return kWalkContinue;
    }
};

class AnimatedProc : public ITreeEnumProc {
  public:
    // The animation range is read once here, so all nodes of one walk are held against the same
    // range.
    explicit AnimatedProc(TimeValue t) : m_time(t), m_range(CmdGetAnimStart(), CmdGetAnimEnd()) {}
    int callback(INode* node) override
    {
        BaseNode* base = AsBaseNode(node);
        if (!base)
            return kWalkContinue;
        // Evaluation comes first because the two validity intervals tested next must belong to the
        // current state.
        base->EvalWorldStateAt(m_time, TRUE);
        // A node counts as animated when its object or its transform does not hold over the whole
        // range. With a range of 0 to 100, a transform valid only from 0 to 40 marks the node even
        // if its object never changes.
        if (!base->m_worldStateValid.InInterval(m_range) || !base->m_nodeTMValid.InInterval(m_range))
            base->SetNodeForegroundAt(m_time, FALSE);
        return kWalkContinue;
    }

  private:
    TimeValue m_time;
    Interval m_range;
};

class CountSuperClassProc : public ITreeEnumProc {
  public:
    explicit CountSuperClassProc(SClass_ID superClass) : m_superClass(superClass) {}
    int callback(INode* node) override
    {
        // The class is taken from the evaluated object, so a node counts as what its modifiers
        // make of it, not as its base object.
        const ObjectState& os = node->EvalWorldStateAt(CmdGetTime(), TRUE);
        if (os.obj && os.obj->SuperClassID() == m_superClass)
            ++count;
        return kWalkContinue;
    }
    int count = 0;

  private:
    SClass_ID m_superClass;
};

// Has the plain signature the guard calls. The crash save evaluates at time 0, whatever the
// current time is.
void EvaluateNode(void* context)
{
    static_cast<BaseNode*>(context)->EvalWorldStateAt(0, TRUE);
}

struct SaveJob {
    const char* path;
    BOOL written;
};

void SaveScene(void* context)
{
    SaveJob* job = static_cast<SaveJob*>(context);
    job->written = SaveSceneThroughSaver(job->path, 1, 0, 0);
}

void ReplaceWithBadObjectBox(BaseNode* node)
{
    DummyObject* dummy = new DummyObject();
    // A red cube reaching from -5 to 5 on each axis, 10 units a side, stands where the object was.
    dummy->SetBox(Box3(Point3(-kBadObjectBoxHalf, -kBadObjectBoxHalf, -kBadObjectBoxHalf),
                       Point3(kBadObjectBoxHalf, kBadObjectBoxHalf, kBadObjectBoxHalf)));
    dummy->SetColor(kBadObjectColor);
    // The failed object is left alone: running more of its code while the
    // program is failing could fault again.
    node->ReplaceReference(NODE_REF_OBJECT, dummy, FALSE);
}

// Evaluates what is below `parent`, not `parent` itself, so the root is never evaluated here.
// `badNode` is only ever raised, so one failure anywhere in the tree shows at the end.
void EvaluateTreeGuarded(BaseNode* parent, BOOL* badNode)
{
    for (int i = 0; i < parent->m_children.Count(); ++i) {
        BaseNode* child = parent->m_children[i];
        if (!child)
            continue;
        if (!s_guard(EvaluateNode, child)) {
            *badNode = TRUE;
            ReplaceWithBadObjectBox(child);
        }
        // The children of a failed node are still visited; they may be sound and are saved too.
        EvaluateTreeGuarded(child, badNode);
    }
}

} // namespace

// ---- look-ups ----

namespace {

bool IsPlainText(unsigned char c)
{
    return c >= 0x20 && c < 0x7F;
}

unsigned char FoldPlainLetter(unsigned char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

// An empty name counts as plain.
bool IsPlainName(const char* name)
{
    for (const char* c = name; *c; ++c) {
        if (!IsPlainText(static_cast<unsigned char>(*c)))
            return false;
    }
    return true;
}

// SameNodeName where `b` is known to be printable ASCII alone.  For two
// such names the system's compare regardless of case is a byte compare
// with the letters folded: done here, as the system's locale-aware compare
// costs many times the rest of a look-up.  A name with any other character
// is left to the system.
bool SameAsPlainName(const char* a, const char* b)
{
    const char* x = a;
    const char* y = b;
    // "Box01" and "box01" differ only at B and b, which fold alike, so both names run out together
    // and match.
    for (; *x && *y; ++x, ++y) {
        const auto cx = static_cast<unsigned char>(*x);
        const auto cy = static_cast<unsigned char>(*y);
        if (!IsPlainText(cx))
            return lstrcmpiA(a, b) == 0;
        // Everything before x has passed the check above and `b` is known to be plain, so only the
        // rest of `a` is open. "Box01" against "Box02" stops at 1 and 2; the rest "1" is plain, so
        // the answer is false without a system call.
        if (cx != cy && FoldPlainLetter(cx) != FoldPlainLetter(cy))
            return IsPlainName(x) ? false : lstrcmpiA(a, b) == 0;
    }
    if (!*x && !*y)
        return true;
    // One name is the start of the other. "Box" against "Box01" leaves an empty rest, which is
    // plain: no match. Any other character left in `a` hands the decision to the system.
    return IsPlainName(x) ? false : lstrcmpiA(a, b) == 0;
}

// The first node below the scene's root, depth first in child order, that
// `matches`; a walk without the nodes' virtual walk and callback.
template <typename Match> BaseNode* FirstNodeBelowRoot(Scene* scene, Match matches)
{
    BaseNode* root = scene ? scene->GetRootNode() : nullptr;
    if (!root)
        return nullptr;
    // Each node on the way down with the index of its next child.
    std::vector<std::pair<BaseNode*, int>> path{{root, 0}};
    while (!path.empty()) {
        BaseNode* parent = path.back().first;
        // The index moves on before the child is pushed: emplace_back may move the vector's
        // storage, so no reference into it is kept across the push.
        const int next = path.back().second++;
        if (next >= parent->m_children.Count()) {
            path.pop_back();
            continue;
        }
        BaseNode* child = parent->m_children[next];
        if (!child)
            continue;
        // A node is tested before its children are entered, so a parent wins over a descendant of
        // the same name.
        if (matches(child))
            return child;
        path.emplace_back(child, 0);
    }
    return nullptr;
}

} // namespace

// Null matches nothing, not even another null. Only `b` has to be checked for the fast compare,
// which looks at `a` as it goes.
bool SameNodeName(const char* a, const char* b)
{
    if (!a || !b)
        return false;
    return IsPlainName(b) ? SameAsPlainName(a, b) : lstrcmpiA(a, b) == 0;
}

BaseNode* FindSceneNodeNamed(Scene* scene, const char* name)
{
    if (!name)
        return nullptr;
    // The wanted name is checked once, before the walk, rather than again for each node.
    if (IsPlainName(name))
        return FirstNodeBelowRoot(scene, [name](BaseNode* node) { return SameAsPlainName(node->m_name.data(), name); });
    return FirstNodeBelowRoot(scene, [name](BaseNode* node) { return lstrcmpiA(node->m_name.data(), name) == 0; });
}

BaseNode* FindSceneNodeWithHandle(Scene* scene, ULONG handle)
{
    // Handle 0 stands for no node; the scene's counter starts at 1.
    if (!handle)
        return nullptr;
    // The qualified call goes straight to BaseNode's own method, without virtual dispatch.
    return FirstNodeBelowRoot(scene, [handle](BaseNode* node) { return node->BaseNode::GetNodeHandle() == handle; });
}

// A RootNode does its own walk; the rest serves a root that is a plain BaseNode. TRUE means that
// the callback stopped the walk.
int WalkRootTree(BaseNode* root, ITreeEnumProc* callback, int flags)
{
    if (auto* sceneRoot = dynamic_cast<RootNode*>(root))
        return sceneRoot->EnumNodeTreeFlags(callback, flags);
    if (!(flags & kSceneWalkSkipRoot)) {
        const int answer = callback->callback(root);
        if (answer == kWalkStop)
            return TRUE;
        // Skipping the root's children leaves nothing to walk, but it is not a stop, hence FALSE.
        if (answer == kWalkSkipChildren)
            return FALSE;
    }
    for (int i = 0; i < root->m_children.Count(); ++i) {
        BaseNode* child = root->m_children[i];
        if (child && child->EnumNodeTreeFlags(callback, flags))
            return TRUE;
    }
    return FALSE;
}

// ---- display filters ----

ClassDisplayFilter::ClassDisplayFilter(SClass_ID sc, ULONG a, ULONG b)
    : superClass(static_cast<int>(sc)), classIdA(static_cast<int>(a)), classIdB(static_cast<int>(b))
{
    on = 0;
}

// Looks the class up afresh on each call and copies its name into the record's own buffer. The
// answer lives as long as the record and is overwritten by the next call.
const char* ClassDisplayFilter::FilterName()
{
    Interface* ip = GetCOREInterface();
    DllDir* dir = ip ? ip->GetDllDir() : nullptr;
    ClassDesc* cd =
        dir ? dir->ClassDir().FindClass(static_cast<SClass_ID>(superClass),
                                        Class_ID(static_cast<ULONG>(classIdA), static_cast<ULONG>(classIdB)))
            : nullptr;
    const char* text = cd && cd->ClassName() ? cd->ClassName() : kUnsupportedObjectName;
    std::strncpy(name, text, kClassFilterNameMax);
    // strncpy writes no terminator when the text fills the count, so a long class name is cut and
    // closed here; the buffer needs kClassFilterNameMax + 1 characters.
    name[kClassFilterNameMax] = '\0';
    return name;
}

BOOL ClassDisplayFilter::CatchesNode(SClass_ID sc, ULONG a, ULONG b, INode*)
{
    // While off, the record answers TRUE for any node, so TRUE means that all three ids match only
    // when `on` is set.
    if (!on)
        return TRUE;
    return static_cast<int>(sc) == superClass && static_cast<int>(a) == classIdA && static_cast<int>(b) == classIdB;
}

void RegisterDisplayFilter(Scene* scene, DisplayFilterCallback* filter)
{
    if (!scene || !filter)
        return;
    // A filter starts switched off, whatever its state before. Registering the same one twice
    // lists it twice.
    filter->on = 0;
    scene->displayFilters.push_back(filter);
    UpdateDisplayTaskControls();
}

void UnregisterDisplayFilter(Scene* scene, DisplayFilterCallback* filter)
{
    if (!scene)
        return;
    std::vector<DisplayFilterCallback*>& filters = scene->displayFilters;
    // Takes out each entry of this filter, including duplicates; an unlisted filter changes
    // nothing.
    filters.erase(std::remove(filters.begin(), filters.end(), filter), filters.end());
    UpdateDisplayTaskControls();
}

// Unlike RegisterDisplayFilter, this leaves `on` as it is and does not refresh the display panel.
void AddClassDisplayFilter(Scene* scene, ClassDisplayFilter* record)
{
    if (scene && record)
        scene->classDisplayFilters.push_back(record);
}

void RemoveClassDisplayFilter(Scene* scene, ClassDisplayFilter* record)
{
    if (!scene)
        return;
    std::vector<ClassDisplayFilter*>& records = scene->classDisplayFilters;
    records.erase(std::remove(records.begin(), records.end(), record), records.end());
}

// The first switched-on filter that catches the node decides. The class display filters are a
// separate list and are not asked here.
BOOL SceneFiltersHide(Scene* scene, SClass_ID superClass, Class_ID classId, INode* node)
{
    if (!scene)
        return FALSE;
    for (DisplayFilterCallback* filter : scene->displayFilters) {
        if (filter && filter->on && filter->CatchesNode(superClass, classId.PartA(), classId.PartB(), node))
            return TRUE;
    }
    return FALSE;
}

// ---- walks ----

int EnumSceneNodes(Scene* scene, ITreeEnumProc* callback, int skipRoot, int includeXRefRoots)
{
    // A missing scene, root or callback gives 0, the same answer as a walk that ran to its end.
    BaseNode* root = scene ? scene->GetRootNode() : nullptr;
    if (!root || !callback)
        return 0;
    const int flags = (skipRoot ? kSceneWalkSkipRoot : 0) | (includeXRefRoots ? kSceneWalkXRefRoots : 0);
    return WalkRootTree(root, callback, flags) ? 1 : 0;
}

Box3 GetSceneBoundBox(Scene* scene, TimeValue t, Viewport*)
{
    BoundBoxProc proc(t);
    // Xref scenes count towards the box, unlike in the selection and counting walks.
    EnumSceneNodes(scene, &proc, TRUE, TRUE);
    return proc.bounds;
}

void UpdateSelectedNodes(Scene* scene, TimeValue t)
{
    NodeSelection* selection = GetSelectionSet();
    const int count = NodeSelGetCount(selection);
    const BOOL pivotOnly = IsPivotOnlyTransform();
    for (int i = 0; i < count; ++i) {
        BaseNode* node = AsBaseNode(NodeSelGetNode(selection, i));
        if (!node)
            continue;
        // Moving only the pivot marks the whole branch's top node instead of the selected one; two
        // selected nodes under one branch mark the same node twice.
        BaseNode* marked = pivotOnly ? TopAncestorBelowRoot(node) : node;
        marked->SetNodeForegroundAt(t, FALSE);
    }
    // Has to follow the loop above, since the walk looks for targets that the loop has marked.
    if (pivotOnly) {
        LookatOwnerProc owners;
        EnumSceneNodes(scene, &owners, TRUE, FALSE);
    }
    if (IsManipulateModeOn()) {
        ManipulatorProc manipulators;
        EnumSceneNodes(scene, &manipulators, TRUE, FALSE);
    }
}

void ResetSceneNodeDisplayCaches(Scene* scene)
{
    DisplayCacheProc proc;
    EnumSceneNodes(scene, &proc, TRUE, TRUE);
}

void UpdateAnimatedNodes(Scene* scene, TimeValue t)
{
    AnimatedProc proc(t);
    EnumSceneNodes(scene, &proc, TRUE, TRUE);
}

void EvaluateSceneTree(Scene* scene, TimeValue t)
{
    if (!scene || !scene->sceneActive)
        return;
    if (BaseNode* root = scene->GetRootNode())
        root->EvaluateNodeTree(t);
}

// Entries from 6 on also set the custom index; lower ones leave its old value. With 2
// combinations, entry 7 gives index 7 - 6 - 2 = -1 and the flags of combination 1, while entry 9
// gives custom index 1 and, as 3 % 2 = 1, the flags of combination 1 again.
DWORD SelectFilterHitFlags(int entry)
{
    if (entry == kAllEntry)
        return kSelectFilterFlags[0];
    if (entry >= 0 && entry < kFirstComboEntry)
        return kSelectFilterFlags[entry];
    if (entry < kAllEntry)
        return 0;
    const int combos = SelectFilterComboCount();
    s_customFilterIndex = entry - kFirstComboEntry - combos;
    // Guards the remainder below against division by zero. The index is already set by now: entry
    // 6 without combinations leaves custom index 0.
    if (combos <= 0)
        return 0;
    return SelectFilterComboHitFlags((entry - kFirstComboEntry) % combos);
}

int GetCustomSelectFilterIndex()
{
    return s_customFilterIndex;
}

BOOL HitTestSceneNodes(Scene* scene, TimeValue t, int type, int crossing, HitRegion* region, int flags, HitLog*,
                       Viewport* vp, void* extra)
{
    if (!scene || !scene->sceneActive)
        return FALSE;
    // Cleared before the filter is read, because the fixed entries do not touch it and a custom
    // index from an earlier test would remain.
    s_customFilterIndex = -1;
    const int allFlags = flags | static_cast<int>(SelectFilterHitFlags(MainToolbarGetSelectFilter()));
    BaseNode* root = scene->GetRootNode();
    // Leaves before PrepareViewportRedraw, so that each prepare is matched by the
    // EndViewportRedraw below.
    if (!root)
        return FALSE;
    BOOL hit = FALSE;
    PrepareViewportRedraw(vp, kHitTestPrepareKind);
    // Goes on after a hit, so that overlapping nodes in other branches are tested as well.
    for (int i = 0; i < root->m_children.Count(); ++i) {
        BaseNode* child = root->m_children[i];
        if (child && child->HitTestNodeTree(t, type, crossing, allFlags, region, vp, extra))
            hit = TRUE;
    }
    EndViewportRedraw(vp, kHitTestEndFinish);
    return hit;
}

void SnapSceneNodes(Scene* scene, TimeValue t, Viewport* vp, const IPoint2* p, void* snapInfo)
{
    OsnapManager* snaps = scene ? scene->osnapManager : nullptr;
    BaseNode* root = scene ? scene->GetRootNode() : nullptr;
    if (!snaps || !root)
        return;
    // The snaps project their candidates through the traversal's view.
    if (!snaps->InitTraversal(ViewExpOfViewport(vp), static_cast<SnapInfo*>(snapInfo)))
        return;
    root->SnapNodeTree(t, vp, p, snapInfo);
    // Closes the traversal that InitTraversal opened; when that call refuses, neither the walk nor
    // this step runs.
    snaps->PostTraversal();
}

int CountNodesOfSuperClass(Scene* scene, SClass_ID superClass)
{
    CountSuperClassProc proc(superClass);
    EnumSceneNodes(scene, &proc, TRUE, FALSE);
    return proc.count;
}

// ---- emergency save ----

void InstallSceneGuard(SceneGuardedCall guard)
{
    // Null brings back the guard that catches C++ exceptions.
    s_guard = guard ? guard : CatchCppExceptions;
}

// Evaluation comes first so that failing objects are already replaced by boxes when the file is
// written. Failed nodes do not prevent the save.
BOOL SceneEvaluateAndSave(INode* root, const char* path, BOOL* badNode)
{
    BOOL bad = FALSE;
    if (BaseNode* base = AsBaseNode(root))
        EvaluateTreeGuarded(base, &bad);
    // Reported before the save, so the caller learns of failed nodes even when the save throws.
    if (badNode)
        *badNode = bad;
    // `written` starts as FALSE and is set only when the saver returns.
    SaveJob job{path, FALSE};
    if (!s_guard(SaveScene, &job))
        return FALSE;
    return job.written ? TRUE : FALSE;
}
