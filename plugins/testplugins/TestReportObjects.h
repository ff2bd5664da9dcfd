// Two objects the scene reports tell apart from meshes: a shape (one closed
// square curve of four vertices) and a geometric object that cannot become
// a mesh (a solid drawn as the edges of its box).  The fixture scene makes
// them; the Create task does not offer them.
#pragma once

#include <orvane/Object.h>
#include <orvane/builtin/Shape.h>

#include <tessal/Box3.h>

constexpr float kTestShapeSide = 20.0f;
constexpr int kTestShapeVertices = 4;
constexpr float kTestSolidSide = 16.0f;
constexpr int kTestShapeTubeVertices = 16;
constexpr int kTestShapeTubeFaces = 32;

class TestShape : public ShapeObject {
  public:
    Class_ID ClassID() override;
    void GetClassName(CStr& name) override { name = "Test Shape"; }
    RefTargetHandle Clone(RemapDir& remap) override;
    Object* CopyForPipeline() override;

    void GetWorldBoundBox(TimeValue t, INode* node, ViewExp* vpt, Box3& box) override;
    void GetLocalBoundBox(TimeValue t, INode* node, ViewExp* vpt, Box3& box) override;
    void GetDeformBBox(TimeValue t, Box3& box, Matrix3* tm, BOOL useSel) override;
    int Display(TimeValue t, INode* node, ViewExp* vpt, int flags) override;

    int NumberOfCurves() override { return 1; }
    int NumberOfVertices(TimeValue, int curve = -1) override { return curve <= 0 ? kTestShapeVertices : 0; }
    void MakePolyShape(TimeValue t, PolyShape& shape, int steps = -2) override;
    // Rendered, the square is a tube of four sides around each edge.
    void GetRenderMeshCounts(TimeValue t, INode* node, RenderView& view, int& vertices, int& faces) override;
};

class TestSolid : public GeomObject {
  public:
    Class_ID ClassID() override;
    void GetClassName(CStr& name) override { name = "Test Solid"; }
    RefTargetHandle Clone(RemapDir& remap) override;
    Object* CopyForPipeline() override { return new TestSolid; }

    void GetWorldBoundBox(TimeValue t, INode* node, ViewExp* vpt, Box3& box) override;
    void GetLocalBoundBox(TimeValue t, INode* node, ViewExp* vpt, Box3& box) override;
    void GetDeformBBox(TimeValue t, Box3& box, Matrix3* tm, BOOL useSel) override;
    int Display(TimeValue t, INode* node, ViewExp* vpt, int flags) override;
    // "Cells:" 8 and "Layers:" 2.
    BOOL GetLabelledCounts(TimeValue t, CStr& label1, CStr& value1, CStr& label2, CStr& value2) override;
};
