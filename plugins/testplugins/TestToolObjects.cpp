/*
 * Implements a row of particles and a transform controller that stores a position and three Euler
 * angles. The particles keep no data per object: their boxes, drawing and render mesh are all
 * worked out from ParticleAt and the constants. The controller and its rotation track share one
 * state, which either can change; both first put a record of the old state on the hold, then
 * write, then notify the controller's dependents. Undo and redo go through ReadEuler and
 * WriteEuler.
 */
#include "TestToolObjects.h"

#include "TestClasses.h"
#include "TestStateRestore.h"

#include <orvane/Hold.h>
#include <orvane/INode.h>
#include <orvane/RenderView.h>
#include <orvane/interact/ViewExp.h>

#include <drawsy/GraphicsWindow.h>
#include <tessal/Decomp.h>
#include <tessal/Quat.h>
#include <vertane/Mesh.h>

namespace {

Point3 ParticleAt(int i)
{
    return Point3(static_cast<float>(i) * kTestParticleSpacing, 0.0f, 0.0f);
}

// Grows the row by the particle size on each side: with four particles 10 apart and size 2, x runs
// from -2 to 32, y and z from -2 to 2.
Box3 ParticlesBox()
{
    const Point3 corner(kTestParticleSize, kTestParticleSize, kTestParticleSize);
    return Box3(ParticleAt(0) - corner, ParticleAt(kTestParticleCount - 1) + corner);
}

Matrix3 ParticlesTM(TimeValue t, INode* node)
{
    return node ? node->GetObjectTM(t) : Matrix3();
}

Matrix3 EulerMatrix(const float angles[3])
{
    Matrix3 r;
    r.RotateX(angles[0]);
    r.RotateY(angles[1]);
    r.RotateZ(angles[2]);
    return r;
}

// The Euler controller's whole state.
struct EulerState {
    Point3 position;
    float angles[3];
};

EulerState ReadEuler(const TestEulerControl& control)
{
    EulerState state{control.position, {}};
    for (int i = 0; i < 3; ++i)
        state.angles[i] = control.rotation.angles[i];
    return state;
}

// Sets the fields directly instead of through SetEulerAngles, which would itself ask for an undo
// record. The notice is needed because undo and redo change the state behind the dependents'
// backs.
void WriteEuler(TestEulerControl& control, const EulerState& state)
{
    control.position = state.position;
    for (int i = 0; i < 3; ++i)
        control.rotation.angles[i] = state.angles[i];
    control.NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
}

// Must be called before the change, since the record reads the state to restore as it is
// constructed. If position.x goes from 0 to 5, the record holds 0; undo first reads 5 for redo,
// then writes 0.
void HoldEuler(TestEulerControl* control)
{
    if (theHold.Holding())
        theHold.Put(new TestStateRestore<TestEulerControl, EulerState>(control, ReadEuler, WriteEuler));
}

} // namespace

Class_ID TestParticles::ClassID()
{
    return TEST_PARTICLES_CLASS;
}

RefTargetHandle TestParticles::Clone(RemapDir& remap)
{
    auto* copy = new TestParticles;
    BaseClone(this, copy, remap);
    return copy;
}

void* TestParticles::GetInterface(ULONG id)
{
    // The cast matters: the second base lies at another address than the object, and a void
    // pointer carries no type to correct it by.
    if (id == I_RENDER_MESH)
        return static_cast<IRenderMeshSource*>(this);
    if (id == I_MUST_COPY_ON_CLONE)
        return this;
    return GeomObject::GetInterface(id);
}

void TestParticles::GetLocalBoundBox(TimeValue, INode*, ViewExp*, Box3& box)
{
    box = ParticlesBox();
}

void TestParticles::GetWorldBoundBox(TimeValue t, INode* node, ViewExp*, Box3& box)
{
    box = ParticlesBox() * ParticlesTM(t, node);
}

void TestParticles::GetDeformBBox(TimeValue, Box3& box, Matrix3* tm, BOOL)
{
    box = tm ? ParticlesBox() * (*tm) : ParticlesBox();
}

// Each particle as a small cross.
int TestParticles::Display(TimeValue t, INode* node, ViewExp* vpt, int)
{
    GraphicsWindow* gw = vpt ? vpt->getGW() : nullptr;
    if (!gw)
        return 0;
    gw->setTransform(ParticlesTM(t, node));
    for (int i = 0; i < kTestParticleCount; ++i) {
        const Point3 p = ParticleAt(i);
        Point3 across[2] = {p - Point3(kTestParticleSize, 0.0f, 0.0f), p + Point3(kTestParticleSize, 0.0f, 0.0f)};
        Point3 along[2] = {p - Point3(0.0f, kTestParticleSize, 0.0f), p + Point3(0.0f, kTestParticleSize, 0.0f)};
        gw->polyline(2, across, nullptr, 0, nullptr);
        gw->polyline(2, along, nullptr, 0, nullptr);
    }
    return 0;
}

// One triangle a particle, in the plane of the view's x and y axes.
Mesh* TestParticles::GetRenderMesh(TimeValue t, INode* node, RenderView& view, BOOL& needDelete)
{
    // Leads from view space through world space to object space, because the mesh's vertices are
    // in the node's object space.
    const Matrix3 viewToObject = Inverse(view.worldToView) * Inverse(ParticlesTM(t, node));
    // Normalizing after the transform takes out any scale in the matrices, so each triangle's two
    // legs are 2 units long in object space.
    const Point3 right = Normalize(viewToObject.VectorTransform(Point3(1.0f, 0.0f, 0.0f))) * kTestParticleSize;
    const Point3 up = Normalize(viewToObject.VectorTransform(Point3(0.0f, 1.0f, 0.0f))) * kTestParticleSize;
    auto* mesh = new Mesh;
    mesh->setNumVerts(kTestParticleCount * 3);
    mesh->setNumFaces(kTestParticleCount);
    for (int i = 0; i < kTestParticleCount; ++i) {
        const Point3 p = ParticleAt(i);
        // The particle's position is a corner of its triangle, not the middle. Particle 1 uses
        // vertices 3, 4 and 5, with vertex 3 at (10, 0, 0).
        mesh->setVert(i * 3, p);
        mesh->setVert(i * 3 + 1, p + right);
        mesh->setVert(i * 3 + 2, p + up);
        mesh->faces()[i].setVerts(i * 3, i * 3 + 1, i * 3 + 2);
    }
    // Hands ownership of the new mesh to the caller, which has to delete it.
    needDelete = TRUE;
    return mesh;
}

// In relative mode val is both input and output: the rotation is multiplied in ahead of the matrix
// already there. The validity interval is left as it came, since the angles do not vary with time.
void TestEulerRotation::GetValue(TimeValue, void* val, Interval&, int method)
{
    Matrix3* tm = static_cast<Matrix3*>(val);
    *tm = method == CTRL_RELATIVE ? EulerMatrix(angles) * *tm : EulerMatrix(angles);
}

void* TestEulerRotation::GetInterface(ULONG id)
{
    return id == I_ROT_EULER ? static_cast<IEulerControl*>(this) : Control::GetInterface(id);
}

void TestEulerRotation::GetEulerAngles(TimeValue, float out[3])
{
    for (int i = 0; i < 3; ++i)
        out[i] = angles[i];
}

// The track is a member of its controller, so the undo record and the notice both go through
// owner, which must not be null.
void TestEulerRotation::SetEulerAngles(TimeValue, const float in[3])
{
    HoldEuler(owner);
    for (int i = 0; i < 3; ++i)
        angles[i] = in[i];
    owner->NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
}

RefTargetHandle TestEulerControl::Clone(RemapDir& remap)
{
    auto* copy = new TestEulerControl;
    copy->position = position;
    // Copied angle by angle, because assigning the whole track would also copy its owner pointer
    // and tie the copy's track to the original controller.
    for (int i = 0; i < 3; ++i)
        copy->rotation.angles[i] = rotation.angles[i];
    BaseClone(this, copy, remap);
    return copy;
}

void TestEulerControl::GetValue(TimeValue, void* val, Interval&, int method)
{
    Matrix3 own = EulerMatrix(rotation.angles);
    own.SetTrans(position);
    Matrix3* tm = static_cast<Matrix3*>(val);
    *tm = method == CTRL_RELATIVE ? own * *tm : own;
}

// Splits the matrix to get a rotation free of scale; the scale itself is dropped, so GetValue
// afterwards returns only turn and translation. Other methods and a null value return before a
// record is made.
void TestEulerControl::SetValue(TimeValue, void* val, int, int method)
{
    if (method != CTRL_ABSOLUTE || !val)
        return;
    HoldEuler(this);
    const Matrix3& tm = *static_cast<Matrix3*>(val);
    AffineParts parts;
    decomp_affine(tm, &parts);
    QuatToEuler(parts.q, rotation.angles);
    position = tm.GetTrans();
    NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
}

void* TestEulerControl::GetInterface(ULONG id)
{
    return id == I_MIRROR_NOTICE ? static_cast<IMirrorNotice*>(this) : Control::GetInterface(id);
}

// Keeps just the latest notice: axis 0, scope 1 and flags 2 leave "0,1,2".
void TestEulerControl::MirrorAbout(int axis, int scope, int flags)
{
    lastMirror = std::to_string(axis) + "," + std::to_string(scope) + "," + std::to_string(flags);
}
