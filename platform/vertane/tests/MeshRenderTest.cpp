/*
 * Draws and picks small hand-built meshes through a recording graphics window and checks which
 * calls arrive. Each case sets the window's render limits first, because render and select choose
 * their drawing path from them. Two recorder subclasses keep what call counts cannot show: the
 * corner normals and the segments a polyline really draws. The face flag bits and the bounding box
 * are tested directly, without a window.
 */
#include <vertane/Mesh.h>

#include <drawsy/testing/RecordingGW.h>

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

namespace {

using drawsytest::RecordingGW;

// Keeps the vertex normals of each smooth triangle.
class NormalsGW : public RecordingGW {
  public:
    // A call without normals adds three zero vectors, so the entries stay three per triangle and
    // the first triangle's corners are entries 0 to 2.
    void triangleN(Point3* p, Point3* n, Point3* c) override
    {
        RecordingGW::triangleN(p, n, c);
        for (int i = 0; i < 3; ++i)
            normals.push_back(n ? n[i] : Point3(0.0f, 0.0f, 0.0f));
    }
    std::vector<Point3> normals;
};

Face MakeFace(DWORD a, DWORD b, DWORD c, DWORD group)
{
    Face f;
    f.setVerts(a, b, c);
    f.smGroup = group;
    return f;
}

// Two faces folded 90 degrees along the edge 0-1 (one in z = 0 facing +z,
// one in y = 0 facing -y), in one smoothing group, and a third face that
// names a vertex the mesh lacks.
Mesh Fold(DWORD group)
{
    Mesh m;
    m.setNumVerts(4);
    m.setVert(0, Point3(0.0f, 0.0f, 0.0f));
    m.setVert(1, Point3(1.0f, 0.0f, 0.0f));
    m.setVert(2, Point3(0.0f, 1.0f, 0.0f));
    m.setVert(3, Point3(0.0f, 0.0f, -1.0f));
    m.setNumFaces(3);
    m.setFace(0, MakeFace(0, 1, 2, group));
    m.setFace(1, MakeFace(0, 3, 1, group));
    // Vertex 9 fails the range check against four vertices, so drawing skips this face and the
    // cases below expect two faces, not three.
    m.faces()[2] = MakeFace(0, 1, 9, group);
    return m;
}

TEST(VertaneMeshRender, DrawsWhatTheRenderLimitsAskInTheMaterialsColour)
{
    struct Case {
        const char* name;
        DWORD limits;
        DWORD group;
        int polylines, triangles, smoothTriangles, markers;
    };
    // Box mode wins over wireframe and returns early: 12 box edges. Wireframe sends one closed
    // polyline per usable face, hence 2, and ticks add a marker for each of the 4 vertices. Smooth
    // triangles need both a face with a nonzero group and a window that is not faceted; lacking
    // either, the faces go out as plain triangles.
    const Case cases[] = {
        {"box mode", kGWBoxMode | kGWWireframe, 1, 12, 0, 0, 0},
        {"wireframe", kGWWireframe, 1, 2, 0, 0, 0},
        {"wireframe with vertex ticks", kGWWireframe | kGWVertexTicks, 1, 2, 0, 0, 4},
        {"smooth", kGWLit | kGWZBuffer, 1, 0, 0, 2, 0},
        {"smooth, faces in no group", kGWLit | kGWZBuffer, 0, 0, 2, 0, 0},
        {"facets", kGWLit | kGWFaceted | kGWZBuffer, 1, 0, 2, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mesh mesh = Fold(c.group);
        RecordingGW gw;
        gw.rndLimits = c.limits;
        Material m;
        m.Kd = Point3(0.25f, 0.5f, 0.75f);
        gw.setMaterial(m);
        mesh.render(&gw);
        EXPECT_EQ(c.polylines, gw.Count("polyline"));
        EXPECT_EQ(c.triangles, gw.Count("triangle"));
        EXPECT_EQ(c.smoothTriangles, gw.Count("triangleN"));
        EXPECT_EQ(c.markers, gw.Count("marker"));
        ASSERT_NE(nullptr, gw.Last("setColor"));
        EXPECT_EQ((std::vector<float>{float(kGWColorLine), 0.25f, 0.5f, 0.75f}), gw.Last("setColor")->values);
    }
    // The box of box mode is the vertices' box: its first edge runs along x.
    Mesh mesh = Fold(1);
    RecordingGW gw;
    gw.rndLimits = kGWBoxMode;
    mesh.render(&gw);
    const auto& edge = gw.calls[1].values; // after the line colour
    // Two points, not closed, then the points themselves: box corner 0 at (0, 0, -1) and corner 1,
    // which differs only in taking the larger x.
    EXPECT_EQ((std::vector<float>{2, 0, 0, 0, -1, 1, 0, -1}), edge);
}

TEST(VertaneMeshRender, SmoothNormalsAverageTheFacesOfOneGroupOnly)
{
    const float half = std::sqrt(0.5f);
    struct Case {
        const char* name;
        DWORD first, second;
        Point3 sharedNormal; // of the first face at vertex 0
    };
    // The facet normals are (0, 0, 1) and (0, -1, 0); their sum (0, -1, 1) has length sqrt(2),
    // which gives -half and half. Groups are bit masks: 3 & 6 is 2, so those faces blend, while 1
    // & 2 is 0 and the first face keeps its own normal.
    const Case cases[] = {
        {"one group", 1, 1, Point3(0.0f, -half, half)},
        {"groups that share a bit", 3, 6, Point3(0.0f, -half, half)},
        {"different groups", 1, 2, Point3(0.0f, 0.0f, 1.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mesh mesh = Fold(c.first);
        mesh.faces()[1].smGroup = c.second;
        NormalsGW gw;
        gw.rndLimits = kGWLit;
        mesh.render(&gw);
        // Two drawn faces with three corners each; the assertion also guards the indexing below.
        ASSERT_EQ(6u, gw.normals.size());
        const Point3 n = gw.normals[0];
        EXPECT_NEAR(c.sharedNormal.x, n.x, 1e-5f);
        EXPECT_NEAR(c.sharedNormal.y, n.y, 1e-5f);
        EXPECT_NEAR(c.sharedNormal.z, n.z, 1e-5f);
        // Vertex 2 belongs to the first face alone.
        EXPECT_NEAR(1.0f, gw.normals[2].z, 1e-5f);
    }
}

TEST(VertaneMeshRender, SelectPicksThroughThePickModeAndPutsTheLimitsBack)
{
    Mesh mesh = Fold(1);
    RecordingGW gw;
    gw.hitOnDraw = 1;
    HitRegion region;
    for (DWORD limits : {DWORD(kGWWireframe), DWORD(kGWLit), DWORD(kGWBoxMode)}) {
        SCOPED_TRACE(limits);
        gw.rndLimits = limits;
        // Clearing per pass keeps the count of clearHitCode at 1 instead of adding up over the
        // three limits.
        gw.calls.clear();
        EXPECT_TRUE(mesh.select(&gw, &region));
        EXPECT_EQ(limits, gw.rndLimits);
        EXPECT_EQ(1, gw.Count("clearHitCode"));
        EXPECT_EQ(0, gw.Count("triangleN")); // picking needs no normals
    }
    gw.hitOnDraw = 0;
    EXPECT_FALSE(mesh.select(&gw, &region));
    // A null window or region is turned away before the window is touched, so no limits need
    // restoring.
    EXPECT_FALSE(mesh.select(nullptr, &region));
    EXPECT_FALSE(mesh.select(&gw, nullptr));
}

// Keeps every segment a polyline draws, as a pair of points.
class SegmentsGW : public RecordingGW {
  public:
    void polyline(int count, Point3* points, Point3* colours, int closed, int* edges) override
    {
        RecordingGW::polyline(count, points, colours, closed, edges);
        // A closed polyline has one more segment, from the last point back to the first; the
        // modulo below wraps to it. Entry i of the edge array governs the segment that starts at
        // point i.
        const int segments = closed ? count : count - 1;
        for (int i = 0; i < segments; ++i) {
            if (!edges || edges[i])
                drawn.push_back({points[i], points[(i + 1) % count]});
        }
    }
    bool Drew(const Point3& a, const Point3& b) const
    {
        for (const auto& s : drawn) {
            // Either direction counts, since neighbouring faces run along a shared edge in
            // opposite directions: here 2 to 0 and 0 to 2.
            if ((s.first == a && s.second == b) || (s.first == b && s.second == a))
                return true;
        }
        return false;
    }
    std::vector<std::pair<Point3, Point3>> drawn;
};

// A unit quad of two faces sharing the diagonal 0-2, hidden on both, and a
// third face with every edge hidden.
Mesh QuadWithHiddenDiagonal()
{
    Mesh m;
    m.setNumVerts(5);
    m.setVert(0, Point3(0.0f, 0.0f, 0.0f));
    m.setVert(1, Point3(1.0f, 0.0f, 0.0f));
    m.setVert(2, Point3(1.0f, 1.0f, 0.0f));
    m.setVert(3, Point3(0.0f, 1.0f, 0.0f));
    m.setVert(4, Point3(2.0f, 2.0f, 0.0f));
    m.setNumFaces(3);
    Face first = MakeFace(0, 1, 2, 1);
    // The diagonal is edge 2 here, from corner 2 back to corner 0, but edge 0 of the second face,
    // so each face hides a different bit.
    first.setEdgeVisFlags(TRUE, TRUE, FALSE);
    Face second = MakeFace(0, 2, 3, 1);
    second.setEdgeVisFlags(FALSE, TRUE, TRUE);
    Face none = MakeFace(2, 4, 3, 1);
    none.setEdgeVisFlags(FALSE, FALSE, FALSE);
    m.setFace(0, first);
    m.setFace(1, second);
    m.setFace(2, none);
    return m;
}

TEST(VertaneMeshRender, WireframeDrawsOnlyVisibleEdgesUnlessTheNodeShowsAllEdges)
{
    const Point3 corner0(0.0f, 0.0f, 0.0f), corner2(1.0f, 1.0f, 0.0f), away(2.0f, 2.0f, 0.0f);
    struct Case {
        const char* name;
        DWORD limits;
        size_t segments;
        bool diagonal;
    };
    // The quad's faces show two edges each, making 4, and the third face none. With kGWEdgesOnly
    // the hidden bits are ignored and three faces give 9 segments, the diagonal among them twice.
    const Case cases[] = {
        {"visible edges", kGWWireframe, 4, false},
        {"all edges", kGWWireframe | kGWEdgesOnly, 9, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mesh mesh = QuadWithHiddenDiagonal();
        SegmentsGW gw;
        gw.rndLimits = c.limits;
        mesh.render(&gw);
        EXPECT_EQ(c.segments, gw.drawn.size());
        EXPECT_EQ(c.diagonal, gw.Drew(corner0, corner2));
        EXPECT_EQ(c.diagonal, gw.Drew(corner2, away));
        EXPECT_TRUE(gw.Drew(Point3(1.0f, 0.0f, 0.0f), corner2));

        // A pick in wireframe tries the same edges.
        gw.drawn.clear();
        HitRegion region;
        mesh.select(&gw, &region);
        EXPECT_EQ(c.segments, gw.drawn.size());
    }
}

TEST(VertaneMeshRender, EdgeVisibilityLivesBesideTheMaterialIdInTheFlags)
{
    Face f;
    for (int e = 0; e < 3; ++e)
        EXPECT_TRUE(f.getEdgeVis(e)) << e; // a new face, or one stored without the bits
    f.setMatID(7);
    f.setEdgeVis(1, FALSE);
    // Id 7 shifted up 16 bits is 0x70000, and hiding edge 1 sets bit 1, which is 0x2.
    EXPECT_EQ(DWORD(0x70002), f.flags);
    EXPECT_EQ(MtlID(7), f.getMatID());
    EXPECT_FALSE(f.getEdgeVis(1));
    f.setMatID(9);
    EXPECT_FALSE(f.getEdgeVis(1));
    f.setEdgeVis(1, TRUE);
    f.setEdgeVis(3, FALSE);
    f.setEdgeVis(-1, FALSE);
    // Edges 3 and -1 must leave the flags alone; without the range check, hiding edge 3 would set
    // 0x8.
    EXPECT_EQ(DWORD(0x90000), f.flags);
    EXPECT_FALSE(f.getEdgeVis(3));
}

// A shaded window that shows textures gets each face's map coordinates
// through the textured triangle, smooth faces with their normals too; a face
// naming a map vertex the mesh lacks, and every face without textures in the
// limits or without a map channel, draws plain.
TEST(VertaneMeshRender, ShadedFacesCarryTheirMapCoordinatesWhenTheWindowShowsTextures)
{
    struct Case {
        const char* name;
        DWORD limits;
        bool channel;
        int textured, flat, smooth;
    };
    // Only face 0 has usable map coordinates. Face 1 names map vertex 7 of 3 and falls back to a
    // plain triangle, or to one with normals when smooth.
    const Case cases[] = {
        {"textures, faceted", kGWLit | kGWFaceted | kGWTextures, true, 1, 1, 0},
        {"textures, smooth", kGWLit | kGWTextures, true, 1, 0, 1},
        {"no textures", kGWLit | kGWFaceted, true, 0, 2, 0},
        {"no channel", kGWLit | kGWFaceted | kGWTextures, false, 0, 2, 0},
        {"wireframe", kGWWireframe | kGWTextures, true, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mesh mesh = Fold(1);
        if (c.channel) {
            // This call creates the channel with a map face per mesh face, so it precedes the
            // other map setters. Map vertex 0 is never set and stays zero.
            mesh.setNumMapVerts(3);
            mesh.setMapVert(1, Point3(0.5f, 0.25f, 0.0f));
            mesh.setMapVert(2, Point3(1.0f, 0.75f, 0.0f));
            MapFace first;
            first.setMapVerts(0, 1, 2);
            mesh.setMapFace(0, first);
            MapFace broken;
            broken.setMapVerts(0, 7, 1);
            mesh.setMapFace(1, broken);
        }
        RecordingGW gw;
        gw.rndLimits = c.limits;
        mesh.render(&gw);
        EXPECT_EQ(c.textured, gw.Count("texTriangle"));
        EXPECT_EQ(c.flat, gw.Count("triangle"));
        EXPECT_EQ(c.smooth, gw.Count("triangleN"));
        if (c.textured) {
            const std::vector<float>& v = gw.Last("texTriangle")->values;
            // Nine position values come first, then a u, v pair for each corner, so the map
            // coordinates start at offset 9.
            ASSERT_EQ(15u, v.size());
            EXPECT_EQ((std::vector<float>{0.0f, 0.0f, 0.5f, 0.25f, 1.0f, 0.75f}),
                      std::vector<float>(v.begin() + 9, v.end()));
        }
    }
}

TEST(VertaneMeshRender, BoundingBoxOfTheVerticesThroughATransform)
{
    Mesh mesh = Fold(1);
    Box3 box = mesh.getBoundingBox();
    EXPECT_EQ(Point3(0.0f, 0.0f, -1.0f), box.pmin);
    EXPECT_EQ(Point3(1.0f, 1.0f, 0.0f), box.pmax);
    Matrix3 tm;
    tm.SetTrans(Point3(10.0f, 0.0f, 0.0f));
    // Each vertex is transformed before it widens the box, so the smallest x moves from 0 to 10.
    box = mesh.getBoundingBox(&tm);
    EXPECT_EQ(Point3(10.0f, 0.0f, -1.0f), box.pmin);
    EXPECT_TRUE(Mesh().getBoundingBox().IsEmpty());
}

} // namespace
