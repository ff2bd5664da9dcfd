// The derived object's part of scene files, and small pipeline helpers.
#include <orvane/ChunkIO.h>
#include <orvane/RefKind.h>
#include <orvane/TriObject.h>

#include "../intern/CoreAssert.h"
#include "intern/Bytes.h"
#include "intern/ChunkLoop.h"

namespace {

// One chunk per modifier, in stack order (top first): u32 presence bits
// (1 transform, 2 box), the transform's four rows (twelve f32), the box's
// two corners (six f32).  Absent parts are written as zeros.
const USHORT kModContextChunk = 0x2510;
const DWORD kHasTM = 1;
const DWORD kHasBox = 2;
const int kMatrixRows = 4;

void PutPoint(orvane::ByteWriter& w, const Point3& p)
{
    w.F32(p.x);
    w.F32(p.y);
    w.F32(p.z);
}

Point3 GetPoint(orvane::ByteReader& r)
{
    // x and y are read into locals first because C++ does not fix the order in which arguments are
    // evaluated; only one read may stay inside the call.
    float x = r.F32();
    float y = r.F32();
    return Point3(x, y, r.F32());
}

std::vector<BYTE> ContextBytes(const ModContext* mc)
{
    orvane::ByteWriter w;
    // A missing context, or one without a part, just leaves its bit clear. The body is 76 bytes in
    // either case: 4 for the bits, 48 for the rows and 24 for the corners.
    DWORD bits = (mc && mc->tm ? kHasTM : 0) | (mc && mc->box ? kHasBox : 0);
    w.U32(bits);
    Matrix3 tm = (bits & kHasTM) ? *mc->tm : Matrix3();
    for (int i = 0; i < kMatrixRows; ++i)
        PutPoint(w, tm.GetRow(i));
    Box3 box = (bits & kHasBox) ? *mc->box : Box3(Point3(0.0f, 0.0f, 0.0f), Point3(0.0f, 0.0f, 0.0f));
    PutPoint(w, box.pmin);
    PutPoint(w, box.pmax);
    return w.ToVector();
}

ModContext* ParseContext(const std::vector<BYTE>& body)
{
    orvane::ByteReader r(body);
    DWORD bits = r.U32();
    Point3 rows[kMatrixRows];
    // Absent parts still take up their space, so everything is read and the bits only decide what
    // gets allocated.
    for (Point3& row : rows)
        row = GetPoint(r);
    Point3 lo = GetPoint(r);
    Point3 hi = GetPoint(r);
    // Checked before anything is allocated, so a short body leaves nothing to free.
    if (!r.ok())
        return nullptr;
    auto* mc = new ModContext;
    if (bits & kHasTM)
        mc->tm = new Matrix3(rows[0], rows[1], rows[2], rows[3]);
    if (bits & kHasBox)
        mc->box = new Box3(lo, hi);
    return mc;
}

} // namespace

void DerivedObject::SaveGetRefs(std::vector<RefTargetHandle>& refs)
{
    // Order and nulls are kept, since SetLoadedRefs takes entry 0 as the object and pairs later
    // ones with contexts by position.
    refs.clear();
    for (int i = 0; i < NumRefs(); ++i)
        refs.push_back(GetReference(i));
}

int DerivedObject::Save(ISave* isave)
{
    // A modifier without a context still gets its chunk, because the chunk's position is all that
    // ties it to its modifier.
    for (int i = 0; i < NumModifiers(); ++i) {
        if (WriteBytesChunk(isave, kModContextChunk, ContextBytes(GetModContext(i))) != IO_OK)
            return IO_ERROR;
    }
    return IO_OK;
}

int DerivedObject::LoadAndSetRefs(ILoad* iload, const std::vector<RefTargetHandle>& refs)
{
    std::vector<ModContext*> contexts;
    // The contexts are read in full before the stack is touched, so a failed read leaves the
    // present modifiers in place.
    const int result = LoadModContexts(iload, contexts);
    if (result != IO_OK)
        return result;
    SetLoadedRefs(refs, contexts);
    return IO_OK;
}

int DerivedObject::LoadModContexts(ILoad* iload, std::vector<ModContext*>& contexts)
{
    if (!iload)
        return IO_OK;
    // Collected apart from the caller's list, which stays unchanged on failure while the contexts
    // read so far are deleted.
    std::vector<ModContext*> read;
    const IOResult result = orvane::ReadEachChunk(iload, [&read](USHORT id, const std::vector<BYTE>& body) {
        // Chunks with other ids are passed over and reading goes on.
        if (id != kModContextChunk)
            return true;
        ModContext* mc = ParseContext(body);
        if (mc)
            read.push_back(mc);
        return mc != nullptr;
    });
    if (result != IO_OK) {
        for (ModContext* mc : read)
            delete mc;
        return result;
    }
    contexts.insert(contexts.end(), read.begin(), read.end());
    return IO_OK;
}

// A target of the wrong kind (the first not an object, a later one not a
// modifier) is left out with its context, as a missing one is.
void DerivedObject::SetLoadedRefs(const std::vector<RefTargetHandle>& refs, std::vector<ModContext*>& contexts)
{
    while (NumModifiers() > 0)
        DeleteModifier(0);
    if (!refs.empty() && refs[0] && RefFitsKind<Object>(refs[0]))
        ReferenceObject(dynamic_cast<Object*>(refs[0]));
    for (size_t i = 1; i < refs.size(); ++i) {
        // Reference i belongs with context i - 1. With references {object, A, null, B} and
        // contexts {a, b, c}, A gets a, b is deleted and B gets c.
        ModContext* mc = i - 1 < contexts.size() ? contexts[i - 1] : nullptr;
        // Clearing the slot marks the context as taken, so the last loop frees just those that had
        // no reference to go with.
        if (i - 1 < contexts.size())
            contexts[i - 1] = nullptr;
        Modifier* mod = refs[i] ? dynamic_cast<Modifier*>(refs[i]) : nullptr;
        if (!mod || !AddModifier(mod, mc, NumModifiers()))
            delete mc;
    }
    for (ModContext* mc : contexts)
        delete mc;
    contexts.clear();
}

DerivedObject* MakeObjectDerivedObject(Object* obj)
{
    if (obj && obj->SuperClassID() == GEN_DERIVOB_CLASS_ID)
        return static_cast<DerivedObject*>(obj);
    return CreateDerivedObject(obj);
}

void GetPolygonCount(TimeValue t, Object* obj, int& faces, int& verts)
{
    faces = verts = 0;
    if (!obj)
        return;
    Object* evaluated = obj->Eval(t).obj;
    if (!evaluated || !evaluated->CanConvertToType(triObjectClassID))
        return;
    Object* converted = evaluated->ConvertToType(t, triObjectClassID);
    if (!converted)
        return;
    // The class is checked again before the cast, since only a TriObject has the mesh read here.
    if (converted->ClassID() == triObjectClassID) {
        Mesh& mesh = static_cast<TriObject*>(converted)->GetMesh();
        faces = mesh.getNumFaces();
        verts = mesh.getNumVerts();
    }
    // A conversion may return the evaluated object itself, which is not ours to delete. A new one
    // goes only after its counts are read.
    if (converted != evaluated)
        converted->DeleteThis();
}
