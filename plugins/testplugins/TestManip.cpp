/*
 * Lets a horizontal drag on a handle at a node's pivot resize a test box. HitTest logs a hit that
 * carries the manipulator, OnButtonDown records the start point and size, and OnMouseMove works
 * out each new size from those two, so the button press must come first. For undo, a restore
 * object goes into the hold before the size changes.
 */
#include "TestManip.h"

#include "TestBox.h"
#include "TestClasses.h"

#include <orvane/Hold.h>
#include <orvane/INode.h>
#include <orvane/interact/ViewExp.h>

#include <drawsy/GraphicsWindow.h>

#include <cstdlib>

namespace {

// The box's size before a drag, given back by undo.
class TestSizeRestore : public RestoreObj {
  public:
    TestSizeRestore(TestBox* box, float before) : m_box(box), m_before(before), m_after(before) {}
    void Restore(int) override
    {
        // The dragged size is not known when the object is put in the hold, so it is read here,
        // before undo overwrites it, for Redo to use.
        m_after = m_box->GetSize();
        m_box->SetSize(m_before);
    }
    void Redo() override { m_box->SetSize(m_after); }

  private:
    TestBox* m_box;
    float m_before;
    float m_after;
};

// The window point of the node's pivot; false without a graphics window.
bool PivotOnScreen(TimeValue t, INode* node, ViewExp* vpt, IPoint2& out)
{
    GraphicsWindow* gw = vpt ? vpt->getGW() : nullptr;
    if (!gw || !node)
        return false;
    gw->setTransform(node->GetObjectTM(t));
    Point3 pivot(0.0f, 0.0f, 0.0f);
    IPoint3 screen;
    gw->hTransPoint(&pivot, &screen);
    out = IPoint2(screen.x, screen.y);
    return true;
}

} // namespace

TestSizeManip::TestSizeManip(TestBox* box, INode* node) : Manipulator(node), m_box(box) {}

Class_ID TestSizeManip::ClassID()
{
    return TEST_MANIP_CLASS;
}

int TestSizeManip::HitTest(TimeValue t, INode* node, int, int, int, IPoint2* p, ViewExp* vpt)
{
    IPoint2 pivot;
    if (!p || !PivotOnScreen(t, node, vpt, pivot))
        return 0;
    // The two offsets are added, so the hit area is a diamond: 8 across and 4 down gives 12 and
    // hits, 8 and 5 gives 13 and misses.
    const int distance = std::abs(p->x - pivot.x) + std::abs(p->y - pivot.y);
    if (distance > kTestManipRadius)
        return 0;
    vpt->LogHit(node, nullptr, static_cast<DWORD>(distance), 0, new ManipHitData(this, 0));
    return 1;
}

int TestSizeManip::Display(TimeValue t, INode* node, ViewExp* vpt, int)
{
    GraphicsWindow* gw = vpt ? vpt->getGW() : nullptr;
    if (!gw)
        return 0;
    gw->setTransform(node->GetObjectTM(t));
    const float half = m_box->GetSize() / 2.0f;
    Point3 handle[2] = {Point3(0.0f, 0.0f, 0.0f), Point3(half, 0.0f, 0.0f)};
    gw->polyline(2, handle, nullptr, 0, nullptr);
    return 0;
}

void TestSizeManip::GetWorldBoundBox(TimeValue, INode*, ViewExp*, Box3& box)
{
    box.Init();
}

void TestSizeManip::OnButtonDown(TimeValue, ViewExp*, IPoint2& m, DWORD, ManipHitData*)
{
    m_start = m;
    m_startSize = m_box->GetSize();
    if (theHold.Holding())
        theHold.Put(new TestSizeRestore(m_box, m_startSize));
}

void TestSizeManip::OnMouseMove(TimeValue, ViewExp*, IPoint2& m, DWORD, ManipHitData*)
{
    // Measured from the press, not the last move, so steps do not pile up: size 20 pressed at x
    // 100 becomes 50 at x 130, and 0 rather than -10 at x 70.
    const float size = m_startSize + static_cast<float>(m.x - m_start.x);
    m_box->SetSize(size > 0.0f ? size : 0.0f);
}

Class_ID TestSizeManipDesc::ClassID()
{
    return TEST_MANIP_CLASS;
}

BOOL TestSizeManipDesc::CanManipulate(ReferenceTarget* target)
{
    return target && target->ClassID() == TEST_BOX_CLASS;
}

void* TestSizeManipDesc::CreateManipulator(ReferenceTarget* target, INode* node)
{
    return static_cast<ReferenceTarget*>(new TestSizeManip(static_cast<TestBox*>(target), node));
}
