// The team's test plug-in library: the two classes start-up requires, the
// test box (TestBox.h), the test modifier (TestBend.h), a material, a grid
// helper (TestGrid.h), a light (TestLight.h, also under the omni light's id), a camera (TestCamera.h), a
// manipulator class (TestManip.h), a space warp and its binding
// (TestWarp.h), an object snap (TestSnap.h), a transform controller
// (TestControl.h), an object made of shapes (TestShapeGroup.h), a colour
// picker, a render effect (TestEffect.h), a render element (TestElement.h),
// a radiosity and an exposure control (TestGlobalIllum.h), a shape and an
// object that cannot become a mesh (TestReportObjects.h), particles and an
// Euler transform controller (TestToolObjects.h), two float tracks that
// leave part of their track view painting to others and a position of one
// float track per axis (TestControl.h).  Its
// class list resource (TestPlugins.rc) lists the same classes in the same
// order.
#include "TestBend.h"
#include "TestBox.h"
#include "TestCamera.h"
#include "TestClasses.h"
#include "TestControl.h"
#include "TestEffect.h"
#include "TestSound.h"
#include "TestElement.h"
#include "TestGlobalIllum.h"
#include "TestGrid.h"
#include "TestLight.h"
#include "TestManip.h"
#include "TestMaterial.h"
#include "TestPrimitives.h"
#include "TestReportObjects.h"
#include "TestShapeGroup.h"
#include "TestSnap.h"
#include "TestToolObjects.h"
#include "TestWarp.h"

#include <orvane/ClassDesc.h>
#include <orvane/Reference.h>
#include <orvane/controls/ColorPick.h>
#include <orvane/plugin.h>

namespace {

// A plain reference target of a given identity, for the required classes.
class TestTarget : public ReferenceTarget {
  public:
    TestTarget(SClass_ID sclass, Class_ID cid) : m_sclass(sclass), m_cid(cid) {}
    SClass_ID SuperClassID() override { return m_sclass; }
    Class_ID ClassID() override { return m_cid; }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }

  private:
    SClass_ID m_sclass;
    Class_ID m_cid;
};

// A colour picker class that opens nothing: enough to be chosen, made
// current and named in the ini file.
class TestColorPicker final : public ColPick {
  public:
    int ModalColorPicker(HWND, DWORD*, IPoint2*, HSVCallback*, const char*) override { return FALSE; }
    ColorPicker* CreateColorPicker(HWND, DWORD, IPoint2*, HSVCallback*, const char*, BOOL) override { return nullptr; }
    const char* ClassName() override { return "Test Picker"; }
    Class_ID ClassID() override { return TEST_COLOR_PICKER_CLASS; }
    void DeleteThis() override { delete this; }
};

class TestDesc : public ClassDesc {
  public:
    TestDesc(SClass_ID sclass, Class_ID cid, const char* name, const char* category,
             Class_ID inputType = Class_ID(0, 0), int isPublic = 1)
        : m_sclass(sclass), m_cid(cid), m_name(name), m_category(category), m_inputType(inputType), m_public(isPublic)
    {
    }
    int IsPublic() override { return m_public; }
    void* Create(BOOL) override
    {
        if (m_cid == TEST_BOX_CLASS)
            return static_cast<ReferenceTarget*>(new TestBox);
        if (m_cid == TEST_BEND_CLASS)
            return static_cast<ReferenceTarget*>(new TestBend);
        if (m_cid == TEST_LIGHT_CLASS)
            return static_cast<ReferenceTarget*>(new TestLight);
        if (m_cid == TEST_OMNI_LIGHT_CLASS) {
            auto* omni = new TestLight;
            omni->classId = TEST_OMNI_LIGHT_CLASS;
            return static_cast<ReferenceTarget*>(omni);
        }
        if (m_cid == TEST_CAMERA_CLASS)
            return static_cast<ReferenceTarget*>(new TestCamera);
        if (m_cid == TEST_GRID_CLASS)
            return static_cast<ReferenceTarget*>(static_cast<HelperObject*>(new TestGrid));
        if (m_cid == TEST_WARP_CLASS)
            return static_cast<ReferenceTarget*>(new TestSpaceWarp);
        if (m_cid == TEST_CONTROL_CLASS)
            return static_cast<ReferenceTarget*>(new TestMotionControl);
        if (m_cid == TEST_RANGE_FLOAT_CLASS || m_cid == TEST_CLIENT_FLOAT_CLASS)
            return static_cast<ReferenceTarget*>(new TestAskingFloat(m_cid == TEST_CLIENT_FLOAT_CLASS));
        if (m_cid == TEST_AXIS_POSITION_CLASS)
            return static_cast<ReferenceTarget*>(static_cast<Control*>(new TestAxisPosition));
        if (m_cid == TEST_SHAPE_GROUP_CLASS)
            return static_cast<ReferenceTarget*>(new TestShapeGroup);
        if (m_cid == TEST_SHAPE_CLASS)
            return static_cast<ReferenceTarget*>(new TestShape);
        if (m_cid == TEST_SOLID_CLASS)
            return static_cast<ReferenceTarget*>(new TestSolid);
        if (m_cid == TEST_PARTICLES_CLASS)
            return static_cast<ReferenceTarget*>(new TestParticles);
        if (m_cid == TEST_EULER_CONTROL_CLASS)
            return static_cast<ReferenceTarget*>(new TestEulerControl);
        if (m_cid == TEST_SNAP_CLASS)
            return static_cast<Osnap*>(new TestSnap);
        if (m_cid == TEST_EFFECT_CLASS)
            return static_cast<ReferenceTarget*>(new TestEffect);
        if (m_cid == TEST_ELEMENT_CLASS)
            return static_cast<ReferenceTarget*>(new TestElement);
        if (m_cid == TEST_RADIOSITY_CLASS)
            return static_cast<ReferenceTarget*>(new TestRadiosity);
        if (m_cid == TEST_EXPOSURE_CLASS)
            return static_cast<ReferenceTarget*>(new TestExposure);
        if (m_cid == TEST_SOUND_CLASS)
            return static_cast<ReferenceTarget*>(static_cast<SoundObj*>(new TestSound));
        if (m_cid == TEST_COLOR_PICKER_CLASS)
            return static_cast<ColPick*>(new TestColorPicker);
        return static_cast<ReferenceTarget*>(new TestTarget(m_sclass, m_cid));
    }
    const char* ClassName() override { return m_name; }
    SClass_ID SuperClassID() override { return m_sclass; }
    Class_ID ClassID() override { return m_cid; }
    const char* Category() override { return m_category; }
    Class_ID InputType() override { return m_inputType; }

  private:
    SClass_ID m_sclass;
    Class_ID m_cid;
    const char* m_name;
    const char* m_category;
    Class_ID m_inputType;
    int m_public;
};

// The transform controller's class has defaults the user may edit: the
// class defaults list offers it, and tests count its editor and resets.
int g_controlDefaultsEdits = 0;
int g_controlDefaultsResets = 0;

class TestControlDesc : public TestDesc {
  public:
    TestControlDesc() : TestDesc(CTRL_MATRIX3_CLASS_ID, TEST_CONTROL_CLASS, "Test Control", "") {}
    BOOL HasClassParams() override { return TRUE; }
    void EditClassParams(HWND) override { ++g_controlDefaultsEdits; }
    void ResetClassParams(BOOL) override { ++g_controlDefaultsResets; }
};

TestDesc g_requiredMtlSide(REQUIRED_MTL_SIDE_CLASS_ID, REQUIRED_MTL_SIDE_CLASS, "Required Material Service", "");
TestDesc g_requiredService(REQUIRED_SERVICE_CLASS_ID, REQUIRED_SERVICE_CLASS, "Required Scene Service", "");
TestDesc g_box(GEOMOBJECT_CLASS_ID, TEST_BOX_CLASS, "Test Box", "Test Objects");
TestDesc g_bend(OSM_CLASS_ID, TEST_BEND_CLASS, "Test Bend", "Test Modifiers", TEST_BOX_CLASS);
TestDesc g_grid(HELPER_CLASS_ID, TEST_GRID_CLASS, "Test Grid", "Test Helpers");
TestDesc g_light(LIGHT_CLASS_ID, TEST_LIGHT_CLASS, "Test Light", "Test Lights");
TestDesc g_camera(CAMERA_CLASS_ID, TEST_CAMERA_CLASS, "Test Camera", "Test Cameras");
TestSizeManipDesc g_sizeManip;
TestDesc g_warp(WSM_OBJECT_CLASS_ID, TEST_WARP_CLASS, "Test Space Warp", "Test Space Warps");
TestDesc g_snap(OSNAP_CLASS_ID, TEST_SNAP_CLASS, "Test Snap", "Test Snaps");
TestControlDesc g_control;
// Made by the fixture scene only: the Create task does not offer it.
TestDesc g_shapeGroup(GEOMOBJECT_CLASS_ID, TEST_SHAPE_GROUP_CLASS, "Test Shape Group", "", Class_ID(0, 0), 0);
TestDesc g_colorPicker(COLPICK_CLASS_ID, TEST_COLOR_PICKER_CLASS, "Test Picker", "");
// Made by adding the default lights only: the Create task does not offer it.
TestDesc g_omni(LIGHT_CLASS_ID, TEST_OMNI_LIGHT_CLASS, "Test Omni", "Test Lights", Class_ID(0, 0), 0);
TestDesc g_effect(RENDER_EFFECT_CLASS_ID, TEST_EFFECT_CLASS, kTestEffectName, "");
// Made by the fixture scene only, for the scene reports.
TestDesc g_shape(SHAPE_CLASS_ID, TEST_SHAPE_CLASS, "Test Shape", "", Class_ID(0, 0), 0);
TestDesc g_solid(GEOMOBJECT_CLASS_ID, TEST_SOLID_CLASS, "Test Solid", "", Class_ID(0, 0), 0);
TestDesc g_element(RENDER_ELEMENT_CLASS_ID, TEST_ELEMENT_CLASS, kTestElementName, "");
// Made by the fixture scene only, for the mirror and snapshot tools.
TestDesc g_particles(GEOMOBJECT_CLASS_ID, TEST_PARTICLES_CLASS, "Test Particles", "", Class_ID(0, 0), 0);
TestDesc g_eulerControl(CTRL_MATRIX3_CLASS_ID, TEST_EULER_CONTROL_CLASS, "Test Euler Control", "", Class_ID(0, 0), 0);
TestDesc g_radiosity(RADIOSITY_CLASS_ID, TEST_RADIOSITY_CLASS, kTestRadiosityName, "");
TestDesc g_exposure(EXPOSURE_CONTROL_CLASS_ID, TEST_EXPOSURE_CLASS, kTestExposureName, "");
// Made by the track view's tests only: no list offers them.
TestDesc g_rangeFloat(CTRL_FLOAT_CLASS_ID, TEST_RANGE_FLOAT_CLASS, "Test Range Float", "", Class_ID(0, 0), 0);
TestDesc g_clientFloat(CTRL_FLOAT_CLASS_ID, TEST_CLIENT_FLOAT_CLASS, "Test Client Float", "", Class_ID(0, 0), 0);
// Offered by Assign Controller beside the core's position.
TestDesc g_axisPosition(CTRL_POSITION_CLASS_ID, TEST_AXIS_POSITION_CLASS, "Test Axis Position", "");
// Made by the fixture scene only, for the scene's sound in movies.
TestDesc g_sound(SOUNDOBJ_CLASS_ID, TEST_SOUND_CLASS, "Test Sound", "", Class_ID(0, 0), 0);

ClassDesc* const g_classes[] = {&g_requiredMtlSide,
                                &g_requiredService,
                                &g_box,
                                &g_bend,
                                GetTestMaterialDesc(),
                                GetTestUVMapDesc(),
                                &g_grid,
                                &g_light,
                                &g_camera,
                                &g_sizeManip,
                                &g_warp,
                                &g_snap,
                                &g_control,
                                GetTestWarpBindingDesc(),
                                &g_shapeGroup,
                                &g_colorPicker,
                                &g_omni,
                                &g_effect,
                                &g_shape,
                                &g_solid,
                                &g_element,
                                &g_particles,
                                &g_eulerControl,
                                &g_radiosity,
                                &g_exposure,

                                &g_rangeFloat,
                                &g_clientFloat,
                                &g_axisPosition,
                                GetTestPrimitiveDesc(TestPrimitiveKind::Sphere),
                                GetTestPrimitiveDesc(TestPrimitiveKind::Cylinder),
                                GetTestPrimitiveDesc(TestPrimitiveKind::Box),
                                &g_sound,
                                GetTestDisplayMapDesc()};
const int kClassCount = sizeof(g_classes) / sizeof(g_classes[0]);

} // namespace

extern "C" {

__declspec(dllexport) const char* __cdecl orv_plugin_description()
{
    return "Lumo test classes";
}

__declspec(dllexport) int __cdecl orv_plugin_class_count()
{
    return kClassCount;
}

__declspec(dllexport) ClassDesc* __cdecl orv_plugin_class(int i)
{
    return i >= 0 && i < kClassCount ? g_classes[i] : nullptr;
}

__declspec(dllexport) int __cdecl test_control_defaults_edits()
{
    return g_controlDefaultsEdits;
}

__declspec(dllexport) int __cdecl test_control_defaults_resets()
{
    return g_controlDefaultsResets;
}

__declspec(dllexport) unsigned long __cdecl orv_plugin_api_version()
{
    return ORVANE_PLUGIN_API_VERSION;
}
}
