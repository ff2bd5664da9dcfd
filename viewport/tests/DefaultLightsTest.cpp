// The default lights: two far lights or one at the viewer, lit as the render
// environment asks, and when a viewport's graphics window gets them.
#include <viewport/AddDefaultLights.h>
#include <viewport/DefaultLights.h>

#include <scene/Scene.h>
#include <scene/SceneServices.h>

#include <services/neutral/NeutralAppShellServices.h>
#include <services/neutral/NeutralModeServices.h>
#include <services/testing/FixedTimeModeServices.h>
#include <services/neutral/NeutralRenderServices.h>

#include <modal/ModalQuestion.h>
#include <orvane/CoreInterface.h>
#include <orvane/INode.h>
#include <orvane/Interface.h>
#include <orvane/builtin/CameraLight.h>
#include <orvane/controls/CustCtrl.h>

#include <baskel/Assert.h>
#include <drawsy/testing/RecordingGW.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Records each light slot set and whether it was switched off.
class LightGW : public drawsytest::RecordingGW {
  public:
    std::vector<std::string> lights;
    // A null light means the slot is switched off. Slot number and type are kept as one string,
    // such as "0 type 2" or "1 off", so a test can compare the whole sequence of calls at once.
    void setLight(int slot, const Light* light) override
    {
        lights.push_back(std::to_string(slot) + (light ? " type " + std::to_string(light->type) : " off"));
    }
};

class ListedNode : public INode {
  public:
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }
};

// A current scene whose light list holds one node while it lasts.
class LitScene {
  public:
    LitScene() : m_previous(GetScene())
    {
        // The constructor reads the previous scene in its initializer list, before this line
        // replaces it, so the destructor can put it back.
        SetCurrentScene(&m_scene);
        m_scene.lightRefs.MakeRefByID(FOREVER, -1, &m_light);
    }
    // The body runs before the members are destroyed, so m_scene is no longer the current scene
    // when it goes away.
    ~LitScene() { SetCurrentScene(m_previous); }
    LitScene(const LitScene&) = delete;
    LitScene& operator=(const LitScene&) = delete;

  private:
    Scene* m_previous;
    // Declared before m_scene and so destroyed after it: the scene's light list never outlives the
    // node it refers to. Keep this order.
    ListedNode m_light;
    Scene m_scene;
};

int g_defaultLightsAsserts = 0;
// The hook is a plain function and can carry no state of its own, which is why the count is a
// global. A test sets it to 0 before use.
void DefaultLightsCountAssert(int, const char*)
{
    ++g_defaultLightsAsserts;
}

TEST(DefaultLightsTest, TwoFarLightsOrOneAtTheViewer)
{
    DefaultLightDesc desc[2];
    // Without a viewport there is no viewer to place a light at, so the far pair comes back. The
    // two positions mirror each other through the origin.
    ASSERT_EQ(GetDefaultLights(desc, 2, 1, nullptr, 0), 2);
    EXPECT_EQ(desc[0].type, kGWLightOmni);
    EXPECT_EQ(desc[0].tm.GetTrans(), Point3(-900000.0f, -1000000.0f, 1500000.0f));
    EXPECT_EQ(desc[1].tm.GetTrans(), Point3(900000.0f, 1000000.0f, -1500000.0f));
    EXPECT_EQ(desc[1].overshoot, 0);
    EXPECT_EQ(desc[1].color, Point3(1.0f, 1.0f, 1.0f));

    Viewport vp;
    Matrix3 tm = RotateXMatrix(0.5f);
    tm.SetTrans(Point3(1.0f, 2.0f, 3.0f));
    vp.SetViewportTM(tm);
    // A new viewport asks for one default light, so one entry is filled although there is room for
    // two. It takes the viewport's whole viewToWorld matrix, rotation included.
    ASSERT_EQ(GetDefaultLights(desc, 2, 1, &vp, 0), 1);
    EXPECT_EQ(desc[0].type, kGWLightDirectional);
    EXPECT_EQ(desc[0].overshoot, 1);
    EXPECT_TRUE(desc[0].tm == vp.viewToWorld);
    ASSERT_EQ(GetDefaultLights(desc, 2, 1, &vp, 1), 1);
    // The view is turned about X only, which leaves its first row at (1, 0, 0). The zero row
    // therefore shows that a last argument of 1 keeps the view's matrix out of the result.
    EXPECT_EQ(desc[0].tm.GetRow(0), Point3(0.0f, 0.0f, 0.0f));

    vp.oneDefaultLight = 0;
    EXPECT_EQ(GetDefaultLights(desc, 2, 1, &vp, 0), 2);

    // The far pair needs two entries and only one is offered: the call must assert once and return
    // 0 rather than fill half a pair. The previous hook is put back afterwards for the other
    // tests.
    const AssertHook previous = SetAssertHook(DefaultLightsCountAssert);
    g_defaultLightsAsserts = 0;
    EXPECT_EQ(GetDefaultLights(desc, 1, 1, nullptr, 0), 0);
    EXPECT_EQ(g_defaultLightsAsserts, 1);
    SetAssertHook(previous);
}

// The environment's light tint and level, and the time they were asked at.
class TintedEnvironment : public NeutralRenderServices {
  public:
    Point3 GetEnvironmentLightTint(TimeValue t, Interval&) override
    {
        askedAt = t;
        return Point3(0.5f, 0.25f, 1.0f);
    }
    float GetEnvironmentLightLevel(TimeValue, Interval&) override { return 2.0f; }
    // Stays -1 until the tint is asked for, which lets a test tell "not asked" from any real time.
    // Only the tint call records the time.
    TimeValue askedAt = -1;
};

TEST(DefaultLightsTest, TheEnvironmentTintsThemAtTheCurrentTimeWhenAsked)
{
    TintedEnvironment environment;
    FixedTimeModeServices modes(1600);
    InstallRenderServices(&environment);
    DefaultLightDesc desc[2];
    ASSERT_EQ(2, GetDefaultLights(desc, 2, 1, nullptr, 0));
    EXPECT_EQ(1600, environment.askedAt);
    for (const DefaultLightDesc& light : desc) {
        EXPECT_EQ(Point3(0.5f, 0.25f, 1.0f), light.color);
        EXPECT_FLOAT_EQ(2.0f, light.intensity);
    }
    // Back to the unasked mark, because the first call left 1600 here. With a third argument of 0
    // the environment must not be consulted, and the lights stay white at intensity 1.
    environment.askedAt = -1;
    ASSERT_EQ(2, GetDefaultLights(desc, 2, 0, nullptr, 0));
    EXPECT_EQ(-1, environment.askedAt);
    EXPECT_EQ(Point3(1.0f, 1.0f, 1.0f), desc[1].color);
    EXPECT_FLOAT_EQ(1.0f, desc[1].intensity);
    // The environment is a local object, so it has to be uninstalled before the test returns.
    InstallRenderServices(nullptr);
}

TEST(DefaultLightsTest, AViewportGetsThemUnlessTheSceneIsLitAndTheOptionIsOff)
{
    Viewport vp;
    LightGW gw;
    vp.gw = &gw;

    {
        // The inner block limits how long the scene counts as lit. After it the earlier current
        // scene is back, which the unlit case further down relies on.
        LitScene lit;
        ApplyViewportDefaultLights(&vp);
        EXPECT_TRUE(gw.lights.empty());
        vp.useDefaultLights = 1;
        ApplyViewportDefaultLights(&vp);
    }
    // One light by default: the viewer's, and the second slot goes dark.
    EXPECT_EQ(gw.lights, (std::vector<std::string>{"0 type 2", "1 off"}));

    gw.lights.clear();
    vp.useDefaultLights = 0;
    vp.oneDefaultLight = 0;
    ApplyViewportDefaultLights(&vp); // an unlit scene is always lit
    EXPECT_EQ(gw.lights, (std::vector<std::string>{"0 type 0", "1 type 0"}));
    // Clearing gw.lights does not reset the recorder's own call log, so this counts over the whole
    // test: one light lit in the first part and two here make 3.
    EXPECT_EQ(gw.Count("setTransform"), 3);
    // gw is declared after vp and is destroyed first, so the viewport must let go of it here.
    vp.gw = nullptr;
}

// ---- Add Default Lights to Scene ----

class MadeLight : public LightObject {
  public:
    Class_ID ClassID() override { return Class_ID(0x1011, 0); }
    void SetRGBColor(TimeValue, Point3 c) override { colour = c; }
    void SetIntensity(TimeValue, float i) override { intensity = i; }
    void SetUseLight(int on) override { useLight = on; }
    Point3 colour;
    // The -1 in this field and the next cannot pass for a value the tests expect, so a setter that
    // was not called shows up as a failure.
    float intensity = -1.0f;
    int useLight = -1;
};

class MadeNode : public INode {
  public:
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }
    const char* GetNodeName() override { return name.c_str(); }
    void SetNodeNameRaw(const char* text) override { name = text; }
    void SetNodeTransform(TimeValue t, const Matrix3& m) override
    {
        tm = m;
        setAt = t;
    }
    std::string name;
    Matrix3 tm;
    TimeValue setAt = -1;
    // Not owned: the light belongs to the core's lights vector.
    MadeLight* light = nullptr;
    bool inLightList = false;
};

// The core as far as adding a light asks: the omni light class only, nodes
// that keep their name and transform, the scene light list; and the scene's
// nodes walked from what it made.
class LightMakingCore : public Interface,
                        public SceneServices,
                        public NeutralAppShellServices,
                        public FixedTimeModeServices {
  public:
    LightMakingCore() : FixedTimeModeServices(320) {}
    void* CreateInstance(SClass_ID sclass, Class_ID cid) override
    {
        if (sclass != LIGHT_CLASS_ID || !(cid == Class_ID(0x1011, 0)))
            return nullptr;
        lights.push_back(std::make_unique<MadeLight>());
        // The pointer passes through void*, which keeps no type, so it is converted to
        // ReferenceTarget* first. A caller has to cast it back to that same type.
        return static_cast<ReferenceTarget*>(lights.back().get());
    }
    INode* CreateObjectNode(Object* object) override
    {
        nodes.push_back(std::make_unique<MadeNode>());
        // The downcast holds because CreateInstance makes nothing but MadeLight objects.
        nodes.back()->light = static_cast<MadeLight*>(object);
        return nodes.back().get();
    }
    void AddLightToScene(INode* node) override { static_cast<MadeNode*>(node)->inLightList = true; }
    // Visits every node and ignores what the callback returns, so a callback cannot end the walk
    // early.
    BOOL EnumSceneNodes(SceneNodeCallback* callback, int, int) override
    {
        for (auto& node : nodes)
            callback->Proc(node.get());
        return FALSE;
    }
    const char* GetAppTitleText() override { return "Lumo"; }
    BitmapInfo& GetRendFileBI() override { return *reinterpret_cast<BitmapInfo*>(m_bitmapInfo); }
    BitmapInfo& GetRendDeviceBI() override { return *reinterpret_cast<BitmapInfo*>(m_bitmapInfo); }

    alignas(8) char m_bitmapInfo[8] = {};
    std::vector<std::unique_ptr<MadeLight>> lights;
    // Held by unique_ptr so that node addresses handed out earlier stay valid when the vector
    // grows.
    std::vector<std::unique_ptr<MadeNode>> nodes;
};

// Placed within float rounding of the scaled distances.
void ExpectPlacedAt(const Point3& want, const Point3& got)
{
    // Floats near 3000 lie about 0.0002 apart, so 0.01 allows for several roundings and still
    // catches a wrong scale.
    EXPECT_NEAR(want.x, got.x, 0.01f);
    EXPECT_NEAR(want.y, got.y, 0.01f);
    EXPECT_NEAR(want.z, got.z, 0.01f);
}

class AddDefaultLightsTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // The dialog holds a spinner, whose window class must be registered before the dialog is
        // created.
        InitCustomControls(GetModuleHandleA(nullptr));
        m_previousCore = GetCOREInterface();
        SetCOREInterface(&m_core);
        InstallSceneServices(&m_core);
        InstallAppShellServices(&m_core);
        InstallModeServices(&m_core);
        // The scale outlives a dialog and a test. Run expects the spinner to open at 1, so each
        // test has to start from that value.
        SetDefaultLightsDistanceScale(1.0f);
    }
    void TearDown() override
    {
        InstallModeServices(nullptr);
        InstallAppShellServices(nullptr);
        InstallSceneServices(nullptr);
        SetCOREInterface(m_previousCore);
    }
    // Runs the dialog, sets the distance scale and the key light's box, and
    // ends it with `end` (IDOK, IDCANCEL or WM_CLOSE).
    INT_PTR Run(float scale, bool key, UINT end)
    {
        ModalAnswer answer;
        // Called with the dialog's window once it is open. The fill light's box, 1002, is only
        // checked for being on and is left so; key decides the other box.
        answer.drive = [scale, key, end](HWND dialog) {
            ISpinnerControl* spinner = GetISpinner(GetDlgItem(dialog, 1647));
            EXPECT_FLOAT_EQ(1.0f, spinner->GetFVal());
            spinner->SetValue(scale, FALSE);
            ReleaseISpinner(spinner);
            EXPECT_EQ(BST_CHECKED, IsDlgButtonChecked(dialog, 1002));
            CheckDlgButton(dialog, 1645, key ? BST_CHECKED : BST_UNCHECKED);
            if (end == WM_CLOSE)
                SendMessageA(dialog, WM_CLOSE, 0, 0);
            else
                SendMessageA(dialog, WM_COMMAND, end, 0);
        };
        Modal::QueueAnswer(answer);
        return RunAddDefaultLightsDialog(nullptr, GetModuleHandleA(nullptr));
    }

    Interface* m_previousCore = nullptr;
    LightMakingCore m_core;
};

TEST_F(AddDefaultLightsTest, OKAndClosingAddTheTwoLightsOnceAndCancelAddsNothing)
{
    EXPECT_EQ(0, Run(1.0f, true, IDCANCEL));
    EXPECT_TRUE(m_core.nodes.empty());

    EXPECT_EQ(IDOK, Run(1.0f, true, IDOK));
    ASSERT_EQ(2u, m_core.nodes.size());
    const MadeNode& key = *m_core.nodes[0];
    const MadeNode& fill = *m_core.nodes[1];
    EXPECT_EQ("DefaultKeyLight", key.name);
    EXPECT_EQ("DefaultFillLight", fill.name);
    // At scale 1 the scene lights stand at a thousandth of the viewport lights' distance: -900000
    // becomes -900.
    ExpectPlacedAt(Point3(-900.0f, -1000.0f, 1500.0f), key.tm.GetTrans());
    ExpectPlacedAt(Point3(900.0f, 1000.0f, -1500.0f), fill.tm.GetTrans());
    EXPECT_EQ(320, key.setAt);
    for (const auto& node : m_core.nodes) {
        EXPECT_TRUE(node->inLightList);
        EXPECT_EQ(1, node->light->useLight);
        EXPECT_EQ(Point3(1.0f, 1.0f, 1.0f), node->light->colour);
        EXPECT_FLOAT_EQ(1.0f, node->light->intensity);
    }
    // Empties the transcript of the two runs above, so that the count of 3 below covers the last
    // run alone: the dialog itself at index 0, then one box for each light.
    Modal::TakeTranscript();

    // The names are compared without regard to case; each present light
    // says so in a box of its own, and nothing more is added.
    m_core.nodes[0]->name = "DEFAULTKEYLIGHT";
    Modal::QueueAnswer(IDOK);
    Modal::QueueAnswer(IDOK);
    // Closing the window counts as OK, so this run tries to add both lights again.
    EXPECT_EQ(IDOK, Run(1.0f, true, WM_CLOSE));
    EXPECT_EQ(2u, m_core.nodes.size());
    const std::vector<ModalQuestion> asked = Modal::TakeTranscript();
    ASSERT_EQ(3u, asked.size());
    EXPECT_EQ(L"The scene already holds the default key light.", asked[1].text);
    EXPECT_EQ(L"The scene already holds the default fill light.", asked[2].text);
    EXPECT_EQ(L"Lumo", asked[2].caption);
}

TEST_F(AddDefaultLightsTest, TheDistanceScaleMovesTheLightsAndIsKeptForTheNextOpening)
{
    EXPECT_EQ(IDOK, Run(0.0f, false, IDOK));
    ASSERT_EQ(1u, m_core.nodes.size());
    EXPECT_EQ("DefaultFillLight", m_core.nodes[0]->name);
    ExpectPlacedAt(Point3(0.0f, 0.0f, 0.0f), m_core.nodes[0]->tm.GetTrans());
    EXPECT_FLOAT_EQ(0.0f, GetDefaultLightsDistanceScale());

    // Removes the fill light made by the dialog, so the scene walk finds no light of that name and
    // the indexes below start at 0 again.
    m_core.nodes.clear();
    SetDefaultLightsDistanceScale(1.0f);
    ASSERT_TRUE(AddDefaultLightToScene(kDefaultKeyLight, 0.0f));
    ASSERT_TRUE(AddDefaultLightToScene(kDefaultFillLight, 2.0f));
    ExpectPlacedAt(Point3(0.0f, 0.0f, 0.0f), m_core.nodes[0]->tm.GetTrans());
    // Twice the fill light's place at scale 1: 2 x (900, 1000, -1500).
    ExpectPlacedAt(Point3(1800.0f, 2000.0f, -3000.0f), m_core.nodes[1]->tm.GetTrans());
    // An index that names neither light is refused.
    EXPECT_FALSE(AddDefaultLightToScene(2, 1.0f));
}

} // namespace
