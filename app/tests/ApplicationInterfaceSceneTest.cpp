// The application interface's plug-in objects by class, node selection and
// time positions, and a scene material as the viewports draw it.
#include <app/Application.h>
#include <app/ApplicationInterface.h>

#include <modes/GridManager.h>
#include <scene/Scene.h>
#include <services/neutral/NeutralModeServices.h>
#include <services/neutral/NeutralSelectServices.h>

#include <gtest/gtest.h>

#include <orvane/ClassDesc.h>
#include <orvane/ClassDirectory.h>
#include <orvane/INode.h>
#include <orvane/INodeTab.h>
#include <orvane/builtin/Mtl.h>
#include <orvane/builtin/MtlLib.h>
#include <orvane/interact/KeyRouters.h>
#include <orvane/interact/RightClickMenu.h>

#include <cstring>
#include <string>
#include <vector>

// A namespace of its own: the tests of app_tests compile in batches.
namespace aiscene {
namespace {

// A class whose Create answers the descriptor itself, so a test sees which
// class made the object.
class MarkerDesc : public ClassDesc {
  public:
    MarkerDesc(SClass_ID superClass, ULONG classA) : m_superClass(superClass), m_classA(classA) {}
    int IsPublic() override { return 1; }
    void* Create(BOOL loading) override
    {
        createdLoading = loading;
        return this;
    }
    const char* ClassName() override { return "Marker"; }
    SClass_ID SuperClassID() override { return m_superClass; }
    Class_ID ClassID() override { return Class_ID(m_classA, 0); }
    const char* Category() override { return ""; }

    BOOL createdLoading = -1;

  private:
    SClass_ID m_superClass;
    ULONG m_classA;
};

class ProgramWithClasses {
  public:
    ProgramWithClasses() : m_app(GetModuleHandleA(nullptr), "", SW_HIDE) { SetApplication(&m_app); }
    ~ProgramWithClasses() { SetApplication(nullptr); }
    void Add(ClassDesc& cd) { m_app.m_dllDir.ClassDir().AddClass(&cd, BUILTIN_DLL_INDEX, 0); }

  private:
    Application m_app;
};

// Camera type 1 is the target camera, any other the free one; light types
// count from the first light class; an unknown class makes nothing.
TEST(AppScene, CamerasLightsAndTargetsComeFromTheirClasses)
{
    ProgramWithClasses program;
    MarkerDesc freeCamera(32, 0x1001), targetCamera(32, 0x1002), target(16, 0x1020), omni(48, 0x1011), spot(48, 0x1012);
    for (ClassDesc* cd :
         {static_cast<ClassDesc*>(&freeCamera), static_cast<ClassDesc*>(&targetCamera),
          static_cast<ClassDesc*>(&target), static_cast<ClassDesc*>(&omni), static_cast<ClassDesc*>(&spot)})
        program.Add(*cd);
    Interface& ip = GetApplicationInterface();
    const struct {
        const char* what;
        void* made;
        void* expected;
    } cases[] = {
        {"camera 1", ip.CreateCameraObject(1), &targetCamera},
        {"camera 0", ip.CreateCameraObject(0), &freeCamera},
        {"camera 2", ip.CreateCameraObject(2), &freeCamera},
        {"target", ip.CreateTargetObject(), &target},
        {"light 0", ip.CreateLightObject(0), &omni},
        {"light 1", ip.CreateLightObject(1), &spot},
        {"light 5", ip.CreateLightObject(5), nullptr},
        {"instance", ip.CreateInstance(48, Class_ID(0x1012, 0)), &spot},
        {"unknown instance", ip.CreateInstance(48, Class_ID(0x9999, 0)), nullptr},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, c.made) << c.what;
    EXPECT_EQ(FALSE, spot.createdLoading);
}

TEST(AppScene, WithoutAProgramNoObjectIsMade)
{
    Interface& ip = GetApplicationInterface();
    EXPECT_EQ(nullptr, ip.CreateCameraObject(1));
    EXPECT_EQ(nullptr, ip.CreateInstance(32, Class_ID(0x1001, 0)));
    EXPECT_EQ(0, ip.GetPlugInEntryCount());
    EXPECT_EQ(nullptr, ip.GetMapDir(0));
}

// ---- selection and time ----

class SelectionOwners : public NeutralSelectServices, public NeutralModeServices {
  public:
    SelectionOwners()
    {
        InstallSelectServices(this);
        InstallModeServices(this);
    }
    ~SelectionOwners() override
    {
        InstallSelectServices(nullptr);
        InstallModeServices(nullptr);
    }
    int DeselectNode(INode*, int redraw, int ignoreLock, int wholeGroups) override
    {
        return Note("deselect", 1, redraw, ignoreLock, wholeGroups, 0);
    }
    int SelectNodes(Tab<INode*>& nodes, int redraw, int ignoreLock, int wholeGroups, int clearNamed) override
    {
        return Note("select", nodes.Count(), redraw, ignoreLock, wholeGroups, clearNamed);
    }
    int DeselectNodes(Tab<INode*>& nodes, int redraw, int ignoreLock, int wholeGroups, int clearNamed) override
    {
        return Note("deselect", nodes.Count(), redraw, ignoreLock, wholeGroups, clearNamed);
    }
    void CmdSetTime(TimeValue t, int propagate, int redraw) override { Note("time", t, propagate, redraw, 0, 0); }

    int Note(const char* what, int a, int b, int c, int d, int e)
    {
        log += std::string(what);
        for (int value : {a, b, c, d, e})
            log += " " + std::to_string(value);
        log += "; ";
        return 1;
    }

    std::string log;
};

class PlainNode : public INode {
  public:
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }
};

// Selection positions select whole groups, ignoring no lock; a null node is
// not deselected; time changes propagate nothing.
TEST(AppScene, SelectionAndTimeReachTheirOwnersWithTheirFlags)
{
    SelectionOwners owners;
    PlainNode a, b;
    INodeTab nodes;
    INode* list[] = {&a, &b};
    nodes.Append(2, list);
    Interface& ip = GetApplicationInterface();
    ip.DeselectSceneNode(nullptr);
    ip.DeselectSceneNode(&a);
    ip.SelectNodeTab(nodes, TRUE, FALSE);
    ip.SelectNodeTab(nodes, FALSE, TRUE);
    ip.SetTime(160, TRUE);
    EXPECT_EQ("deselect 1 1 0 1 0; select 2 0 0 1 1; deselect 2 1 0 1 1; time 160 0 1 0 0; ", owners.log);
    EXPECT_EQ(2, nodes.Count());
}

class CountingDeleteUser : public EventUser {
  public:
    void Notify() override { ++notified; }
    int notified = 0;
};

// The Delete key goes to the last user registered through the interface,
// and no longer once it is unregistered; the right-click menus have the
// program's one manager.
TEST(AppScene, DeleteUsersAndRightClickMenusAreTheProgramsRouters)
{
    Interface& ip = GetApplicationInterface();
    EXPECT_EQ(GetRightClickMenuManager(), ip.GetRightClickMenuHandler());
    CountingDeleteUser first, second;
    ip.RegisterDeleteUser(&first);
    ip.RegisterDeleteUser(&second);
    EXPECT_TRUE(deleteRouter.Process());
    ip.UnregisterDeleteUser(&second);
    EXPECT_TRUE(deleteRouter.Process());
    ip.UnregisterDeleteUser(&first);
    EXPECT_FALSE(deleteRouter.Process());
    EXPECT_EQ(1, first.notified);
    EXPECT_EQ(1, second.notified);
}

class GridActivations : public NeutralModeServices {
  public:
    GridActivations() { InstallModeServices(this); }
    ~GridActivations() override { InstallModeServices(nullptr); }
    void GridActivate(INode* grid) override { activated.push_back(grid); }
    std::vector<INode*> activated;
};

// A grid made in the scene becomes the active grid only with the grid
// manager's automatic activation on.
TEST(AppScene, ANewGridIsActivatedOnlyWithAutomaticActivation)
{
    GridActivations modes;
    GridManager& grids = TheGridManager();
    const DWORD kept = grids.options;
    INode* grid = nullptr;
    grids.options = kept & ~kGridOptAutoActivation;
    GetApplicationInterface().AddGridToScene(grid);
    EXPECT_TRUE(modes.activated.empty());
    grids.options = kept | kGridOptAutoActivation;
    GetApplicationInterface().AddGridToScene(grid);
    EXPECT_EQ(1u, modes.activated.size());
    grids.options = kept;
}

// The scene's materials are its library reference, when it holds one.
TEST(AppScene, TheSceneMaterialsAreTheScenesLibrary)
{
    Interface& ip = GetApplicationInterface();
    EXPECT_EQ(nullptr, ip.GetSceneMtls());
    Scene scene;
    SetCurrentScene(&scene);
    EXPECT_EQ(nullptr, ip.GetSceneMtls());
    auto* library = new MtlBaseLib;
    scene.MakeRefByID(FOREVER, SCENE_REF_SCENE_MATERIALS, library);
    EXPECT_EQ(library, ip.GetSceneMtls());
    SetCurrentScene(nullptr);
}

// A material half see-through.
class HalfClearMtl : public Mtl {
  public:
    float GetXParency(int, BOOL) override { return 0.5f; }
    void Update(TimeValue, Interval&) override {}
    void Reset() override {}
    Interval Validity(TimeValue) override { return FOREVER; }
    void Shade(ShadeContext&) override {}
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }
};

INT_PTR FloatWord(float value)
{
    DWORD bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return static_cast<INT_PTR>(bits);
}

// The ten words reach the display conversion as they stand, the opacity as
// a float's bits: the material's own opacity times the one given; without a
// material the grey stands in and the untiled word is cleared.
TEST(AppScene, ANodesViewMaterialIsTheDisplayConversionOfTheTenWords)
{
    Interface& ip = GetApplicationInterface();
    HalfClearMtl mtl;
    Material out;
    int untiled = 5;
    ip.GetNodeViewMaterial(0, reinterpret_cast<INT_PTR>(&out), reinterpret_cast<INT_PTR>(&mtl), 0, 0, FloatWord(0.5f),
                           reinterpret_cast<INT_PTR>(&untiled), 0, 0, 0);
    EXPECT_FLOAT_EQ(0.25f, out.opacity);
    EXPECT_EQ(0, untiled);

    Material grey;
    grey.opacity = 0.0f;
    ip.GetNodeViewMaterial(0, reinterpret_cast<INT_PTR>(&grey), 0, 0, 0, FloatWord(1.0f), 0, 0, 0, 0);
    EXPECT_FLOAT_EQ(1.0f, grey.opacity);
    // Without an out record nothing is written.
    ip.GetNodeViewMaterial(0, 0, reinterpret_cast<INT_PTR>(&mtl), 0, 0, FloatWord(1.0f), 0, 0, 0, 0);
}

} // namespace
} // namespace aiscene
