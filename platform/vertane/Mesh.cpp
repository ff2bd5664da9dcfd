/*
 * Holds a triangle mesh in arrays that each Mesh owns: vertices, faces, optional map vertices with
 * one map face per face, and cached face normals. The count setters reallocate the arrays, and the
 * element accessors check their index, report misuse and fall back to a default value. Changes to
 * vertices or faces clear m_normalsValid, so buildNormals has to run again before getFaceNormal
 * answers. Copies take the geometry and the mapping but not the normals.
 */
#include <vertane/Mesh.h>

#include "intern/MeshIntern.h"

#include <baskel/Assert.h>
#include <baskel/DebugPrint.h>

#include <algorithm>
#include <cmath>

namespace {

// Faces between two polls of the interrupt test: often enough to stop
// quickly, rare enough to cost nothing measurable.
constexpr int kFacesPerInterruptPoll = 64;

// New elements take `zero`: Point3's default constructor leaves its
// components unset.
template <typename T> T* Resized(T* old, int oldCount, int newCount, BOOL keep, const T& zero)
{
    // Takes over old and frees it, so the caller must store the result in its place; a count of
    // zero gives null. Growing from 3 to 5 with keep copies three elements and leaves two at zero,
    // and shrinking from 5 to 3 copies the first three.
    T* fresh = newCount > 0 ? new T[newCount] : nullptr;
    if (fresh != nullptr) {
        std::fill(fresh, fresh + newCount, zero);
    }
    if (keep && old != nullptr && fresh != nullptr) {
        std::copy(old, old + std::min(oldCount, newCount), fresh);
    }
    delete[] old;
    return fresh;
}

// The unit normal is the cross product of the two edges leaving a, so the winding decides its
// side: (0,0,0), (1,0,0), (0,1,0) gives (0,0,1). Squaring in double keeps large or tiny components
// from overflowing or vanishing.
Point3 FaceNormal(const Point3& a, const Point3& b, const Point3& c)
{
    Point3 e1(b.x - a.x, b.y - a.y, b.z - a.z);
    Point3 e2(c.x - a.x, c.y - a.y, c.z - a.z);
    Point3 n(e1.y * e2.z - e1.z * e2.y, e1.z * e2.x - e1.x * e2.z, e1.x * e2.y - e1.y * e2.x);
    double len = std::sqrt(double(n.x) * n.x + double(n.y) * n.y + double(n.z) * n.z);
    // Corners on one line, or coinciding ones, have no direction. The zero vector avoids a
    // division that would yield NaN.
    if (len == 0.0) {
        return Point3(0.0f, 0.0f, 0.0f);
    }
    return Point3(float(n.x / len), float(n.y / len), float(n.z / len));
}

} // namespace

namespace vertane {

// The assertion carries the line of this function, not of the caller, so the text in what is what
// tells the checks apart.
void ReportMisuse(const char* what)
{
    DebugPrint("Vertane: %s\n", what);
    assert1(__LINE__, __FILE__);
}

} // namespace vertane

Mesh::Mesh() = default;

Mesh::Mesh(const Mesh& other)
{
    CopyFrom(other);
}

Mesh& Mesh::operator=(const Mesh& other)
{
    // Without this test a self-assignment would free the arrays it is about to copy from.
    if (this != &other) {
        FreeAll();
        CopyFrom(other);
    }
    return *this;
}

Mesh::~Mesh()
{
    FreeAll();
}

// The setters allocate first and set the counts that bound each copy. They also leave
// m_normalsValid FALSE, so the copy needs its own buildNormals call.
void Mesh::CopyFrom(const Mesh& other)
{
    setNumVerts(other.m_numVerts);
    setNumFaces(other.m_numFaces);
    std::copy(other.m_verts, other.m_verts + m_numVerts, m_verts);
    std::copy(other.m_faces, other.m_faces + m_numFaces, m_faces);
    setNumMapVerts(other.m_numMapVerts);
    std::copy(other.m_mapVerts, other.m_mapVerts + m_numMapVerts, m_mapVerts);
    if (other.m_mapFaces && m_mapFaces)
        std::copy(other.m_mapFaces, other.m_mapFaces + m_numFaces, m_mapFaces);
}

void Mesh::FreeAll()
{
    delete[] m_verts;
    delete[] m_faces;
    delete[] m_faceNormals;
    delete[] m_mapVerts;
    delete[] m_mapFaces;
    // Clearing pointers and counts leaves a usable empty mesh, which operator= relies on when it
    // fills the object again.
    m_verts = nullptr;
    m_faces = nullptr;
    m_faceNormals = nullptr;
    m_mapVerts = nullptr;
    m_mapFaces = nullptr;
    m_numVerts = 0;
    m_numFaces = 0;
    m_numMapVerts = 0;
    m_normalsValid = FALSE;
}

// Faces are not touched, so after shrinking some may still refer to vertices that are gone;
// buildNormals gives those a zero normal.
BOOL Mesh::setNumVerts(int count, BOOL keep)
{
    if (count < 0) {
        vertane::ReportMisuse("negative vertex count");
        return FALSE;
    }
    m_verts = Resized(m_verts, m_numVerts, count, keep, Point3(0.0f, 0.0f, 0.0f));
    m_numVerts = count;
    m_normalsValid = FALSE;
    return TRUE;
}

BOOL Mesh::setNumFaces(int count, BOOL keep)
{
    if (count < 0) {
        vertane::ReportMisuse("negative face count");
        return FALSE;
    }
    m_faces = Resized(m_faces, m_numFaces, count, keep, Face());
    // Map faces run parallel to the faces. This must happen while m_numFaces still holds the old
    // count, which bounds the copy.
    if (m_numMapVerts > 0)
        m_mapFaces = Resized(m_mapFaces, m_numFaces, count, keep, MapFace());
    // The normals array is sized by the face count, so it is dropped here and allocated afresh by
    // buildNormals.
    delete[] m_faceNormals;
    m_faceNormals = nullptr;
    m_numFaces = count;
    m_normalsValid = FALSE;
    return TRUE;
}

void Mesh::setVert(int i, const Point3& p)
{
    if (i < 0 || i >= m_numVerts) {
        vertane::ReportMisuse("vertex index out of range");
        return;
    }
    m_verts[i] = p;
    m_normalsValid = FALSE;
}

Point3 Mesh::getVert(int i) const
{
    if (i < 0 || i >= m_numVerts) {
        vertane::ReportMisuse("vertex index out of range");
        return Point3(0.0f, 0.0f, 0.0f);
    }
    return m_verts[i];
}

// The vertex indices inside the face are stored unchecked, so faces may be set before their
// vertices exist.
void Mesh::setFace(int f, const Face& face)
{
    if (f < 0 || f >= m_numFaces) {
        vertane::ReportMisuse("face index out of range");
        return;
    }
    m_faces[f] = face;
    m_normalsValid = FALSE;
}

Face Mesh::getFace(int f) const
{
    if (f < 0 || f >= m_numFaces) {
        vertane::ReportMisuse("face index out of range");
        return Face();
    }
    return m_faces[f];
}

void Mesh::setFaceMtlIndex(int f, MtlID id)
{
    if (f < 0 || f >= m_numFaces) {
        vertane::ReportMisuse("face index out of range");
        return;
    }
    // A material does not change the geometry, so the normals stay valid.
    m_faces[f].setMatID(id);
}

MtlID Mesh::getFaceMtlIndex(int f) const
{
    if (f < 0 || f >= m_numFaces) {
        vertane::ReportMisuse("face index out of range");
        return 0;
    }
    return m_faces[f].getMatID();
}

BOOL Mesh::setNumMapVerts(int count, BOOL keep)
{
    if (count < 0) {
        vertane::ReportMisuse("negative map vertex count");
        return FALSE;
    }
    // No map vertices means no mapping at all, so the map faces go too.
    if (count == 0) {
        delete[] m_mapVerts;
        delete[] m_mapFaces;
        m_mapVerts = nullptr;
        m_mapFaces = nullptr;
        m_numMapVerts = 0;
        return TRUE;
    }
    m_mapVerts = Resized(m_mapVerts, m_numMapVerts, count, keep, Point3(0.0f, 0.0f, 0.0f));
    // The first map vertices bring the map faces into being, one default entry per face. Existing
    // map faces are kept, whatever keep says.
    if (!m_mapFaces && m_numFaces > 0)
        m_mapFaces = Resized(m_mapFaces, 0, m_numFaces, FALSE, MapFace());
    m_numMapVerts = count;
    return TRUE;
}

void Mesh::setMapVert(int i, const Point3& uvw)
{
    if (i < 0 || i >= m_numMapVerts) {
        vertane::ReportMisuse("map vertex index out of range");
        return;
    }
    m_mapVerts[i] = uvw;
}

Point3 Mesh::getMapVert(int i) const
{
    if (i < 0 || i >= m_numMapVerts) {
        vertane::ReportMisuse("map vertex index out of range");
        return Point3(0.0f, 0.0f, 0.0f);
    }
    return m_mapVerts[i];
}

void Mesh::setMapFace(int f, const MapFace& face)
{
    if (!m_mapFaces || f < 0 || f >= m_numFaces) {
        vertane::ReportMisuse("map face index out of range");
        return;
    }
    m_mapFaces[f] = face;
}

MapFace Mesh::getMapFace(int f) const
{
    if (!m_mapFaces || f < 0 || f >= m_numFaces) {
        vertane::ReportMisuse("map face index out of range");
        return MapFace();
    }
    return m_mapFaces[f];
}

// Recomputes every normal and returns FALSE when interrupted. The flag is cleared first and set
// only at the end, so a half-finished pass is never readable; the next call starts again at face
// 0.
BOOL Mesh::buildNormals()
{
    m_normalsValid = FALSE;
    if (m_faceNormals == nullptr && m_numFaces > 0) {
        m_faceNormals = new Point3[m_numFaces];
    }
    for (int f = 0; f < m_numFaces; ++f) {
        // Polls at faces 0, 64, 128 and so on, so an interrupt that is already pending stops the
        // work before the first face.
        if (f % kFacesPerInterruptPoll == 0 && vertane::InterruptRequested()) {
            return FALSE;
        }
        const Face& face = m_faces[f];
        // Guards the vertex lookups below, since neither setFace nor setNumVerts keeps face
        // indices within the vertex count.
        bool inRange = face.v[0] < DWORD(m_numVerts) && face.v[1] < DWORD(m_numVerts) && face.v[2] < DWORD(m_numVerts);
        m_faceNormals[f] =
            inRange ? FaceNormal(m_verts[face.v[0]], m_verts[face.v[1]], m_verts[face.v[2]]) : Point3(0.0f, 0.0f, 0.0f);
    }
    m_normalsValid = TRUE;
    return TRUE;
}

Point3 Mesh::getFaceNormal(int f) const
{
    if (!m_normalsValid || f < 0 || f >= m_numFaces) {
        vertane::ReportMisuse("face normal not available");
        return Point3(0.0f, 0.0f, 0.0f);
    }
    return m_faceNormals[f];
}
