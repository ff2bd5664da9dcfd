// AutoGrid: while it is on, a floating grid follows the surface under the
// cursor during creation, shown by an axis tripod after the scene.
#include <modes/GridManager.h>

#include <modes/SceneOps.h>

#include <services/CmdPanelServices.h>
#include <services/ModeServices.h>
#include <services/ViewExpAdapter.h>

#include <scene/AxisTripod.h>
#include <scene/Redraw.h>
#include <scene/SceneServices.h>

#include <orvane/interact/CommandMode.h>
#include <orvane/services/SceneDisplay.h>

namespace {

constexpr DWORD kFloatingTripodFlags = 0x3C00;
constexpr float kFloatingTripodSize = 25.0f;
constexpr int kPostSceneCallbacks = 1;

bool FloatingTripodHidden()
{
    const Matrix3& tm = TheGridManager().floatingTM;
    return tm.IsIdentity() || !MouseProcWantsAutoGrid();
}

class FloatingGridDisplay : public SceneDisplayCallback {
  public:
    int CallbackDisplay(TimeValue, ViewExp* vpt, int) override
    {
        if (FloatingTripodHidden())
            return 0;
        Viewport* vp = ViewportOfViewExp(vpt);
        if (!vp)
            return 0;
        DrawAxisTripodLabeled(vp, TheGridManager().floatingTM, kFloatingTripodFlags, kFloatingTripodSize);
        RECT rect;
        AxisTripodScreenRect(vp, TheGridManager().floatingTM, kFloatingTripodSize, rect);
        UnionRect(&m_damage, &m_damage, &rect);
        return 0;
    }
    void CallbackGetRect(TimeValue, ViewExp* vpt, RECT* rect) override
    {
        if (!rect)
            return;
        SetRectEmpty(rect);
        Viewport* vp = ViewportOfViewExp(vpt);
        if (!vp || FloatingTripodHidden())
            return;
        AxisTripodScreenRect(vp, TheGridManager().floatingTM, kFloatingTripodSize, *rect);
    }

  private:
    RECT m_damage{0, 0, 0, 0};
};
FloatingGridDisplay s_floatingDisplay;

} // namespace

BOOL MouseProcWantsAutoGrid()
{
    CommandMode* mode = ModeStackGetTop();
    if (!mode)
        return FALSE;
    int points = 0;
    MouseCallBack* proc = mode->MouseProc(&points);
    return proc && proc->SupportAutoGrid();
}

BOOL GridMgrToggleFloating()
{
    GridManager& m = TheGridManager();
    if (!(m.options & kGridOptFloating)) {
        AddSceneDisplayCallback(kPostSceneCallbacks, &s_floatingDisplay);
        m.options |= kGridOptFloating;
    } else {
        if (INode* floating = m.FloatingGrid()) {
            m.DeleteReference(kGridFloatingRef);
            DeleteSceneNode(floating, TRUE);
        }
        RemoveSceneDisplayCallback(kPostSceneCallbacks, &s_floatingDisplay);
        RedrawViews(CmdGetTime(), kRedrawKindForced);
        m.options &= ~kGridOptFloating;
    }
    UpdateCreateTypeButtons();
    return (m.options & kGridOptFloating) ? TRUE : FALSE;
}
