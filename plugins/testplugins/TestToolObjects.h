// What the mirror and snapshot tools treat apart from plain objects and
// controllers: particles, which keep state of their own per node (a clone
// must copy them) and render as a mesh facing the view rather than as
// their evaluated form; and a transform controller of the Euler class,
// which keeps its rotation as three angles in a rotation track of its own
// and hears that its node was mirrored.  The fixture scene makes them; the
// Create task does not offer them.
#pragma once

#include "TestClasses.h"

#include <orvane/Control.h>
#include <orvane/Object.h>
#include <orvane/ToolInterfaces.h>

#include <tessal/Box3.h>

#include <string>

constexpr int kTestParticleCount = 4;
constexpr float kTestParticleSpacing = 10.0f;
constexpr float kTestParticleSize = 2.0f;

// Four particles in a row along x, each rendered as one triangle facing
// the view.
class TestParticles : public GeomObject, public IRenderMeshSource {
  public:
    Class_ID ClassID() override;
    void GetClassName(CStr& name) override { name = "Test Particles"; }
    RefTargetHandle Clone(RemapDir& remap) override;
    Object* CopyForPipeline() override { return new TestParticles; }
    BOOL IsParticleSystem() override { return TRUE; }
    void* GetInterface(ULONG id) override;

    void GetWorldBoundBox(TimeValue t, INode* node, ViewExp* vpt, Box3& box) override;
    void GetLocalBoundBox(TimeValue t, INode* node, ViewExp* vpt, Box3& box) override;
    void GetDeformBBox(TimeValue t, Box3& box, Matrix3* tm, BOOL useSel) override;
    int Display(TimeValue t, INode* node, ViewExp* vpt, int flags) override;

    Mesh* GetRenderMesh(TimeValue t, INode* node, RenderView& view, BOOL& needDelete) override;
};

// The rotation track of the Euler controller: three angles, radians,
// applied X, then Y, then Z.  Changes made while the hold is open are
// undoable.
class TestEulerControl;
class TestEulerRotation : public Control, public IEulerControl {
  public:
    explicit TestEulerRotation(TestEulerControl* control) : owner(control) {}
    SClass_ID SuperClassID() override { return CTRL_ROTATION_CLASS_ID; }
    void GetValue(TimeValue t, void* val, Interval& valid, int method) override;
    void SetValue(TimeValue, void*, int, int) override {}
    void* GetInterface(ULONG id) override;
    void GetEulerAngles(TimeValue t, float angles[3]) override;
    void SetEulerAngles(TimeValue t, const float angles[3]) override;

    // The controller whose state the angles are.
    TestEulerControl* owner;
    float angles[3] = {0.0f, 0.0f, 0.0f};
};

// A position and the rotation track: an absolute matrix set keeps its
// translation and its rotation as Euler angles; moves, turns and scales
// otherwise pass it by, as the test controller's do.  A mirror notice is
// kept as "<axis>,<scope>,<flags>".
class TestEulerControl : public Control, public IMirrorNotice {
  public:
    SClass_ID SuperClassID() override { return CTRL_MATRIX3_CLASS_ID; }
    Class_ID ClassID() override { return TEST_EULER_CONTROL_CLASS; }
    RefTargetHandle Clone(RemapDir& remap) override;
    void GetValue(TimeValue t, void* val, Interval& valid, int method) override;
    void SetValue(TimeValue t, void* val, int commit, int method) override;
    Control* GetRotationController() override { return &rotation; }
    void* GetInterface(ULONG id) override;
    void MirrorAbout(int axis, int scope, int flags) override;

    Point3 position{0.0f, 0.0f, 0.0f};
    TestEulerRotation rotation{this};
    std::string lastMirror;
};
