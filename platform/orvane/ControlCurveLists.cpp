/*
 * Keeps a controller's ease and multiplier curves in two ordered lists, with its out-of-range type
 * for each side. The lists share one run of slots, ease curves first, and Append and Delete fill
 * and empty those slots through the owner's ReplaceReference. Append, Delete and Enable put an
 * undo record while a hold is open and tell the owner's dependents of the change. EasedTime chains
 * the enabled ease curves, while Multiplier takes the product of the enabled multiplier curves.
 */
#include "intern/ControlCurveLists.h"

#include <orvane/Hold.h>
#include <orvane/RefKind.h>

#include "builtin/intern/Bytes.h"

namespace orvane {

namespace {

// The lists' shape before and after one change.  The curves' slots are
// the reference records' business: on undo this record runs after the
// slot's record (put later, undone first) and before it on redo, so a slot
// always exists while its record fills or empties it.
class CurveShapeRestore : public RestoreObj {
  public:
    CurveShapeRestore(ReferenceMaker* owner, ControlCurveLists* lists)
        : m_owner(owner), m_lists(lists), m_undo(lists->RawShape())
    {
    }
    void Restore(int isUndo) override
    {
        // The record is put before its change, so the changed shape can be captured only here,
        // just before the old one goes back.
        if (isUndo)
            m_redo = m_lists->RawShape();
        m_lists->RawShape() = m_undo;
        Changed();
    }
    void Redo() override
    {
        m_lists->RawShape() = m_redo;
        Changed();
    }

  private:
    void Changed()
    {
        if (m_owner->IsRefTarget())
            static_cast<ReferenceTarget*>(m_owner)->NotifyDependents(FOREVER, PART_ALL,
                                                                     REFMSG_SUBANIM_STRUCTURE_CHANGED);
    }

    ReferenceMaker* m_owner;
    ControlCurveLists* m_lists;
    ControlCurveLists::Shape m_undo, m_redo;
};

bool ValidSide(int side)
{
    return side == ORT_BEFORE || side == ORT_AFTER;
}

bool ValidOrt(DWORD ort)
{
    // The unsigned comparison also turns away negative types cast by SetORT: -1 becomes
    // 4294967295, far above 7.
    return ort >= DWORD(ORT_CONSTANT) && ort <= DWORD(ORT_RELATIVE_REPEAT);
}

} // namespace

Control* ControlCurveLists::Get(int slot) const
{
    if (slot >= 0 && slot < NumEase())
        return m_shape.ease[slot].curve;
    // With two ease curves and one multiplier, slots 0 and 1 are ease curves, slot 2 gives mult[0]
    // and slot 3 yields null. Adding an ease curve moves each multiplier up one slot.
    if (slot >= NumEase() && slot < Count())
        return m_shape.mult[slot - NumEase()].curve;
    return nullptr;
}

void ControlCurveLists::Set(int slot, RefTargetHandle target)
{
    if (slot >= 0 && slot < NumEase())
        StoreRefOfKind(m_shape.ease[slot].curve, target, CTRL_FLOAT_CLASS_ID);
    else if (slot >= NumEase() && slot < Count())
        StoreRefOfKind(m_shape.mult[slot - NumEase()].curve, target, CTRL_FLOAT_CLASS_ID);
}

CStr ControlCurveLists::Name(int slot) const
{
    if (slot >= 0 && slot < NumEase())
        return CStr("Ease Curve");
    if (slot >= NumEase() && slot < Count())
        return CStr("Multiplier Curve");
    return CStr();
}

void ControlCurveLists::HoldShape()
{
    if (theHold.Holding())
        theHold.Put(new CurveShapeRestore(m_owner, this));
}

void ControlCurveLists::Append(bool ease, Control* curve)
{
    if (!curve || curve->SuperClassID() != CTRL_FLOAT_CLASS_ID)
        return;
    HoldShape();
    std::vector<Entry>& list = List(ease);
    // The new entry must exist before ReplaceReference is called, as Set ignores a slot outside
    // the lists.
    list.push_back(Entry());
    const int slot = SlotOf(ease, static_cast<int>(list.size()) - 1);
    if (m_owner->ReplaceReference(slot, curve) == FALSE) {
        // A curve that would close a loop is refused; the slot goes again.
        list.pop_back();
        return;
    }
    if (m_owner->IsRefTarget())
        static_cast<ReferenceTarget*>(m_owner)->NotifyDependents(FOREVER, PART_ALL, REFMSG_SUBANIM_STRUCTURE_CHANGED);
}

void ControlCurveLists::Delete(bool ease, int i)
{
    std::vector<Entry>& list = List(ease);
    if (i < 0 || i >= static_cast<int>(list.size()))
        return;
    // Another controller sharing the curve keeps its reference.
    m_owner->ReplaceReference(SlotOf(ease, i), nullptr, TRUE);
    // Taken after the slot is emptied, unlike in Append: undo runs this record first, which brings
    // the entry back without its curve, and the reference record then refills the slot. Redo
    // empties the slot before the entry goes.
    HoldShape();
    list.erase(list.begin() + i);
    if (m_owner->IsRefTarget())
        static_cast<ReferenceTarget*>(m_owner)->NotifyDependents(FOREVER, PART_ALL, REFMSG_SUBANIM_STRUCTURE_CHANGED);
}

void ControlCurveLists::Enable(bool ease, int i, bool on)
{
    std::vector<Entry>& list = List(ease);
    if (i < 0 || i >= static_cast<int>(list.size()) || list[i].enabled == on)
        return;
    HoldShape();
    list[i].enabled = on;
    if (m_owner->IsRefTarget())
        static_cast<ReferenceTarget*>(m_owner)->NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
}

bool ControlCurveLists::Enabled(bool ease, int i) const
{
    const std::vector<Entry>& list = List(ease);
    return i >= 0 && i < static_cast<int>(list.size()) && list[i].enabled;
}

TimeValue ControlCurveLists::EasedTime(TimeValue t, Interval& valid) const
{
    // Each curve is read at the time the previous one produced, so the order of the list affects
    // the result.
    for (const Entry& e : m_shape.ease) {
        if (!e.curve || !e.enabled)
            continue;
        float eased = static_cast<float>(t);
        e.curve->GetValue(t, &eased, valid, CTRL_ABSOLUTE);
        // Rounds half away from zero, since the cast alone truncates: 99.6 becomes 100.1 and then
        // 100, and -2.5 becomes -3.
        t = static_cast<TimeValue>(eased + (eased < 0.0f ? -0.5f : 0.5f));
        valid &= Interval(t, t);
    }
    return t;
}

bool ControlCurveLists::HasMultipliers() const
{
    for (const Entry& e : m_shape.mult) {
        if (e.curve && e.enabled)
            return true;
    }
    return false;
}

float ControlCurveLists::Multiplier(TimeValue t, Interval& valid) const
{
    float product = 1.0f;
    for (const Entry& e : m_shape.mult) {
        if (!e.curve || !e.enabled)
            continue;
        float factor = 1.0f;
        e.curve->GetValue(t, &factor, valid, CTRL_ABSOLUTE);
        product *= factor;
    }
    return product;
}

int ControlCurveLists::GetORT(int side) const
{
    return ValidSide(side) ? m_ort[side - ORT_BEFORE] : ORT_CONSTANT;
}

void ControlCurveLists::SetORT(int ort, int side)
{
    if (!ValidSide(side) || !ValidOrt(static_cast<DWORD>(ort)))
        return;
    m_ort[side - ORT_BEFORE] = ort;
    if (m_owner->IsRefTarget())
        static_cast<ReferenceTarget*>(m_owner)->NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
}

IOResult ControlCurveLists::Save(ISave* isave) const
{
    // Two constant sides write no chunk, so a load that meets none keeps whatever m_ort already
    // holds.
    if (m_ort[0] != ORT_CONSTANT || m_ort[1] != ORT_CONSTANT) {
        ByteWriter ort;
        ort.U32(static_cast<DWORD>(m_ort[0]));
        ort.U32(static_cast<DWORD>(m_ort[1]));
        if (WriteBytesChunk(isave, kOutOfRangeChunk, ort) != IO_OK)
            return IO_ERROR;
    }
    if (Count() == 0)
        return IO_OK;
    ByteWriter lists;
    lists.U32(static_cast<DWORD>(NumEase()));
    lists.U32(static_cast<DWORD>(NumMult()));
    // Flags only, ease curves first as in the slots; the curves themselves are not part of this
    // chunk.
    for (const std::vector<Entry>* list : {&m_shape.ease, &m_shape.mult}) {
        for (const Entry& e : *list)
            lists.U32(e.enabled ? 1 : 0);
    }
    return WriteBytesChunk(isave, kCurveListsChunk, lists);
}

bool ControlCurveLists::TakeChunk(USHORT id, const std::vector<BYTE>& body)
{
    ByteReader r(body);
    if (id == kOutOfRangeChunk) {
        const DWORD before = r.U32();
        const DWORD after = r.U32();
        if (!r.ok() || r.Left() != 0 || !ValidOrt(before) || !ValidOrt(after))
            return false;
        m_ort[0] = static_cast<int>(before);
        m_ort[1] = static_cast<int>(after);
        return true;
    }
    // An unknown chunk counts as success, so false means just a malformed body.
    if (id != kCurveListsChunk)
        return true;
    const DWORD eases = r.U32();
    const DWORD mults = r.U32();
    // The body must end exactly with the last flag: two ease curves and one multiplier need 3 * 4
    // = 12 bytes after the counts.
    if (!r.ok() || eases > kMaxCurvesPerList || mults > kMaxCurvesPerList || r.Left() != (eases + mults) * 4)
        return false;
    Shape loaded;
    for (DWORD i = 0; i < eases + mults; ++i) {
        Entry e;
        e.enabled = r.U32() != 0;
        (i < eases ? loaded.ease : loaded.mult).push_back(e);
    }
    // This replaces the curve pointers as well as the flags, so it has to run before the slots are
    // filled through Set.
    m_shape = loaded;
    return true;
}

void ControlCurveLists::CloneInto(ControlCurveLists& to, RemapDir& remap) const
{
    to.m_ort[0] = m_ort[0];
    to.m_ort[1] = m_ort[1];
    for (bool ease : {true, false}) {
        for (const Entry& e : List(ease)) {
            // A result that is null or no Control is left out, so the copy's lists can be shorter
            // and its slots numbered differently.
            auto* curve = dynamic_cast<Control*>(remap.CloneRef(e.curve));
            if (!curve)
                continue;
            to.Append(ease, curve);
            to.Enable(ease, to.List(ease).size() - 1, e.enabled);
        }
    }
}

} // namespace orvane
