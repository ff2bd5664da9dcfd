#include <viewport/SavedViews.h>

#include <viewport/DefaultViews.h>
#include <viewport/ViewChanges.h>
#include <viewport/ViewUndo.h>
#include <viewport/ViewZoom.h>

#include <services/ModeServices.h>
#include <services/Viewport.h>
#include <services/ViewportServices.h>

namespace {

constexpr int kRestoreViewUndoName = 20450;
constexpr int kSavableNoRecordType = 10;
constexpr int kLastHostedViewType = 15;
// The field of view of a perspective view.
constexpr int kFovWord = 2;

} // namespace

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
    return CanSave(vp) && vp.viewType >= 0 && vp.viewType < kSavedViewCount && m_records[vp.viewType].valid;
}

bool SavedViews::Restore(Viewport& vp) const
{
    if (!Has(vp))
        return false;
    const SavedViewRecord& r = m_records[vp.viewType];
    RecordViewUndo(vp, kViewUndoBefore, 0);
    vp.perspective = r.orthographic ? 0 : 1;
    if (!r.orthographic) {
        SetPerspUserView(vp, r.tm, r.zoomOrFov, 0.0f);
    } else {
        SetFixedView(vp, r.viewType, 0);
        vp.SetViewportTM(r.tm);
        SetViewportZoom(vp, r.zoomOrFov, nullptr);
    }
    SetViewportFocalDistance(vp, r.focalDistance);
    // FIXME: a focus offset read from a scene file moves the focus once the
    // file keeps saved views.
    vp.ViewChanged();
    ResetNodeDisplayCaches();
    InvalidateViewport(&vp, 0);
    CheckBkgEnvironmentChange(&vp);
    RecordViewUndo(vp, kViewUndoAfter, kRestoreViewUndoName);
    return true;
}

void SavedViews::Invalidate()
{
    for (SavedViewRecord& r : m_records)
        r.valid = 0;
}
