// The IK sub-panel's Bind mode: the selection's rubber bands follow the
// cursor, and a release over a node that is not selected binds the
// selection to it.
#include <cmdpanel/intern/HierarchyIKBind.h>

#include <cmdpanel/intern/HierarchyTask.h>
#include <cmdpanel/intern/TaskHeader.h>
#include <services/ModeServices.h>
#include <services/Viewport.h>
#include <services/ViewportServices.h>

#include <scene/BaseNode.h>
#include <scene/Scene.h>
#include <scene/SceneServices.h>

#include <drawsy/GraphicsWindow.h>
#include <lexari/ResourceManager.h>
#include <orvane/CoreInterface.h>
#include <orvane/INode.h>
#include <orvane/Interface.h>
#include <orvane/controls/ControlIds.h>
#include <orvane/interact/ViewExp.h>
#include <tessal/IPoint3.h>

namespace {

constexpr int kBindCursorId = 121;
constexpr int kBindCursorModule = 3;
constexpr int kBindNumPoints = 2;
constexpr int kBindAllViewports = 0xff;
constexpr BYTE kBindSceneRedrawAll = 255;
constexpr int kBindRedrawAll = 2;

HCURSOR BindCursor()
{
    static HCURSOR cursor = nullptr;
    if (!cursor)
        cursor = getResMgr()->getCursor(kBindCursorId, getResMgr()->getHInst(kBindCursorModule));
    return cursor ? cursor : LoadCursor(nullptr, IDC_ARROW);
}

bool BindScreenPlace(Viewport* vp, INode* node, TimeValue t, IPoint2& out)
{
    if (!vp || !vp->gw)
        return false;
    vp->gw->setTransform(Matrix3());
    const Point3 origin = node->GetNodeTM(t).GetTrans();
    IPoint3 p;
    vp->gw->wTransPoint(&origin, &p);
    out = IPoint2(p.x, p.y);
    return true;
}

} // namespace

MouseCallBack* IKBindMode::MouseProc(int* numPoints)
{
    *numPoints = kBindNumPoints;
    return &m_proc;
}

void IKBindMode::EnterMode()
{
    SendDlgItemMessageA(m_panel->ParamsPage(), ik_ids::kBindButton, CC_COMMAND, CC_CMD_SET_STATE, TRUE);
}

void IKBindMode::ExitMode()
{
    SendDlgItemMessageA(m_panel->ParamsPage(), ik_ids::kBindButton, CC_COMMAND, CC_CMD_SET_STATE, FALSE);
}

// Drawing twice at one point erases.
void IKBindMouseProc::DrawBands(HWND hwnd)
{
    Viewport* vp = GetActiveViewport();
    const TimeValue t = CmdGetTime();
    Tab<INode*> nodes = TaskHeader::SelectedNodes();
    for (int i = 0; i < nodes.Count(); ++i) {
        IPoint2 from;
        if (!nodes[i] || !BindScreenPlace(vp, nodes[i], t, from))
            continue;
        const IPoint2 line[2] = {from, m_last};
        XORDottedPolyline(hwnd, 2, line);
    }
}

INode* IKBindMouseProc::PickAt(HWND hwnd, const IPoint2& m)
{
    Interface* core = GetCOREInterface();
    return core ? core->PickNode(hwnd, m, nullptr) : nullptr;
}

int IKBindMouseProc::proc(HWND hwnd, int msg, int point, int, IPoint2 m)
{
    switch (msg) {
    case MOUSE_ABORT:
        if (m_drawn)
            DrawBands(hwnd);
        m_drawn = false;
        return 0;
    case MOUSE_POINT:
        if (point == 0) {
            m_last = m;
            DrawBands(hwnd);
            m_drawn = true;
            return 1;
        }
        if (m_drawn)
            DrawBands(hwnd);
        m_drawn = false;
        Release(PickAt(hwnd, m));
        return 0;
    case MOUSE_MOVE: {
        if (m_drawn)
            DrawBands(hwnd);
        m_last = m;
        DrawBands(hwnd);
        m_drawn = true;
        INode* hit = PickAt(hwnd, m);
        SetCursor(hit && !hit->Selected() ? BindCursor() : LoadCursor(nullptr, IDC_ARROW));
        return 1;
    }
    case MOUSE_RIGHTCLICK:
        ModeStackSetStd(MODE_ID_MOVE);
        return 0;
    default:
        return 1;
    }
}

void IKBindMouseProc::Release(INode* hit)
{
    if (!hit || hit->Selected())
        return;
    const TimeValue t = CmdGetTime();
    Tab<INode*> flashed;
    flashed.Append(1, &hit);
    CmdFlashNodes(t, flashed);
    m_panel->BindIKFollowObject(hit);
    if (BaseNode* base = dynamic_cast<BaseNode*>(hit))
        base->InvalidateNodeRect(t, FALSE, kBindAllViewports);
    if (Scene* scene = GetScene())
        scene->redrawFlags = kBindSceneRedrawAll;
    RedrawViews(t, kBindRedrawAll);
}
