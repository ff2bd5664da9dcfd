// The default lights: two far lights or one at the viewer, lit as the render
// environment asks, and when a viewport's graphics window gets them.
#include <viewport/DefaultLights.h>

#include <scene/Scene.h>

#include <services/ModeServices.h>
#include <services/RenderServices.h>

#include <orvane/INode.h>

#include <baskel/Assert.h>
#include <drawsy/testing/RecordingGW.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records each light slot set and whether it was switched off.
class LightGW : public drawsytest::RecordingGW {
  public:
    std::vector<std::string> lights;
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
        SetCurrentScene(&m_scene);
        m_scene.lightRefs.MakeRefByID(FOREVER, -1, &m_light);
    }
    ~LitScene() { SetCurrentScene(m_previous); }
    LitScene(const LitScene&) = delete;
    LitScene& operator=(const LitScene&) = delete;

  private:
    Scene* m_previous;
    ListedNode m_light;
    Scene m_scene;
};

int g_defaultLightsAsserts = 0;
void DefaultLightsCountAssert(int, const char*)
{
    ++g_defaultLightsAsserts;
}

TEST(DefaultLightsTest, TwoFarLightsOrOneAtTheViewer)
{
    DefaultLightDesc desc[2];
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
    ASSERT_EQ(GetDefaultLights(desc, 2, 1, &vp, 0), 1);
    EXPECT_EQ(desc[0].type, kGWLightDirectional);
    EXPECT_EQ(desc[0].overshoot, 1);
    EXPECT_TRUE(desc[0].tm == vp.viewToWorld);
    ASSERT_EQ(GetDefaultLights(desc, 2, 1, &vp, 1), 1);
    EXPECT_EQ(desc[0].tm.GetRow(0), Point3(0.0f, 0.0f, 0.0f));

    vp.oneDefaultLight = 0;
    EXPECT_EQ(GetDefaultLights(desc, 2, 1, &vp, 0), 2);

    const AssertHook previous = SetAssertHook(DefaultLightsCountAssert);
    g_defaultLightsAsserts = 0;
    EXPECT_EQ(GetDefaultLights(desc, 1, 1, nullptr, 0), 0);
    EXPECT_EQ(g_defaultLightsAsserts, 1);
    SetAssertHook(previous);
}

// The environment's light tint and level, and the time they were asked at.
class TintedEnvironment : public RenderServices {
  public:
    Point3 GetEnvironmentLightTint(TimeValue t, Interval&) override
    {
        askedAt = t;
        return Point3(0.5f, 0.25f, 1.0f);
    }
    float GetEnvironmentLightLevel(TimeValue, Interval&) override { return 2.0f; }
    TimeValue askedAt = -1;
};

class AtFrameTen : public ModeServices {
  public:
    TimeValue CmdGetTime() override { return 1600; }
};

TEST(DefaultLightsTest, TheEnvironmentTintsThemAtTheCurrentTimeWhenAsked)
{
    TintedEnvironment environment;
    AtFrameTen modes;
    InstallRenderServices(&environment);
    InstallModeServices(&modes);
    DefaultLightDesc desc[2];
    ASSERT_EQ(2, GetDefaultLights(desc, 2, 1, nullptr, 0));
    EXPECT_EQ(1600, environment.askedAt);
    for (const DefaultLightDesc& light : desc) {
        EXPECT_EQ(Point3(0.5f, 0.25f, 1.0f), light.color);
        EXPECT_FLOAT_EQ(2.0f, light.intensity);
    }
    environment.askedAt = -1;
    ASSERT_EQ(2, GetDefaultLights(desc, 2, 0, nullptr, 0));
    EXPECT_EQ(-1, environment.askedAt);
    EXPECT_EQ(Point3(1.0f, 1.0f, 1.0f), desc[1].color);
    EXPECT_FLOAT_EQ(1.0f, desc[1].intensity);
    InstallModeServices(nullptr);
    InstallRenderServices(nullptr);
}

TEST(DefaultLightsTest, AViewportGetsThemUnlessTheSceneIsLitAndTheOptionIsOff)
{
    Viewport vp;
    LightGW gw;
    vp.gw = &gw;

    {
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
    EXPECT_EQ(gw.Count("setTransform"), 3);
    vp.gw = nullptr;
}

} // namespace
