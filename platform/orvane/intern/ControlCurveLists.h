// A key controller's ease and multiplier curves and its out-of-range
// types, kept beside its keys.
//
// The curves are float controllers the controller references, eases first
// and multiplier curves after them; its sub-animatables number them the
// same way.  One curve may be shared by many controllers.  The lists'
// shape (which slots exist, which are enabled) is undoable; the slots
// themselves change through the core's reference records.
//
// Chunks written beside the key chunk, each only when it differs from what
// a file without it means (no curves, constant ends); little-endian,
// fixed-size fields:
//   0x5710 out-of-range types: u32 before, u32 after (each 1-7)
//   0x5720 curve lists: u32 ease count, u32 multiplier count, then one
//          u32 per curve, eases first: 1 enabled, 0 disabled
// The scene writer stores the references themselves, after this load has
// made their slots.
#pragma once

#include <orvane/ChunkIO.h>
#include <orvane/Control.h>

#include <vector>

namespace orvane {

constexpr USHORT kOutOfRangeChunk = 0x5710;
constexpr USHORT kCurveListsChunk = 0x5720;
// More curves than any user would stack: a damaged count is refused
// before slots are made for it.
constexpr DWORD kMaxCurvesPerList = 1024;

class ControlCurveLists {
  public:
    struct Entry {
        Control* curve = nullptr;
        bool enabled = true;
    };
    struct Shape {
        std::vector<Entry> ease, mult;
    };

    explicit ControlCurveLists(ReferenceMaker* owner) : m_owner(owner) {}

    // ---- reference slots: eases, then multiplier curves ----
    int Count() const { return static_cast<int>(m_shape.ease.size() + m_shape.mult.size()); }
    Control* Get(int slot) const;
    // The raw slot store the owner's SetReference makes; only float
    // controllers fit.
    void Set(int slot, RefTargetHandle target);
    CStr Name(int slot) const;

    int NumEase() const { return static_cast<int>(m_shape.ease.size()); }
    int NumMult() const { return static_cast<int>(m_shape.mult.size()); }
    void Append(bool ease, Control* curve);
    void Delete(bool ease, int i);
    void Enable(bool ease, int i, bool on);
    bool Enabled(bool ease, int i) const;

    // The time the keys are read at once every enabled ease curve has
    // reshaped `t`, in list order, and the product of the enabled
    // multiplier curves at `t`.
    TimeValue EasedTime(TimeValue t, Interval& valid) const;
    float Multiplier(TimeValue t, Interval& valid) const;
    bool HasMultipliers() const;

    int GetORT(int side) const;
    void SetORT(int ort, int side);

    // Writes the chunks that differ from their absence.
    IOResult Save(ISave* isave) const;
    // Takes one of the two chunks; false for a damaged one.  Other ids
    // are not its own and are left alone.
    bool TakeChunk(USHORT id, const std::vector<BYTE>& body);
    static bool IsOwnChunk(USHORT id) { return id == kOutOfRangeChunk || id == kCurveListsChunk; }

    // The clone's lists: the same types, each curve cloned through `remap`
    // (a curve shared by the originals stays shared by the clones).
    void CloneInto(ControlCurveLists& to, RemapDir& remap) const;

    // Core use: the shape as a restore record swaps it.
    Shape& RawShape() { return m_shape; }

  private:
    std::vector<Entry>& List(bool ease) { return ease ? m_shape.ease : m_shape.mult; }
    const std::vector<Entry>& List(bool ease) const { return ease ? m_shape.ease : m_shape.mult; }
    int SlotOf(bool ease, int i) const { return ease ? i : NumEase() + i; }
    void HoldShape();

    ReferenceMaker* m_owner;
    Shape m_shape;
    int m_ort[2] = {ORT_CONSTANT, ORT_CONSTANT};
};

} // namespace orvane
