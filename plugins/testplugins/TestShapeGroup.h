// The test plug-ins' object made of shapes: three straight lines, side by
// side, of which at most one is chosen (selected).  The shape view follows
// such an object through its chosen line, set where each line lies in the
// object.  Choosing another line tells the object's dependents that the
// shape choice must be made again, as an object whose sub-shape selection
// changes does.  It draws its lines and hit-tests them.
#pragma once

#include <orvane/Object.h>

#include <tessal/Box3.h>

// The message an object made of shapes sends when its shape selection
// changed: whoever follows one of its shapes picks again.
constexpr RefMessage kTestShapesRechosen = 289;

constexpr int kTestShapeGroupLines = 3;
constexpr float kTestShapeGroupLength = 40.0f;
// Line i runs along x at y = i times the spacing.
constexpr float kTestShapeGroupSpacing = 15.0f;

class TestShapeGroup : public GeomObject {
  public:
    explicit TestShapeGroup(int chosen = 0) : m_chosen(chosen) {}

    Class_ID ClassID() override;
    RefTargetHandle Clone(RemapDir& remap) override;
    Object* CopyForPipeline() override { return new TestShapeGroup(m_chosen); }

    void GetWorldBoundBox(TimeValue t, INode* node, ViewExp* vpt, Box3& box) override;
    void GetLocalBoundBox(TimeValue t, INode* node, ViewExp* vpt, Box3& box) override;
    void GetDeformBBox(TimeValue t, Box3& box, Matrix3* tm, BOOL useSel) override;
    int Display(TimeValue t, INode* node, ViewExp* vpt, int flags) override;
    int HitTest(TimeValue t, INode* node, int type, int crossing, int flags, IPoint2* p, ViewExp* vpt) override;

    int NumContainedShapes() override { return kTestShapeGroupLines; }
    BitArray ContainedShapeSelection() override;
    void GetContainedShapeMatrix(TimeValue t, int index, Matrix3& tm) override;

    // Chooses line `index` (-1: none) and tells the dependents.  Inline, so
    // a plug-in holding the object can choose without linking this class.
    void ChooseShape(int index)
    {
        m_chosen = index;
        NotifyDependents(FOREVER, PART_ALL, kTestShapesRechosen);
    }
    int ChosenShape() const { return m_chosen; }

  private:
    void Draw(TimeValue t, INode* node, ViewExp* vpt);

    int m_chosen;
};
