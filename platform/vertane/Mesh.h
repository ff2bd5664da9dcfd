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
    DWORD flags = 0; // the material id sits in the upper 16 bits

    void setVerts(DWORD a, DWORD b, DWORD c)
    {
        v[0] = a;
        v[1] = b;
        v[2] = c;
    }
    DWORD getVert(int i) const { return (i >= 0 && i < 3) ? v[i] : 0; }
    void setMatID(MtlID id) { flags = (flags & kFlagsMask) | (DWORD(id) << kMatIdShift); }
    MtlID getMatID() const { return MtlID(flags >> kMatIdShift); }

  private:
    static constexpr int kMatIdShift = 16;
    static constexpr DWORD kFlagsMask = 0xFFFF;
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

    // Computes one unit normal per face.  A long operation: it polls the
    // interrupt test installed with setMeshIntrFunc and answers FALSE,
    // leaving the normals invalid, when that test asks to stop.
    BOOL buildNormals();
    BOOL normalsValid() const { return m_normalsValid; }
    Point3 getFaceNormal(int f) const;

    // Display.  The mesh draws through the window's current transform,
    // render limits and material, as the viewport's display level set
    // them: box mode draws the bounding box's edges, wireframe every
    // face's edges in the material's diffuse colour, a shaded window the
    // faces (smooth across faces that share a smoothing group unless the
    // window is faceted), and vertex ticks add a marker at each vertex.
    // Faces naming a vertex the mesh lacks are left out.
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
};
