// The scene light list: which nodes it lists, which lights a redraw
// converts again, and what the viewports' graphics windows receive.
#include "RecordingViewPanel.h"
#include "SceneFixture.h"

#include <scene/LightRefs.h>

#include <services/neutral/NeutralRenderServices.h>

#include <orvane/builtin/CameraLight.h>

#include <string>
#include <vector>

namespace {

using scenetest::RecordingViewPanel;

// A light whose state and validity a test sets directly. It counts its evaluations, so a test can
// tell a reused conversion from a new one.
class TestLight : public LightObject {
  public:
    Class_ID ClassID() override { return Class_ID(0x7E570030, 0); }
    RefResult EvalLightState(TimeValue, Interval& valid, LightState* ls) override
    {
        ++evaluations;
        // The interval is intersected, not assigned, so a narrower range the caller already holds
        // survives.
        valid &= validity;
        *ls = state;
        return REF_SUCCEED;
    }

    LightState state;
    Interval validity = FOREVER;
    int evaluations = 0;
};

// A graphics window with `slots` light slots that keeps what each slot got.
class LightSlotsGW : public drawsytest::RecordingGW {
  public:
    // Slots start at -1 so that a slot no build has touched differs from one that was switched
    // off, which reads 0.
    explicit LightSlotsGW(int slots) : lights(slots), on(slots, -1) {}
    void setLight(int slot, const Light* light) override
    {
        // The base class records the call before the range check, so Count("setLight") also
        // includes calls for slots outside the window's range.
        RecordingGW::setLight(slot, light);
        if (slot < 0 || slot >= static_cast<int>(on.size()))
            return;
        on[slot] = light ? 1 : 0;
        // A null light changes only the on entry; the slot's last light stays in lights, so read
        // lights[slot] only while on[slot] is 1.
        if (light)
            lights[slot] = *light;
    }
    int getMaxLights() override { return static_cast<int>(lights.size()); }

    std::vector<Light> lights;
    std::vector<int> on; // -1 never set, 0 switched off, 1 given a light
};

// Tint and level leave the validity interval alone, unlike the ambient. A test that needs them
// applied afresh must call InvalidateLightTintCache.
class LightingEnvironment : public NeutralRenderServices {
  public:
    Point3 GetEnvironmentAmbient(TimeValue, Interval& valid) override
    {
        valid &= ambientValid;
        return ambient;
    }
    Point3 GetEnvironmentLightTint(TimeValue, Interval&) override { return tint; }
    float GetEnvironmentLightLevel(TimeValue, Interval&) override { return level; }
    BOOL GetEnvironmentExposureValidity(TimeValue, Interval&) override { return FALSE; }

    Point3 ambient{0.1f, 0.2f, 0.3f};
    Interval ambientValid = FOREVER;
    Point3 tint{1.0f, 1.0f, 1.0f};
    float level = 1.0f;
};

class LightRefsTest : public scenetest::SceneFixture {
  protected:
    static constexpr int kSlots = 8;

    LightRefsTest() : m_panel(2), m_gw0(kSlots), m_gw1(kSlots) {}

    void SetUp() override
    {
        SceneFixture::SetUp();
        m_panel.Install();
        // Each viewport has its own window, so a test can tell which of the two received lights.
        m_panel.Vp(0)->gw = &m_gw0;
        m_panel.Vp(1)->gw = &m_gw1;
        InstallRenderServices(&m_environment);
    }
    void TearDown() override
    {
        // Both services are uninstalled here because m_environment and m_panel are destroyed right
        // after TearDown, and the installed pointers would otherwise dangle.
        InstallRenderServices(nullptr);
        InstallViewportServices(nullptr);
        SceneFixture::TearDown();
    }

    // The red value works as a label: after a build it shows which light ended up in which slot.
    Node* NewLightNode(const char* name, float red)
    {
        Node* node = NewTestNode(name, nullptr, false);
        TestLight* light = new TestLight;
        light->state.color = Color(red, 0.5f, 0.25f);
        node->ReplaceReference(NODE_REF_OBJECT, light);
        return node;
    }
    static TestLight* LightOf(Node* node) { return dynamic_cast<TestLight*>(node->m_object); }
    LightRefs& List() { return m_scene.lightRefs; }

    RecordingViewPanel m_panel;
    LightSlotsGW m_gw0;
    LightSlotsGW m_gw1;
    LightingEnvironment m_environment;
};

TEST_F(LightRefsTest, TenLightsOnEightSlotsLightTheFirstEightInListOrder)
{
    std::vector<Node*> lights;
    for (int i = 0; i < 10; ++i)
        lights.push_back(NewLightNode(("Light" + std::to_string(i)).c_str(), 0.1f * i));
    // Hiding light 2 must not move the others up: slot 2 is still expected to hold red 0.2 and
    // slot 3 red 0.3.
    lights[2]->SetNodeHidden(TRUE);
    NewTestNode("Box"); // not a light
    m_panel.Vp(1)->useDefaultLights = 1;
    ResetSceneLightList();
    ASSERT_EQ(GetSceneLightCount(), 10) << "a hidden light counts, a box does not";

    BuildViewportLights(0);
    for (int slot = 0; slot < kSlots; ++slot) {
        ASSERT_EQ(m_gw0.on[slot], 1) << slot;
        EXPECT_FLOAT_EQ(m_gw0.lights[slot].color.x, 0.1f * slot) << slot;
    }
    EXPECT_EQ(m_gw1.Count("setLight"), 0) << "a viewport with its default lights keeps them";
    // Light 9 gets no slot in an eight-slot window, yet it is converted once like the rest.
    EXPECT_EQ(LightOf(lights[9])->evaluations, 1);
    EXPECT_EQ(m_panel.Vp(0)->ambientLight[2], 0.3f) << "the environment's ambient reaches the viewports";
    EXPECT_EQ(m_panel.Vp(1)->ambientLight[2], 0.3f);
}

TEST_F(LightRefsTest, OnlyLapsedOrChangedLightsAreConvertedAgainAndTheTintLapsesThemAll)
{
    Node* steady = NewLightNode("Steady", 1.0f);
    Node* brief = NewLightNode("Brief", 1.0f);
    LightOf(brief)->validity = Interval(0, 10);
    LightOf(steady)->state.intens = 0.5f;
    LightOf(steady)->state.hotsize = 30.0f;
    LightOf(steady)->state.fallsize = 40.0f;
    m_environment.tint = Point3(0.5f, 1.0f, 2.0f);
    m_environment.level = 3.0f;
    ResetSceneLightList();

    struct Step {
        const char* what;
        // The lambdas below capture nothing, so they convert to this plain function pointer; the
        // node they act on comes in as the argument.
        void (*change)(Node* steady);
        TimeValue t;
        int steadyEvaluations;
        int briefEvaluations;
    };
    // The counts are running totals, so the steps depend on their order. Time 5 lies inside the
    // brief light's 0 to 10 and adds nothing; time 20 lies outside and raises its count from 1 to
    // 2.
    const Step steps[] = {
        {"first build", [](Node*) {}, 0, 1, 1},
        {"nothing lapsed", [](Node*) {}, 5, 1, 1},
        {"brief lapsed", [](Node*) {}, 20, 1, 2},
        {"steady changed", [](Node* n) { n->NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE); }, 20, 2, 3},
        {"tint lapsed", [](Node*) { InvalidateLightTintCache(); }, 20, 3, 4},
    };
    // The brief light lapses at every build from time 20.
    for (const Step& step : steps) {
        step.change(steady);
        BuildViewportLights(step.t);
        EXPECT_EQ(LightOf(steady)->evaluations, step.steadyEvaluations) << step.what;
        EXPECT_EQ(LightOf(brief)->evaluations, step.briefEvaluations) << step.what;
    }
    // Slot 0 holds the steady light, the first one created. Its colour (1, 0.5, 0.25) times the
    // tint (0.5, 1, 2) gives 0.5 in each channel, and 0.5 times level 3 gives 1.5.
    const Light& light = m_gw0.lights[0];
    EXPECT_EQ(light.color, Point3(0.5f, 0.5f, 0.5f)) << "colour times tint";
    EXPECT_FLOAT_EQ(light.intensity, 1.5f) << "intensity times level";
    EXPECT_EQ(light.hotSpotAngle, 30.0f);
    EXPECT_EQ(light.fallOffAngle, 40.0f);
}

TEST_F(LightRefsTest, TheLastLightDeletedRedrawsTheLitViewportsAndTheNextBuildDarkensThem)
{
    Node* light = NewLightNode("Light", 1.0f);
    ResetSceneLightList();
    BuildViewportLights(0);
    // Only viewport 0 is marked lit, which is why a single InvalidateViewport line is expected
    // after the deletion.
    m_panel.At(0).lit = 1;
    m_panel.log.clear();

    light->RemoveNode(0, TRUE);
    EXPECT_EQ(GetSceneLightCount(), 0);
    EXPECT_EQ(m_panel.Lines({"InvalidateViewport"}), (std::vector<std::string>{"InvalidateViewport 0 0"}));
    // The deletion leaves a pending change behind even though the count is already 0; the next
    // build uses it to switch the slots off and then resets it.
    EXPECT_EQ(List().LightsChanged(), 1);

    BuildViewportLights(0);
    // Slots that held no light also read 0 rather than -1, so the build reaches all eight.
    EXPECT_EQ(m_gw0.on, std::vector<int>(kSlots, 0)) << "every slot switched off";
    EXPECT_EQ(List().Count(), 0);
    EXPECT_EQ(List().LightsChanged(), 0);
}

TEST_F(LightRefsTest, AddingANodeListsOnlyLightsAndEmptiesEveryValidity)
{
    Node* first = NewLightNode("First", 1.0f);
    ResetSceneLightList();
    BuildViewportLights(0);
    // The validity must be filled before the box is added, or the check for an empty one below
    // would prove nothing.
    ASSERT_TRUE(List().At(0).valid.InInterval(0));

    AddLightReference(NewTestNode("Box"));
    EXPECT_EQ(List().Count(), 1);
    EXPECT_TRUE(List().At(0).valid.Empty());

    Node* second = NewLightNode("Second", 1.0f);
    AddLightReference(second);
    // Adding the same node again must leave the count at 2.
    AddLightReference(second);
    ASSERT_EQ(List().Count(), 2) << "listed once";
    EXPECT_EQ(List().GetReference(1), second);
    // An index just past the end gives null.
    EXPECT_EQ(List().GetReference(2), nullptr);

    // A deletion message takes the node out of the list.
    first->NotifyDependents(FOREVER, PART_ALL, REFMSG_TARGET_DELETED);
    EXPECT_EQ(List().FindLightEntry(first), -1);
    // The second light moves from index 1 to 0 when the first leaves, so an index must not be kept
    // across a removal.
    EXPECT_EQ(List().FindLightEntry(second), 0);
}

TEST_F(LightRefsTest, BatchModeConvertsNothing)
{
    Node* light = NewLightNode("Light", 1.0f);
    ResetSceneLightList();
    m_preferences.batchMode = TRUE;
    BuildViewportLights(0);
    EXPECT_EQ(LightOf(light)->evaluations, 0);
    EXPECT_EQ(m_gw0.Count("setLight"), 0);
    // Batch mode skips the viewport reset too, not just the conversion.
    EXPECT_TRUE(m_panel.Lines({"ResetViewportLights"}).empty());
}

} // namespace
