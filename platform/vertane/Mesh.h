// A triangle mesh: vertices, faces of three vertex indices, and a material
// id per face.  Storage is allocated and freed inside the mesh library only,
// so a mesh may be copied or destroyed by any module.
#pragma once

#include <vertane/VertaneExport.h>

#include <tessal/Box3.h>
#include <tessal/Matrix3.h>
#include <tessal/Point3.h>

#include <windows.h>

class GraphicsWindow;
struct HitRegion;

typedef unsigned short MtlID;

class Face {
  public:
    DWORD v[3] = {0, 0, 0};
    DWORD smGroup = 0;
    // The material id sits in the upper 16 bits; bits 0 to 2 hide edges 0
    // to 2.
    DWORD flags = 0;

    void setVerts(DWORD a, DWORD b, DWORD c)
    {
        v[0] = a;
        v[1] = b;
        v[2] = c;
    }
    DWORD getVert(int i) const { return (i >= 0 && i < 3) ? v[i] : 0; }
    void setMatID(MtlID id) { flags = (flags & kFlagsMask) | (DWORD(id) << kMatIdShift); }
    MtlID getMatID() const { return MtlID(flags >> kMatIdShift); }

    // Edge i runs from corner i to corner i + 1 (edge 2 back to corner 0).
    // Every edge shows until it is hidden: a quad made of two triangles
    // hides the diagonal they share, so wireframe shows the quad.  The bits
    // say hidden, not shown, so faces stored before they existed show all
    // their edges.  An edge number outside 0 to 2 changes nothing and reads
    // as hidden.
    void setEdgeVis(int edge, BOOL visible)
    {
        if (edge < 0 || edge >= kEdgesPerFace)
            return;
        const DWORD bit = kEdgeHiddenA << edge;
        flags = visible ? (flags & ~bit) : (flags | bit);
    }
    BOOL getEdgeVis(int edge) const
    {
        return edge >= 0 && edge < kEdgesPerFace && !(flags & (kEdgeHiddenA << edge)) ? TRUE : FALSE;
    }
    void setEdgeVisFlags(BOOL a, BOOL b, BOOL c)
    {
        setEdgeVis(0, a);
        setEdgeVis(1, b);
        setEdgeVis(2, c);
    }

    static constexpr int kEdgesPerFace = 3;

  private:
    static constexpr int kMatIdShift = 16;
    static constexpr DWORD kFlagsMask = 0xFFFF;
    static constexpr DWORD kEdgeHiddenA = 0x1;
};

// The map coordinates of a face's corners: indices into the mesh's map
// vertices, corner for corner of the face of the same number.
class MapFace {
  public:
    DWORD t[3] = {0, 0, 0};

    void setMapVerts(DWORD a, DWORD b, DWORD c)
    {
        t[0] = a;
        t[1] = b;
        t[2] = c;
    }
};

class VERTANE_API Mesh {
  public:
    Mesh();
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh& other);
    ~Mesh();

    // Resize; with keep the leading elements survive, new ones are zero.
    // A negative count is refused (FALSE, nothing changes).
    BOOL setNumVerts(int count, BOOL keep = FALSE);
    BOOL setNumFaces(int count, BOOL keep = FALSE);
    int getNumVerts() const { return m_numVerts; }
    int getNumFaces() const { return m_numFaces; }

    // Out-of-range indices are reported and ignored; reads answer zero.
    void setVert(int i, const Point3& p);
    Point3 getVert(int i) const;
    void setFace(int f, const Face& face);
    Face getFace(int f) const;
    void setFaceMtlIndex(int f, MtlID id);
    MtlID getFaceMtlIndex(int f) const;

    // Direct access for display loops; null when empty.
    Point3* verts() { return m_verts; }
    Face* faces() { return m_faces; }

    // The map channel (channel 1): map vertices (u, v, w) and a map face for
    // each face.  A count above 0 makes the channel, its new map faces all
    // naming map vertex 0 until set, and the map faces then follow the
    // faces through setNumFaces; 0 removes the channel.  A negative count is
    // refused (FALSE, nothing changes).  Out-of-range indices are reported
    // and ignored; reads answer zero.
    BOOL setNumMapVerts(int count, BOOL keep = FALSE);
    int getNumMapVerts() const { return m_numMapVerts; }
    BOOL hasMapChannel() const { return m_numMapVerts > 0 ? TRUE : FALSE; }
    void setMapVert(int i, const Point3& uvw);
    Point3 getMapVert(int i) const;
    void setMapFace(int f, const MapFace& face);
    MapFace getMapFace(int f) const;
    // Null without the channel.
    Point3* mapVerts() { return m_mapVerts; }
    MapFace* mapFaces() { return m_mapFaces; }

    // Computes one unit normal per face.  A long operation: it polls the
    // interrupt test installed with setMeshIntrFunc and answers FALSE,
    // leaving the normals invalid, when that test asks to stop.
    BOOL buildNormals();
    BOOL normalsValid() const { return m_normalsValid; }
    Point3 getFaceNormal(int f) const;

    // Display.  The mesh draws through the window's current transform,
    // render limits and material, as the viewport's display level set
    // them: box mode draws the bounding box's edges, wireframe the faces'
    // visible edges in the material's diffuse colour (every edge when the
    // node shows all edges, kGWEdgesOnly), a shaded window the
    // faces (smooth across faces that share a smoothing group unless the
    // window is faceted, covered by the material's texture through the map
    // channel when the window shows textures), and vertex ticks add a marker
    // at each vertex.  Faces naming a vertex the mesh lacks are left out; a
    // face naming a map vertex the mesh lacks draws untextured.
    void render(GraphicsWindow* gw);
    // Hit-tests what render would draw against the region through the
    // window's pick mode (edges in wireframe, faces otherwise); the window
    // keeps the smallest distance.  The render limits are put back.
    BOOL select(GraphicsWindow* gw, HitRegion* region);
    // The box of the vertices, through `tm` when given; empty without any.
    Box3 getBoundingBox(const Matrix3* tm = nullptr) const;

    void FreeAll();

  private:
    void CopyFrom(const Mesh& other);

    int m_numVerts = 0;
    int m_numFaces = 0;
    Point3* m_verts = nullptr;
    Face* m_faces = nullptr;
    Point3* m_faceNormals = nullptr;
    BOOL m_normalsValid = FALSE;
    int m_numMapVerts = 0;
    Point3* m_mapVerts = nullptr;
    MapFace* m_mapFaces = nullptr; // m_numFaces of them with the channel
};
