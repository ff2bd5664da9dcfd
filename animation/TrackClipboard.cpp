// The track clipboard and the paste of its track onto one track of a view.
#include <animation/intern/TrackClipboard.h>
#include <animation/intern/TrackList.h>

#include <scene/SceneServices.h>
#include <services/CmdPanelServices.h>
#include <services/ModeServices.h>

#include <holdra/ParamBlock.h>
#include <lexari/ResourceManager.h>
#include <modal/ModalQuestion.h>
#include <orvane/Control.h>
#include <orvane/CoreInterface.h>
#include <orvane/Hold.h>
#include <orvane/INode.h>
#include <orvane/Interface.h>
#include <orvane/Object.h>
#include <orvane/ToolInterfaces.h>

namespace {

// Keeps one copied track in a holder and pastes it, as a copy or as the track itself, onto one
// sub-track of a client. IsPasteCompatible decides whether a paste is allowed, and
// PasteClipboardTrack then prepares the track, closes panel editing, tests for a reference loop
// and makes the replacement. Modifiers and objects take special routes, because a derived object
// keeps its modifiers and base object in one list of rows. Temporary work such as cloning runs
// with the hold suspended, so it leaves no undo records. The mode and scope last chosen are
// remembered separately and do not steer the paste by themselves.
constexpr int kCreateTaskId = 60000;
constexpr int kLoopWarningText = 30681;
constexpr int kLoopWarningCaption = 30152;

// Holds the copied track as a real reference, so that it outlives its
// place in the scene, without counting as one of its users.
class TrackClipboardHolder final : public ReferenceMaker {
  public:
    SClass_ID SuperClassID() override { return SYSTEM_HOLDER_CLASS_ID; }
    int NumRefs() override { return 1; }
    RefTargetHandle GetReference(int) override { return m_track; }
    void SetReference(int, RefTargetHandle target) override { m_track = target; }
    RefResult NotifyRefChanged(Interval, RefTargetHandle target, PartID&, RefMessage message) override
    {
        // The pointer is dropped when the held track itself is deleted, so the clipboard reads as
        // empty instead of pointing at freed memory.
        if (message == REFMSG_TARGET_DELETED && target == m_track)
            m_track = nullptr;
        return REF_SUCCEED;
    }
    ReferenceTarget* Track() const { return m_track; }

  private:
    ReferenceTarget* m_track = nullptr;
};

// Made once and kept for the run: a track may still tell it of its
// deletion while the program ends.
TrackClipboardHolder& Clipboard()
{
    static auto* holder = new TrackClipboardHolder;
    return *holder;
}

int g_pasteMode = kPasteAsCopy;
int g_pasteScope = kPasteThisReference;

SClass_ID SuperOfTrack(Animatable* anim)
{
    // Zero stands for a missing track, so callers can compare the result without a null test of
    // their own.
    return anim ? anim->SuperClassID() : 0;
}

bool IsObjectSuper(SClass_ID s)
{
    return s == GEOMOBJECT_CLASS_ID || s == CAMERA_CLASS_ID || s == LIGHT_CLASS_ID || s == SHAPE_CLASS_ID ||
           s == HELPER_CLASS_ID || s == WSM_OBJECT_CLASS_ID;
}

bool IsParamBlockSuper(SClass_ID s)
{
    return s == PARAMETER_BLOCK_CLASS_ID || s == PARAMETER_BLOCK2_CLASS_ID;
}

bool IsPlainDerivedObject(Animatable* anim)
{
    // The class is checked as well, since other classes can share this superclass.
    return SuperOfTrack(anim) == GEN_DERIVOB_CLASS_ID && anim->ClassID() == derivObjClassID;
}

bool IsControllerAnim(Animatable* anim)
{
    return anim && anim->GetInterface(I_CONTROL) != nullptr;
}

void TellTrackChanged(ReferenceTarget* track)
{
    track->NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
    track->NotifyDependents(FOREVER, PART_ALL, REFMSG_SUBANIM_STRUCTURE_CHANGED);
}

// Frees a copy the paste made and nothing refers to, outside the undo
// record it was never part of.
void DropOwnCopy(ReferenceTarget* copy)
{
    theHold.Suspend();
    copy->DeleteAllRefsFromMe();
    copy->DeleteMe();
    theHold.Resume();
}

} // namespace

ReferenceTarget* TrackClipboardTrack()
{
    return Clipboard().Track();
}

void SetTrackClipboardTrack(ReferenceTarget* track)
{
    // Suspended so that undoing a scene edit does not change what is on the clipboard. A null
    // track empties it.
    theHold.Suspend();
    if (track)
        Clipboard().ReplaceReference(0, track);
    else
        Clipboard().DeleteAllRefsFromMe();
    theHold.Resume();
}

bool IsObjectTrack(Animatable* anim)
{
    return IsObjectSuper(SuperOfTrack(anim)) || IsPlainDerivedObject(anim);
}

// The tests run from special to general and the order matters: an early return for one kind of
// client or track keeps the later, looser rules from applying to it.
bool IsPasteCompatible(Animatable* client, Animatable* track, int subNum)
{
    ReferenceTarget* copied = TrackClipboardTrack();
    if (!copied || !client)
        return false;
    const SClass_ID copiedSuper = copied->SuperClassID();
    const SClass_ID clientSuper = client->SuperClassID();
    // For a parameter block only the slot counts: the index must exist and the parameter's
    // controller superclass must equal that of the copied track.
    if (IsParamBlockSuper(clientSuper)) {
        auto* block = dynamic_cast<ParamBlock*>(client);
        return block && subNum >= 0 && subNum < block->NumParams() &&
               block->ParamControllerSuperClass(subNum) == copiedSuper;
    }
    const SClass_ID trackSuper = SuperOfTrack(track);
    if (trackSuper == PARAMETER_BLOCK2_CLASS_ID && copiedSuper == PARAMETER_BLOCK2_CLASS_ID) {
        auto* trackBlock = dynamic_cast<ParamBlock*>(track);
        auto* copiedBlock = dynamic_cast<ParamBlock*>(copied);
        // Two parameter blocks fit only when they share the same descriptor.
        if (!trackBlock || !copiedBlock || trackBlock->Desc() != copiedBlock->Desc())
            return false;
    }
    if (IsControllerAnim(track) && !static_cast<Control*>(track->GetInterface(I_CONTROL))->IsReplaceable())
        return false;
    if (IsPlainDerivedObject(track) && copiedSuper == OSM_CLASS_ID)
        return true;
    // A negative number means there is no reference to replace. Derived objects are exempt because
    // the paste handles their rows without this number.
    if (clientSuper != GEN_DERIVOB_CLASS_ID && client->SubNumToRefNum(subNum) < 0)
        return false;
    // Different kinds of object may replace each other, for instance a camera by a shape.
    if (IsObjectTrack(track) && IsObjectTrack(copied))
        return true;
    if (copiedSuper == OSM_CLASS_ID && (IsObjectTrack(track) || trackSuper == OSM_CLASS_ID))
        return true;
    return track && trackSuper == copiedSuper;
}

bool TrackClipboardOffersInstance()
{
    ReferenceTarget* copied = TrackClipboardTrack();
    if (!copied)
        return false;
    const SClass_ID s = copied->SuperClassID();
    if (IsParamBlockSuper(s))
        return false;
    // An object that must be copied on cloning cannot be shared, so no instance is offered for it.
    return !(IsObjectSuper(s) && copied->GetInterface(I_MUST_COPY_ON_CLONE));
}

// The result says whether a modifier stack changed, not whether the paste worked. Replacing a
// controller succeeds and still returns false, as does every refusal.
bool PasteClipboardTrack(int mode, int scope, Animatable* clientAnim, Animatable* old, int subNum)
{
    ReferenceTarget* copied = TrackClipboardTrack();
    auto* client = dynamic_cast<ReferenceMaker*>(clientAnim);
    auto* oldTarget = dynamic_cast<ReferenceTarget*>(old);
    if (!copied || !client || !oldTarget)
        return false;
    int ref = client->SubNumToRefNum(subNum);
    ReferenceTarget* pasted = copied;
    // True while the pasted track was made here and nothing in the scene refers to it. A refusal
    // must then free it, but must leave the clipboard's own track alone.
    bool ownCopy = false;
    if (mode == kPasteAsCopy) {
        theHold.Suspend();
        pasted = CloneRefHierarchy(copied);
        theHold.Resume();
        if (!pasted)
            return false;
        ownCopy = true;
    }
    const SClass_ID clientSuper = client->SuperClassID();
    auto* derived = clientSuper == GEN_DERIVOB_CLASS_ID ? dynamic_cast<DerivedObject*>(client) : nullptr;
    if (derived && IsObjectTrack(pasted)) {
        // The base object comes after the modifiers; the enable rule lets
        // no other row through.
        if (subNum != derived->NumModifiers()) {
            if (ownCopy)
                DropOwnCopy(pasted);
            return false;
        }
        ref = 0;
    }
    bool insertModifier = false;
    bool newDerived = false;
    bool changedStack = false;
    if (pasted->SuperClassID() == OSM_CLASS_ID) {
        if (derived) {
            insertModifier = true;
            changedStack = true;
        } else if (IsObjectTrack(old)) {
            // The old object goes under a new derived object with the
            // modifier on top, which takes the object's place.
            theHold.Suspend();
            DerivedObject* wrapper = CreateDerivedObject(static_cast<Object*>(old));
            wrapper->AddModifier(static_cast<Modifier*>(pasted), nullptr, 0);
            theHold.Resume();
            // From here on the wrapper is what gets pasted, even in instance mode, so a later
            // refusal has to drop the wrapper.
            pasted = wrapper;
            ownCopy = true;
            newDerived = true;
            changedStack = true;
        } else {
            if (ownCopy)
                DropOwnCopy(pasted);
            return false;
        }
    }

    // Editing is closed before any reference changes. Each way out below this point has to begin
    // it again, either through done or as the loop branch does.
    theHold.Suspend();
    if (GetPanelTaskId() == kCreateTaskId)
        StopCreating();
    TaskEndEditing();
    theHold.Resume();

    // Fails when the client would end up depending on itself, for instance when a track is pasted
    // somewhere below itself.
    if (!pasted->TestForLoop(FOREVER, client)) {
        Interface* core = GetCOREInterface();
        ModalMessageBoxA(core ? core->GetMainWindow() : nullptr,
                         getResMgr()->getString(kLoopWarningText, kTrackViewResourceModule),
                         getResMgr()->getString(kLoopWarningCaption, kTrackViewResourceModule),
                         MB_OK | MB_ICONWARNING | MB_TASKMODAL);
        if (ownCopy)
            DropOwnCopy(pasted);
        theHold.Suspend();
        TaskBeginEditing();
        theHold.Resume();
        return false;
    }

    oldTarget->NotifyDependents(FOREVER, 0, REFMSG_PRE_TRACK_REPLACE);
    auto done = [&] {
        theHold.Suspend();
        TaskBeginEditing();
        theHold.Resume();
        return changedStack;
    };

    if (auto* block = IsParamBlockSuper(clientSuper) ? dynamic_cast<ParamBlock*>(client) : nullptr) {
        auto* control = static_cast<Control*>(pasted->GetInterface(I_CONTROL));
        // A parameter with no controller has nothing to replace, so the controller is set
        // directly. An occupied slot goes on to the general replacement below.
        if (control && subNum >= 0 && subNum < block->NumParams() && !block->GetController(subNum)) {
            if (block->SetController(subNum, control, FALSE))
                TellTrackChanged(pasted);
            else if (ownCopy)
                DropOwnCopy(pasted);
            return done();
        }
    }

    const SClass_ID oldSuper = old->SuperClassID();
    const bool material = oldSuper == MATERIAL_CLASS_ID || oldSuper == TEXMAP_CLASS_ID;
    // The record lives on this stack frame and its address travels in the part argument, so
    // receivers may use it only during the two material messages.
    TrackSwapRecord swap{client->IsRefTarget() ? static_cast<ReferenceTarget*>(client) : nullptr, oldTarget, pasted};
    if (material)
        client->NotifyDependents(FOREVER, reinterpret_cast<PartID>(&swap), REFMSG_PRE_MTL_CHANGE);

    if (insertModifier) {
        derived->AddModifier(static_cast<Modifier*>(pasted), nullptr, subNum);
    } else if (scope == kPasteAllInstances && !newDerived) {
        TransferReferences(oldTarget, pasted, TRUE);
    } else if (clientSuper == NODE_CLASS_ID && !IsControllerAnim(pasted)) {
        static_cast<INode*>(clientAnim)->SetNodeObjectRef(static_cast<Object*>(pasted));
    } else {
        client->ReplaceReference(ref, pasted, TRUE);
    }

    TellTrackChanged(pasted);
    if (material)
        client->NotifyDependents(FOREVER, reinterpret_cast<PartID>(&swap), REFMSG_POST_MTL_CHANGE);
    return done();
}

void ResetTrackPasteChoice()
{
    g_pasteMode = kPasteAsCopy;
    g_pasteScope = kPasteThisReference;
}

int RememberedPasteMode()
{
    return g_pasteMode;
}

int RememberedPasteScope()
{
    return g_pasteScope;
}

void SetRememberedPasteChoice(int mode, int scope)
{
    g_pasteMode = mode;
    g_pasteScope = scope;
}
