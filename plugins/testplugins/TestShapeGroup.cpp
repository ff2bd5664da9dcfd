/*
 * Presents a row of parallel lines as one object in which at most one line is marked as chosen.
 * The lines run along x and are spaced in y, and the bounding boxes, contained matrices and
 * drawing all work from the same constants, so they must change together. Display and HitTest
 * share Draw, so what can be picked is what is shown.
 */
#include "TestShapeGroup.h"

#include "TestClasses.h"

#include <orvane/INode.h>
#include <orvane/interact/ViewExp.h>

#include <drawsy/GraphicsWindow.h>
#include <drawsy/HitRegion.h>

namespace {

// How far from a line, in pixels, a point still hits it.
constexpr int kPickEpsilon = 4;

Matrix3 ObjectTM(TimeValue t, INode* node)
{
    return node ? node->GetObjectTM(t) : Matrix3();
}

Box3 LinesBox()
{
    // The lines have one gap fewer than their number: three lines at a spacing of 5 would lie at y
    // = 0, 5 and 10.
    return Box3(Point3(0.0f, 0.0f, 0.0f),
                Point3(kTestShapeGroupLength, kTestShapeGroupSpacing * (kTestShapeGroupLines - 1), 0.0f));
}

} // namespace

Class_ID TestShapeGroup::ClassID()
{
    return TEST_SHAPE_GROUP_CLASS;
}

RefTargetHandle TestShapeGroup::Clone(RemapDir& remap)
{
    auto* copy = new TestShapeGroup(m_chosen);
    BaseClone(this, copy, remap);
    return copy;
}

BitArray TestShapeGroup::ContainedShapeSelection()
{
    BitArray selection(kTestShapeGroupLines);
    // A choice out of range sets no bit, which lets m_chosen stand for no choice at all.
    if (m_chosen >= 0 && m_chosen < kTestShapeGroupLines)
        selection.Set(m_chosen);
    return selection;
}

void TestShapeGroup::GetContainedShapeMatrix(TimeValue, int index, Matrix3& tm)
{
    // An index out of range leaves the caller's matrix as it was; otherwise the offset is the y at
    // which Draw puts that line.
    if (index >= 0 && index < kTestShapeGroupLines)
        tm.SetTrans(Point3(0.0f, kTestShapeGroupSpacing * index, 0.0f));
}

void TestShapeGroup::GetLocalBoundBox(TimeValue, INode*, ViewExp*, Box3& box)
{
    box = LinesBox();
}

void TestShapeGroup::GetWorldBoundBox(TimeValue t, INode* node, ViewExp*, Box3& box)
{
    box = LinesBox() * ObjectTM(t, node);
}

void TestShapeGroup::GetDeformBBox(TimeValue, Box3& box, Matrix3* tm, BOOL)
{
    box = tm ? LinesBox() * (*tm) : LinesBox();
}

void TestShapeGroup::Draw(TimeValue t, INode* node, ViewExp* vpt)
{
    // The view and its window must not be null here; both callers check them first.
    GraphicsWindow* gw = vpt->getGW();
    gw->setTransform(ObjectTM(t, node));
    for (int i = 0; i < kTestShapeGroupLines; ++i) {
        const float y = kTestShapeGroupSpacing * i;
        Point3 pts[2] = {Point3(0.0f, y, 0.0f), Point3(kTestShapeGroupLength, y, 0.0f)};
        gw->polyline(2, pts, nullptr, 0, nullptr);
    }
}

int TestShapeGroup::Display(TimeValue t, INode* node, ViewExp* vpt, int)
{
    if (vpt && vpt->getGW())
        Draw(t, node, vpt);
    return 0;
}

int TestShapeGroup::HitTest(TimeValue t, INode* node, int type, int crossing, int, IPoint2* p, ViewExp* vpt)
{
    GraphicsWindow* gw = vpt ? vpt->getGW() : nullptr;
    if (!gw || !p)
        return 0;
    HitRegion region;
    MakeHitRegion(region, type, crossing, kPickEpsilon, p);
    const DWORD saved = gw->getRndLimits();
    gw->setRndLimits(saved | kGWPickMode);
    gw->setHitRegion(&region);
    // Cleared before drawing, so that the code read afterwards comes from these lines and not from
    // an earlier test. It covers the group as a whole and does not tell which line was hit.
    gw->clearHitCode();
    Draw(t, node, vpt);
    const int hit = gw->checkHitCode();
    // Pick mode was added to the window's own limits, so they are put back before returning, or
    // later drawing would still be in pick mode.
    gw->setRndLimits(saved);
    return hit;
}
