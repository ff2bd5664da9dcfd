#include "TestBox.h"

#include "TestClasses.h"

#include <holdra/ParamBlock.h>

#include <orvane/Hold.h>
#include <orvane/INode.h>
#include <orvane/TriObject.h>
#include <orvane/builtin/DefaultControls.h>
#include <orvane/interact/CommandMode.h>
#include <orvane/interact/ViewExp.h>

#include <drawsy/GraphicsWindow.h>
#include <drawsy/HitRegion.h>

#include <tessal/Ray.h>

#include <baskel/CStr.h>

#include <utility>

namespace {

// Corners are Box3's: bit 0 picks the larger x, bit 1 y, bit 2 z.
constexpr int kCorners = 8;
constexpr int kFaceCount = 6;
// Each face counter-clockwise seen from outside, so back faces cull.
constexpr int kFaces[kFaceCount][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                       {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
// Each side's map coordinates, corner for corner of kFaces: the whole
// picture once on every side.
constexpr float kSideMap[4][2] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
// The bottom and top loops, then the four upright edges.
constexpr int kLoop[2][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}};
constexpr int kUprights[4][2] = {{0, 4}, {1, 5}, {2, 6}, {3, 7}};
// How far from an edge, in pixels, a point still hits it.
constexpr int kPickEpsilon = 4;

constexpr BlockID kTestBoxBlock = 0;
const ParamBlockDesc s_boxBlockDesc(TEST_BOX_CLASS, kTestBoxBlock, PARAMETER_BLOCK2_CLASS_ID,
                                    {{1, TYPE_FLOAT, "Spin"}, {2, TYPE_RGBA, "Tint"}, {3, TYPE_BOOL, "Solid"}});

TestSubObjType s_subObjectTypes[] = {TestSubObjType("Vertex"), TestSubObjType("Face")};
constexpr int kSubObjectTypes = sizeof(s_subObjectTypes) / sizeof(s_subObjectTypes[0]);

Matrix3 ObjectTM(TimeValue t, INode* node)
{
    return node ? node->GetObjectTM(t) : Matrix3();
}

// The size before and after a change.
class SizeRestore : public RestoreObj {
  public:
    explicit SizeRestore(TestBox* box) : m_box(box), m_undo(box->GetSize()), m_redo(box->GetSize()) {}
    void Restore(int isUndo) override
    {
        if (isUndo)
            m_redo = m_box->GetSize();
        m_box->SetSize(m_undo);
    }
    void Redo() override { m_box->SetSize(m_redo); }

  private:
    TestBox* m_box;
    float m_undo, m_redo;
};

} // namespace

TestBox::TestBox(float size)
    : m_size(size), m_box(Point3(-size / 2.0f, -size / 2.0f, 0.0f), Point3(size / 2.0f, size / 2.0f, size))
{
    // A box is often made inside a user action (a copy for the pipeline, a
    // clone) and may be gone before that action is undone: its making puts
    // no restore records that would outlive it.
    theHold.Suspend();
    auto* block = new ParamBlock(&s_boxBlockDesc);
    block->SetController(kTestBoxSpin, NewDefaultFloatController(), FALSE);
    block->SetController(kTestBoxTint, NewDefaultColorController(), FALSE);
    block->SetValue(kTestBoxTint, 0, Point3(0.5f, 0.5f, 0.5f));
    block->SetValue(kTestBoxSolid, 0, Point3(1.0f, 0.0f, 0.0f));
    ReplaceReference(0, block);
    theHold.Resume();
}

RefTargetHandle TestBox::GetReference(int i)
{
    return i == 0 ? m_block : nullptr;
}

void TestBox::SetReference(int i, RefTargetHandle target)
{
    if (i == 0)
        m_block = dynamic_cast<ParamBlock*>(target);
}

Animatable* TestBox::SubAnim(int i)
{
    return i == 0 ? m_block : nullptr;
}

CStr TestBox::SubAnimName(int i)
{
    return i == 0 ? CStr("Parameters") : CStr();
}

void TestBox::SetSize(float size)
{
    m_size = size;
    m_box = Box3(Point3(-size / 2.0f, -size / 2.0f, 0.0f), Point3(size / 2.0f, size / 2.0f, size));
    NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
}

void TestBox::RescaleWorldUnits(float factor)
{
    if (theHold.Holding())
        theHold.Put(new SizeRestore(this));
    SetSize(m_size * factor);
}

int TestBox::CanConvertToType(Class_ID cid)
{
    return cid == triObjectClassID || GeomObject::CanConvertToType(cid);
}

Object* TestBox::ConvertToType(TimeValue t, Class_ID cid)
{
    if (cid != triObjectClassID)
        return GeomObject::ConvertToType(t, cid);
    TriObject* made = CreateNewTriObject();
    Mesh& mesh = made->GetMesh();
    mesh.setNumVerts(kCorners);
    for (int i = 0; i < kCorners; ++i)
        mesh.setVert(i, m_box[i]);
    mesh.setNumFaces(2 * kFaceCount);
    for (int f = 0; f < kFaceCount; ++f) {
        const int* q = kFaces[f];
        // The two triangles share their diagonal q0-q2: wireframe shows the
        // side, not its triangles.
        Face first;
        first.setVerts(q[0], q[1], q[2]);
        first.setEdgeVisFlags(TRUE, TRUE, FALSE);
        Face second;
        second.setVerts(q[0], q[2], q[3]);
        second.setEdgeVisFlags(FALSE, TRUE, TRUE);
        mesh.setFace(2 * f, first);
        mesh.setFace(2 * f + 1, second);
    }
    // One map vertex for each corner of kSideMap, shared by every side.
    mesh.setNumMapVerts(4);
    for (int i = 0; i < 4; ++i)
        mesh.setMapVert(i, Point3(kSideMap[i][0], kSideMap[i][1], 0.0f));
    for (int f = 0; f < kFaceCount; ++f) {
        MapFace first;
        first.setMapVerts(0, 1, 2);
        MapFace second;
        second.setMapVerts(0, 2, 3);
        mesh.setMapFace(2 * f, first);
        mesh.setMapFace(2 * f + 1, second);
    }
    return made;
}

CreateMouseCallBack* TestBox::GetCreateMouseCallBack()
{
    m_creation.box = this;
    return &m_creation;
}

int TestBoxCreateProc::proc(ViewExp* vpt, int msg, int point, int, IPoint2 m, Matrix3& mat)
{
    if (msg == MOUSE_ABORT)
        return CREATE_ABORT;
    if (msg != MOUSE_POINT && msg != MOUSE_MOVE)
        return CREATE_CONTINUE;
    IPoint2 snapped;
    const Point3 onPlane = vpt->SnapPoint(m, snapped, nullptr, 0);
    if (msg == MOUSE_POINT && point == 0) {
        m_base = onPlane;
        mat.SetTrans(onPlane);
        box->SetSize(0.0f);
        return CREATE_CONTINUE;
    }
    box->SetSize((onPlane - m_base).Length());
    return msg == MOUSE_POINT ? CREATE_STOP : CREATE_CONTINUE;
}

Class_ID TestBox::ClassID()
{
    return TEST_BOX_CLASS;
}

void* TestBox::GetInterface(ULONG id)
{
    if (id == I_FACE_MTLID && m_faceMtlID >= 0)
        return static_cast<IFaceMtlID*>(this);
    return GeomObject::GetInterface(id);
}

RefTargetHandle TestBox::Clone(RemapDir& remap)
{
    TestBox* copy = new TestBox(m_size);
    copy->m_faceMtlID = m_faceMtlID;
    copy->ReplaceReference(0, m_block ? remap.CloneRef(m_block) : nullptr);
    BaseClone(this, copy, remap);
    return copy;
}

void TestBox::BeginEditParams(Interface* ip, ULONG flags, Animatable*)
{
    record.Begin(ip, flags, kTestBoxPage, "Test Box");
}

void TestBox::EndEditParams(Interface* ip, ULONG flags, Animatable*)
{
    record.End(ip, flags);
}

int TestBox::NumSubObjTypes()
{
    return kSubObjectTypes;
}

SubObjType* TestBox::GetSubObjType(int i)
{
    if (i == -1)
        i = record.subObjectLevel - 1;
    return i >= 0 && i < kSubObjectTypes ? &s_subObjectTypes[i] : nullptr;
}

void TestBox::ActivateSubobjSel(int level, TransformModeRecord&)
{
    record.subObjectLevel = level;
}

void TestBox::GetLocalBoundBox(TimeValue, INode*, ViewExp*, Box3& box)
{
    box = m_box;
}

void TestBox::GetWorldBoundBox(TimeValue t, INode* node, ViewExp*, Box3& box)
{
    box = m_box * ObjectTM(t, node);
}

void TestBox::GetDeformBBox(TimeValue, Box3& box, Matrix3* tm, BOOL)
{
    box = tm ? m_box * (*tm) : m_box;
}

void TestBox::Draw(TimeValue t, INode* node, ViewExp* vpt, bool faces)
{
    GraphicsWindow* gw = vpt->getGW();
    gw->setTransform(ObjectTM(t, node));
    Point3 c[kCorners];
    for (int i = 0; i < kCorners; ++i)
        c[i] = m_box[i];
    if (faces) {
        // A shaded view that shows textures lays the material's texture on
        // every side; picks and other views draw plain faces.
        const bool mapped = (gw->getRndLimits() & (kGWTextures | kGWPickMode)) == kGWTextures;
        Point3 uvA[3] = {Point3(kSideMap[0][0], kSideMap[0][1], 0.0f), Point3(kSideMap[1][0], kSideMap[1][1], 0.0f),
                         Point3(kSideMap[2][0], kSideMap[2][1], 0.0f)};
        Point3 uvB[3] = {uvA[0], uvA[2], Point3(kSideMap[3][0], kSideMap[3][1], 0.0f)};
        for (const auto& f : kFaces) {
            Point3 a[3] = {c[f[0]], c[f[1]], c[f[2]]};
            Point3 b[3] = {c[f[0]], c[f[2]], c[f[3]]};
            if (mapped) {
                gw->texTriangle(a, nullptr, uvA);
                gw->texTriangle(b, nullptr, uvB);
            } else {
                gw->triangle(a, nullptr);
                gw->triangle(b, nullptr);
            }
        }
        return;
    }
    // The node chose the material (its wire colour, or the selection's): the
    // edges take its colour, not what the window drew last.
    const Point3 colour = gw->getMaterial().Kd;
    gw->setColor(kGWColorLine, colour.x, colour.y, colour.z);
    for (const auto& loop : kLoop) {
        Point3 pts[4] = {c[loop[0]], c[loop[1]], c[loop[2]], c[loop[3]]};
        gw->polyline(4, pts, nullptr, 1, nullptr);
    }
    for (const auto& e : kUprights) {
        Point3 pts[2] = {c[e[0]], c[e[1]]};
        gw->polyline(2, pts, nullptr, 0, nullptr);
    }
}

int TestBox::Display(TimeValue t, INode* node, ViewExp* vpt, int)
{
    GraphicsWindow* gw = vpt ? vpt->getGW() : nullptr;
    if (!gw)
        return 0;
    Draw(t, node, vpt, (gw->getRndLimits() & kGWWireframe) == 0);
    return 0;
}

int TestBox::HitTest(TimeValue t, INode* node, int type, int crossing, int, IPoint2* p, ViewExp* vpt)
{
    GraphicsWindow* gw = vpt ? vpt->getGW() : nullptr;
    if (!gw || !p)
        return 0;
    HitRegion region;
    MakeHitRegion(region, type, crossing, kPickEpsilon, p);
    const DWORD saved = gw->getRndLimits();
    // Every face takes part, seen from either side: a pick inside the
    // outline hits even in a wireframe view.
    gw->setRndLimits((saved | kGWPickMode) & ~(kGWWireframe | kGWBackface));
    gw->setHitRegion(&region);
    gw->clearHitCode();
    Draw(t, node, vpt, true);
    const int hit = gw->checkHitCode();
    gw->setRndLimits(saved);
    return hit;
}

// The slab test: the ray enters the box where the last of the three pairs
// of faces is entered, and leaves where the first pair is left.
int TestBox::IntersectRay(TimeValue, Ray& ray, float& at, Point3& normal)
{
    float enter = -kNoHitDistance;
    float leave = kNoHitDistance;
    int enterAxis = -1;
    float enterSign = 0.0f;
    for (int axis = 0; axis < 3; ++axis) {
        const float origin = ray.p[axis];
        const float dir = ray.dir[axis];
        const float lo = m_box.pmin[axis];
        const float hi = m_box.pmax[axis];
        if (dir == 0.0f) {
            if (origin < lo || origin > hi)
                return FALSE;
            continue;
        }
        float t0 = (lo - origin) / dir;
        float t1 = (hi - origin) / dir;
        float sign = -1.0f;
        if (t0 > t1) {
            std::swap(t0, t1);
            sign = 1.0f;
        }
        if (t0 > enter) {
            enter = t0;
            enterAxis = axis;
            enterSign = sign;
        }
        if (t1 < leave)
            leave = t1;
        if (enter > leave)
            return FALSE;
    }
    if (enterAxis < 0 || enter < 0.0f || enter >= at)
        return FALSE;
    at = enter;
    normal = Point3(0.0f, 0.0f, 0.0f);
    normal[enterAxis] = enterSign;
    return TRUE;
}
