// A block's chunk (kBlockChunk), little-endian:
//   u32 form, u32 owner class part A, u32 part B, i32 block id (-1: none),
//   u32 parameter count (at most kMaxSavedParams), then per parameter
//   i32 id, i32 type, f32 x, y, z (its own value).
// The controllers are the block's references, saved by the scene file.
#include <holdra/ParamBlock.h>

#include <orvane/ChunkIO.h>
#include <orvane/ClassDesc.h>
#include <orvane/Hold.h>
#include <orvane/ids.h>

#include <baskel/CStr.h>

#include <cstring>
#include <utility>

namespace {

// Both forms answer this class id; only the superclass tells them apart.
const Class_ID kParamBlockClassID(0x4e51a2c3, 0x1b0d6f27);
const Class_ID kParamStandInClassID(0x4e51a2c3, 0x1b0d6f28);
constexpr USHORT kBlockChunk = 0x0100;
// Five fields of 4 bytes, as each saved parameter has too: a block of 3 parameters makes a chunk
// of 20 + 3 * 20 = 80 bytes.
constexpr ULONG kBlockHeaderSize = 20;
constexpr ULONG kSavedParamSize = 20;
// No block has more parameters; a file saying more is damaged.
constexpr DWORD kMaxSavedParams = 4096;

// Decides whether a controller is handed a Point3 or a float through its untyped value pointer, so
// it must agree with ParamTypeControllerSuperClass.
bool IsPointType(int type)
{
    return type == TYPE_POINT3 || type == TYPE_RGBA;
}

// Built on first use, so a descriptor that is itself a static object can register whatever the
// order of static initialisation.
std::vector<const ParamBlockDesc*>& Registered()
{
    static std::vector<const ParamBlockDesc*> descs;
    return descs;
}

void AppendI32(std::vector<BYTE>& out, int v)
{
    AppendU32LE(out, static_cast<DWORD>(v));
}

// Copies the bit pattern, so a value comes back from the file exactly; 1.0f is written as
// 0x3F800000.
void AppendF32(std::vector<BYTE>& out, float v)
{
    DWORD bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    AppendU32LE(out, bits);
}

float ReadF32(const BYTE* p)
{
    const DWORD bits = ReadU32LE(p);
    float v = 0.0f;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

} // namespace

// The track of a parameter that has no controller: nothing of its own, so
// the block's name and the track view's offer of a controller apply.
class ParamStandIn : public ReferenceTarget {
  public:
    SClass_ID SuperClassID() override { return REF_TARGET_CLASS_ID; }
    Class_ID ClassID() override { return kParamStandInClassID; }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }
};

// A parameter's own value before and after a change.
class ParamValueRestore : public RestoreObj {
  public:
    // Takes the parameter's present value, so it must be made before the new value is written.
    ParamValueRestore(ParamBlock* block, int index)
        : m_block(block), m_index(index), m_undo(block->m_values[static_cast<size_t>(index)]), m_redo(m_undo)
    {
    }
    void Restore(int isUndo) override
    {
        // The value to redo is the one in place when the undo happens; a restore that is no undo
        // leaves m_redo alone.
        if (isUndo)
            m_redo = m_block->m_values[static_cast<size_t>(m_index)];
        m_block->SetOwnValue(m_index, m_undo);
    }
    void Redo() override { m_block->SetOwnValue(m_index, m_redo); }

  private:
    ParamBlock* m_block;
    int m_index;
    Point3 m_undo, m_redo;
};

ParamBlockDesc::ParamBlockDesc(SClass_ID form, std::vector<ParamDef> params) : m_form(form), m_params(std::move(params))
{
}

ParamBlockDesc::ParamBlockDesc(const Class_ID& owner, BlockID id, SClass_ID form, std::vector<ParamDef> params,
                               bool registered)
    : m_owner(owner), m_id(id), m_registered(registered), m_form(form), m_params(std::move(params))
{
    // The list holds bare addresses, so the destructor has to take this one out again.
    if (m_registered)
        Registered().push_back(this);
}

ParamBlockDesc::~ParamBlockDesc()
{
    if (!m_registered)
        return;
    std::vector<const ParamBlockDesc*>& descs = Registered();
    for (size_t i = 0; i < descs.size(); ++i) {
        if (descs[i] == this) {
            descs.erase(descs.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    }
}

const ParamBlockDesc* ParamBlockDesc::Find(const Class_ID& owner, BlockID id, SClass_ID form)
{
    // The latest registered wins, as a reloaded library's would.
    const std::vector<const ParamBlockDesc*>& descs = Registered();
    for (auto it = descs.rbegin(); it != descs.rend(); ++it) {
        // The form is part of the key: an older and a newer block may share owner and id without
        // being mixed up.
        if ((*it)->m_owner == owner && (*it)->m_id == id && (*it)->m_form == form)
            return *it;
    }
    return nullptr;
}

ParamDef ParamBlockDesc::Param(int index) const
{
    if (index < 0 || index >= Count())
        return ParamDef{-1, TYPE_FLOAT};
    return m_params[static_cast<size_t>(index)];
}

// Searches in index order, so of two parameters with the same id the lower index is found.
int ParamBlockDesc::IndexOfId(ParamID id) const
{
    for (int i = 0; i < Count(); ++i) {
        if (m_params[static_cast<size_t>(i)].id == id)
            return i;
    }
    return -1;
}

// Everything but the two point types, ints and bools included, is animated by a float controller.
SClass_ID ParamTypeControllerSuperClass(int type)
{
    switch (type) {
    case TYPE_RGBA:
        return CTRL_COLOR_CLASS_ID;
    case TYPE_POINT3:
        return CTRL_POINT3_CLASS_ID;
    default:
        return CTRL_FLOAT_CLASS_ID;
    }
}

ParamBlock::ParamBlock(const ParamBlockDesc* desc) : m_desc(nullptr)
{
    Reshape(desc, nullptr);
}

ParamBlock::ParamBlock(SClass_ID form) : m_desc(nullptr)
{
    auto own = std::make_unique<ParamBlockDesc>(form, std::vector<ParamDef>());
    // The address is taken before the move because the order in which call arguments are evaluated
    // is not fixed; own could be empty by the time get() ran.
    const ParamBlockDesc* desc = own.get();
    Reshape(desc, std::move(own));
}

ParamBlock::~ParamBlock()
{
    for (ParamStandIn* standIn : m_standIns) {
        if (standIn)
            standIn->DeleteThis();
    }
}

// Empties the controller slots without dropping the references, so it is for a block that has no
// controllers yet. All values become zero, so callers fill them in afterwards.
void ParamBlock::Reshape(const ParamBlockDesc* desc, std::unique_ptr<ParamBlockDesc> own)
{
    for (ParamStandIn* standIn : m_standIns) {
        if (standIn)
            standIn->DeleteThis();
    }
    // Set before m_ownDesc, whose assignment frees the descriptor owned until now; m_desc must not
    // be left pointing at that one.
    m_desc = desc;
    m_ownDesc = std::move(own);
    const size_t count = static_cast<size_t>(desc->Count());
    m_values.assign(count, Point3(0.0f, 0.0f, 0.0f));
    m_controllers.assign(count, nullptr);
    m_standIns.assign(count, nullptr);
}

Class_ID ParamBlock::ClassID()
{
    return kParamBlockClassID;
}

Control* ParamBlock::GetController(int index) const
{
    return Valid(index) ? m_controllers[static_cast<size_t>(index)] : nullptr;
}

// Only stores the pointer; SetController does the value transfer and the notification. A target
// that is no controller, or one of the wrong superclass, leaves the slot as it was, while null
// clears it.
void ParamBlock::SetReference(int i, RefTargetHandle target)
{
    if (!Valid(i))
        return;
    auto* control = dynamic_cast<Control*>(target);
    if (target && (!control || control->SuperClassID() != ParamControllerSuperClass(i)))
        return;
    m_controllers[static_cast<size_t>(i)] = control;
}

BOOL ParamBlock::SetController(int index, Control* control, BOOL preserveValue)
{
    if (!Valid(index) || (control && control->SuperClassID() != ParamControllerSuperClass(index)))
        return FALSE;
    // Read before the replacement, since GetValue would ask the new controller afterwards. With an
    // own value of 5 and preserveValue set, the new controller is given 5. A null control brings
    // back the parameter's stored own value, not the old controller's; RemoveController is the
    // call that carries that one over.
    const Point3 value = GetValue(index, 0);
    if (!ReplaceReference(index, control))
        return FALSE;
    if (control && preserveValue) {
        // Taking the value over makes no key, even in animate mode.
        SuspendAnimate();
        SetValue(index, 0, value);
        ResumeAnimate();
    }
    NotifyDependents(FOREVER, PART_ALL, REFMSG_SUBANIM_STRUCTURE_CHANGED);
    return TRUE;
}

void ParamBlock::RemoveController(int index)
{
    if (!GetController(index))
        return;
    // The order matters: the value is read while the controller is still there, the old own value
    // is recorded, and only then is it overwritten. With an own value of 2 and a controller giving
    // 7 at time 0, the restore object keeps 2 and the parameter goes on with 7.
    const Point3 value = GetValue(index, 0);
    if (theHold.Holding())
        theHold.Put(new ParamValueRestore(this, index));
    // Written directly because SetValue would pass the value to the controller, which is still
    // assigned here.
    m_values[static_cast<size_t>(index)] = value;
    DeleteReference(index);
    NotifyDependents(FOREVER, PART_ALL, REFMSG_SUBANIM_STRUCTURE_CHANGED);
}

Animatable* ParamBlock::StandIn(int index)
{
    if (!Valid(index))
        return nullptr;
    ParamStandIn*& standIn = m_standIns[static_cast<size_t>(index)];
    if (!standIn)
        standIn = new ParamStandIn;
    return standIn;
}

Animatable* ParamBlock::SubAnim(int i)
{
    if (Control* control = GetController(i))
        return control;
    return StandIn(i);
}

CStr ParamBlock::SubAnimName(int i)
{
    const char* name = Valid(i) ? m_desc->Param(i).name : nullptr;
    return name ? CStr(name) : CStr();
}

BOOL ParamBlock::AssignController(Animatable* control, int subAnim)
{
    auto* c = dynamic_cast<Control*>(control);
    // A null, or an animatable that is no controller, stops here; SetController would take the
    // null as a request for no controller.
    return c && SetController(subAnim, c, TRUE);
}

Point3 ParamBlock::GetValue(int index, TimeValue t)
{
    if (!Valid(index))
        return Point3(0.0f, 0.0f, 0.0f);
    Control* control = GetController(index);
    if (!control)
        return m_values[static_cast<size_t>(index)];
    // The controller's GetValue requires an interval; the validity it reports is not passed on to
    // the caller.
    Interval valid = FOREVER;
    if (IsPointType(ParamType(index))) {
        Point3 p;
        control->GetValue(t, &p, valid, CTRL_ABSOLUTE);
        return p;
    }
    float f = 0.0f;
    control->GetValue(t, &f, valid, CTRL_ABSOLUTE);
    // A single number travels in x, so a controller value of 2.5 comes back as (2.5, 0, 0).
    return Point3(f, 0.0f, 0.0f);
}

void ParamBlock::SetValue(int index, TimeValue t, const Point3& value)
{
    if (!Valid(index))
        return;
    // Without a controller there is no animation, so t plays no part and the one own value
    // changes.
    Control* control = GetController(index);
    if (!control) {
        // Recorded before the write, as the restore object reads the old value when it is made.
        if (theHold.Holding())
            theHold.Put(new ParamValueRestore(this, index));
        m_values[static_cast<size_t>(index)] = value;
    } else if (IsPointType(ParamType(index))) {
        Point3 p = value;
        control->SetValue(t, &p);
    } else {
        float f = value.x;
        control->SetValue(t, &f);
    }
    NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
}

// Writes and notifies without recording anything, so that undo and redo can use it without making
// new restore objects. The index is not checked.
void ParamBlock::SetOwnValue(int index, const Point3& value)
{
    m_values[static_cast<size_t>(index)] = value;
    NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
}

RefResult ParamBlock::NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage)
{
    return REF_SUCCEED;
}

RefTargetHandle ParamBlock::Clone(RemapDir& remap)
{
    ParamBlock* copy = nullptr;
    // A descriptor the block owns dies with the block, so the copy gets one of its own, kept out
    // of the registered list. Any other descriptor outlives its blocks and is shared.
    if (m_ownDesc) {
        copy = new ParamBlock(m_desc->Form());
        std::vector<ParamDef> params;
        for (int i = 0; i < NumParams(); ++i)
            params.push_back(m_desc->Param(i));
        auto own =
            std::make_unique<ParamBlockDesc>(m_desc->Owner(), m_desc->Id(), m_desc->Form(), std::move(params), false);
        const ParamBlockDesc* desc = own.get();
        copy->Reshape(desc, std::move(own));
    } else {
        copy = new ParamBlock(m_desc);
    }
    copy->m_values = m_values;
    for (int i = 0; i < NumParams(); ++i) {
        if (Control* control = GetController(i))
            copy->ReplaceReference(i, remap.CloneRef(control));
    }
    BaseClone(this, copy, remap);
    return copy;
}

int ParamBlock::Save(ISave* isave)
{
    std::vector<BYTE> body;
    AppendU32LE(body, m_desc->Form());
    AppendU32LE(body, m_desc->Owner().PartA());
    AppendU32LE(body, m_desc->Owner().PartB());
    AppendI32(body, m_desc->Id());
    AppendU32LE(body, static_cast<DWORD>(NumParams()));
    for (int i = 0; i < NumParams(); ++i) {
        const ParamDef def = m_desc->Param(i);
        // The own value is saved even where a controller hides it. The track name is not saved, so
        // a block that keeps the shape from its file has unnamed tracks.
        const Point3& v = m_values[static_cast<size_t>(i)];
        AppendI32(body, def.id);
        AppendI32(body, def.type);
        AppendF32(body, v.x);
        AppendF32(body, v.y);
        AppendF32(body, v.z);
    }
    return WriteBytesChunk(isave, kBlockChunk, body);
}

int ParamBlock::Load(ILoad* iload)
{
    bool read = false;
    const IOResult result = ReadBytesChunks(iload, kBlockChunk, [this, &read](const std::vector<BYTE>& body) {
        // Checked first, because the header fields below are read without further bounds checks.
        if (body.size() < kBlockHeaderSize)
            return false;
        const BYTE* p = body.data();
        const SClass_ID form = ReadU32LE(p);
        const Class_ID owner(ReadU32LE(p + 4), ReadU32LE(p + 8));
        // The saved 32-bit number is narrowed to a short; 0xFFFFFFFF gives -1, the id of a block
        // without one.
        const BlockID id = static_cast<BlockID>(static_cast<int>(ReadU32LE(p + 12)));
        const DWORD count = ReadU32LE(p + 16);
        // The size must match exactly, so the loop below cannot read past the body: a count of 2
        // needs 20 + 2 * 20 = 60 bytes. The form must be that of the block the class descriptor
        // made. Nothing in the block has changed yet when this refuses.
        if (form != SuperClassID() || count > kMaxSavedParams ||
            body.size() != kBlockHeaderSize + static_cast<size_t>(count) * kSavedParamSize)
            return false;
        std::vector<ParamDef> saved;
        std::vector<Point3> values;
        for (DWORD i = 0; i < count; ++i) {
            const BYTE* q = p + kBlockHeaderSize + static_cast<size_t>(i) * kSavedParamSize;
            saved.push_back(ParamDef{static_cast<ParamID>(static_cast<int>(ReadU32LE(q))),
                                     static_cast<ParamType2>(static_cast<int>(ReadU32LE(q + 4)))});
            values.emplace_back(ReadF32(q + 8), ReadF32(q + 12), ReadF32(q + 16));
        }
        // An id of -1 names no registered block, so the shape in the file is used without a
        // search.
        const ParamBlockDesc* registered = id >= 0 ? ParamBlockDesc::Find(owner, id, form) : nullptr;
        if (registered) {
            Reshape(registered, nullptr);
        } else {
            // The owner and id stay, so that the owner's descriptor, once
            // registered again, finds a block saved from this one.
            auto own = std::make_unique<ParamBlockDesc>(owner, id, form, saved, false);
            const ParamBlockDesc* desc = own.get();
            Reshape(desc, std::move(own));
        }
        // The newer form finds a saved parameter by id, the older by its
        // place; a parameter that changed its type starts afresh.
        const bool byId = form == PARAMETER_BLOCK2_CLASS_ID;
        // One entry per saved parameter, -1 until it finds its place. In the newer form, saved ids
        // 3, 5 and 9 read into a descriptor with ids 5 and 3 of the same types give 1, 0 and -1.
        m_loadMap.assign(saved.size(), -1);
        for (size_t i = 0; i < saved.size(); ++i) {
            const int index = byId ? m_desc->IndexOfId(saved[i].id) : static_cast<int>(i);
            // A parameter passed over here keeps the zero from Reshape, and its map entry of -1
            // drops its saved controller too.
            if (!Valid(index) || m_desc->Param(index).type != saved[i].type)
                continue;
            m_loadMap[i] = index;
            m_values[static_cast<size_t>(index)] = values[i];
        }
        read = true;
        return true;
    });
    // A file without a block chunk never sets read, so it fails like a damaged one.
    return result == IO_OK && read ? IO_OK : IO_ERROR;
}

// Relies on the map Load built, so the chunk must be read before the saved references are placed.
// On a block that was never loaded the map is empty and every slot answers -1.
int ParamBlock::RemapRefOnLoad(int savedIndex)
{
    if (savedIndex < 0 || static_cast<size_t>(savedIndex) >= m_loadMap.size())
        return -1;
    return m_loadMap[static_cast<size_t>(savedIndex)];
}

namespace {

class ParamBlockClassDesc : public ClassDesc {
  public:
    // Keeps the name's address, not a copy, so the string has to outlive the descriptor.
    ParamBlockClassDesc(SClass_ID form, const char* name) : m_form(form), m_name(name) {}
    int IsPublic() override { return 0; }
    // Makes an empty block, which gets its parameters from Load. The cast settles which base the
    // void* points to; the receiver must turn it back into a ReferenceTarget.
    void* Create(BOOL) override { return static_cast<ReferenceTarget*>(new ParamBlock(m_form)); }
    const char* ClassName() override { return m_name; }
    SClass_ID SuperClassID() override { return m_form; }
    Class_ID ClassID() override { return kParamBlockClassID; }
    const char* Category() override { return ""; }

  private:
    SClass_ID m_form;
    const char* m_name;
};

ParamBlockClassDesc s_blockClass(PARAMETER_BLOCK_CLASS_ID, "ParamBlock");
ParamBlockClassDesc s_block2Class(PARAMETER_BLOCK2_CLASS_ID, "ParamBlock2");

} // namespace

// Answers static objects, which the caller must not delete; a form other than the two gives null.
ClassDesc* GetParamBlockClassDesc(SClass_ID form)
{
    if (form == PARAMETER_BLOCK_CLASS_ID)
        return &s_blockClass;
    if (form == PARAMETER_BLOCK2_CLASS_ID)
        return &s_block2Class;
    return nullptr;
}
