#include <viewport/ViewUndo.h>

#include <viewport/DefaultViews.h>
#include <viewport/NodeViews.h>
#include <viewport/ViewChanges.h>
#include <viewport/ViewPanel.h>
#include <viewport/ViewZoom.h>
#include <viewport/ViewportSubsystem.h>

#include <services/ModeServices.h>
#include <services/ViewportBackground.h>
#include <services/ViewportServices.h>

#include <revoka/UndoManager.h>

#include <map>

namespace {

static_assert(std::is_trivially_copyable<ViewSnapshot>::value, "the undo manager copies snapshots byte for byte");

// The before snapshot of each viewport (by serial) between the two phases.
std::map<int, ViewSnapshot>& PendingSnapshots()
{
    static std::map<int, ViewSnapshot> s_pending;
    return s_pending;
}

// The viewport a hold is on (see ViewUndoHold).
Viewport*& HeldViewport()
{
    static Viewport* s_held = nullptr;
    return s_held;
}

ViewSnapshot TakeSnapshot(Viewport& vp)
{
    ViewSnapshot s = {};
    s.viewport = &vp;
    s.orthographic = vp.IsPerspective() ? 0 : 1;
    s.viewType = vp.GetViewType();
    s.tm = vp.worldToView;
    s.panOffset = vp.panOffset;
    s.fovOrZoom = vp.IsPerspective() ? vp.projWords[2] : vp.zoom;
    s.focalDist = vp.focalDist;
    s.serial = vp.GetViewportSerial();
    for (int i = 0; i < 3; ++i)
        s.bkgOffsets[i] = vp.background->offsets[i];
    s.bkgScale = vp.background->scalePerZoom;
    s.clipFractions[0] = vp.nearClipFraction;
    s.clipFractions[1] = vp.farClipFraction;
    return s;
}

// The viewport the snapshot was taken from: the panel's record with its
// serial, else the recorded one.
Viewport& SnapshotViewport(const ViewSnapshot& s)
{
    if (s.viewport->GetViewportSerial() == s.serial)
        return *s.viewport;
    if (ViewPanel* panel = GetViewPanel())
        for (int i = 0; i < kViewportSlotCount; ++i)
            if (Viewport* vp = panel->GetViewport(i); vp && vp->GetViewportSerial() == s.serial)
                return *vp;
    return *s.viewport;
}

void RestoreViewUndoStep(void* data, int)
{
    RestoreViewSnapshot(*static_cast<const ViewSnapshot*>(data));
}

} // namespace

ViewUndoHold::ViewUndoHold(Viewport& vp) : m_previous(HeldViewport())
{
    HeldViewport() = &vp;
}

ViewUndoHold::~ViewUndoHold()
{
    HeldViewport() = m_previous;
}

void ClearViewUndo(Viewport& vp)
{
    if (vp.viewUndo && &vp != HeldViewport())
        vp.viewUndo->reset();
}

void RecordViewUndo(Viewport& vp, int phase, int arg)
{
    if (&vp == HeldViewport())
        return;
    if (phase == kViewUndoBefore) {
        PendingSnapshots()[vp.GetViewportSerial()] = TakeSnapshot(vp);
        return;
    }
    if (phase != kViewUndoAfter || !vp.viewUndo)
        return;
    auto pending = PendingSnapshots().find(vp.GetViewportSerial());
    if (pending == PendingSnapshots().end())
        return;
    const ViewSnapshot before = pending->second;
    PendingSnapshots().erase(pending);
    const ViewSnapshot after = TakeSnapshot(vp);
    vp.viewUndo->addOp(RestoreViewUndoStep, sizeof before, &before, RestoreViewUndoStep, sizeof after, &after, arg);
}

int RestoreViewSnapshot(const ViewSnapshot& snapshot)
{
    const ViewSnapshot s = snapshot;
    Viewport& vp = SnapshotViewport(s);
    // The step runs inside its own manager: letting go of a node view
    // here must not empty that manager.
    ViewUndoHold hold(vp);
    vp.perspective = s.orthographic ? 0 : 1;
    if (s.viewType == kViewGrid || s.viewType == kViewShape) {
        // The view is taken from the grid or shape again (its holder may
        // have let go of it since).  Its fit pans too: the saved pan
        // offset already holds that pan, so it is not added twice.
        if (s.viewType == kViewGrid)
            RestoreGridView(vp);
        else
            RestoreShapeView(vp);
        vp.panOffset = Point3(0.0f, 0.0f, 0.0f);
        SetViewportZoom(vp, s.fovOrZoom, nullptr);
    } else if (s.orthographic) {
        SetFixedView(vp, s.viewType, 0);
        vp.SetViewportTM(s.tm);
        SetViewportZoom(vp, s.fovOrZoom, nullptr);
    } else {
        SetPerspUserView(vp, s.tm, s.fovOrZoom, 0.0f);
    }
    SetViewportFocalDistance(vp, s.focalDist);
    vp.panOffset = vp.panOffset + s.panOffset;
    vp.ViewChanged();
    for (int i = 0; i < 3; ++i)
        vp.background->offsets[i] = s.bkgOffsets[i];
    vp.background->scalePerZoom = s.bkgScale;
    ResetNodeDisplayCaches();
    InvalidateViewport(&vp, 0);
    CheckBkgEnvironmentChange(&vp);
    vp.nearClipFraction = s.clipFractions[0];
    vp.farClipFraction = s.clipFractions[1];
    return 1;
}
