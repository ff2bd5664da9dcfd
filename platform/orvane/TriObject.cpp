#include <orvane/TriObject.h>

#include <orvane/Hold.h>
#include <orvane/INode.h>
#include <orvane/interact/ViewExp.h>

#include "builtin/intern/Bytes.h"
#include "builtin/intern/ChunkLoop.h"

#include <drawsy/GraphicsWindow.h>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <new>
#include <type_traits>
#include <vector>

namespace {

// How far from an edge or a face, in pixels, a point still hits it.
constexpr int kPickEpsilon = 4;

Matrix3 ObjectTM(TimeValue t, INode* node)
{
    return node ? node->GetObjectTM(t) : Matrix3();
}

std::vector<Point3> VertsOf(const Mesh& mesh)
{
    std::vector<Point3> verts(static_cast<size_t>(mesh.getNumVerts()));
    for (size_t i = 0; i < verts.size(); ++i)
        verts[i] = mesh.getVert(static_cast<int>(i));
    return verts;
}

// The vertices before and after a change that keeps their number.
class MeshVertsRestore : public RestoreObj {
  public:
    explicit MeshVertsRestore(TriObject* object) : m_object(object), m_undo(VertsOf(object->mesh)) {}
    void Restore(int isUndo) override
    {
        if (isUndo)
            m_redo = VertsOf(m_object->mesh);
        Put(m_undo);
    }
    void Redo() override { Put(m_redo); }

  private:
    void Put(const std::vector<Point3>& verts)
    {
        if (static_cast<int>(verts.size()) != m_object->mesh.getNumVerts())
            return;
        for (size_t i = 0; i < verts.size(); ++i)
            m_object->mesh.setVert(static_cast<int>(i), verts[i]);
        m_object->NotifyDependents(FOREVER, PART_GEOM, REFMSG_CHANGE);
    }

    TriObject* m_object;
    std::vector<Point3> m_undo, m_redo;
};

class DummyBoxRestore : public RestoreObj {
  public:
    explicit DummyBoxRestore(DummyObject* dummy) : m_dummy(dummy), m_undo(dummy->GetBox()), m_redo(m_undo) {}
    void Restore(int isUndo) override
    {
        if (isUndo)
            m_redo = m_dummy->GetBox();
        Put(m_undo);
    }
    void Redo() override { Put(m_redo); }

  private:
    void Put(const Box3& box)
    {
        m_dummy->SetBox(box);
        m_dummy->NotifyDependents(FOREVER, PART_GEOM, REFMSG_CHANGE);
    }

    DummyObject* m_dummy;
    Box3 m_undo, m_redo;
};

} // namespace

void TriObject::GetClassName(CStr& name)
{
    name = "Editable Mesh";
}

int TriObject::Display(TimeValue t, INode* node, ViewExp* vpt, int)
{
    GraphicsWindow* gw = vpt ? vpt->getGW() : nullptr;
    if (!gw)
        return 0;
    gw->setTransform(ObjectTM(t, node));
    mesh.render(gw);
    return 0;
}

int TriObject::HitTest(TimeValue t, INode* node, int type, int crossing, int, IPoint2* p, ViewExp* vpt)
{
    GraphicsWindow* gw = vpt ? vpt->getGW() : nullptr;
    if (!gw || !p)
        return 0;
    HitRegion region;
    MakeHitRegion(region, type, crossing, kPickEpsilon, p);
    gw->setTransform(ObjectTM(t, node));
    return mesh.select(gw, &region);
}

void TriObject::GetWorldBoundBox(TimeValue t, INode* node, ViewExp*, Box3& box)
{
    const Matrix3 tm = ObjectTM(t, node);
    box = mesh.getBoundingBox(&tm);
}

void TriObject::GetLocalBoundBox(TimeValue, INode*, ViewExp*, Box3& box)
{
    box = mesh.getBoundingBox();
}

void TriObject::GetDeformBBox(TimeValue, Box3& box, Matrix3* tm, BOOL)
{
    box = mesh.getBoundingBox(tm);
}

Object* TriObject::CopyForPipeline()
{
    TriObject* copy = new TriObject;
    copy->mesh = mesh;
    return copy;
}

RefTargetHandle TriObject::Clone(RemapDir&)
{
    return static_cast<TriObject*>(CopyForPipeline());
}

void TriObject::RescaleWorldUnits(float factor)
{
    if (theHold.Holding())
        theHold.Put(new MeshVertsRestore(this));
    for (int i = 0; i < mesh.getNumVerts(); ++i)
        mesh.setVert(i, mesh.getVert(i) * factor);
    NotifyDependents(FOREVER, PART_GEOM, REFMSG_CHANGE);
}

TriObject* CreateNewTriObject()
{
    return new TriObject;
}

void DummyObject::GetClassName(CStr& name)
{
    name = "Dummy";
}

void DummyObject::RescaleWorldUnits(float factor)
{
    if (m_box.IsEmpty())
        return;
    if (theHold.Holding())
        theHold.Put(new DummyBoxRestore(this));
    m_box = Box3(m_box.pmin * factor, m_box.pmax * factor);
    NotifyDependents(FOREVER, PART_GEOM, REFMSG_CHANGE);
}

void DummyObject::GetLocalBoundBox(TimeValue, INode*, ViewExp*, Box3& box)
{
    box = m_box;
}

void DummyObject::GetDeformBBox(TimeValue, Box3& box, Matrix3* tm, BOOL)
{
    if (!tm || m_box.IsEmpty()) {
        box = m_box;
        return;
    }
    box.Init();
    for (int i = 0; i < 8; ++i)
        box += m_box[i] * (*tm);
}

RefTargetHandle DummyObject::Clone(RemapDir&)
{
    DummyObject* copy = new DummyObject;
    copy->m_box = m_box;
    copy->m_color = m_color;
    return copy;
}

// ---- scene files ----
//
// A mesh is three chunks, in this order:
//   kMeshCountsChunk: u32 vertex count, u32 face count
//   kMeshVertsChunk:  per vertex three f32 (x, y, z)
//   kMeshFacesChunk:  per face u32 three vertex indices, u32 smoothing
//                     groups, u32 flags (the material id in the upper half)
//   kMeshMapCountChunk: u32 map vertex count (only with a map channel)
//   kMeshMapVertsChunk: per map vertex three f32 (u, v, w)
//   kMeshMapFacesChunk: per face three u32 map vertex indices
// The vertex and face chunks hold exactly the counted records; an empty
// mesh writes the counts only.  Readers that predate the map channel skip
// its chunks, and meshes without them load without a channel.  The reader allocates a table only once its
// chunk is open and its length matches the count, so a stored count never
// allocates more than the file holds, and it refuses faces that name a
// vertex the mesh lacks, and map faces that name a map vertex it lacks.
//
// A dummy is one chunk, kDummyChunk: six f32 (the box's two corners,
// minimum first), u32 colour (kDummyNoColor for the node's wire colour).

namespace {

const USHORT kMeshCountsChunk = 0x5800;
const USHORT kMeshVertsChunk = 0x5810;
const USHORT kMeshFacesChunk = 0x5820;
const USHORT kMeshMapCountChunk = 0x5828;
const USHORT kMeshMapVertsChunk = 0x5830;
const USHORT kMeshMapFacesChunk = 0x5840;
const size_t kMapFaceBytes = 3 * 4;
const USHORT kDummyChunk = 0x5900;

const size_t kVertBytes = 3 * 4;
const size_t kFaceBytes = 5 * 4;
// Records written per Write call, and read per block: a block of either
// kind stays within the chunk stream's buffer.
const int kRecordsPerBlock = 2048;

void PutVert(orvane::ByteWriter& w, const Point3& p)
{
    w.F32(p.x);
    w.F32(p.y);
    w.F32(p.z);
}

Point3 GetVert(orvane::ByteReader& r)
{
    float x = r.F32();
    float y = r.F32();
    return Point3(x, y, r.F32());
}

Face GetFace(orvane::ByteReader& r)
{
    Face f;
    for (DWORD& v : f.v)
        v = r.U32();
    f.smGroup = r.U32();
    f.flags = r.U32();
    return f;
}

// Vertices and faces lie in memory as the file holds them (little-endian
// fields without padding), so their arrays are written as they are.
static_assert(std::is_standard_layout<Point3>::value && sizeof(Point3) == kVertBytes, "a vertex is its file record");
static_assert(std::is_standard_layout<Face>::value && sizeof(Face) == kFaceBytes && offsetof(Face, smGroup) == 12 &&
                  offsetof(Face, flags) == 16,
              "a face is its file record");
static_assert(std::is_standard_layout<MapFace>::value && sizeof(MapFace) == kMapFaceBytes,
              "a map face is its file record");

// Writes `count` records of `size` bytes from `records` as one chunk, a
// block at a time.
IOResult WriteRecords(ISave* isave, USHORT id, const void* records, int count, size_t size)
{
    isave->BeginChunk(id);
    IOResult result = IO_OK;
    const BYTE* bytes = static_cast<const BYTE*>(records);
    for (int first = 0; first < count && result == IO_OK; first += kRecordsPerBlock) {
        const int n = count - first < kRecordsPerBlock ? count - first : kRecordsPerBlock;
        const ULONG length = static_cast<ULONG>(size_t(n) * size);
        ULONG written = 0;
        if (isave->Write(bytes + size_t(first) * size, length, &written) != IO_OK || written != length)
            result = IO_ERROR;
    }
    isave->EndChunk();
    return result;
}

// Reads the open chunk as exactly `count` records of `size` bytes, handing
// each to `take(reader, i)`.
template <typename Take> bool ReadRecords(ILoad* iload, int count, size_t size, Take take)
{
    if (ULONGLONG(iload->CurrentChunkLength()) != ULONGLONG(count) * size)
        return false;
    std::vector<BYTE> block;
    for (int first = 0; first < count; first += kRecordsPerBlock) {
        const int n = count - first < kRecordsPerBlock ? count - first : kRecordsPerBlock;
        block.assign(size_t(n) * size, 0);
        ULONG got = 0;
        if (iload->Read(block.data(), static_cast<ULONG>(block.size()), &got) != IO_OK || got != block.size())
            return false;
        orvane::ByteReader r(block);
        for (int i = 0; i < n; ++i)
            take(r, first + i);
        if (!r.ok())
            return false;
    }
    return true;
}

// Reads the mesh chunks of one object into `out`; false for a damaged mesh.
bool ReadMesh(ILoad* iload, Mesh& out, bool* sawMesh)
{
    bool counted = false, haveVerts = false, haveFaces = false;
    int numVerts = 0, numFaces = 0;
    // The map channel is read aside and put in once the faces are in.
    bool mapCounted = false, haveMapVerts = false, haveMapFaces = false;
    int numMapVerts = 0;
    std::vector<Point3> mapVerts;
    std::vector<MapFace> mapFaces;
    IOResult result;
    while ((result = iload->OpenChunk()) == IO_OK) {
        bool good = true;
        switch (iload->CurrentChunkId()) {
        case kMeshCountsChunk: {
            std::vector<BYTE> body;
            good = !counted && ReadChunkBody(iload, &body) == IO_OK;
            orvane::ByteReader r(body);
            DWORD verts = r.U32();
            DWORD faces = r.U32();
            good = good && r.ok() && verts <= DWORD(INT_MAX) && faces <= DWORD(INT_MAX);
            numVerts = static_cast<int>(verts);
            numFaces = static_cast<int>(faces);
            good = good && out.setNumVerts(0) && out.setNumFaces(0);
            counted = true;
            break;
        }
        case kMeshVertsChunk:
            good = counted && !haveVerts && out.setNumVerts(numVerts) &&
                   ReadRecords(iload, numVerts, kVertBytes,
                               [&out](orvane::ByteReader& r, int i) { out.verts()[i] = GetVert(r); });
            haveVerts = true;
            break;
        case kMeshFacesChunk:
            good = counted && !haveFaces && out.setNumFaces(numFaces) &&
                   ReadRecords(iload, numFaces, kFaceBytes,
                               [&out](orvane::ByteReader& r, int i) { out.faces()[i] = GetFace(r); });
            haveFaces = true;
            break;
        case kMeshMapCountChunk: {
            std::vector<BYTE> body;
            good = counted && !mapCounted && ReadChunkBody(iload, &body) == IO_OK;
            orvane::ByteReader r(body);
            const DWORD count = r.U32();
            good = good && r.ok() && count <= DWORD(INT_MAX);
            numMapVerts = static_cast<int>(count);
            mapCounted = true;
            break;
        }
        case kMeshMapVertsChunk:
            good = mapCounted && !haveMapVerts &&
                   ReadRecords(iload, numMapVerts, kVertBytes,
                               [&mapVerts](orvane::ByteReader& r, int) { mapVerts.push_back(GetVert(r)); });
            haveMapVerts = true;
            break;
        case kMeshMapFacesChunk:
            good = mapCounted && !haveMapFaces &&
                   ReadRecords(iload, numFaces, kMapFaceBytes, [&mapFaces](orvane::ByteReader& r, int) {
                       MapFace f;
                       for (DWORD& t : f.t)
                           t = r.U32();
                       mapFaces.push_back(f);
                   });
            haveMapFaces = true;
            break;
        default:
            break;
        }
        iload->CloseChunk();
        if (!good)
            return false;
    }
    if (result != IO_END)
        return false;
    *sawMesh = counted;
    if (!counted)
        return true;
    if ((numVerts > 0 && !haveVerts) || (numFaces > 0 && !haveFaces))
        return false;
    for (int f = 0; f < numFaces; ++f) {
        for (DWORD v : out.faces()[f].v) {
            if (v >= DWORD(numVerts))
                return false;
        }
    }
    if (!mapCounted || numMapVerts == 0)
        return true;
    if (!haveMapVerts || (numFaces > 0 && !haveMapFaces) || mapVerts.size() != size_t(numMapVerts) ||
        mapFaces.size() != size_t(numFaces))
        return false;
    for (const MapFace& f : mapFaces) {
        for (DWORD t : f.t) {
            if (t >= DWORD(numMapVerts))
                return false;
        }
    }
    out.setNumMapVerts(numMapVerts);
    std::copy(mapVerts.begin(), mapVerts.end(), out.mapVerts());
    std::copy(mapFaces.begin(), mapFaces.end(), out.mapFaces());
    return true;
}

} // namespace

int TriObject::Save(ISave* isave)
{
    orvane::ByteWriter counts;
    counts.U32(static_cast<DWORD>(mesh.getNumVerts()));
    counts.U32(static_cast<DWORD>(mesh.getNumFaces()));
    if (WriteBytesChunk(isave, kMeshCountsChunk, counts) != IO_OK)
        return IO_ERROR;
    if (mesh.getNumVerts() > 0 &&
        WriteRecords(isave, kMeshVertsChunk, mesh.verts(), mesh.getNumVerts(), kVertBytes) != IO_OK)
        return IO_ERROR;
    if (mesh.getNumFaces() > 0 &&
        WriteRecords(isave, kMeshFacesChunk, mesh.faces(), mesh.getNumFaces(), kFaceBytes) != IO_OK)
        return IO_ERROR;
    if (!mesh.hasMapChannel())
        return IO_OK;
    orvane::ByteWriter mapCount;
    mapCount.U32(static_cast<DWORD>(mesh.getNumMapVerts()));
    if (WriteBytesChunk(isave, kMeshMapCountChunk, mapCount) != IO_OK ||
        WriteRecords(isave, kMeshMapVertsChunk, mesh.mapVerts(), mesh.getNumMapVerts(), kVertBytes) != IO_OK)
        return IO_ERROR;
    if (mesh.getNumFaces() > 0 &&
        WriteRecords(isave, kMeshMapFacesChunk, mesh.mapFaces(), mesh.getNumFaces(), kMapFaceBytes) != IO_OK)
        return IO_ERROR;
    return IO_OK;
}

int TriObject::Load(ILoad* iload)
{
    try {
        Mesh loaded;
        bool sawMesh = false;
        if (!ReadMesh(iload, loaded, &sawMesh))
            return IO_ERROR;
        if (sawMesh)
            mesh = loaded;
        return IO_OK;
    } catch (const std::bad_alloc&) {
        return IO_ERROR;
    }
}

int DummyObject::Save(ISave* isave)
{
    orvane::ByteWriter w;
    PutVert(w, m_box.pmin);
    PutVert(w, m_box.pmax);
    w.U32(m_color);
    return WriteBytesChunk(isave, kDummyChunk, w);
}

int DummyObject::Load(ILoad* iload)
{
    return orvane::ReadEachChunk(iload, [this](USHORT id, const std::vector<BYTE>& body) {
        if (id != kDummyChunk)
            return true;
        orvane::ByteReader r(body);
        Point3 lo = GetVert(r);
        Point3 hi = GetVert(r);
        DWORD color = r.U32();
        if (!r.ok())
            return false;
        m_box = Box3(lo, hi);
        m_color = color;
        return true;
    });
}
