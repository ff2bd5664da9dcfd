// Merge Animation's walks: the key range of a source tree under the
// options, the merged nodes in list order, the visited marks, moving the
// nodes cloned controllers refer to out of the temporary root, and the
// parallel walk that transfers the animation.
#include <animation/MergeAnimation.h>

#include <scene/BaseNode.h>
#include <scene/Scene.h>
#include <services/ModeServices.h>

#include <holdra/ParamBlock.h>
#include <orvane/Control.h>
#include <orvane/INode.h>
#include <orvane/Object.h>
#include <orvane/TrackClips.h>
#include <orvane/builtin/DefaultControls.h>
#include <orvane/builtin/Mtl.h>
#include <orvane/ids.h>

#include <tessal/Decomp.h>

#include <algorithm>
#include <set>

namespace {

// GetTimeRange: the animatable's own keys only.
constexpr DWORD kOwnKeyRange = 2;
// The node's visibility track.
constexpr int kNodeVisibilitySub = 0;
// Superclasses of the material kinds.
constexpr SClass_ID kMaterialSuperClasses[] = {0xC00, 0xC10, 0xC20, 0xC30, 0xC40};
// Leaf controllers whose keys travel as track clips.
// The core's colour controllers have a superclass of their own.
constexpr SClass_ID kClipControllers[] = {CTRL_FLOAT_CLASS_ID,    CTRL_POINT3_CLASS_ID, CTRL_POSITION_CLASS_ID,
                                          CTRL_ROTATION_CLASS_ID, CTRL_SCALE_CLASS_ID,  0x900E,
                                          CTRL_BOOL_CLASS_ID,     CTRL_COLOR_CLASS_ID};
// Used for the copy test, the copy and the paste alike, so that all three treat keys lying exactly
// on the range's ends the same way.
constexpr DWORD kClipBothEnds = TRACKCLIP_INCLUDE_LEFT | TRACKCLIP_INCLUDE_RIGHT;

// The list's length is deduced from the array, so adding an entry to a list needs no change here.
template <size_t N> bool OneOf(SClass_ID sc, const SClass_ID (&list)[N])
{
    return std::find(list, list + N, sc) != list + N;
}

// Takes ids from the geometry superclass to the system superclass, but only multiples of 0x10; an
// id in between, such as one ending in 4, is refused. The world-space object superclass lies
// outside this pattern and is tested by itself.
bool IsObjectSuperClass(SClass_ID sc)
{
    return (sc >= GEOMOBJECT_CLASS_ID && sc <= SYSTEM_CLASS_ID && sc % 0x10 == 0) || sc == WSM_OBJECT_CLASS_ID;
}

bool IsModifierSuperClass(SClass_ID sc)
{
    return sc == OSM_CLASS_ID || sc == WSM_CLASS_ID;
}

// Whether the key range takes in a sub-animatable of `parent`.
bool RangeIncludes(const MergeAnimationOptions& o, Animatable* parent, int subNum, SClass_ID sc)
{
    // The first test that fits decides. A derived object holds modifiers as well as the object
    // beneath them, so either option lets the walk in, and its parts are then judged one by one.
    if (sc == GEN_DERIVOB_CLASS_ID)
        return o.modifiers || o.objects;
    if (IsObjectSuperClass(sc))
        return o.objects != FALSE;
    if (IsModifierSuperClass(sc))
        return o.modifiers != FALSE;
    if (OneOf(sc, kMaterialSuperClasses))
        return o.materials != FALSE;
    // Only a float controller at sub-animatable 0 of a node counts as visibility. Other float
    // controllers fall through to the end and are included.
    if (sc == CTRL_FLOAT_CLASS_ID && parent->SuperClassID() == NODE_CLASS_ID && subNum == kNodeVisibilitySub)
        return o.visibility != FALSE;
    if (sc == CTRL_MATRIX3_CLASS_ID)
        return o.transform != FALSE;
    return true;
}

// The smallest interval covering both, including any gap: 0 to 50 and 100 to 160 give 0 to 160. An
// empty interval adds nothing.
Interval Widen(Interval range, Interval more)
{
    if (more.Empty())
        return range;
    if (range.Empty())
        return more;
    return Interval(std::min(range.Start(), more.Start()), std::max(range.End(), more.End()));
}

// Attaches a node outside the scene (under the temporary root) to the
// scene's root.
void BringIntoScene(INode* node, INode* sceneRoot)
{
    auto* base = dynamic_cast<BaseNode*>(node);
    auto* root = dynamic_cast<BaseNode*>(sceneRoot);
    // Any depth below the scene's root counts as being in the scene, so such a node keeps its
    // parent and a second call for a moved node does nothing.
    if (!base || !root || node->IsRootNode() || base->IsDescendantOf(root))
        return;
    sceneRoot->AttachChild(node, FALSE);
    base->InvalidateNodeRect(CmdGetTime(), FALSE, kAllViewports);
    node->NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
}

// A node found is moved, not walked: its children and tracks go with it.
void BringReferredNodes(ReferenceMaker* maker, INode* sceneRoot, std::set<ReferenceMaker*>& seen)
{
    // `seen` stops the walk at a maker already visited, which ends reference cycles and spares
    // shared objects a second pass. Null references end here too.
    if (!maker || !seen.insert(maker).second)
        return;
    for (int i = 0; i < maker->NumRefs(); ++i) {
        RefTargetHandle ref = maker->GetReference(i);
        if (ref && ref->SuperClassID() == NODE_CLASS_ID)
            BringIntoScene(static_cast<INode*>(ref), sceneRoot);
        else
            BringReferredNodes(ref, sceneRoot, seen);
    }
}

// ---- the transfer ----

void MergeTree(MergeRun& run, Animatable* s, Animatable* t);

// The one place where the transfer clones, so that all clones share the run's directory. Callers
// pass a controller they have already found to be non-null.
Control* CloneController(MergeRun& run, Control* c)
{
    return static_cast<Control*>(run.remap->CloneRef(c));
}

// A scene node takes the controller through its own setter; the raw setter serves only nodes of
// another class.
void SetTransformController(INode* node, Control* c)
{
    if (auto* base = dynamic_cast<BaseNode*>(node))
        base->SetNodeTMController(c);
    else
        node->SetTMControllerRaw(c);
}

// Swaps the whole transform controller only if both sides have one and both allow replacement.
// Otherwise, even with the replace method, the pair goes to MergeTree, which may still replace or
// paste further down.
void MergeNodeTransform(MergeRun& run, INode* s, INode* t)
{
    Control* sc = s->GetTMController();
    Control* tc = t->GetTMController();
    if (run.options.method == kMergeReplaceControllers && sc && tc && sc->IsReplaceable() && tc->IsReplaceable()) {
        // A look-at target is kept from the target node; otherwise the
        // nodes the clone refers to leave the temporary root.
        INode* keptTarget = s->GetTarget() ? t->GetTarget() : nullptr;
        Control* clone = CloneController(run, sc);
        SetTransformController(t, clone);
        // When the source has a look-at target but the target node has none, `keptTarget` is null,
        // and the clone keeps its own target, which is brought into the scene instead.
        if (keptTarget)
            clone->SetTarget(keptTarget);
        else
            ResetClonedNodeTree(clone);
        t->InvalidateSubtreeTransforms();
        t->InvalidateWorldStateCache();
        return;
    }
    MergeTree(run, sc, tc);
}

// With the replace method a target without a visibility track gains one. When pasting, a missing
// track on either side makes MergeTree return without doing anything.
void MergeNodeVisibility(MergeRun& run, INode* s, INode* t)
{
    Control* sv = s->GetVisibilityController();
    Control* tv = t->GetVisibilityController();
    if (run.options.method == kMergeReplaceControllers && sv && sv->IsReplaceable() && (!tv || tv->IsReplaceable())) {
        Control* clone = CloneController(run, sv);
        ResetClonedNodeTree(clone);
        t->SetVisibilityController(clone);
        return;
    }
    MergeTree(run, sv, tv);
}

void MergeNodes(MergeRun& run, INode* s, INode* t)
{
    const MergeAnimationOptions& o = run.options;
    if (o.transform)
        MergeNodeTransform(run, s, t);
    if (o.objects || o.modifiers) {
        // The object reference may lead to a derived object with modifiers, so either option opens
        // this path. MergeTree tests the two options separately once it reaches an object or a
        // modifier.
        MergeTree(run, s->GetObjectRef(), t->GetObjectRef());
        MergeTree(run, s->GetWSMDerivedObject(), t->GetWSMDerivedObject());
    }
    if (o.visibility)
        MergeNodeVisibility(run, s, t);
    if (o.materials)
        MergeTree(run, s->GetNodeMaterial(), t->GetNodeMaterial());
    if (o.includeChildren) {
        // Children are paired by position, not by name. With three source children and five target
        // children the first three pairs are merged and the last two stay untouched.
        const int pairs = std::min(s->NumberOfChildren(), t->NumberOfChildren());
        for (int i = 0; i < pairs; ++i)
            MergeTree(run, s->GetChildNode(i), t->GetChildNode(i));
    }
}

// Modifiers are paired by their place in the stack. A pair of different classes is passed over
// without shifting the later ones, and the objects underneath are merged even if the stacks differ
// in length.
void MergeDerivedObjects(MergeRun& run, DerivedObject* s, DerivedObject* t)
{
    const int pairs = std::min(s->NumModifiers(), t->NumModifiers());
    for (int i = 0; i < pairs; ++i)
        MergeTree(run, s->GetModifier(i), t->GetModifier(i));
    MergeTree(run, s->GetObjRef(), t->GetObjRef());
}

// Sub-animatables are paired by index up to the shorter count. With the replace method a
// controller is swapped whole where possible; every other pair is walked.
void MergeSubAnims(MergeRun& run, Animatable* s, Animatable* t)
{
    const int pairs = std::min(s->NumSubs(), t->NumSubs());
    const bool replace = run.options.method == kMergeReplaceControllers;
    for (int i = 0; i < pairs; ++i) {
        Animatable* ss = s->SubAnim(i);
        Animatable* ts = t->SubAnim(i);
        auto* sourceControl = dynamic_cast<Control*>(ss);
        const int ref = t->SubNumToRefNum(i);
        auto* targetMaker = dynamic_cast<ReferenceMaker*>(t);
        // Index i means the same thing on both sides only if the parents are of one class, and the
        // swap needs a reference slot to write to. If any condition fails, the pair is walked
        // instead.
        if (replace && sourceControl && dynamic_cast<Control*>(ts) && s->ClassID() == t->ClassID() && ref >= 0 &&
            targetMaker) {
            // The nodes are moved on the source side before the clone is taken, whereas the other
            // replace paths run this on the clone.
            ResetClonedNodeTree(sourceControl);
            targetMaker->ReplaceReference(ref, CloneController(run, sourceControl));
            // The clone carries everything below it, so there is nothing left to walk in this
            // pair.
            continue;
        }
        MergeTree(run, ss, ts);
    }
}

// Does not look at the method: a leaf pair that the replace method reached but could not swap gets
// its keys pasted.
void PasteClip(MergeRun& run, Animatable* s, Animatable* t)
{
    const MergeAnimationOptions& o = run.options;
    const Interval range(o.rangeStart, o.rangeEnd);
    if (!s->CanCopyTrack(range, kClipBothEnds))
        return;
    TrackClipObject* clip = s->CopyTrack(range, kClipBothEnds);
    if (!clip)
        return;
    DWORD flags = kClipBothEnds;
    if (o.placement == kMergeRelative) {
        flags |= TRACKCLIP_RELATIVE;
        // Turns the keys in the copied clip, leaving the source's own keys alone. The flag is set
        // only below a transform controller in relative placement, so position tracks elsewhere
        // keep their values.
        if (run.rotatingPositions && s->SuperClassID() == CTRL_POSITION_CLASS_ID)
            TurnPositionClip(clip, run.rotation);
    }
    // An interval of no length: it names only the time at which to paste.
    const Interval at(o.targetTime, o.targetTime);
    if (t->CanPasteTrack(clip, at, flags))
        t->PasteTrack(clip, at, flags);
    // The clip belongs to this function once copied, so it is deleted whether or not the target
    // could take it.
    clip->DeleteThis();
}

// The turn from the source's orientation at the range start to the
// target's at the target time.
Quat TransformTurn(const MergeAnimationOptions& o, Control* s, Control* t)
{
    // Both matrices start as identity, so each controller yields its own value with no parent
    // transform mixed in.
    Matrix3 from(1);
    Matrix3 to(1);
    Interval valid = FOREVER;
    s->GetValue(o.rangeStart, &from, valid, CTRL_RELATIVE);
    t->GetValue(o.targetTime, &to, valid, CTRL_RELATIVE);
    AffineParts parts;
    // Inverse(from) * to is the matrix that takes `from` to `to`. With 30 degrees about Z at the
    // source and 90 degrees about Z at the target, the rotation part is 60 degrees about Z. Offset
    // and scale are split off and dropped.
    decomp_affine(Inverse(from) * to, &parts);
    return parts.q;
}

// Only relative pasting needs the turn; replacing and absolute pasting go through the ordinary
// walk of the sub-animatables.
void MergeTransformControllers(MergeRun& run, Control* s, Control* t)
{
    const MergeAnimationOptions& o = run.options;
    if (o.method != kMergePasteKeys || o.placement != kMergeRelative) {
        MergeSubAnims(run, s, t);
        return;
    }
    // Worked out before any key is pasted, because pasting would change the target value it is
    // measured from.
    run.rotation = TransformTurn(o, s, t);
    run.rotatingPositions = true;
    const int pairs = std::min(s->NumSubs(), t->NumSubs());
    for (int i = 0; i < pairs; ++i)
        MergeTree(run, s->SubAnim(i), t->SubAnim(i));
    // Cleared so that position tracks met later in the run, outside this transform, are not
    // turned.
    run.rotatingPositions = false;
}

// A controller for a parameter that has none: the default class of its
// superclass (colours have their own).
Control* NewParamController(ParamBlock* block, int index)
{
    switch (block->ParamControllerSuperClass(index)) {
    case CTRL_COLOR_CLASS_ID:
        return NewDefaultColorController();
    case CTRL_POINT3_CLASS_ID:
        return NewDefaultPoint3Controller();
    default:
        return NewDefaultFloatController();
    }
}

// Parameter by parameter (the id form finds the target's by id) while the
// controller kinds agree.  Only replace takes a target's animation away
// where the source has none: pasting keys never deletes keys.
void MergeParamBlocks(MergeRun& run, ParamBlock* s, ParamBlock* t)
{
    // Blocks with different numbers of sub-animatables are taken as different layouts and left
    // alone entirely.
    if (s->NumSubs() != t->NumSubs())
        return;
    const bool replace = run.options.method == kMergeReplaceControllers;
    const bool byId = s->SuperClassID() == PARAMETER_BLOCK2_CLASS_ID;
    for (int i = 0; i < s->NumParams(); ++i) {
        // An id that sits at index 2 in the source and index 4 in the target gives `ti` 4. Blocks
        // of the older kind are matched by plain index.
        const int ti = byId ? t->IdToIndex(s->IndexToId(i)) : i;
        // Ends the loop instead of skipping one parameter: after the first mismatch nothing
        // further is merged, while the parameters before it stay merged.
        if (ti < 0 || s->ParamControllerSuperClass(i) != t->ParamControllerSuperClass(ti))
            break;
        Control* sc = s->GetController(i);
        Control* tc = t->GetController(ti);
        if (sc && replace) {
            Control* clone = CloneController(run, sc);
            ResetClonedNodeTree(clone);
            t->SetController(ti, clone, FALSE);
        } else if (sc) {
            // Keys need a controller to be pasted into, so one is made first and read back from
            // the block. If the block refuses it, `tc` stays null and MergeTree ignores the pair.
            if (!tc && t->SetController(ti, NewParamController(t, ti), TRUE))
                tc = t->GetController(ti);
            MergeTree(run, sc, tc);
        } else if (tc && replace) {
            t->RemoveController(ti);
        }
    }
}

// Whether the pair may be merged at all.
bool Mergeable(Animatable* s, Animatable* t)
{
    // Null is accepted here, which is why the walks pass on whatever they find without testing it
    // first.
    if (!s || !t || s->SuperClassID() != t->SuperClassID())
        return false;
    // Controllers need only share a superclass, so two float controllers of different classes may
    // exchange keys. Everything else must be of the same class, or its parts would not correspond.
    if (!dynamic_cast<Control*>(s) && s->ClassID() != t->ClassID())
        return false;
    // The mark sits on the target, so a material shared by two target nodes is merged once, from
    // the first source that reaches it.
    return !t->TestAFlag(kMergeVisitedFlag);
}

// The centre of the recursion: the other walks come back here for each pair, and the source's
// superclass picks the handler. Either side may be null or unsuitable, in which case nothing
// happens.
void MergeTree(MergeRun& run, Animatable* s, Animatable* t)
{
    if (!Mergeable(s, t))
        return;
    // Marked before the walk goes down, so a tree that leads back here
    // ends.
    t->SetAFlag(kMergeVisitedFlag);
    const MergeAnimationOptions& o = run.options;
    const SClass_ID sc = s->SuperClassID();
    if (sc == NODE_CLASS_ID) {
        MergeNodes(run, static_cast<INode*>(s), static_cast<INode*>(t));
    } else if (sc == GEN_DERIVOB_CLASS_ID) {
        auto* sd = dynamic_cast<DerivedObject*>(s);
        auto* td = dynamic_cast<DerivedObject*>(t);
        if (sd && td)
            MergeDerivedObjects(run, sd, td);
    } else if (sc == PARAMETER_BLOCK_CLASS_ID || sc == PARAMETER_BLOCK2_CLASS_ID) {
        auto* sb = dynamic_cast<ParamBlock*>(s);
        auto* tb = dynamic_cast<ParamBlock*>(t);
        if (sb && tb)
            MergeParamBlocks(run, sb, tb);
    } else if (IsObjectSuperClass(sc)) {
        if (o.objects)
            MergeSubAnims(run, s, t);
    } else if (IsModifierSuperClass(sc)) {
        if (o.modifiers)
            MergeSubAnims(run, s, t);
    } else if (OneOf(sc, kClipControllers)) {
        PasteClip(run, s, t);
        // The clip carries the controller's own keys; controllers beneath it are handled by this
        // further walk.
        MergeSubAnims(run, s, t);
    } else if (sc == CTRL_MATRIX3_CLASS_ID) {
        MergeTransformControllers(run, static_cast<Control*>(s), static_cast<Control*>(t));
    } else {
        // Takes whatever has no handler of its own, materials among them. The material option was
        // tested in MergeNodes before the walk got here.
        MergeSubAnims(run, s, t);
    }
}

} // namespace

// Sums up recursively, without using the visited marks. The options filter only what lies below
// `anim`; the starting animatable itself counts whatever its kind.
Interval GetMergeSourceKeyRange(const MergeAnimationOptions& options, Animatable* anim)
{
    if (!anim)
        return NEVER;
    Interval range = anim->GetTimeRange(kOwnKeyRange);
    for (int i = 0; i < anim->NumSubs(); ++i) {
        Animatable* sub = anim->SubAnim(i);
        if (sub && RangeIncludes(options, anim, i, sub->SuperClassID()))
            range = Widen(range, GetMergeSourceKeyRange(options, sub));
    }
    if (options.includeChildren && anim->SuperClassID() == NODE_CLASS_ID) {
        auto* node = static_cast<INode*>(anim);
        for (int i = 0; i < node->NumberOfChildren(); ++i)
            range = Widen(range, GetMergeSourceKeyRange(options, node->GetChildNode(i)));
    }
    return range;
}

// `node` itself is left out. A root with children A and B, where A has a child A1, gives A, A1, B.
void CollectMergeNodes(INode* node, Tab<INode*>& nodes)
{
    if (!node)
        return;
    for (int i = 0; i < node->NumberOfChildren(); ++i) {
        INode* child = node->GetChildNode(i);
        if (!child)
            continue;
        nodes.Append(1, &child);
        CollectMergeNodes(child, nodes);
    }
}

namespace {

// Does not stop at an animatable without the mark, so marks further down are reached too.
void ClearVisitedBelow(Animatable* anim)
{
    if (!anim)
        return;
    anim->ClearAFlag(kMergeVisitedFlag);
    for (int i = 0; i < anim->NumSubs(); ++i)
        ClearVisitedBelow(anim->SubAnim(i));
}

} // namespace

void ClearMergeVisited(INode* node)
{
    if (!node)
        return;
    ClearVisitedBelow(node);
    for (int i = 0; i < node->NumberOfChildren(); ++i)
        ClearMergeVisited(node->GetChildNode(i));
}

// The starting object is never moved itself, only nodes found through its references. Without an
// open scene, or for something that holds no references, nothing is done.
void ResetClonedNodeTree(Animatable* anim)
{
    Scene* scene = GetScene();
    INode* sceneRoot = scene ? scene->GetRootNode() : nullptr;
    auto* maker = dynamic_cast<ReferenceMaker*>(anim);
    if (!sceneRoot || !maker)
        return;
    std::set<ReferenceMaker*> seen;
    BringReferredNodes(maker, sceneRoot, seen);
}

// The marks stay on the target afterwards. Until ClearMergeVisited removes them, another transfer
// onto the same target ends at the first test.
void MergeAnimationTree(MergeRun& run, Animatable* source, Animatable* target)
{
    MergeTree(run, source, target);
}
