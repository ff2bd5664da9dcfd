// The application interface's renderer and render settings positions,
// called by raw position as a plug-in calls them.
#include <app/ApplicationInterface.h>

#include <render/RenderDialog.h>
#include <render/RenderEnvironment.h>
#include <render/RenderGlobals.h>
#include <render/RenderSettings.h>
#include <scene/Scene.h>

#include <gtest/gtest.h>

#include <baskel/Assert.h>
#include <orvane/FunctionPublishing.h>
#include <orvane/RawTable.h>

#include <string>
#include <vector>

// A namespace of its own: the tests of app_tests compile in batches.
namespace airender {
namespace {

using orvane::CallRaw;

class ResetSettings {
  public:
    ResetSettings()
    {
        ResetRenderDialog();
        ResetRenderGlobals();
    }
    ~ResetSettings()
    {
        ResetRenderDialog();
        ResetRenderGlobals();
    }
};

int GetWord(int position)
{
    return CallRaw<int, Interface>(&GetApplicationInterface(), position);
}

void SetWord(int position, int value)
{
    CallRaw<void, Interface, int>(&GetApplicationInterface(), position, value);
}

// Each int getter answers its reset value: a pair of positions swapped (364
// and 385, say) answers the other word's value.
TEST(AppRender, AfterAResetEachGetterAnswersItsResetValueThroughItsPosition)
{
    ResetSettings reset;
    const int cases[][2] = {
        {323, 0}, {329, 1}, {331, 1}, {333, 0}, {335, 0}, {337, 0}, {341, 640}, {343, 480},
        {350, 0}, {352, 0}, {354, 0}, {356, 0}, {358, 0}, {360, 1}, {362, 1},   {364, 1},
        {385, 0}, {383, 0}, {371, 1}, {373, 0}, {375, 0}, {377, 1}, {379, 0},   {381, 15},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c[1], GetWord(c[0])) << "position " << c[0];
    Interface* ip = &GetApplicationInterface();
    EXPECT_FLOAT_EQ(1.0f, (CallRaw<float, Interface>(ip, 345)));
    EXPECT_NEAR(1.3333f, (CallRaw<float, Interface>(ip, 347)), 1e-4f);
    EXPECT_FLOAT_EQ(36.0f, (CallRaw<float, Interface>(ip, 348)));
    EXPECT_STREQ("1,3,5-12", (CallRaw<const char*, Interface>(ip, 366)));
}

// Each setter writes the settings word its getter reads, and no other.
TEST(AppRender, EachSetterWritesItsOwnWordOfTheCurrentSettings)
{
    ResetSettings reset;
    RenderSettings& settings = GetRenderDialog().GetCurrentRenderSettings();
    const struct {
        int getter;
        int RenderSettings::*field;
    } words[] = {
        {331, &RenderSettings::m_showRenderedFrame},
        {333, &RenderSettings::m_saveFile},
        {335, &RenderSettings::m_useDevice},
        {337, &RenderSettings::m_handOff},
        {341, &RenderSettings::m_width},
        {343, &RenderSettings::m_height},
        {350, &RenderSettings::m_renderToFields},
        {352, &RenderSettings::m_optionA},
        {354, &RenderSettings::m_optionB},
        {356, &RenderSettings::m_optionC},
        {358, &RenderSettings::m_optionD},
        {360, &RenderSettings::m_atmospherics},
        {362, &RenderSettings::m_effects},
        {385, &RenderSettings::m_skipExistingFiles},
        {364, &RenderSettings::m_optionE},
        {383, &RenderSettings::m_fileNumberBase},
    };
    int value = 100;
    for (const auto& w : words) {
        SetWord(w.getter + 1, ++value);
        EXPECT_EQ(value, settings.*w.field) << "position " << w.getter + 1;
        EXPECT_EQ(value, GetWord(w.getter)) << "position " << w.getter;
    }
    SetWord(382, 9); // the sixth render global
    EXPECT_EQ(9, GetRenderGlobals().word5);
    Interface* ip = &GetApplicationInterface();
    EXPECT_EQ(&settings.m_output, &(CallRaw<BitmapInfo&, Interface>(ip, 339)));
    EXPECT_EQ(&settings.m_device, &(CallRaw<BitmapInfo&, Interface>(ip, 340)));
}

// Kinds 0-3 store 1281-1284; a kind outside is reported and stores nothing.
TEST(AppRender, TheTimeTypeTakesKindsZeroToThreeOnly)
{
    ResetSettings reset;
    Interface& ip = GetApplicationInterface();
    ip.SetRendTimeType(3);
    EXPECT_EQ(3, ip.GetRendTimeType());
    EXPECT_EQ(1284, GetRenderDialog().GetCurrentRenderSettings().m_timeType);
    const int reports = GetAssertCount();
    const AssertHook previous = SetAssertHook([](int, const char*) {});
    ip.SetRendTimeType(4);
    ip.SetRendTimeType(-1);
    SetAssertHook(previous);
    EXPECT_EQ(reports + 2, GetAssertCount());
    EXPECT_EQ(3, ip.GetRendTimeType());
    ip.SetRendNThFrame(0);
    EXPECT_EQ(1, ip.GetRendNThFrame());
}

// ---- renderers ----

class OpeningRenderer : public Renderer {
  public:
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }
    int Open(INode*, INode*, ViewParams*, RendParams&, HWND, DefaultLight*, int) override
    {
        ++opens;
        return 1;
    }
    void Close(HWND) override { ++closes; }
    int Render(TimeValue, Bitmap*, FrameRendParams& frame, HWND, RendProgressCallback*, ViewParams* view) override
    {
        durations.push_back(frame.frameDuration);
        views.push_back(view);
        return 1;
    }
    int opens = 0;
    int closes = 0;
    std::vector<float> durations;
    std::vector<ViewParams*> views;
};

// A scene whose render environment holds the renderers of the modes.
class SceneWithEnvironment {
  public:
    SceneWithEnvironment()
    {
        SetCurrentScene(&m_scene);
        m_scene.MakeRefByID(FOREVER, SCENE_REF_RENDER_ENVIRONMENT, new RenderEnvironment);
    }
    ~SceneWithEnvironment() { SetCurrentScene(nullptr); }

  private:
    ResetSettings m_reset;
    Scene m_scene;
};

// The mode's renderers are the scene environment's: assignments by mode,
// the current one following the render mode, and the draft flag made 0/1.
TEST(AppRenderers, TheModesRenderersAreTheScenesEnvironments)
{
    SceneWithEnvironment world;
    Interface& ip = GetApplicationInterface();
    auto* production = new OpeningRenderer;
    auto* draft = new OpeningRenderer;
    auto* replacement = new OpeningRenderer;
    EXPECT_EQ(1, ip.AssignProductionRenderer(production));
    EXPECT_EQ(1, ip.AssignRendererByMode(1, draft));
    EXPECT_EQ(1, ip.ChangeRenderModeFlag(7));
    const struct {
        const char* what;
        Renderer* answer;
        Renderer* expected;
    } cases[] = {
        {"production", ip.GetProductionRenderer(), production},
        {"draft", ip.GetDraftRenderer(), draft},
        {"mode 1", ip.GetRendererByMode(1), draft},
        {"current in draft mode", ip.GetCurrentRenderer(), draft},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, c.answer) << c.what;
    EXPECT_EQ(1, ip.GetRenderMode());
    EXPECT_TRUE(ip.IsDraftRenderMode());

    ip.ChangeRenderMode(0);
    EXPECT_FALSE(ip.IsDraftRenderMode());
    EXPECT_EQ(1, ip.AssignCurRenderer(replacement));
    EXPECT_EQ(replacement, ip.GetProductionRenderer());
    EXPECT_EQ(draft, ip.GetDraftRenderer());
    // The element managers come as their published interfaces, one per
    // mode that has elements.
    BaseInterface* elements = ip.GetCurRenderElementMgr();
    ASSERT_NE(nullptr, elements);
    ASSERT_NE(nullptr, elements->GetDescriptor());
    EXPECT_EQ("RenderElementMgr", std::string(elements->GetDescriptor()->internal_name.c_str()));
    EXPECT_EQ(elements, ip.GetRenderElementMgr(0));
    EXPECT_NE(nullptr, ip.GetRenderElementMgr(1));
    EXPECT_NE(elements, ip.GetRenderElementMgr(1));
    EXPECT_EQ(nullptr, ip.GetRenderElementMgr(2));

    // A plug-in opens and closes the current renderer itself.
    // Each frame lasts one frame and keeps the caller's view.
    ViewParams view;
    FrameRendParams frame;
    frame.frameDuration = 0.25f;
    EXPECT_EQ(1, ip.OpenCurRendererNoView(&view, RENDTYPE_NORMAL, 64, 48));
    EXPECT_EQ(1, ip.CurRendererRenderFrame(0, nullptr, frame, nullptr, nullptr, &view));
    EXPECT_EQ(1, ip.RendererRenderFrame(replacement, 160, nullptr, frame, nullptr, nullptr, nullptr));
    ip.CloseCurRenderer();
    EXPECT_EQ(1, replacement->opens);
    EXPECT_EQ(1, replacement->closes);
    EXPECT_EQ((std::vector<float>{1.0f, 1.0f}), replacement->durations);
    EXPECT_EQ((std::vector<ViewParams*>{&view, nullptr}), replacement->views);
    // The replaced production renderer went with its last reference.
    EXPECT_EQ(0, draft->opens);
}

// Outside a render session the abort test asks nothing and answers no;
// without a scene the renderer positions answer nothing.
TEST(AppRenderers, WithoutASessionOrASceneNothingIsAsked)
{
    ResetSettings reset;
    Interface& ip = GetApplicationInterface();
    EXPECT_FALSE(ip.CheckForRenderAbort());
    EXPECT_EQ(nullptr, ip.GetCurrentRenderer());
    EXPECT_EQ(0, ip.AssignDraftRenderer(nullptr));
    EXPECT_EQ(0, ip.ChangeRenderMode(1));
    EXPECT_EQ(0, ip.GetRenderMode());
}

// ---- the render environment ----

class StillAtmosphere : public Atmospheric {
  public:
    SClass_ID SuperClassID() override { return REF_TARGET_CLASS_ID; }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }
    void DeleteThis() override {}
};

// Colours and the light level reach the scene environment's values, and
// the atmospherics its list; an index outside the list changes nothing.
TEST(AppEnvironment, ColoursLevelsAndAtmosphericsAreTheScenesEnvironments)
{
    SceneWithEnvironment world;
    Interface& ip = GetApplicationInterface();
    EXPECT_EQ(1, ip.SetBackGround(0, Point3(0.25f, 0.5f, 0.75f)));
    EXPECT_EQ(1, ip.SetAmbient(0, Point3(0.5f, 0.0f, 0.0f)));
    EXPECT_EQ(1, ip.SetLightTint(0, Point3(0.0f, 0.0f, 1.0f)));
    EXPECT_EQ(1, ip.SetLightLevel(0, 2.0f));
    Interval valid = FOREVER;
    const struct {
        const char* what;
        Point3 answer;
        Point3 expected;
    } colours[] = {
        {"background", ip.GetBackGround(0, valid), Point3(0.25f, 0.5f, 0.75f)},
        {"ambient", ip.GetAmbient(0, valid), Point3(0.5f, 0.0f, 0.0f)},
        {"tint", ip.GetLightTint(0, valid), Point3(0.0f, 0.0f, 1.0f)},
    };
    for (const auto& c : colours)
        EXPECT_EQ(c.expected, c.answer) << c.what;
    EXPECT_FLOAT_EQ(2.0f, ip.GetLightLevel(0, valid));
    EXPECT_NE(nullptr, ip.GetBackGroundController());

    StillAtmosphere fog, haze;
    EXPECT_EQ(1, ip.AddAtmosphere(&fog));
    EXPECT_EQ(0, ip.SetAtmospheric(1, &haze));
    EXPECT_EQ(0, ip.DeleteAtmosphere(1));
    EXPECT_EQ(1, ip.NumAtmospheric());
    EXPECT_EQ(&fog, ip.GetAtmospheric(0));
    EXPECT_EQ(1, ip.DeleteAtmosphere(0));
    EXPECT_EQ(0, ip.NumAtmospheric());
}

TEST(AppEnvironment, WithoutAnEnvironmentTheSettersChangeNothing)
{
    Interface& ip = GetApplicationInterface();
    StillAtmosphere fog;
    EXPECT_EQ(0, ip.SetBackGround(0, Point3(1.0f, 1.0f, 1.0f)));
    EXPECT_EQ(0, ip.SetEnvironmentMap(nullptr));
    EXPECT_EQ(0, ip.AddAtmosphere(&fog));
    EXPECT_EQ(0, ip.NumAtmospheric());
    EXPECT_EQ(nullptr, ip.GetEnvironmentMap());
}

} // namespace
} // namespace airender
