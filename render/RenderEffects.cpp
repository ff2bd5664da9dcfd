// The render effects list.  Its scene chunks (32-bit little-endian ints):
//   0x1100  the effect count
//   0x1110  the version, 1
//   0x1120  the index of an effect that is off (one chunk each)
//   0x1130  a renamed effect: its index (int32), then the name the user
//           gave it (NUL-terminated; one chunk each)
// The effects themselves are the list's references, saved by the core.
#include <render/RenderEffects.h>

#include <render/RenderEffectsDialog.h>
#include <render/intern/ChunkValues.h>
#include <render/intern/EffectListRefreshRecord.h>

#include <scene/Scene.h>
#include <services/AppShellServices.h>

#include <orvane/ClassDesc.h>
#include <orvane/Hold.h>
#include <orvane/ParamDimension.h>
#include <orvane/SceneFile.h>
#include <orvane/services/SceneState.h>
#include <pixmor/Bitmap.h>
#include <quenta/MacroRecorder.h>

#include <algorithm>
#include <string>
#include <utility>

namespace {

constexpr USHORT kCountChunk = 0x1100;
constexpr USHORT kVersionChunk = 0x1110;
constexpr USHORT kDisabledChunk = 0x1120;
constexpr USHORT kUserNameChunk = 0x1130;
constexpr int kVersion = 1;
constexpr RefResult kAnswerStop = REF_STOP_QUIET;
constexpr RefMessage kRefreshListMessage = 0x170;

class RenderEffectsClassDesc : public ClassDesc {
  public:
    int IsPublic() override { return 0; }
    void* Create(BOOL) override { return new RenderEffects(); }
    const char* ClassName() override { return kRenderEffectsClassName; }
    SClass_ID SuperClassID() override { return RENDER_EFFECT_CLASS_ID; }
    Class_ID ClassID() override { return kRenderEffectsClassID; }
    const char* Category() override { return ""; }
};

RenderEffectsClassDesc s_classDesc;

// An empty slot counts as off, so the loops that call this need no null test of their own. Slots
// are empty after Load has sized the list, and between the push_back and the ReplaceReference of
// an append.
bool IsOn(Effect* effect)
{
    return effect && !effect->TestAFlag(kEffectDisabledFlag);
}

// The pointer list as it stood, put back on undo; the references come back
// through the core's own reference records.
class EffectListRestore : public RestoreObj {
  public:
    // The pointers are copied on construction, so the moment the record is made decides what undo
    // gives back. AddEffect makes it before the list grows; RemoveEffect makes it after the
    // reference is dropped but before the list shrinks.
    explicit EffectListRestore(RenderEffects* list) : m_list(list), m_undo(list->Effects()) {}
    void Restore(int isUndo) override
    {
        // The redo list has to be read before PutEffects overwrites it. With isUndo 0 the old list
        // goes back and m_redo stays as it was. PutEffects itself notifies nobody.
        if (isUndo)
            m_redo = m_list->Effects();
        m_list->PutEffects(m_undo);
    }
    void Redo() override { m_list->PutEffects(m_redo); }
    void Description(CStr& text) override { text = CStr("Render effects list"); }

  private:
    RenderEffects* m_list;
    std::vector<Effect*> m_undo;
    std::vector<Effect*> m_redo;
};

// Switches off the effects a file saved as off and gives back the names
// users gave, once the effects' references are in place.  An index beyond
// the list is ignored.
class DisabledEffectsFixUp final : public PostLoadCallback {
  public:
    explicit DisabledEffectsFixUp(RenderEffects* list) : m_list(list) {}
    void proc(ILoad*) override
    {
        for (int index : m_indices) {
            if (Effect* effect = m_list->GetEffect(index))
                effect->SetAFlag(kEffectDisabledFlag);
        }
        // Names are applied in the order they were read, so if a file names one index twice the
        // later name stays.
        for (const auto& named : m_names) {
            if (Effect* effect = m_list->GetEffect(named.first))
                effect->name = CStr(named.second.c_str());
        }
        // Load makes this object with new and gives it up when it registers it, so it frees itself
        // here. No member may be touched after this line.
        delete this;
    }
    std::vector<int> m_indices;
    std::vector<std::pair<int, std::string>> m_names;

  private:
    RenderEffects* m_list;
};

} // namespace

void RenderEffects::GetClassName(CStr& name)
{
    name = CStr(kRenderEffectsClassName);
}

// Sub-animatables and references share one numbering, the slot in m_effects, so moving an entry
// changes both at once.
Animatable* RenderEffects::SubAnim(int i)
{
    return GetEffect(i);
}

CStr RenderEffects::SubAnimName(int i)
{
    Effect* effect = GetEffect(i);
    return effect ? EffectDisplayName(effect) : CStr();
}

RenderEffects::~RenderEffects()
{
    // Runs while m_effects is still intact, since members are destroyed after the destructor's
    // body.
    RenderEffectsDialogListGone(this);
}

RefTargetHandle RenderEffects::GetReference(int i)
{
    return GetEffect(i);
}

// A file may name references beyond the count it gave; they are left out.
void RenderEffects::SetReference(int i, RefTargetHandle target)
{
    // The vector is not grown here, so a slot must exist before its reference is made: Load sizes
    // the list from the count chunk, and AddEffect and AppendEffect push a null first.
    if (i < 0 || i >= NumEffects())
        return;
    // A target that is not an Effect becomes null through the cast, and the slot then counts as
    // off.
    m_effects[static_cast<size_t>(i)] = dynamic_cast<Effect*>(target);
}

Effect* RenderEffects::GetEffect(int i) const
{
    return i >= 0 && i < NumEffects() ? m_effects[static_cast<size_t>(i)] : nullptr;
}

RefResult RenderEffects::NotifyRefChanged(Interval, RefTargetHandle target, PartID& partID, RefMessage message)
{
    if (message == REFMSG_CHANGE) {
        RenderEffectsDialogEffectChanged(dynamic_cast<Effect*>(target), partID);
        return kAnswerStop;
    }
    // For this message the part ID carries the address of the caller's ParamDimension pointer, and
    // the answer is written through it.
    if (message == REFMSG_GET_PARAM_DIM) {
        *reinterpret_cast<ParamDimension**>(static_cast<ULONG_PTR>(partID)) = defaultDim;
        return kAnswerStop;
    }
    // Unlike the two messages above, this one goes on to answer REF_SUCCEED.
    if (message == kRefreshListMessage)
        RefreshSceneEffectList();
    return REF_SUCCEED;
}

BOOL RenderEffects::Active(TimeValue)
{
    // This looks at the effects' own flags alone. m_enabled plays no part, so a disabled list with
    // one effect on still answers TRUE.
    return std::any_of(m_effects.begin(), m_effects.end(), IsOn) ? TRUE : FALSE;
}

void RenderEffects::Update(TimeValue t, Interval& valid)
{
    for (Effect* effect : m_effects) {
        if (IsOn(effect))
            effect->Update(t, valid);
    }
}

DWORD RenderEffects::GBufferChannelsRequired(TimeValue t)
{
    DWORD channels = 0;
    for (Effect* effect : m_effects) {
        // The answer is the union of what the effects that are on ask for: needs of 0x1 and 0x4
        // give 0x5. An effect that is off adds nothing.
        if (IsOn(effect))
            channels |= effect->GBufferChannelsRequired(t);
    }
    return channels;
}

void RenderEffects::Apply(TimeValue t, Bitmap* bitmap, float value, CheckAbortCallback* check)
{
    ApplyEffects(t, bitmap, value, check);
}

int RenderEffects::ApplyEffects(TimeValue t, Bitmap* bitmap, float value, CheckAbortCallback* check)
{
    if (!m_enabled)
        return 0;
    // The frame as rendered is what the open dialog's preview works on.
    RenderEffectsDialogTakeSource(bitmap);
    // A copy: an effect may not change the list it runs from.
    const std::vector<Effect*> effects = m_effects;
    for (Effect* effect : effects) {
        if (!IsOn(effect))
            continue;
        if (check)
            check->SetTitle(effect->GetName().data());
        effect->Apply(t, bitmap, value, check);
        // The effect has altered the pixels in place, so the modify ID moves on to let users of
        // the bitmap notice.
        if (bitmap)
            bitmap->IncrModifyID();
        if (check) {
            check->Progress(0, 0);
            // The check is asked after an effect has run, so the first effect that is on runs even
            // if an abort is already waiting. The check's own nonzero value becomes the answer.
            if (const BOOL abort = check->Check())
                return abort;
        }
    }
    // This counts slots, not effects applied: three entries with one off answer 3.
    return NumEffects();
}

void RenderEffects::SetEffect(int i, Effect* effect)
{
    if (i < 0 || i >= NumEffects())
        return;
    // The slot is replaced in place, so the count and the order of the others stay the same.
    ReplaceReference(i, effect);
    NotifyDependents(FOREVER, PART_ALL, kEffectsChangedMessage);
}

void RenderEffects::AddEffect(Effect* effect)
{
    const BOOL holding = theHold.Holding();
    // The list record goes in before the slot is added and before ReplaceReference. Undone in
    // reverse, the reference goes first and the shorter list comes back after it. The two refresh
    // records enclose the change, so undo and redo both end on one.
    if (holding) {
        theHold.Put(new EffectListRefreshRecord(true));
        theHold.Put(new EffectListRestore(this));
    }
    m_effects.push_back(nullptr);
    ReplaceReference(NumEffects() - 1, effect);
    RefillRenderEffectsDialogList();
    RefreshSceneEffectList();
    if (holding)
        theHold.Put(new EffectListRefreshRecord(false));
    NotifyDependents(FOREVER, PART_ALL, kEffectsChangedMessage);
    SetSaveRequiredFlag(1);
}

void RenderEffects::AppendEffect(Effect* effect)
{
    // The slot comes first, because SetReference ignores an index beyond the list.
    m_effects.push_back(nullptr);
    ReplaceReference(NumEffects() - 1, effect);
    NotifyDependents(FOREVER, PART_ALL, kEffectsChangedMessage);
    RefillRenderEffectsDialogList();
    RefreshSceneEffectList();
    SetSaveRequiredFlag(1);
}

int RenderEffects::RemoveEffect(int i)
{
    if (i < 0 || i >= NumEffects())
        return NumEffects();
    const BOOL holding = theHold.Holding();
    if (holding)
        theHold.Put(new EffectListRefreshRecord(true));
    CloseRenderEffectsParamDialog();
    DeleteReference(i);
    // Taken while slot i is still in the vector, so undo restores the full length before the core
    // puts the reference back into that slot. Made after the erase, it would leave the reference
    // the wrong slot or none.
    if (holding)
        theHold.Put(new EffectListRestore(this));
    // Later entries move down by one, so indices held from before the call no longer match.
    m_effects.erase(m_effects.begin() + i);
    RefillRenderEffectsDialogList();
    RefreshSceneEffectList();
    if (holding)
        theHold.Put(new EffectListRefreshRecord(false));
    NotifyDependents(FOREVER, PART_ALL, kEffectsChangedMessage);
    return NumEffects();
}

void RenderEffects::SwapEffects(int i, int j)
{
    if (i < 0 || j < 0 || i >= NumEffects() || j >= NumEffects() || i == j)
        return;
    // Only the order of the pointers changes; no reference is dropped or made.
    std::swap(m_effects[static_cast<size_t>(i)], m_effects[static_cast<size_t>(j)]);
    NotifyDependents(FOREVER, PART_ALL, kEffectsChangedMessage);
}

int RenderEffects::DeleteEffect(int i)
{
    // Tested here as well as in RemoveEffect, so that a call that removes nothing records no
    // script line.
    if (i < 0 || i >= NumEffects())
        return NumEffects();
    RemoveEffect(i);
    if (macroRecorder) {
        // Script indices start at 1: removing slot 0 is recorded as deleteEffect 1.
        macroRecorder->FunctionCall("deleteEffect", 1, 0, mr_int, i + 1);
        macroRecorder->EmitPending();
    }
    return NumEffects();
}

int RenderEffects::ResetEffects()
{
    CloseRenderEffectsParamDialog();
    // The front entry goes on each pass, so index 0 is the next one until the list is empty. The
    // reference is dropped before its slot is erased.
    while (!m_effects.empty()) {
        DeleteReference(0);
        m_effects.erase(m_effects.begin());
    }
    NotifyDependents(FOREVER, PART_ALL, kEffectsChangedMessage);
    RenderEffectsDialogListReset(this);
    m_enabled = 1;
    // A fixed answer, not a count as from DeleteEffect.
    return -1;
}

void RenderEffects::ShowEffectsDialog(HWND parent)
{
    ShowRenderEffectsDialog(this, parent);
}

BOOL RenderEffects::IsEffectsDialogOpen()
{
    // The dialog is asked without naming a list, so the answer is not tied to this one.
    return IsRenderEffectsDialogOpen();
}

void RenderEffects::CloseEffectsDialog()
{
    CloseRenderEffectsDialog();
}

void RenderEffects::EditEffectGizmo(Effect* effect, INode* gizmo)
{
    EditRenderEffectGizmo(this, effect, gizmo);
}

CStr EffectDisplayName(Effect* effect)
{
    if (!effect)
        return CStr();
    return effect->name.isNull() ? effect->GetName() : effect->name;
}

int RenderEffects::Save(ISave* isave)
{
    ChunkWriter writer(isave);
    // Empty slots are counted too, which keeps the indices below in step with the reference
    // numbers. With three effects, the second off and the third renamed, the file gets count 3,
    // version 1, off index 1, and index 2 with its name.
    writer.Value1(kCountChunk, static_cast<int32_t>(NumEffects()));
    writer.Value1(kVersionChunk, static_cast<int32_t>(kVersion));
    for (int i = 0; i < NumEffects(); ++i) {
        if (m_effects[static_cast<size_t>(i)] && m_effects[static_cast<size_t>(i)]->TestAFlag(kEffectDisabledFlag))
            writer.Value1(kDisabledChunk, static_cast<int32_t>(i));
    }
    for (int i = 0; i < NumEffects(); ++i) {
        Effect* effect = m_effects[static_cast<size_t>(i)];
        if (!effect || effect->name.isNull())
            continue;
        const int32_t index = i;
        isave->BeginChunk(kUserNameChunk);
        writer.Write(&index, sizeof index);
        writer.Keep(isave->WriteNarrowString(effect->name.data()));
        isave->EndChunk();
    }
    return writer.Result();
}

int RenderEffects::Load(ILoad* iload)
{
    // The effects are not in their slots while the chunks are read, so off indices and names are
    // gathered here and applied after loading.
    auto* fixUp = new DisabledEffectsFixUp(this);
    IOResult result = IO_OK;
    while ((result = iload->OpenChunk()) == IO_OK) {
        int32_t value = 0;
        switch (iload->CurrentChunkId()) {
        case kCountChunk:
            result = ReadChunkValue(iload, &value);
            // Counts from 0 to 65536 pass; -1 or 65537 ends the load with IO_ERROR before the list
            // is sized.
            if (result == IO_OK && (value < 0 || value > kMaxLoadedEffects))
                result = IO_ERROR;
            // Null slots are made now so that SetReference has somewhere to put the effects when
            // the core restores them.
            if (result == IO_OK)
                m_effects.assign(static_cast<size_t>(value), nullptr);
            break;
        case kVersionChunk:
            // The version is read, so a damaged chunk still fails the load, but its value changes
            // nothing.
            result = ReadChunkValue(iload, &value);
            break;
        case kDisabledChunk:
            result = ReadChunkValue(iload, &value);
            if (result == IO_OK)
                fixUp->m_indices.push_back(value);
            break;
        case kUserNameChunk: {
            char* name = nullptr;
            result = ReadChunkValue(iload, &value);
            if (result == IO_OK)
                result = iload->ReadNarrowString(&name);
            // The pair holds a std::string copy, so the name does not depend on the loader's
            // buffer later.
            if (result == IO_OK && name)
                fixUp->m_names.emplace_back(value, name);
            break;
        }
        // An unknown chunk leaves the result at IO_OK and is closed unread, so loading carries on
        // with the next one.
        default:
            break;
        }
        iload->CloseChunk();
        if (result != IO_OK) {
            // Not registered yet, so proc will not run to free it.
            delete fixUp;
            return result;
        }
    }
    iload->AddPostLoadCallback(fixUp);
    return IO_OK;
}

ClassDesc* GetRenderEffectsClass()
{
    return &s_classDesc;
}

RenderEffects* SceneRenderEffects()
{
    Scene* scene = GetScene();
    ReferenceTarget* target = scene ? scene->GetReference(SCENE_REF_RENDER_EFFECTS) : nullptr;
    // The class ID is compared before the static_cast, which does no check of its own. No scene,
    // an empty reference and an object of another class all give null.
    if (!target || target->ClassID() != kRenderEffectsClassID)
        return nullptr;
    return static_cast<RenderEffects*>(target);
}
