/*
 * Keeps one snapshot of a viewport per view type and can put it back later. Save copies the
 * projection kind, matrix, zoom or field of view and focal distance into the record indexed by the
 * viewport's type, and Restore applies that record between two undo marks. Both work on m_records,
 * where the valid flag decides whether Has, and through it Restore, finds anything. WriteBlock and
 * ReadBlock carry the same records to and from a fixed-size byte block.
 */
#include <viewport/SavedViews.h>

#include <viewport/DefaultViews.h>
#include <viewport/ViewChanges.h>
#include <viewport/ViewUndo.h>
#include <viewport/ViewZoom.h>

#include <services/ModeServices.h>
#include <services/Viewport.h>
#include <services/ViewportServices.h>

#include <cstring>

namespace {

constexpr int kRestoreViewUndoName = 20450;
constexpr int kSavableNoRecordType = 10;
constexpr int kLastHostedViewType = 15;
// The field of view of a perspective view.
constexpr int kFovWord = 2;

// Offsets of a record's fields in the file's block.
constexpr int kSavedOrthoOffset = 4;
constexpr int kSavedTypeOffset = 8;
constexpr int kSavedMatrixOffset = 12;
// The matrix takes 12 floats of 4 bytes from offset 12, so its flag word lands at 12 + 48 = 60.
constexpr int kSavedFlagsOffset = 60;
constexpr int kSavedFocusOffset = 64;
constexpr int kSavedZoomOffset = 76;
constexpr int kSavedFocalOffset = 80;
constexpr int kSavedValidOffset = 84;

// Copies bytes instead of casting the pointer, so the block needs no alignment. The argument's
// type sets how many bytes are written, so a field must be passed as the 4-byte int or float the
// layout expects.
template <typename T> void PutSavedField(BYTE* at, T value)
{
    std::memcpy(at, &value, sizeof value);
}

template <typename T> T TakeSavedField(const BYTE* at)
{
    T value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

} // namespace

// Refuses types 8, 9 and 11 to 15. A true result does not promise a record: types 10 and 16 pass
// here, yet Save ignores them.
bool SavedViews::CanSave(const Viewport& vp)
{
    return vp.viewType < kSavedViewCount || vp.viewType > kLastHostedViewType || vp.viewType == kSavableNoRecordType;
}

void SavedViews::Save(const Viewport& vp)
{
    if (vp.viewType < 0 || vp.viewType >= kSavedViewCount)
        return;
    SavedViewRecord& r = m_records[vp.viewType];
    r.viewType = vp.viewType;
    r.orthographic = vp.perspective ? 0 : 1;
    r.zoomOrFov = vp.perspective ? vp.projWords[kFovWord] : vp.zoom;
    r.tm = vp.worldToView;
    r.focalDistance = vp.focalDist;
    r.valid = 1;
}

bool SavedViews::Has(const Viewport& vp) const
{
    // The range tests stand before the array access, because CanSave also accepts types that have
    // no record.
    return CanSave(vp) && vp.viewType >= 0 && vp.viewType < kSavedViewCount && m_records[vp.viewType].valid;
}

bool SavedViews::Restore(Viewport& vp) const
{
    if (!Has(vp))
        return false;
    const SavedViewRecord& r = m_records[vp.viewType];
    // The "before" state has to be recorded ahead of the first change to the viewport, and after
    // the Has test, so that a failed restore leaves no half-finished undo step.
    RecordViewUndo(vp, kViewUndoBefore, 0);
    vp.perspective = r.orthographic ? 0 : 1;
    if (!r.orthographic) {
        SetPerspUserView(vp, r.tm, r.zoomOrFov, 0.0f);
    } else {
        // The saved matrix and zoom are applied after the switch to the fixed view, so the saved
        // values are the ones set last.
        SetFixedView(vp, r.viewType, 0);
        vp.SetViewportTM(r.tm);
        SetViewportZoom(vp, r.zoomOrFov, nullptr);
    }
    SetViewportFocalDistance(vp, r.focalDistance);
    vp.panOffset = vp.panOffset + r.focusOffset;
    vp.ViewChanged();
    ResetNodeDisplayCaches();
    InvalidateViewport(&vp, 0);
    CheckBkgEnvironmentChange(&vp);
    RecordViewUndo(vp, kViewUndoAfter, kRestoreViewUndoName);
    return true;
}

void SavedViews::Invalidate()
{
    // Clears just the flags; the other fields stay and are still written out by WriteBlock, with a
    // valid flag of 0.
    for (SavedViewRecord& r : m_records)
        r.valid = 0;
}

void SavedViews::WriteBlock(BYTE* block) const
{
    // The caller must supply 8 * 112 = 896 bytes. Clearing them first gives the bytes that no
    // field covers a defined value of 0.
    std::memset(block, 0, kSavedViewsBlockBytes);
    for (int i = 0; i < kSavedViewCount; ++i) {
        const SavedViewRecord& r = m_records[i];
        BYTE* at = block + i * kSavedViewBytes;
        PutSavedField(at + kSavedOrthoOffset, r.orthographic);
        PutSavedField(at + kSavedTypeOffset, r.viewType);
        // Rows go out as plain floats, so the block does not depend on how Matrix3 is laid out in
        // memory. Row 2, for example, starts at 12 + 2 * 12 = 36.
        for (int row = 0; row < 4; ++row) {
            const Point3 p = r.tm.GetRow(row);
            const float values[3] = {p.x, p.y, p.z};
            std::memcpy(at + kSavedMatrixOffset + row * sizeof values, values, sizeof values);
        }
        PutSavedField(at + kSavedFlagsOffset, r.tm.GetIdentFlags());
        PutSavedField(at + kSavedFocusOffset, r.focusOffset.x);
        PutSavedField(at + kSavedFocusOffset + 4, r.focusOffset.y);
        PutSavedField(at + kSavedFocusOffset + 8, r.focusOffset.z);
        PutSavedField(at + kSavedZoomOffset, r.zoomOrFov);
        PutSavedField(at + kSavedFocalOffset, r.focalDistance);
        PutSavedField(at + kSavedValidOffset, r.valid);
    }
}

void SavedViews::ReadBlock(const BYTE* block)
{
    for (int i = 0; i < kSavedViewCount; ++i) {
        SavedViewRecord& r = m_records[i];
        const BYTE* at = block + i * kSavedViewBytes;
        r.orthographic = TakeSavedField<int>(at + kSavedOrthoOffset);
        r.viewType = TakeSavedField<int>(at + kSavedTypeOffset);
        for (int row = 0; row < 4; ++row) {
            const BYTE* p = at + kSavedMatrixOffset + row * 3 * sizeof(float);
            r.tm.SetRow(row,
                        Point3(TakeSavedField<float>(p), TakeSavedField<float>(p + 4), TakeSavedField<float>(p + 8)));
        }
        // Has to follow the four SetRow calls, since the flags are worked out from the finished
        // rows; the stored flag word is not read.
        r.tm.ValidateFlags();
        r.focusOffset =
            Point3(TakeSavedField<float>(at + kSavedFocusOffset), TakeSavedField<float>(at + kSavedFocusOffset + 4),
                   TakeSavedField<float>(at + kSavedFocusOffset + 8));
        r.zoomOrFov = TakeSavedField<float>(at + kSavedZoomOffset);
        r.focalDistance = TakeSavedField<float>(at + kSavedFocalOffset);
        // A record kept under another type would restore that type's view
        // in this type's viewports: it counts as none.
        r.valid = TakeSavedField<int>(at + kSavedValidOffset) && r.viewType == i ? 1 : 0;
    }
}
