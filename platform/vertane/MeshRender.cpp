// Drawing and hit testing of a mesh through a graphics window.  What is
// drawn follows the window's render limits, which the viewport's display
// level and the node's own display switches set before the object draws.
#include <vertane/Mesh.h>

#include <drawsy/GraphicsWindow.h>

#include <vector>

namespace {

constexpr int kBoxCorners = 8;
// The box's edges as corner pairs of Box3 (bit 0 picks the larger x,
// bit 1 y, bit 2 z).
constexpr int kBoxEdges[12][2] = {{0, 1}, {1, 3}, {3, 2}, {2, 0}, {4, 5}, {5, 7},
                                  {7, 6}, {6, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};

bool FaceInMesh(const Face& f, int numVerts)
{
    const DWORD n = static_cast<DWORD>(numVerts);
    return f.v[0] < n && f.v[1] < n && f.v[2] < n;
}

void DrawBoxEdges(GraphicsWindow* gw, const Box3& box)
{
    if (box.IsEmpty())
        return;
    Point3 c[kBoxCorners];
    for (int i = 0; i < kBoxCorners; ++i)
        c[i] = box[i];
    for (const auto& e : kBoxEdges) {
        Point3 line[2] = {c[e[0]], c[e[1]]};
        gw->polyline(2, line, nullptr, 0, nullptr);
    }
}

// The faces' visible edges, or all of them when `allEdges`; a face whose
// edges are all hidden draws nothing.
void DrawEdges(GraphicsWindow* gw, const Point3* verts, int numVerts, const Face* faces, int numFaces, bool allEdges)
{
    for (int f = 0; f < numFaces; ++f) {
        const Face& face = faces[f];
        if (!FaceInMesh(face, numVerts))
            continue;
        int shown[Face::kEdgesPerFace];
        int count = 0;
        for (int e = 0; e < Face::kEdgesPerFace; ++e) {
            shown[e] = allEdges || face.getEdgeVis(e) ? 1 : 0;
            count += shown[e];
        }
        if (count == 0)
            continue;
        Point3 tri[3] = {verts[face.v[0]], verts[face.v[1]], verts[face.v[2]]};
        gw->polyline(3, tri, nullptr, 1, count == Face::kEdgesPerFace ? nullptr : shown);
    }
}

Point3 FacetNormal(const Point3* verts, const Face& f)
{
    const Point3& a = verts[f.v[0]];
    return CrossProd(verts[f.v[1]] - a, verts[f.v[2]] - a).Normalize();
}

// The faces around each vertex, in one table: the faces of vertex v are
// faces[first[v]] .. faces[first[v + 1] - 1].
struct VertexFaces {
    std::vector<int> first;
    std::vector<int> faces;
};

VertexFaces FacesAroundVertices(const Face* faces, int numFaces, int numVerts)
{
    VertexFaces out;
    out.first.assign(static_cast<size_t>(numVerts) + 1, 0);
    for (int f = 0; f < numFaces; ++f) {
        if (!FaceInMesh(faces[f], numVerts))
            continue;
        for (DWORD v : faces[f].v)
            ++out.first[v + 1];
    }
    for (int v = 0; v < numVerts; ++v)
        out.first[v + 1] += out.first[v];
    out.faces.resize(static_cast<size_t>(out.first[numVerts]));
    std::vector<int> next(out.first.begin(), out.first.end() - 1);
    for (int f = 0; f < numFaces; ++f) {
        if (!FaceInMesh(faces[f], numVerts))
            continue;
        for (DWORD v : faces[f].v)
            out.faces[next[v]++] = f;
    }
    return out;
}

bool AnySmoothingGroup(const Face* faces, int numFaces)
{
    for (int f = 0; f < numFaces; ++f) {
        if (faces[f].smGroup != 0)
            return true;
    }
    return false;
}

// The map channel a shaded drawing covers its faces with: null members
// draw them untextured.
struct MapChannel {
    const Point3* verts = nullptr;
    const MapFace* faces = nullptr;
    int numVerts = 0;

    // The corners' map coordinates of face f; false when it has none.
    bool Corners(int f, Point3 uvw[3]) const
    {
        if (!verts || !faces)
            return false;
        for (int i = 0; i < 3; ++i) {
            const DWORD t = faces[f].t[i];
            if (t >= static_cast<DWORD>(numVerts))
                return false;
            uvw[i] = verts[t];
        }
        return true;
    }
};

// One shaded face: with map coordinates through the textured triangle
// (which draws as the plain ones without a texture).
void DrawFace(GraphicsWindow* gw, Point3 tri[3], Point3* normals, const MapChannel& map, int f)
{
    Point3 uvw[3];
    if (map.Corners(f, uvw))
        gw->texTriangle(tri, normals, uvw);
    else if (normals)
        gw->triangleN(tri, normals, nullptr);
    else
        gw->triangle(tri, nullptr);
}

void DrawFlatFaces(GraphicsWindow* gw, const Point3* verts, int numVerts, const Face* faces, int numFaces,
                   const MapChannel& map = MapChannel())
{
    for (int f = 0; f < numFaces; ++f) {
        if (!FaceInMesh(faces[f], numVerts))
            continue;
        Point3 tri[3] = {verts[faces[f].v[0]], verts[faces[f].v[1]], verts[faces[f].v[2]]};
        DrawFace(gw, tri, nullptr, map, f);
    }
}

// Each corner's normal is the sum of the facet normals of the faces around
// its vertex that share a smoothing group with its own face; a face in no
// group, or whose sum cancels out, keeps its facet normal.
void DrawSmoothFaces(GraphicsWindow* gw, const Point3* verts, int numVerts, const Face* faces, int numFaces,
                     const MapChannel& map)
{
    std::vector<Point3> facets(static_cast<size_t>(numFaces), Point3(0.0f, 0.0f, 0.0f));
    for (int f = 0; f < numFaces; ++f) {
        if (FaceInMesh(faces[f], numVerts))
            facets[f] = FacetNormal(verts, faces[f]);
    }
    const VertexFaces around = FacesAroundVertices(faces, numFaces, numVerts);
    for (int f = 0; f < numFaces; ++f) {
        const Face& face = faces[f];
        if (!FaceInMesh(face, numVerts))
            continue;
        Point3 tri[3] = {verts[face.v[0]], verts[face.v[1]], verts[face.v[2]]};
        if (face.smGroup == 0) {
            DrawFace(gw, tri, nullptr, map, f);
            continue;
        }
        Point3 normals[3];
        for (int i = 0; i < 3; ++i) {
            const DWORD v = face.v[i];
            Point3 sum(0.0f, 0.0f, 0.0f);
            for (int k = around.first[v]; k < around.first[v + 1]; ++k) {
                const int g = around.faces[k];
                if (faces[g].smGroup & face.smGroup)
                    sum += facets[g];
            }
            normals[i] = sum.Normalize();
            if (normals[i] == Point3(0.0f, 0.0f, 0.0f))
                normals[i] = facets[f];
        }
        DrawFace(gw, tri, normals, map, f);
    }
}

} // namespace

void Mesh::render(GraphicsWindow* gw)
{
    if (!gw)
        return;
    const DWORD limits = gw->getRndLimits();
    const Point3 colour = gw->getMaterial().Kd;
    gw->setColor(kGWColorLine, colour.x, colour.y, colour.z);
    if (limits & kGWBoxMode) {
        DrawBoxEdges(gw, getBoundingBox());
        return;
    }
    MapChannel map;
    if ((limits & kGWTextures) && m_mapFaces)
        map = MapChannel{m_mapVerts, m_mapFaces, m_numMapVerts};
    if (limits & kGWWireframe)
        DrawEdges(gw, m_verts, m_numVerts, m_faces, m_numFaces, (limits & kGWEdgesOnly) != 0);
    else if (!(limits & kGWFaceted) && AnySmoothingGroup(m_faces, m_numFaces))
        DrawSmoothFaces(gw, m_verts, m_numVerts, m_faces, m_numFaces, map);
    else
        DrawFlatFaces(gw, m_verts, m_numVerts, m_faces, m_numFaces, map);
    if (limits & kGWVertexTicks) {
        for (int i = 0; i < m_numVerts; ++i)
            gw->marker(&m_verts[i], kGWMarkerPlus);
    }
}

BOOL Mesh::select(GraphicsWindow* gw, HitRegion* region)
{
    if (!gw || !region)
        return FALSE;
    const DWORD saved = gw->getRndLimits();
    gw->setRndLimits(saved | kGWPickMode);
    gw->setHitRegion(region);
    gw->clearHitCode();
    if (saved & kGWBoxMode)
        DrawBoxEdges(gw, getBoundingBox());
    else if (saved & kGWWireframe)
        DrawEdges(gw, m_verts, m_numVerts, m_faces, m_numFaces, (saved & kGWEdgesOnly) != 0);
    else
        DrawFlatFaces(gw, m_verts, m_numVerts, m_faces, m_numFaces);
    const BOOL hit = gw->checkHitCode() ? TRUE : FALSE;
    gw->setRndLimits(saved);
    return hit;
}

Box3 Mesh::getBoundingBox(const Matrix3* tm) const
{
    Box3 box;
    for (int i = 0; i < m_numVerts; ++i)
        box += tm ? m_verts[i] * (*tm) : m_verts[i];
    return box;
}
