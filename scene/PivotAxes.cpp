// The pivot axes a selected node shows while the Hierarchy task edits
// pivots: for each axis a shaft, an arrowhead with its square base, a
// corner towards the next axis and a diamond beyond the tip.
#include <scene/LinkDisplay.h>

#include <scene/BaseNode.h>
#include <services/CmdPanelServices.h>
#include <services/Viewport.h>
#include <services/ViewExpAdapter.h>

#include <drawsy/GraphicsWindow.h>
#include <drawsy/HitRegion.h>
#include <orvane/interact/ViewExp.h>

namespace {

// The glyph's unit is this share of the size; an axis is 20 units long,
// its arrowhead takes the last 0.3 of it and is 2.5 units wide, the corner
// stands 0.3 of the length out and the diamond sits at 1.2 lengths.
constexpr float kPivotUnit = 0.008f;
constexpr float kPivotAxisUnits = 20.0f;
constexpr float kPivotHeadShare = 0.3f;
constexpr float kPivotHeadUnits = 2.5f;
constexpr float kPivotLabelShare = 1.2f;
constexpr DWORD kPivotLimits = kGWWireframe | kGWBackface;
constexpr int kPivotHitEpsilon = 4;
const Point3 kPivotAxisColours[3] = {Point3(0.8f, 0.3f, 0.3f), Point3(0.3f, 0.8f, 0.3f), Point3(0.3f, 0.3f, 0.8f)};

// A point of axis k's glyph from its coordinates along the axis (a), the
// next axis (b) and the one after (c).
Point3 OnAxis(int k, float a, float b, float c)
{
    Point3 p(0.0f, 0.0f, 0.0f);
    p[k] = a;
    p[(k + 1) % 3] = b;
    p[(k + 2) % 3] = c;
    return p;
}

// The glyph of axis k in the node's frame: four three-point lines, then
// two closed four-point outlines.
struct AxisGlyph {
    Point3 lines[4][3];
    Point3 outlines[2][4];
};

AxisGlyph MakeAxisGlyph(int k, float size)
{
    const float unit = kPivotUnit * size;
    const float length = kPivotAxisUnits * unit;
    const float head = length * (1.0f - kPivotHeadShare);
    const float w = kPivotHeadUnits * unit;
    const float corner = kPivotHeadShare * length;
    const float label = kPivotLabelShare * length;
    AxisGlyph g;
    const Point3 tip = OnAxis(k, length, 0.0f, 0.0f);
    g.lines[0][0] = OnAxis(k, 0.0f, 0.0f, 0.0f);
    g.lines[0][1] = OnAxis(k, length / 2.0f, 0.0f, 0.0f);
    g.lines[0][2] = tip;
    g.lines[1][0] = OnAxis(k, head, w, 0.0f);
    g.lines[1][1] = tip;
    g.lines[1][2] = OnAxis(k, head, -w, 0.0f);
    g.lines[2][0] = OnAxis(k, head, 0.0f, w);
    g.lines[2][1] = tip;
    g.lines[2][2] = OnAxis(k, head, 0.0f, -w);
    g.lines[3][0] = OnAxis(k, corner, 0.0f, 0.0f);
    g.lines[3][1] = OnAxis(k, corner, corner, 0.0f);
    g.lines[3][2] = OnAxis(k, 0.0f, corner, 0.0f);
    const float square[4][2] = {{w, w}, {-w, w}, {-w, -w}, {w, -w}};
    for (int i = 0; i < 4; ++i)
        g.outlines[0][i] = OnAxis(k, head, square[i][0], square[i][1]);
    g.outlines[1][0] = OnAxis(k, label - w, 0.0f, 0.0f);
    g.outlines[1][1] = OnAxis(k, label, w, 0.0f);
    g.outlines[1][2] = OnAxis(k, label + w, 0.0f, 0.0f);
    g.outlines[1][3] = OnAxis(k, label, -w, 0.0f);
    return g;
}

Matrix3 WithoutScale(const Matrix3& tm)
{
    Matrix3 unit = tm;
    for (int i = 0; i < 3; ++i)
        unit.SetRow(i, tm.GetRow(i).Normalize());
    return unit;
}

// Each glyph point in world space, in drawing order.
template <class Visit> void ForEachGlyph(float size, const Matrix3& nodeTM, Visit visit)
{
    const Matrix3 frame = WithoutScale(nodeTM);
    for (int k = 0; k < 3; ++k) {
        AxisGlyph g = MakeAxisGlyph(k, size);
        for (auto& line : g.lines)
            for (Point3& p : line)
                p = p * frame;
        for (auto& outline : g.outlines)
            for (Point3& p : outline)
                p = p * frame;
        visit(k, g);
    }
}

bool ShowsPivotAxes(BaseNode* node, Viewport* vp)
{
    return node && vp && vp->enabled && node->IsSelectedNode() && IsPivotEditActive();
}

} // namespace

void DrawPivotAxes(GraphicsWindow* gw, float size, const Matrix3& nodeTM)
{
    ForEachGlyph(size, nodeTM, [gw](int k, AxisGlyph& g) {
        const Point3& c = kPivotAxisColours[k];
        gw->setColor(kGWColorLine, c.x, c.y, c.z);
        for (auto& line : g.lines)
            gw->polyline(3, line, nullptr, 0, nullptr);
        for (auto& outline : g.outlines)
            gw->polyline(4, outline, nullptr, 1, nullptr);
    });
}

void DisplayPivotAxes(BaseNode* node, TimeValue t, ViewExp* vpt)
{
    Viewport* vp = vpt ? ViewportOfViewExp(vpt) : nullptr;
    GraphicsWindow* gw = vpt ? vpt->getGW() : nullptr;
    if (!gw || !ShowsPivotAxes(node, vp))
        return;
    const DWORD saved = gw->getRndLimits();
    gw->setRndLimits(kPivotLimits);
    gw->setTransform(Matrix3());
    const Matrix3 nodeTM = node->GetNodeTMCachedValid(t, nullptr);
    DrawPivotAxes(gw, NodeDisplaySize(vp, nodeTM.GetTrans()), nodeTM);
    gw->setRndLimits(saved);
}

int HitTestPivotAxes(BaseNode* node, TimeValue t, ViewExp* vpt, int type, int crossing, const IPoint2* p)
{
    Viewport* vp = vpt ? ViewportOfViewExp(vpt) : nullptr;
    GraphicsWindow* gw = vpt ? vpt->getGW() : nullptr;
    if (!gw || !p || !ShowsPivotAxes(node, vp))
        return 0;
    const DWORD saved = gw->getRndLimits();
    HitRegion region;
    MakeHitRegion(region, type, crossing, kPivotHitEpsilon, const_cast<IPoint2*>(p));
    gw->setHitRegion(&region);
    gw->setRndLimits((kPivotLimits & ~kGWLit) | kGWPickMode);
    gw->clearHitCode();
    gw->setTransform(Matrix3());
    const Matrix3 nodeTM = node->GetNodeTMCachedValid(t, nullptr);
    DrawPivotAxes(gw, NodeDisplaySize(vp, nodeTM.GetTrans()), nodeTM);
    const int hit = gw->checkHitCode();
    gw->setRndLimits(saved);
    return hit;
}

void PivotAxesBox(BaseNode* node, TimeValue t, Viewport* vp, Box3& box)
{
    if (!ShowsPivotAxes(node, vp))
        return;
    const Matrix3 nodeTM = node->GetNodeTMCachedValid(t, nullptr);
    ForEachGlyph(NodeDisplaySize(vp, nodeTM.GetTrans()), nodeTM, [&box](int, AxisGlyph& g) {
        for (auto& line : g.lines)
            for (const Point3& p : line)
                box += p;
        for (auto& outline : g.outlines)
            for (const Point3& p : outline)
                box += p;
    });
}
