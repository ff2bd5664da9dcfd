// Cloning a node in three steps: the bare clone, its object and tracks by
// clone type, and the redirection of its references to the other clones.
#include <scene/NodeClone.h>

#include <scene/Node.h>
#include <scene/NodeNames.h>
#include <scene/NodeProperties.h>
#include <scene/NodeRestores.h>
#include <scene/Scene.h>

#include <orvane/Control.h>
#include <orvane/Hold.h>
#include <orvane/Notify.h>
#include <orvane/Object.h>
#include <orvane/builtin/Mtl.h>
#include <orvane/ids.h>

#include <vector>

namespace {

// Flag word A bits a clone never takes over: selection and drawing passes.
constexpr DWORD kFlagsNotCloned = NODE_IN_BACKGROUND | NODE_SELECTED | NODE_SEL_INVERT;
// The IK flags of the core's flag word that go with the clone.
constexpr DWORD kAFlagsCloned = NODE_AFLAG_IK_TERMINATOR | NODE_AFLAG_IK_BIND_POS | NODE_AFLAG_IK_BIND_ORIENT;
constexpr BYTE kAllRedrawBits = 0xFF;

// Sharing needs more than this switch: CloneNode also wants its shareController argument set, a
// controller without a master interface and one that says it is shareable.
BOOL s_shareTMControllerOnClone = TRUE;

// Clears the clone marks CloneNode set once the directory lets go of its
// operation (at Backpatch or when cleared), so that no later walk that
// uses the same bit finds a stale mark.
class CloneMarkClearer : public PostPatchProc {
  public:
    // The clearing sits in the destructor rather than in Proc so that it also happens when the
    // directory is cleared without a Backpatch. The list holds plain pointers, so the marked
    // targets have to outlive this object.
    ~CloneMarkClearer() override
    {
        for (ReferenceTarget* target : marked)
            target->ClearAFlag(NODE_AFLAG_CLONE_MARK);
    }
    int Proc(RemapDir&) override { return 1; }
    std::vector<ReferenceTarget*> marked;
};

void MarkForCloning(ReferenceTarget* target, CloneMarkClearer& clearer)
{
    // A target two originals have in common is listed once, by the first clearer, and keeps its
    // mark until that clearer is destroyed.
    if (!target || target->TestAFlag(NODE_AFLAG_CLONE_MARK))
        return;
    target->SetAFlag(NODE_AFLAG_CLONE_MARK);
    clearer.marked.push_back(target);
}

// The copy of a track through the directory, or the track itself when it
// cannot be copied.
ReferenceTarget* CloneOrShare(ReferenceTarget* target, RemapDir& remap)
{
    if (!target)
        return nullptr;
    ReferenceTarget* copy = remap.CloneRef(target);
    return copy ? copy : target;
}

bool Shareable(Control* control)
{
    // A null track counts as shareable, so callers simply pass the null on as the clone's
    // reference.
    return !control || control->IsShareableOnClone();
}

void CopyWordRecords(BaseNode* from, BaseNode* to)
{
    AnimPropertyList& list = from->GetPropertyList();
    // The word comes back packed into the pointer value itself, so a stored zero would look like a
    // missing record. The list is asked first for that reason, and SetNodeProperty then gets the
    // address of a local copy.
    if (list.FindProperty(NODE_PROP_WORD)) {
        DWORD word = static_cast<DWORD>(reinterpret_cast<UINT_PTR>(from->GetNodeProperty(NODE_PROP_WORD)));
        to->SetNodeProperty(NODE_PROP_WORD, &word);
    }
    for (DWORD id : {NODE_PROP_THREE_WORDS, NODE_PROP_FOUR_WORDS, NODE_PROP_REFERENCE2}) {
        if (void* data = from->GetNodeProperty(id))
            to->SetNodeProperty(id, data);
    }
    if (BoneData* bone = FindNodeRecord<BoneData>(list, NODE_PROP_BONE_DATA)) {
        // The clone gets a bone record of its own, so changing the vector or flags of one node
        // leaves the other alone.
        BoneData* copy = new BoneData;
        copy->boneVector = bone->boneVector;
        copy->boneFlags = bone->boneFlags;
        to->GetPropertyList().Append(copy);
    }
}

// Redirects the maker's references to their copies; at the first level
// the targets CloneNode marked are left alone.  Each maker is walked once,
// and never another node: a node outside the operation keeps its own
// references, and a cloned one remaps its own.
void RemapReferencesOf(ReferenceMaker* maker, RemapDir& remap, bool firstLevel, std::vector<ReferenceMaker*>& visited)
{
    for (int i = 0; i < maker->NumRefs(); ++i) {
        ReferenceTarget* target = maker->GetReference(i);
        // At the first level a marked target is one CloneNode or ApplyCloneType has already
        // decided on, such as a shared controller; redirecting it here would undo that choice.
        if (!target || (firstLevel && target->TestAFlag(NODE_AFLAG_CLONE_MARK)))
            continue;
        ReferenceTarget* copy = remap.FindMapping(target);
        // The loop test matters for reference clones. The directory maps an object O to the
        // derived object D built over it, and when the walk reaches D's own reference to O, taking
        // the mapping would make D refer to itself. When the test refuses, the reference stays and
        // the walk goes on into the target.
        if (copy && copy != target && copy->TestForLoop(FOREVER, maker)) {
            maker->ReplaceReference(i, copy);
            continue;
        }
        if (target->TestAFlag(NODE_AFLAG_REMAP_VISITED) || target->SuperClassID() == NODE_CLASS_ID)
            continue;
        // The mark is set before descending, so a cycle of references ends here instead of
        // recursing forever. The list lets RemapNodeRefs take the marks off again.
        target->SetAFlag(NODE_AFLAG_REMAP_VISITED);
        visited.push_back(target);
        // Below the first level the clone marks no longer protect anything. If nodes A and B are
        // cloned together and A's copied controller refers to B, the walk enters that controller
        // and points it at B's clone.
        RemapReferencesOf(target, remap, false, visited);
    }
}

} // namespace

void SetShareTMControllerOnClone(BOOL on)
{
    s_shareTMControllerOnClone = on;
}

bool CountNodeDependents(ReferenceTarget* target)
{
    // Despite the name the answer is yes or no: one dependent node gives false, the second ends
    // the walk with true, and a null target gives false.
    if (!target)
        return false;
    int nodes = 0;
    DependentIterator it(target);
    while (ReferenceMaker* maker = it.Next()) {
        if (maker->SuperClassID() == NODE_CLASS_ID && ++nodes > 1)
            return true;
    }
    return false;
}

Node* Node::CloneNode(int shareController, RemapDir& remap)
{
    // The clone comes back unlinked, with its original's name and usually its original's object.
    // The caller enters it in the directory, runs ApplyCloneType and RemapNodeRefs, and gives it a
    // parent.
    Node* clone = new Node;
    clone->SetNodeNameRaw(m_name.data());
    clone->NodeInitTransform(FALSE);

    clone->m_flags = m_flags & ~kFlagsNotCloned;
    clone->m_flags2 = m_flags2;
    clone->m_reserved[0] = m_reserved[0];
    clone->m_reserved[1] = m_reserved[1];
    float offset[kOffsetFloats];
    GetObjectOffsetBlock(offset);
    clone->SetObjectOffsetBlock(offset);
    clone->m_wireColour = m_wireColour;
    // The display materials are the node's own cache, made again at the
    // clone's first drawing: the clone starts with none.
    clone->m_shortA = m_shortA;
    clone->m_userProps = m_userProps;
    // A new node starts with no redraw bits, so they are all set here.
    clone->m_redrawBits = kAllRedrawBits;

    CloneMarkClearer* clearer = new CloneMarkClearer;
    // The marks go on the original's own targets, which the clone may end up sharing; copies made
    // below are not marked.
    for (ReferenceTarget* target :
         {static_cast<ReferenceTarget*>(m_material), static_cast<ReferenceTarget*>(m_visControl),
          static_cast<ReferenceTarget*>(m_floatTrack), static_cast<ReferenceTarget*>(m_tmControl),
          static_cast<ReferenceTarget*>(m_object)})
        MarkForCloning(target, *clearer);
    remap.AddPostPatchProc(clearer, true);

    clone->ReplaceReference(NODE_REF_MATERIAL, m_material);
    clone->ReplaceReference(NODE_REF_FLOAT_TRACK, m_floatTrack);
    clone->ReplaceReference(NODE_REF_ONOFF, m_onOffTrack);
    clone->ReplaceReference(NODE_REF_LAYER, m_layer);
    clone->ReplaceReference(NODE_REF_VISIBILITY,
                            Shareable(m_visControl) ? m_visControl : CloneOrShare(m_visControl, remap));

    CopyWordRecords(this, clone);
    clone->SetAFlag(GetAFlag() & kAFlagsCloned);

    if (m_tmControl) {
        // Failing one condition means a copy through the directory. A controller with a master
        // interface is not shared here, whatever the other answers are.
        const bool share = s_shareTMControllerOnClone && shareController && !m_tmControl->GetInterface(I_MASTER) &&
                           m_tmControl->IsShareableOnClone();
        clone->SetNodeTMController(static_cast<Control*>(share ? m_tmControl : CloneOrShare(m_tmControl, remap)));
    }

    if (m_object) {
        DerivedObject* wsm = static_cast<DerivedObject*>(GetWSMDerivedObject());
        Object* base = wsm ? wsm->GetObjRef() : nullptr;
        // With a world-space object under a space-warp layer both are copied: the layer goes in as
        // the object reference first, then SetNodeObjectRef puts the copied object in. The cached
        // world state is dropped because both have changed.
        if (wsm && base && base->IsWorldSpaceObject()) {
            clone->ReplaceReference(NODE_REF_OBJECT, CloneOrShare(wsm, remap));
            clone->SetNodeObjectRef(static_cast<Object*>(CloneOrShare(base, remap)));
            clone->InvalidateWorldState();
        } else if (wsm || m_object->IsWorldSpaceObject()) {
            clone->ReplaceReference(NODE_REF_OBJECT, CloneOrShare(m_object, remap));
        } else {
            // An ordinary object stays shared for now; ApplyCloneType decides whether the clone
            // keeps it, copies it or gets a derived object over it.
            clone->ReplaceReference(NODE_REF_OBJECT, m_object);
        }
    }

    BroadcastNotification(NOTIFY_NODE_CREATED, clone);
    return clone;
}

void Node::ApplyCloneType(int cloneType, int keepShared, int uniqueController, RemapDir& remap, int onTopOfObject)
{
    // Only a controller that more than one node depends on needs a decision; one CloneNode has
    // already copied normally has the clone as its sole node. For a shareable one,
    // uniqueController 1 with keepShared 0 makes a copy, while keepShared 1 keeps it shared.
    if (m_tmControl && CountNodeDependents(m_tmControl) && !m_tmControl->GetInterface(I_MASTER)) {
        const bool keep = m_tmControl->IsShareableOnClone() && (!uniqueController || keepShared);
        if (!keep)
            SetNodeTMController(static_cast<Control*>(CloneOrShare(m_tmControl, remap)));
    }

    Object* object = GetObjectBelowSpaceWarps();
    // World-space objects were already copied by CloneNode, so the reference and copy branches
    // pass over them.
    const bool worldSpace = object && object->IsWorldSpaceObject();
    bool copyTracks = false;
    if (cloneType == kCloneInstance) {
        if (!Shareable(m_visControl))
            ReplaceReference(NODE_REF_VISIBILITY, CloneOrShare(m_visControl, remap));
        if (!Shareable(m_floatTrack))
            ReplaceReference(NODE_REF_FLOAT_TRACK, CloneOrShare(m_floatTrack, remap));
        if (!Shareable(m_onOffTrack))
            ReplaceReference(NODE_REF_ONOFF, CloneOrShare(m_onOffTrack, remap));
    } else if (cloneType == kCloneReference && object && !worldSpace) {
        // Clones whose originals share an object find the entry made for the first of them and so
        // share one derived object as well.
        Object* derived = static_cast<Object*>(remap.FindMapping(object));
        if (!derived) {
            // With onTopOfObject the new object stands on the whole modifier stack; without it, on
            // the base object alone.
            DerivedObject* made = CreateDerivedObject(onTopOfObject ? object : object->FindBaseObject());
            made->SetObjectFlag(OBJECT_FLAG_200);
            remap.AddEntry(object, made);
            derived = made;
        }
        SetNodeObjectRef(derived);
        copyTracks = true;
    } else if (cloneType == kCloneCopy && object && !worldSpace) {
        SetNodeObjectRef(static_cast<Object*>(CloneOrShare(object, remap)));
        copyTracks = true;
    }
    if (copyTracks) {
        InvalidateWorldState();
        ReplaceReference(NODE_REF_VISIBILITY, CloneOrShare(m_visControl, remap));
        ReplaceReference(NODE_REF_FLOAT_TRACK, CloneOrShare(m_floatTrack, remap));
        ReplaceReference(NODE_REF_ONOFF, CloneOrShare(m_onOffTrack, remap));
    }

    // This comes after the possible swap above, so the call reaches the controller the clone ends
    // up with.
    if (m_tmControl)
        m_tmControl->PostCloneNode();
}

void Node::RemapNodeRefs(RemapDir& remap)
{
    if (TestAFlag(NODE_AFLAG_REMAP_VISITED))
        return;
    SetAFlag(NODE_AFLAG_REMAP_VISITED);
    // The marks stay on until the whole walk is over, so a target reached by two paths is entered
    // once. They are cleared per call, so the next clone can walk the same target again.
    std::vector<ReferenceMaker*> visited;
    RemapReferencesOf(this, remap, true, visited);
    for (ReferenceMaker* maker : visited)
        maker->ClearAFlag(NODE_AFLAG_REMAP_VISITED);
    ClearAFlag(NODE_AFLAG_REMAP_VISITED);
}

std::vector<Node*> CloneNodesInScene(const std::vector<Node*>& originals, int cloneType)
{
    std::vector<Node*> clones;
    Scene* scene = GetScene();
    BaseNode* root = scene ? scene->GetRootNode() : nullptr;
    if (!root)
        return clones;
    RemapDir* remap = NewRemapDir();
    std::vector<Node*> sources;
    for (Node* original : originals) {
        if (!original)
            continue;
        // With FALSE for shareController, each transform controller is copied whatever the sharing
        // switch says.
        Node* clone = original->CloneNode(FALSE, *remap);
        remap->AddEntry(original, clone);
        sources.push_back(original);
        clones.push_back(clone);
    }
    // The steps run as separate loops because redirection needs every original's entry in the
    // directory: a clone may refer to a node that comes later in the list.
    for (Node* clone : clones)
        clone->ApplyCloneType(cloneType, FALSE, FALSE, *remap, TRUE);
    for (Node* clone : clones)
        clone->RemapNodeRefs(*remap);
    remap->Backpatch();
    remap->DeleteThis();

    NameCache names;
    // The clones are not linked yet, so the cache is filled from the scene as it was before them.
    NameCacheFillFrom(scene, names);
    for (size_t i = 0; i < clones.size(); ++i) {
        CStr name;
        NameCacheMakeUnique(names, name, clones[i]->GetNodeName());
        clones[i]->SetNodeNameRaw(name.data());
        // The parent is the original's, even when that parent was cloned too; an original without
        // one gets its clone under the root.
        BaseNode* parent = sources[i]->m_parent ? sources[i]->m_parent : root;
        parent->AddChild(clones[i], -1);
        // The child was appended, so its index is the last one: a parent that had three children
        // now has four, and index 3 is recorded.
        if (theHold.Holding())
            theHold.Put(new NodeCreateRestore(clones[i], parent, parent->NumChildren() - 1));
        BroadcastNotification(NOTIFY_SCENE_ADDED_NODE, clones[i]);
    }
    DestroyNameCache(names);
    return clones;
}
