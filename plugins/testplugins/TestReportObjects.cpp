/*
 * Gives a flat square curve and a solid box fixed geometry that can be measured, drawn and
 * counted. The sizes are constants, so time matters only through the node's matrix. Geometry is
 * made in object space; the box queries multiply it by a matrix, while Display hands the matrix to
 * the graphics window before drawing.
 */
#include "TestReportObjects.h"

#include "TestClasses.h"

#include <orvane/INode.h>
#include <orvane/interact/ViewExp.h>

#include <drawsy/GraphicsWindow.h>

namespace {

Matrix3 ReportObjectTM(TimeValue t, INode* node)
{
    return node ? node->GetObjectTM(t) : Matrix3();
}

Box3 SquareBox()
{
    return Box3(Point3(0.0f, 0.0f, 0.0f), Point3(kTestShapeSide, kTestShapeSide, 0.0f));
}

Box3 SolidBox()
{
    return Box3(Point3(0.0f, 0.0f, 0.0f), Point3(kTestSolidSide, kTestSolidSide, kTestSolidSide));
}

void DrawLoop(GraphicsWindow* gw, Point3* points, int count)
{
    // The 1 closes the line from the last point to the first, so a loop lists each corner once;
    // TestSolid's upright edges pass 0.
    gw->polyline(count, points, nullptr, 1, nullptr);
}

} // namespace

Class_ID TestShape::ClassID()
{
    return TEST_SHAPE_CLASS;
}

RefTargetHandle TestShape::Clone(RemapDir& remap)
{
    auto* copy = new TestShape;
    copy->SetRenderable(GetRenderable());
    BaseClone(this, copy, remap);
    return copy;
}

Object* TestShape::CopyForPipeline()
{
    auto* copy = new TestShape;
    // GetRenderMeshCounts depends on this flag, so a copy without it could report other counts
    // than its source.
    copy->SetRenderable(GetRenderable());
    return copy;
}

void TestShape::GetLocalBoundBox(TimeValue, INode*, ViewExp*, Box3& box)
{
    box = SquareBox();
}

void TestShape::GetWorldBoundBox(TimeValue t, INode* node, ViewExp*, Box3& box)
{
    box = SquareBox() * ReportObjectTM(t, node);
}

void TestShape::GetDeformBBox(TimeValue, Box3& box, Matrix3* tm, BOOL)
{
    box = tm ? SquareBox() * (*tm) : SquareBox();
}

void TestShape::MakePolyShape(TimeValue, PolyShape& shape, int)
{
    PolyLine line;
    line.points = {Point3(0.0f, 0.0f, 0.0f), Point3(kTestShapeSide, 0.0f, 0.0f),
                   Point3(kTestShapeSide, kTestShapeSide, 0.0f), Point3(0.0f, kTestShapeSide, 0.0f)};
    // The flag supplies the fourth edge; the first corner is not repeated, which keeps the number
    // of points equal to kTestShapeVertices.
    line.closed = true;
    shape.lines = {line};
}

void TestShape::GetRenderMeshCounts(TimeValue, INode*, RenderView&, int& vertices, int& faces)
{
    const bool renders = GetRenderable() != FALSE;
    // Four corners with 4 tube vertices each give 16; four edges of 4 sides, at two triangles a
    // side, give 32.
    vertices = renders ? kTestShapeTubeVertices : 0;
    faces = renders ? kTestShapeTubeFaces : 0;
}

int TestShape::Display(TimeValue t, INode* node, ViewExp* vpt, int)
{
    GraphicsWindow* gw = vpt ? vpt->getGW() : nullptr;
    if (!gw)
        return 0;
    gw->setTransform(ReportObjectTM(t, node));
    PolyShape shape;
    MakePolyShape(t, shape);
    DrawLoop(gw, shape.lines[0].points.data(), static_cast<int>(shape.lines[0].points.size()));
    return 0;
}

Class_ID TestSolid::ClassID()
{
    return TEST_SOLID_CLASS;
}

RefTargetHandle TestSolid::Clone(RemapDir& remap)
{
    auto* copy = new TestSolid;
    BaseClone(this, copy, remap);
    return copy;
}

void TestSolid::GetLocalBoundBox(TimeValue, INode*, ViewExp*, Box3& box)
{
    box = SolidBox();
}

void TestSolid::GetWorldBoundBox(TimeValue t, INode* node, ViewExp*, Box3& box)
{
    box = SolidBox() * ReportObjectTM(t, node);
}

void TestSolid::GetDeformBBox(TimeValue, Box3& box, Matrix3* tm, BOOL)
{
    box = tm ? SolidBox() * (*tm) : SolidBox();
}

int TestSolid::Display(TimeValue t, INode* node, ViewExp* vpt, int)
{
    GraphicsWindow* gw = vpt ? vpt->getGW() : nullptr;
    if (!gw)
        return 0;
    gw->setTransform(ReportObjectTM(t, node));
    const Box3 box = SolidBox();
    // Corner numbers use bit 0 for x, bit 1 for y and bit 2 for z. The order 0, 1, 3, 2 changes
    // one bit at a time and so walks round the square, where 0, 1, 2, 3 would cut across it.
    // Adding 4 gives the corner above, so bottom[i] and top[i] make an upright.
    Point3 bottom[4] = {box[0], box[1], box[3], box[2]};
    Point3 top[4] = {box[4], box[5], box[7], box[6]};
    DrawLoop(gw, bottom, 4);
    DrawLoop(gw, top, 4);
    for (int i = 0; i < 4; ++i) {
        Point3 edge[2] = {bottom[i], top[i]};
        gw->polyline(2, edge, nullptr, 0, nullptr);
    }
    return 0;
}

BOOL TestSolid::GetLabelledCounts(TimeValue, CStr& label1, CStr& value1, CStr& label2, CStr& value2)
{
    label1 = "Cells:";
    value1 = "8";
    label2 = "Layers:";
    value2 = "2";
    return TRUE;
}
