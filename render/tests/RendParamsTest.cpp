// The renderer parameter record as the renderer receives it at open.
#include "SessionFixture.h"

#include <render/RendParams.h>

#include <scene/Scene.h>

namespace {

using sessiontest::SessionTest;

// The tests look at nothing but this object's address, which must turn up in the record's effect
// field when effects are wanted.
class TestEffect : public Effect {
  public:
    ~TestEffect() override = default;
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }
    // Must stay empty: the effect is a member of the fixture, so deleting it here would free
    // memory that was not allocated on its own.
    void DeleteThis() override {}
};

class TestAtmosphere : public Atmospheric {
  public:
    ~TestAtmosphere() override = default;
    SClass_ID SuperClassID() override { return REF_TARGET_CLASS_ID; }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }
    void DeleteThis() override {}
};

// The count and the pointer are independent on purpose. GetAtmosphere answers a real object even
// when atmospherics is 0, so a null atmos in the record has to come from the renderer setup
// reading the count or the setting.
class Environment : public RenderEnvironmentAccess {
  public:
    int NumAtmospherics() override { return atmospherics; }
    Atmospheric* GetAtmosphere() override { return &atmosphere; }
    Color GetAmbient(TimeValue) override { return Color(0.25f, 0.5f, 0.75f); }
    int atmospherics = 0;
    TestAtmosphere atmosphere;
};

class RendParamsTest : public SessionTest {
  protected:
    RendParamsTest()
    {
        SetCurrentScene(&m_scene);
        m_scene.ReplaceReference(SCENE_REF_RENDER_EFFECTS, &m_effect);
    }
    ~RendParamsTest() override
    {
        // Takes the effect out of the scene while both still exist. m_effect is declared after
        // m_scene and is therefore destroyed first, which would otherwise leave the scene
        // referring to a dead object during its own destruction.
        m_scene.ReplaceReference(SCENE_REF_RENDER_EFFECTS, nullptr);
        SetCurrentScene(nullptr);
    }
    Scene m_scene;
    TestEffect m_effect;
};

TEST_F(RendParamsTest, RendererReceivesEffectsAtmosphereAndFlagsAsTheSettingsSay)
{
    // Each row changes one or two inputs against the first one. The flags add up as bits: word15
    // contributes 4, hideFrozen contributes 8, and both together give 4 + 8 = 12.
    const struct {
        BOOL preview;
        int effects, atmospherics, atmosphericCount, word15;
        BOOL hideFrozen;
        bool wantEffect, wantAtmosphere;
        DWORD wantFlags;
    } cases[] = {
        {FALSE, 1, 1, 1, 0, FALSE, true, true, 0},
        {TRUE, 1, 1, 1, 0, FALSE, false, true, 0},  // a preview gets no effects
        {FALSE, 0, 1, 1, 0, FALSE, false, true, 0}, // effects off
        {FALSE, 1, 1, 0, 0, FALSE, true, false, 0}, // atmospherics asked for, none there
        {FALSE, 1, 0, 1, 0, FALSE, true, false, 0}, // atmospherics off
        {FALSE, 1, 1, 1, 1, FALSE, true, true, 4},  // word 15
        {FALSE, 1, 1, 1, 0, TRUE, true, true, 8},   // frozen objects hidden
        {FALSE, 1, 1, 1, 1, TRUE, true, true, 12},  // both
    };
    for (const auto& c : cases) {
        // The check for exactly one open per row, and the use of opens[0], need the recorder to
        // start empty on every pass.
        TestRendererReset();
        Environment environment;
        environment.atmospherics = c.atmosphericCount;
        m_settings.m_effects = c.effects;
        m_settings.m_atmospherics = c.atmospherics;
        GetRenderGlobals().word15 = c.word15;
        m_panel.hideFrozen = c.hideFrozen;
        ASSERT_EQ(1, Run(nullptr, c.preview, &environment));
        ASSERT_EQ(1u, Renderer().opens.size());
        const RendParams& got = Renderer().opens[0].received;
        // The pointer difference gives the row index for failure messages. It works because c is a
        // reference into cases; a copy would have an unrelated address.
        const std::string row = testing::PrintToString(&c - cases);
        EXPECT_EQ(c.wantEffect ? &m_effect : nullptr, got.effect) << row;
        EXPECT_EQ(c.wantAtmosphere ? &environment.atmosphere : nullptr, got.atmos) << row;
        EXPECT_EQ(c.wantFlags, got.extraFlags) << row;
        EXPECT_EQ(&GetRenderSession().GetRendParams(), Renderer().opens[0].record) << "the session's own record";
    }
}

TEST_F(RendParamsTest, RecordCarriesTheSettingsGlobalsAndEnvironmentColours)
{
    m_settings.m_optionA = 1;
    m_settings.m_optionF = 0;
    m_settings.m_renderToFields = 1;
    GetRenderGlobals().fieldOrder = 1;
    GetRenderGlobals().word12 = 7;
    Environment environment;
    // The time is set in ticks, five frames in. The record's firstFrame stays in ticks, while the
    // frame number given to the renderer is the quotient, 5.
    m_modes.time = 5 * GetTicksPerFrame();
    ASSERT_EQ(1, Run(nullptr, FALSE, &environment));
    const RendParams& got = Renderer().opens[0].received;
    EXPECT_EQ(sessiontest::kWidth, got.width);
    EXPECT_EQ(sessiontest::kHeight, got.height);
    EXPECT_EQ(GetTicksPerFrame(), got.frameDur);
    EXPECT_EQ(1, got.optionA);
    EXPECT_EQ(0, got.optionF);
    EXPECT_EQ(1, got.optionG);
    EXPECT_EQ(1, got.fieldRender);
    EXPECT_EQ(1, got.fieldOrder);
    EXPECT_EQ(7, got.globalWord12);
    EXPECT_EQ(5 * GetTicksPerFrame(), got.firstFrame);
    EXPECT_EQ(nullptr, got.elementMgr);
    ASSERT_EQ(1u, Renderer().frames.size());
    // 0.5 is the green part of Environment's ambient (0.25, 0.5, 0.75). These values are exact in
    // binary floating point, so a plain equality check is enough.
    EXPECT_EQ(0.5f, Renderer().frames[0].params.ambient.g) << "the frame's ambient from the environment";
    EXPECT_EQ(5, Renderer().frames[0].frame);
}

} // namespace
