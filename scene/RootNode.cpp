// The root node's identity, references, children, transform, walks and
// reference messages.
#include <scene/RootNode.h>
#include <scene/SceneStrings.h>
#include <scene/SceneWalks.h>
#include <scene/XRefWatcher.h>

#include <services/FileServices.h>

#include <orvane/Animatable.h>
#include <orvane/Hold.h>

namespace {

constexpr ULONG kRootClassA = 2;
// EnumAuxFiles flags: skip nodes already enumerated, leave out xref scenes,
// list xref scene files.
constexpr DWORD kAuxSkipEnumerated = 0x800;
constexpr DWORD kAuxNoXRefScenes = 0x100;
constexpr DWORD kAuxXRefScenes = 0x4;
constexpr DWORD kAuxEnumeratedMark = 0x10000000;
// Part id bit of message 112 that the xref roots hear too.
constexpr PartID kRootPassedPartBit = 0x2;

// Shared by all roots rather than kept per root: while it is on, CountChildren and ChildAt of a
// RootNode include its xref roots, so code that turns it on must turn it off again before child
// indices mean m_children alone.
BOOL s_includeXRefRoots = FALSE;

// The messages a root passes on to its xref roots and their top nodes.
bool PassesToXRefRoots(RefMessage message, PartID part)
{
    // Two messages depend on the part: 112 with part 0x6 passes, as 0x6 & 0x2 is 0x2, but with
    // part 0x4 it stays here; 263 passes with any part except zero.
    switch (message) {
    case 16:
    case 274:
    case 320:
    case 336:
    case 353:
        return true;
    case 112:
        return (part & kRootPassedPartBit) != 0;
    case 263:
        return part != 0;
    default:
        return false;
    }
}

bool IsNodeTarget(RefTargetHandle target)
{
    return target && target->SuperClassID() == NODE_CLASS_ID;
}

} // namespace

void SetIncludeXRefRoots(BOOL on)
{
    s_includeXRefRoots = on;
}

BOOL GetIncludeXRefRoots()
{
    return s_includeXRefRoots;
}

RootNode::RootNode() = default;

RootNode::~RootNode()
{
    delete m_watcher;
    for (int i = 0; i < xrefFiles.Count(); ++i)
        delete xrefFiles[i];
}

Class_ID RootNode::ClassID()
{
    return Class_ID(kRootClassA, 0);
}

void RootNode::GetClassName(CStr& name)
{
    name = "Root Node";
}

const char* RootNode::NodeName()
{
    return GetSceneString(IDS_ROOT_NODE_NAME);
}

void RootNode::DeleteThis()
{
    // Must be set before the entries go: DeleteAllXRefScenes ends in RestartXRefAutoUpdate, which
    // returns at once only because this flag is up.
    m_deleting = true;
    StopXRefWatcher();
    DeleteAllXRefScenes();
    BaseNode::DeleteThis();
}

Point3 RootNode::GetObjOffsetPos()
{
    return Point3(0.0f, 0.0f, 0.0f);
}

Quat RootNode::GetObjOffsetRot()
{
    return Quat();
}

// The whole value is the identity, factors (1, 1, 1) included, so no
// caller depends on what it passed in.
ScaleValue RootNode::GetObjOffsetScale()
{
    return ScaleValue(Point3(1.0f, 1.0f, 1.0f), Quat());
}

// ---- references ----

RefTargetHandle RootNode::GetReference(int i)
{
    if (i < ROOT_REF_XREF_PARENTS)
        return BaseNode::GetReference(i);
    // Parents start at reference 8, so index 10 is entry 2; an index past the last entry gives
    // null.
    const int entry = i - ROOT_REF_XREF_PARENTS;
    return ValidEntry(entry) ? xrefParents[entry] : nullptr;
}

void RootNode::SetReference(int i, RefTargetHandle target)
{
    if (i < ROOT_REF_XREF_PARENTS) {
        BaseNode::SetReference(i, target);
        return;
    }
    const int entry = i - ROOT_REF_XREF_PARENTS;
    if (!ValidEntry(entry))
        return;
    // Only a node can place an xref scene; anything else leaves the slot empty.
    INode* parent = IsNodeTarget(target) ? static_cast<INode*>(target) : nullptr;
    INode* old = xrefParents[entry];
    xrefParents[entry] = parent;
    RootNode* root = xrefRoots[entry];
    // A parent that leaves on its own (deleted, its references dropped)
    // leaves the xref scene where it was last placed: the root's last
    // transform becomes the offset (the parent may have lost its own
    // controller by now).  SetXRefSceneParent moves the placement itself
    // first.
    if (!root || !old || root->parentNode != old || parent)
        return;
    xrefOffsets[entry] = root->m_nodeTM;
    root->parentNode = nullptr;
    // Without a parent UpdateNodeTM takes offsetTM as the whole transform, so the offset stored
    // here has to be the full world placement.
    root->offsetTM = xrefOffsets[entry];
    root->InvalidateRootTM();
    RefreshXRefScenesDialog();
}

// ---- children ----

int RootNode::CountChildren()
{
    int count = m_children.Count();
    if (s_includeXRefRoots) {
        for (int i = 0; i < xrefRoots.Count(); ++i)
            count += xrefRoots[i] ? 1 : 0;
    }
    return count;
}

// With three children and xref roots {A, null, B}, index 4 leaves 1 after the children: A uses it
// up, the null slot is skipped without counting, and B is returned. CountChildren skips null slots
// too, so both agree on five children.
INode* RootNode::ChildAt(int i)
{
    if (i >= 0 && i < m_children.Count())
        return m_children[i];
    int left = i - m_children.Count();
    for (int k = 0; s_includeXRefRoots && left >= 0 && k < xrefRoots.Count(); ++k) {
        if (!xrefRoots[k])
            continue;
        if (left == 0)
            return xrefRoots[k];
        --left;
    }
    return BaseNode::ChildAt(i);
}

// ---- transform ----

void RootNode::UpdateNodeTM(TimeValue t)
{
    if (m_nodeTMValid.InInterval(t))
        return;
    // Starts as the widest interval, which the parent's own validity can then narrow. A root
    // without a parent keeps FOREVER, so its cached transform stands until InvalidateRootTM
    // empties the interval.
    m_nodeTMValid = FOREVER;
    BaseNode* parent = AsBaseNode(parentNode);
    if (!parent) {
        m_nodeTM = offsetTM;
        return;
    }
    m_nodeTM = offsetTM * parent->GetNodeTMCachedValid(t, &m_nodeTMValid);
    // Nested xref scenes without a parent of their own ride along.
    for (int i = 0; i < xrefRoots.Count(); ++i) {
        RootNode* nested = xrefRoots[i];
        if (!nested || xrefParents[i])
            continue;
        // Has to come before the two assignments below, because it empties the validity that they
        // fill in; it also makes the nested scene's nodes recompute against the new transform.
        nested->InvalidateRootTM();
        nested->m_nodeTM = m_nodeTM;
        nested->m_nodeTMValid = m_nodeTMValid;
    }
}

// Needed after any change to parentNode or offsetTM, since UpdateNodeTM returns early while the
// cached interval holds. It goes down through nested xref roots as well, whether or not they have
// a parent of their own.
void RootNode::InvalidateRootTM()
{
    m_nodeTMValid.SetEmpty();
    for (int i = 0; i < m_children.Count(); ++i)
        m_children[i]->InvalidateSubtreeTransforms();
    for (int i = 0; i < xrefRoots.Count(); ++i) {
        if (xrefRoots[i])
            xrefRoots[i]->InvalidateRootTM();
    }
}

// ---- walks ----

int RootNode::EnumNodeTreeFlags(ITreeEnumProc* proc, int flags)
{
    // TRUE means that the walk was aborted and makes each calling level stop too.
    // TREE_IGNORECHILDREN returns FALSE instead: it leaves out this root's children and xref
    // roots, but the walk goes on elsewhere.
    if (!proc)
        return FALSE;
    if (!(flags & kSceneWalkSkipRoot)) {
        const int answer = proc->callback(this);
        if (answer == TREE_ABORT)
            return TRUE;
        if (answer == TREE_IGNORECHILDREN)
            return FALSE;
    }
    for (int i = 0; i < m_children.Count(); ++i) {
        if (m_children[i] && m_children[i]->EnumNodeTreeFlags(proc, flags))
            return TRUE;
    }
    if (!(flags & kSceneWalkXRefRoots))
        return FALSE;
    // The flags go down unchanged, so with kSceneWalkSkipRoot the nested roots are not passed to
    // the callback either, only the nodes below them.
    for (int i = 0; i < xrefRoots.Count(); ++i) {
        if (xrefRoots[i] && xrefRoots[i]->EnumNodeTreeFlags(proc, flags))
            return TRUE;
    }
    return FALSE;
}

void RootNode::EvaluateNodeTree(TimeValue t)
{
    UpdateNodeTM(t);
    m_worldStateValid = FOREVER;
    for (int i = 0; i < m_children.Count(); ++i)
        m_children[i]->EvaluateNodeTree(t);
    // Xref roots come after the children because their parents may be nodes of this tree, which
    // are evaluated by then.
    for (int i = 0; i < xrefRoots.Count(); ++i) {
        if (xrefRoots[i])
            xrefRoots[i]->EvaluateNodeTree(t);
    }
}

void RootNode::EnumAuxFiles(AuxFileEnumCallback& callback, DWORD flags)
{
    if ((flags & kAuxSkipEnumerated) && TestAFlag(kAuxEnumeratedMark))
        return;
    BaseNode::EnumAuxFiles(callback, flags);
    // The scene files are listed only when asked for and not excluded: flags 0x4 lists them, 0x104
    // does not.
    if ((flags & kAuxNoXRefScenes) || !(flags & kAuxXRefScenes))
        return;
    for (int i = 0; i < xrefFiles.Count(); ++i) {
        if (xrefRoots[i] && xrefFiles[i])
            callback.RecordName(xrefFiles[i]->data());
    }
}

// ---- messages ----

RefResult RootNode::NotifyDependents(Interval changeInt, PartID partID, RefMessage message, SClass_ID superClassFilter,
                                     BOOL propagate, RefTargetHandle target)
{
    // The root's ordinary dependents hear the message first, and a result other than REF_SUCCEED
    // from them or from a later node ends the sending and is returned.
    RefResult result = BaseNode::NotifyDependents(changeInt, partID, message, superClassFilter, propagate, target);
    if (result != REF_SUCCEED)
        return result;
    if ((target && !IsNodeTarget(target)) || !PassesToXRefRoots(message, partID))
        return REF_SUCCEED;
    for (int i = 0; i < xrefRoots.Count(); ++i) {
        RootNode* xref = xrefRoots[i];
        if (!xref)
            continue;
        // A copy with the xref root put in front, so that root hears the message before its top
        // nodes, and a handler that adds or removes children does not disturb the loop.
        Tab<BaseNode*> heard = xref->m_children;
        heard.Insert(0, 1, reinterpret_cast<BaseNode**>(&xref));
        for (int k = 0; k < heard.Count(); ++k) {
            BaseNode* node = heard[k];
            if (superClassFilter != NOTIFY_ALL && node->SuperClassID() != superClassFilter)
                continue;
            result = node->StdNotifyRefChanged(changeInt, this, partID, message, TRUE);
            if (result != REF_SUCCEED)
                return result;
        }
    }
    return REF_SUCCEED;
}

RefResult RootNode::NotifyRefChanged(Interval changeInt, RefTargetHandle target, PartID& partID, RefMessage message)
{
    // Only the entries' parents are handled here: any other target (the
    // root's own references) keeps the node's own handling.
    bool fromParent = false;
    for (int i = 0; i < xrefParents.Count() && !fromParent; ++i)
        fromParent = target && xrefParents[i] == target;
    if (!fromParent || (message != REFMSG_TARGET_DELETED && message != REFMSG_CHANGE))
        return BaseNode::NotifyRefChanged(changeInt, target, partID, message);
    bool cleared = false;
    // One node may place several entries, so the loop does not stop at the first match.
    for (int i = 0; i < xrefParents.Count(); ++i) {
        if (xrefParents[i] != target)
            continue;
        if (message == REFMSG_CHANGE) {
            if (xrefRoots[i])
                xrefRoots[i]->InvalidateRootTM();
            continue;
        }
        // Works out the offset that keeps the scene in place. It clears the root's parentNode
        // before replacing the reference, so SetReference sees no departing parent and leaves that
        // offset alone.
        SetXRefSceneParent(i, nullptr);
        xrefParents[i] = nullptr;
        cleared = true;
    }
    if (cleared)
        RefreshXRefScenesDialog();
    return REF_SUCCEED;
}

// ---- the watcher ----

void RootNode::RestartXRefAutoUpdate()
{
    if (m_isXRefRoot || m_deleting)
        return;
    // The old watch is stopped before the folders are collected, so when no entry needs watching
    // the early return below leaves it stopped. The watcher object itself is kept for the next
    // start and freed in the destructor.
    StopXRefWatcher();
    const std::vector<std::string> folders = CollectWatchedFolders(this);
    if (folders.empty())
        return;
    if (!m_watcher)
        m_watcher = new XRefWatcher(this);
    m_watcher->Start(folders);
}

void RootNode::StopXRefWatcher()
{
    if (m_watcher)
        m_watcher->Stop();
}
