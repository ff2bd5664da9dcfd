/*
 * Turns a primitive's numbered parameters into a triangle mesh. Tables indexed by
 * TestPrimitiveKind supply the class ID, name, defaults and parameter types, from which the
 * constructor makes a parameter block and hangs it on reference 0. The geometry itself is not
 * stored: BuildMesh reads the block at the asked time, has one of the Make functions fill a
 * MeshMaker, and copies the result into the caller's mesh. The bounding box calls and
 * ConvertToType each run that path afresh.
 */
#include "TestPrimitives.h"

#include <holdra/ParamBlock.h>

#include <orvane/ClassDesc.h>
#include <orvane/Hold.h>
#include <orvane/INode.h>
#include <orvane/SampleObjectIds.h>
#include <orvane/TriObject.h>

#include <baskel/CStr.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr double kTwoPi = 6.283185307179586;

// The block's forms and the defaults a new primitive takes.
struct PrimitiveShape {
    Class_ID cid;
    const char* name;
    std::vector<float> defaults;
    std::vector<ParamType2> types;
};

const PrimitiveShape& ShapeOf(TestPrimitiveKind kind)
{
    // The rows stand in the order of TestPrimitiveKind, since the enum value is the index: Box 0,
    // Sphere 1, Cylinder 2. Within a row, defaults and types must stay equally long, because the
    // constructor writes one value per default into a block with one parameter per type.
    static const PrimitiveShape shapes[] = {
        {Class_ID(SAMPLE_BOX_CLASS_A, 0),
         "Test Sample Box",
         {25.0f, 25.0f, 25.0f, 1.0f, 1.0f, 1.0f, 0.0f},
         {TYPE_FLOAT, TYPE_FLOAT, TYPE_FLOAT, TYPE_INT, TYPE_INT, TYPE_INT, TYPE_BOOL}},
        {Class_ID(SAMPLE_SPHERE_CLASS_A, 0),
         "Test Sphere",
         {25.0f, 16.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f},
         {TYPE_FLOAT, TYPE_INT, TYPE_BOOL, TYPE_FLOAT, TYPE_BOOL, TYPE_BOOL, TYPE_BOOL}},
        {Class_ID(SAMPLE_CYLINDER_CLASS_A, 0),
         "Test Cylinder",
         {15.0f, 25.0f, 1.0f, 1.0f, 12.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f},
         {TYPE_FLOAT, TYPE_FLOAT, TYPE_INT, TYPE_INT, TYPE_INT, TYPE_BOOL, TYPE_BOOL, TYPE_FLOAT, TYPE_FLOAT,
          TYPE_BOOL}},
    };
    return shapes[static_cast<int>(kind)];
}

const ParamBlockDesc& BlockDescOf(TestPrimitiveKind kind)
{
    static const auto make = [](TestPrimitiveKind k) {
        std::vector<ParamDef> params;
        const PrimitiveShape& shape = ShapeOf(k);
        for (size_t i = 0; i < shape.types.size(); ++i)
            params.push_back({static_cast<ParamID>(i), shape.types[i]});
        return params;
    };
    // One descriptor per kind, built on the first call; being static, it keeps the address that
    // the constructor passes to ParamBlock.
    static const ParamBlockDesc descs[] = {{PARAMETER_BLOCK_CLASS_ID, make(TestPrimitiveKind::Box)},
                                           {PARAMETER_BLOCK_CLASS_ID, make(TestPrimitiveKind::Sphere)},
                                           {PARAMETER_BLOCK_CLASS_ID, make(TestPrimitiveKind::Cylinder)}};
    return descs[static_cast<int>(kind)];
}

// Builds faces into a mesh whose size is known only at the end, with a map
// channel: each face's corners name map vertices of their own numbering.
class MeshMaker {
  public:
    int Vert(const Point3& p)
    {
        m_verts.push_back(p);
        return static_cast<int>(m_verts.size()) - 1;
    }
    int MapVert(double u, double v)
    {
        m_mapVerts.push_back(Point3(static_cast<float>(u), static_cast<float>(v), 0.0f));
        return static_cast<int>(m_mapVerts.size()) - 1;
    }
    // A triangle and its corners' map vertices; the flags hide its first
    // edge (a-b) or its last (c-a).
    void Tri(int a, int b, int c, int ta, int tb, int tc, bool hideAB = false, bool hideCA = false)
    {
        m_faces.push_back({{a, b, c}, {ta, tb, tc}, {!hideAB, TRUE, !hideCA}});
    }
    // Counter-clockwise seen from outside; the diagonal a-c is hidden.
    void Quad(int a, int b, int c, int d, int ta, int tb, int tc, int td)
    {
        // The shared edge a-c is the last edge of the first triangle but the first edge of the
        // second, hence the different flags.
        Tri(a, b, c, ta, tb, tc, false, true);
        Tri(a, c, d, ta, tc, td, true, false);
    }
    void Into(Mesh& mesh) const
    {
        // Each count is set before the elements it makes room for. Map face f belongs to face f,
        // but its corners index the map vertices, not the vertices.
        mesh.setNumVerts(static_cast<int>(m_verts.size()));
        for (size_t i = 0; i < m_verts.size(); ++i)
            mesh.setVert(static_cast<int>(i), m_verts[i]);
        mesh.setNumFaces(static_cast<int>(m_faces.size()));
        mesh.setNumMapVerts(static_cast<int>(m_mapVerts.size()));
        for (size_t i = 0; i < m_mapVerts.size(); ++i)
            mesh.setMapVert(static_cast<int>(i), m_mapVerts[i]);
        for (size_t f = 0; f < m_faces.size(); ++f) {
            const Tri3& tri = m_faces[f];
            Face face;
            face.setVerts(DWORD(tri.v[0]), DWORD(tri.v[1]), DWORD(tri.v[2]));
            face.setEdgeVisFlags(tri.shown[0], tri.shown[1], tri.shown[2]);
            mesh.setFace(static_cast<int>(f), face);
            MapFace mapFace;
            mapFace.setMapVerts(DWORD(tri.t[0]), DWORD(tri.t[1]), DWORD(tri.t[2]));
            mesh.setMapFace(static_cast<int>(f), mapFace);
        }
    }

  private:
    struct Tri3 {
        int v[3];
        int t[3];
        BOOL shown[3];
    };
    std::vector<Point3> m_verts;
    std::vector<Point3> m_mapVerts;
    std::vector<Tri3> m_faces;
};

Point3 OnCircle(double angle, double radius, double z)
{
    return Point3(static_cast<float>(radius * std::cos(angle)), static_cast<float>(radius * std::sin(angle)),
                  static_cast<float>(z));
}

// A grid of map vertices, u = column / columns and v = row / rows, so a
// seam has map vertices of both its sides.
std::vector<std::vector<int>> MapGrid(MeshMaker& m, int columns, int rows, bool vDown)
{
    // There is one row and one column more than asked: 4 columns give u = 0, 0.25, 0.5, 0.75 and
    // 1. Both counts must be above zero, as they are divisors.
    std::vector<std::vector<int>> grid(static_cast<size_t>(rows) + 1);
    for (int r = 0; r <= rows; ++r)
        for (int j = 0; j <= columns; ++j)
            grid[r].push_back(m.MapVert(double(j) / columns, vDown ? 1.0 - double(r) / rows : double(r) / rows));
    return grid;
}

// Poles on z; `segments` round it and half as many rows from pole to pole.
// The picture wraps once round it, its top at the north pole.
void MakeSphere(MeshMaker& m, double radius, int segments)
{
    // At least two rows, so that the loop makes at least one ring for the south fan to close on.
    // 16 segments give 8 rows and 7 rings: 114 vertices and 224 triangles.
    const int rows = std::max(2, segments / 2);
    const auto map = MapGrid(m, segments, rows, true);
    const int north = m.Vert(Point3(0.0f, 0.0f, static_cast<float>(radius)));
    std::vector<int> ring;
    for (int row = 1; row < rows; ++row) {
        const double polar = kTwoPi / 2.0 * row / rows;
        std::vector<int> next;
        for (int j = 0; j < segments; ++j)
            next.push_back(m.Vert(OnCircle(kTwoPi * j / segments, radius * std::sin(polar), radius * std::cos(polar))));
        for (int j = 0; j < segments; ++j) {
            // At the seam the vertex index wraps to 0 while the map column goes on to j + 1 =
            // segments. With map column 0 instead, the last strip would run the picture backwards
            // from near u = 1 to 0.
            const int k = (j + 1) % segments;
            if (ring.empty())
                m.Tri(north, next[j], next[k], map[0][j], map[1][j], map[1][j + 1]);
            else
                m.Quad(ring[j], next[j], next[k], ring[k], map[row - 1][j], map[row][j], map[row][j + 1],
                       map[row - 1][j + 1]);
        }
        // The ring is empty only on the first row, which is how that row knows to fan out from the
        // pole.
        ring = next;
    }
    const int south = m.Vert(Point3(0.0f, 0.0f, static_cast<float>(-radius)));
    // The ring's j + 1 comes before j, the reverse of the north fan, so that these triangles face
    // outwards too.
    for (int j = 0; j < segments; ++j)
        m.Tri(south, ring[(j + 1) % segments], ring[j], map[rows][j], map[rows - 1][j + 1], map[rows - 1][j]);
}

// The picture wraps once round the side, upright, and lies flat on each cap.
void MakeCylinder(MeshMaker& m, double radius, double height, int heightSegments, int sides)
{
    // 12 sides and 1 height segment give 26 vertices, 48 triangles and 39 map vertices, 26 of
    // those for the side and 13 for the caps.
    const auto map = MapGrid(m, sides, heightSegments, false);
    std::vector<std::vector<int>> rings;
    for (int level = 0; level <= heightSegments; ++level) {
        std::vector<int> ring;
        for (int j = 0; j < sides; ++j)
            ring.push_back(m.Vert(OnCircle(kTwoPi * j / sides, radius, height * level / heightSegments)));
        rings.push_back(ring);
    }
    for (int level = 0; level < heightSegments; ++level)
        for (int j = 0; j < sides; ++j) {
            const int k = (j + 1) % sides;
            m.Quad(rings[level][j], rings[level][k], rings[level + 1][k], rings[level + 1][j], map[level][j],
                   map[level][j + 1], map[level + 1][j + 1], map[level + 1][j]);
        }
    const int bottom = m.Vert(Point3(0.0f, 0.0f, 0.0f));
    const int top = m.Vert(Point3(0.0f, 0.0f, static_cast<float>(height)));
    // Both caps share these map vertices, a circle of radius 0.5 round the picture's middle; the
    // rim point at angle 0 lands on (1, 0.5).
    const int capCentre = m.MapVert(0.5, 0.5);
    std::vector<int> capRim;
    for (int j = 0; j < sides; ++j)
        capRim.push_back(m.MapVert(0.5 + 0.5 * std::cos(kTwoPi * j / sides), 0.5 + 0.5 * std::sin(kTwoPi * j / sides)));
    for (int j = 0; j < sides; ++j) {
        const int k = (j + 1) % sides;
        // The caps show their rims, not the spokes of their fans.
        m.Tri(bottom, rings.front()[k], rings.front()[j], capCentre, capRim[k], capRim[j], true, true);
        // The top fan runs from j to k and the bottom one from k to j, so that one faces up and
        // the other down.
        m.Tri(top, rings.back()[j], rings.back()[k], capCentre, capRim[j], capRim[k], true, true);
    }
}

// The whole picture once on every side.
void MakeBox(MeshMaker& m, float length, float width, float height)
{
    // Corners as Box3 numbers them: bit 0 the larger x, bit 1 y, bit 2 z.
    int c[8];
    for (int i = 0; i < 8; ++i)
        c[i] = m.Vert(Point3((i & 1) ? width / 2.0f : -width / 2.0f, (i & 2) ? length / 2.0f : -length / 2.0f,
                             (i & 4) ? height : 0.0f));
    const int t[4] = {m.MapVert(0.0, 0.0), m.MapVert(1.0, 0.0), m.MapVert(1.0, 1.0), m.MapVert(0.0, 1.0)};
    // The sides are bottom, top, -y, +y, -x and +x. The first two corners of each take the
    // picture's lower edge, so its turn varies: u runs along x on the -y side but up z on the -x
    // side.
    const int sides[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    for (const auto& q : sides)
        m.Quad(c[q[0]], c[q[1]], c[q[2]], c[q[3]], t[0], t[1], t[2], t[3]);
}

class TestPrimitiveDesc : public ClassDesc {
  public:
    explicit TestPrimitiveDesc(TestPrimitiveKind kind) : m_kind(kind) {}
    int IsPublic() override { return 0; }
    // The cast comes before the pointer loses its type: whoever takes the void* must cast it back
    // to ReferenceTarget, whose address can differ from the whole object's.
    void* Create(BOOL) override { return static_cast<ReferenceTarget*>(new TestPrimitive(m_kind)); }
    const char* ClassName() override { return ShapeOf(m_kind).name; }
    SClass_ID SuperClassID() override { return GEOMOBJECT_CLASS_ID; }
    Class_ID ClassID() override { return ShapeOf(m_kind).cid; }
    const char* Category() override { return ""; }

  private:
    TestPrimitiveKind m_kind;
};

} // namespace

TestPrimitive::TestPrimitive(TestPrimitiveKind kind) : m_kind(kind)
{
    // Made inside the editor's or a copy's action: no restore records.
    theHold.Suspend();
    auto* block = new ParamBlock(&BlockDescOf(kind));
    const std::vector<float>& defaults = ShapeOf(kind).defaults;
    for (size_t i = 0; i < defaults.size(); ++i)
        block->SetValue(static_cast<int>(i), 0, Point3(defaults[i], 0.0f, 0.0f));
    // m_block is assigned only in SetReference, so it is filled through this call; CopyForPipeline
    // counts on it being there once the constructor is done.
    ReplaceReference(0, block);
    theHold.Resume();
}

Class_ID TestPrimitive::ClassID()
{
    return ShapeOf(m_kind).cid;
}

void TestPrimitive::GetClassName(CStr& name)
{
    name = ShapeOf(m_kind).name;
}

RefTargetHandle TestPrimitive::Clone(RemapDir& remap)
{
    auto* copy = new TestPrimitive(m_kind);
    // The constructor has given the copy a block of defaults; the clone of the source's block
    // takes its place, or nothing if the source has none.
    copy->ReplaceReference(0, m_block ? remap.CloneRef(m_block) : nullptr);
    BaseClone(this, copy, remap);
    return copy;
}

Object* TestPrimitive::CopyForPipeline()
{
    // The copy keeps the block its constructor made and receives only the values, so the two
    // objects do not share a block. If the source has no block, the loop does not run and the
    // defaults stay.
    auto* copy = new TestPrimitive(m_kind);
    theHold.Suspend();
    for (int i = 0; m_block && i < m_block->NumParams(); ++i)
        copy->m_block->SetValue(i, 0, m_block->GetValue(i, 0));
    theHold.Resume();
    return copy;
}

RefTargetHandle TestPrimitive::GetReference(int i)
{
    return i == 0 ? m_block : nullptr;
}

void TestPrimitive::SetReference(int i, RefTargetHandle target)
{
    // A null target, or one that is not a ParamBlock, leaves m_block null, a state that Param,
    // Clone and CopyForPipeline check for in the source.
    if (i == 0)
        m_block = dynamic_cast<ParamBlock*>(target);
}

Animatable* TestPrimitive::SubAnim(int i)
{
    return i == 0 ? m_block : nullptr;
}

float TestPrimitive::Param(int index, TimeValue t)
{
    // Scalars travel in the x of a Point3, as the constructor wrote them. Without a block every
    // parameter reads 0, and Count then gives its minimum.
    return m_block ? m_block->GetValue(index, t).x : 0.0f;
}

int TestPrimitive::Count(int index, TimeValue t, int least)
{
    // lround takes halves away from zero: with a least of 3, a value of 11.5 becomes 12, while 2
    // and -3 both become 3.
    return std::max(least, static_cast<int>(std::lround(Param(index, t))));
}

void TestPrimitive::BuildMesh(TimeValue t, Mesh& mesh)
{
    // The minimum counts passed below keep the divisors in MapGrid and the Make functions above
    // zero.
    MeshMaker maker;
    switch (m_kind) {
    case TestPrimitiveKind::Sphere:
        MakeSphere(maker, Param(SAMPLE_SPHERE_RADIUS, t), Count(SAMPLE_SPHERE_SEGMENTS, t, 4));
        break;
    case TestPrimitiveKind::Cylinder:
        MakeCylinder(maker, Param(SAMPLE_CYLINDER_RADIUS, t), Param(SAMPLE_CYLINDER_HEIGHT, t),
                     Count(SAMPLE_CYLINDER_HEIGHT_SEGMENTS, t, 1), Count(SAMPLE_CYLINDER_SIDES, t, 3));
        break;
    case TestPrimitiveKind::Box:
        MakeBox(maker, Param(SAMPLE_BOX_LENGTH, t), Param(SAMPLE_BOX_WIDTH, t), Param(SAMPLE_BOX_HEIGHT, t));
        break;
    }
    maker.Into(mesh);
}

void TestPrimitive::GetLocalBoundBox(TimeValue t, INode*, ViewExp*, Box3& box)
{
    Mesh mesh;
    BuildMesh(t, mesh);
    box = mesh.getBoundingBox();
}

void TestPrimitive::GetWorldBoundBox(TimeValue t, INode* node, ViewExp*, Box3& box)
{
    Mesh mesh;
    BuildMesh(t, mesh);
    Matrix3 tm = node ? node->GetObjectTM(t) : Matrix3();
    box = mesh.getBoundingBox(&tm);
}

void TestPrimitive::GetDeformBBox(TimeValue t, Box3& box, Matrix3* tm, BOOL)
{
    Mesh mesh;
    BuildMesh(t, mesh);
    box = mesh.getBoundingBox(tm);
}

int TestPrimitive::CanConvertToType(Class_ID cid)
{
    return cid == triObjectClassID || GeomObject::CanConvertToType(cid);
}

Object* TestPrimitive::ConvertToType(TimeValue t, Class_ID cid)
{
    if (cid != triObjectClassID)
        return GeomObject::ConvertToType(t, cid);
    // Each conversion makes a new object holding the mesh as of t; no pointer to it is kept here.
    TriObject* made = CreateNewTriObject();
    BuildMesh(t, made->GetMesh());
    return made;
}

ClassDesc* GetTestPrimitiveDesc(TestPrimitiveKind kind)
{
    // In enum order, like the tables above. Callers get a pointer to static storage and must not
    // delete it.
    static TestPrimitiveDesc descs[] = {TestPrimitiveDesc(TestPrimitiveKind::Box),
                                        TestPrimitiveDesc(TestPrimitiveKind::Sphere),
                                        TestPrimitiveDesc(TestPrimitiveKind::Cylinder)};
    return &descs[static_cast<int>(kind)];
}
