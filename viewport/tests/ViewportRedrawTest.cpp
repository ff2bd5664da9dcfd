// Choosing the display level against the pass deadline, the render limits
// a redraw hands the graphics window, booking the redraw times, box mode
// and aborting, with an injected clock.
#include <viewport/ViewportRedraw.h>

#include <services/neutral/NeutralCmdPanelServices.h>
#include <services/neutral/NeutralModeServices.h>
#include <services/neutral/NeutralViewportServices.h>

#include <baskel/Assert.h>
#include <drawsy/testing/RecordingGW.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Drives single steps of a viewport redraw and checks what they leave in the Viewport and which
// calls reach a recording graphics window. ChooseDegradeLevel picks the level,
// PrepareViewportRedraw sets up the window, and EndViewportRedraw or AbortViewportRedraw closes
// the redraw. Time comes from g_now through TestClock, so elapsed ticks are exact. The fixture
// installs the clock, the pass deadline and the fake services globally for each test and removes
// them afterwards.
long g_now = 0;
long TestClock()
{
    return g_now;
}

int g_redrawAsserts = 0;
void CountRedrawAssert(int, const char*)
{
    ++g_redrawAsserts;
}

// The panel's answers the steps ask for, and the invalidations they make.
class RecordingPanel : public NeutralViewportServices {
  public:
    int canCacheFrame = 0;
    int invalidations = 0;
    BOOL ViewportCanCacheFrame(Viewport*) override { return canCacheFrame; }
    void InvalidateViewport(Viewport*, int) override { ++invalidations; }
};

// The top ID is whatever the test sets; pop and push are only logged and do not change it.
class RecordingModes : public NeutralModeServices {
  public:
    int topId = 0;
    std::vector<std::string> log;
    int ModeStackGetTopID() override { return topId; }
    void ModeStackPop() override { log.push_back("pop"); }
    void ModeStackPushStd(int id) override { log.push_back("push " + std::to_string(id)); }
};

// Reports sub-object level 1. It is installed only for the cases that need it, since the render
// limits depend on the answer.
class SubObjectPanel : public NeutralCmdPanelServices {
  public:
    int GetModifyPanelSubObjectLevel() override { return 1; }
};

// The services are installed by address and belong to the fixture, so TearDown must take them out
// before the members are destroyed. A new global installed in SetUp needs its counterpart there,
// or it carries over into the next test.
class ViewportRedrawTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        SetViewportRedrawClock(TestClock);
        InstallViewportServices(&panel);
        InstallModeServices(&modes);
        g_now = 1000;
        SetRedrawPassDeadline(1200); // a budget of 200 ticks
        vp.gw = &gw;
    }
    void TearDown() override
    {
        vp.gw = nullptr;
        SetViewportRedrawClock(nullptr);
        ClearRedrawPassDeadline();
        InstallViewportServices(nullptr);
        InstallModeServices(nullptr);
    }

    RecordingPanel panel;
    RecordingModes modes;
    drawsytest::RecordingGW gw;
    Viewport vp;
};

TEST_F(ViewportRedrawTest, ChoosesACheaperLevelWhenTheStoredTimeExceedsTheBudget)
{
    struct Case {
        const char* name;
        int active, displayLevel, slowLevel, flags, degradationOn;
        int level;
        BOOL degraded;
    };
    // The budget is 1200 - 1000 = 200 ticks, so a stored time of 300 is too slow. An inactive
    // viewport then falls to level 7, an active one to level 5. A slowLevel of -1 stores no time
    // at all.
    const Case cases[] = {
        {"inactive, slow wireframe: boxes", 0, 6, 6, 0, 1, 7, TRUE},
        {"active, slow smooth: depth wireframe", 1, 0, 0, 0, 1, 5, TRUE},
        {"fast enough: the display level", 0, 6, -1, 0, 1, 6, FALSE},
        {"full quality: the display level", 0, 6, 6, kRedrawFullQuality, 1, 6, FALSE},
        {"no degradation flag", 0, 6, 6, kRedrawNoDegrade, 1, 6, FALSE},
        {"degradation off", 0, 6, 6, 0, 0, 6, FALSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Viewport v;
        v.active = c.active;
        v.degradationOn = c.degradationOn;
        SetViewportDisplayLevel(v, c.displayLevel);
        if (c.slowLevel >= 0)
            v.redrawTimes[c.slowLevel] = 300;
        EXPECT_EQ(ChooseDegradeLevel(v, c.flags), c.degraded);
        EXPECT_EQ(v.currentLevel, c.level);
        // The start clock is set whether or not the level was lowered, because EndViewportRedraw
        // measures from it.
        EXPECT_EQ(v.redrawStartClock, 1000);
    }
}

TEST_F(ViewportRedrawTest, ADegradedViewportStaysDegradedUntilAFullQualityRedraw)
{
    // No display level is set here: the test relies on a new Viewport standing at level 6.
    vp.redrawTimes[6] = 300;
    EXPECT_TRUE(ChooseDegradeLevel(vp, 0));
    EXPECT_EQ(panel.invalidations, 1); // changed, and the frame cannot be cached
    // The stored time is now well inside the budget, yet level 7 stays. Degradation does not end
    // by itself when the times improve; the full-quality call below ends it.
    vp.redrawTimes[6] = 0;
    EXPECT_TRUE(ChooseDegradeLevel(vp, 0));
    EXPECT_EQ(vp.currentLevel, 7);
    EXPECT_FALSE(ChooseDegradeLevel(vp, kRedrawFullQuality));
    EXPECT_EQ(vp.currentLevel, 6);

    // Without a pass deadline nothing degrades.
    ClearRedrawPassDeadline();
    // The full-quality call has already ended the degraded state, so this result depends on the
    // missing deadline alone.
    vp.redrawTimes[6] = 100000;
    EXPECT_FALSE(ChooseDegradeLevel(vp, 0));
}

TEST_F(ViewportRedrawTest, RenderLimitsOfThePreparedRedraw)
{
    struct Case {
        const char* name;
        int level, zBuffered, forceDepth, zWire, twoSided, subObject;
        DWORD limits;
    };
    // The limits are the bits of the level combined with 0x10 and the options. Bit 0x20 comes with
    // a depth-buffered window, a forced depth buffer or depth-buffer wireframe, and plain
    // wireframe without any of them gives 0x01 | 0x10 = 0x11. In the first row 0x2A already
    // contains 0x20, so the sum is 0x3A.
    const Case cases[] = {
        {"smooth + highlights, depth-buffered window", 0, 1, 0, 0, 0, 0, 0x2A | 0x10 | 0x20},
        {"wireframe, no depth buffer", 6, 0, 0, 0, 0, 0, 0x01 | 0x10},
        {"wireframe, depth-buffer wireframe", 6, 0, 0, 0x20, 0, 0, 0x01 | 0x10 | 0x20},
        {"forced depth, two-sided", 4, 0, 1, 0, 0x200, 0, 0x03 | 0x10 | 0x20 | 0x200},
        {"sub-object level shades selected faces", 1, 1, 0, 0, 0, 1, 0x22 | 0x10 | 0x20 | 0x10000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SubObjectPanel subObjects;
        if (c.subObject)
            InstallCmdPanelServices(&subObjects);
        drawsytest::RecordingGW window;
        window.support[kGWCapZBuffered] = c.zBuffered;
        Viewport v;
        v.gw = &window;
        v.currentLevel = c.level;
        v.forceDepthBuffer = c.forceDepth;
        // This field and forceTwoSided carry the bit itself, 0x20 or 0x200, not just a yes or no.
        v.zBufferWireframe = c.zWire;
        v.forceTwoSided = c.twoSided;
        // Set in every case, but 0x10000 appears in the limits only in the row with a sub-object
        // level.
        v.shadeSelectedFaces = 0x10000;
        PrepareViewportRedraw(v, 2);
        EXPECT_EQ(window.rndLimits, c.limits);
        EXPECT_EQ(window.rndMode, c.limits);
        EXPECT_EQ(v.redrawState, kRedrawPrepared | kRedrawNotStarted);
        EXPECT_EQ(window.Names().front(), "beginFrame");
        v.gw = nullptr;
        // The installed object lives for one pass of the loop, so it has to be removed before the
        // pass ends.
        InstallCmdPanelServices(nullptr);
    }
}

// The whole window is the drawing rectangle; the magnifier reaches only a
// window that can magnify.
TEST_F(ViewportRedrawTest, PreparingHandsOnTheDrawingRectangleAndTheMagnifier)
{
    struct Case {
        const char* name;
        int magnifyOn, canMagnify;
        bool magnified;
    };
    const Case cases[] = {
        {"magnifier off", 0, 1, false},
        {"window cannot magnify", 1, 0, false},
        {"magnifier on", 1, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        drawsytest::RecordingGW window;
        window.winSizeX = 300;
        window.winSizeY = 200;
        window.support[kGWCapMagnifier] = c.canMagnify;
        Viewport v;
        v.gw = &window;
        v.magnifyOn = c.magnifyOn;
        v.magnifyFactor = 3.0f;
        v.magnifyX = 0.25f;
        v.magnifyY = 0.75f;
        PrepareViewportRedraw(v, 2);
        const auto* rect = window.Last("setDrawRect");
        // Last gives null when no such call was recorded, so the test must stop here before
        // reading the values.
        ASSERT_NE(rect, nullptr);
        EXPECT_EQ(rect->values, (std::vector<float>{0.0f, 0.0f, 300.0f, 200.0f}));
        const auto* magnifier = window.Last("setMagnifier");
        if (c.magnified) {
            ASSERT_NE(magnifier, nullptr);
            // The leading 1 switches the magnifier on; the factor and the x and y position follow.
            EXPECT_EQ(magnifier->values, (std::vector<float>{1.0f, 3.0f, 0.25f, 0.75f}));
        } else {
            EXPECT_EQ(magnifier, nullptr);
        }
        v.gw = nullptr;
    }
}

TEST_F(ViewportRedrawTest, EndingBooksTheTimeOfTheCurrentLevel)
{
    vp.currentLevel = 2;
    vp.redrawStartClock = 1000;
    vp.redrawTimes[4] = 70;
    // The elapsed time is 1040 - 1000 = 40. Neither the clock nor the start changes again, so each
    // later call measures the same 40 ticks.
    g_now = 1040;
    vp.redrawFlags = 0;
    EndViewportRedraw(vp, 1);
    EXPECT_EQ(vp.redrawTimes[2], 40);
    EXPECT_EQ(vp.redrawTimes[4], 70);
    EXPECT_EQ(gw.Names(), (std::vector<std::string>{"endScene", "endFrame", "update"}));
    EXPECT_EQ(vp.redrawState, 0);

    // A full-quality redraw clears the cheaper levels' times ...
    vp.redrawFlags = kRedrawFullQuality;
    EndViewportRedraw(vp, 0);
    // Level 4 lost its 70 because clearFasterTimes is on in a new Viewport.
    EXPECT_EQ(vp.redrawTimes[4], 0);
    // ... or, when asked not to, keeps them no slower than a dearer level.
    vp.clearFasterTimes = 0;
    vp.redrawTimes[3] = 90;
    vp.redrawTimes[4] = 60;
    vp.redrawTimes[5] = 80;
    // Level 2 books 40 again, and 90, 60 and 80 are each lowered to that, as a cheaper level is
    // not expected to take longer than a dearer one.
    EndViewportRedraw(vp, 0);
    EXPECT_EQ((std::vector<long>{vp.redrawTimes[3], vp.redrawTimes[4], vp.redrawTimes[5]}),
              (std::vector<long>{40, 40, 40}));

    // Node views add the time of a pass with flag 0x10.
    vp.viewType = kViewCamera;
    vp.redrawFlags = kRedrawAddNodeViewTime;
    EndViewportRedraw(vp, 0);
    // The 40 already stored plus 40 for this pass; without the flag the new time replaces the old
    // one.
    EXPECT_EQ(vp.redrawTimes[2], 80);
    // A change of shading books 0.
    vp.viewType = kViewPerspective;
    vp.levelChangedShading = 1;
    EndViewportRedraw(vp, 0);
    EXPECT_EQ(vp.redrawTimes[2], 0);
}

TEST_F(ViewportRedrawTest, ModeTwoHundredFiveIsPushedAgainAfterEachFrame)
{
    EndViewportRedraw(vp, 0);
    EXPECT_TRUE(modes.log.empty());
    // The mode is renewed only while it is on top of the stack, and popped before it is pushed, so
    // the stack does not grow with each frame.
    modes.topId = kRedrawFollowingModeId;
    EndViewportRedraw(vp, 0);
    EXPECT_EQ(modes.log, (std::vector<std::string>{"pop", "push 205"}));
}

TEST_F(ViewportRedrawTest, BoxModeTogglesBackToTheFormerLevel)
{
    SetViewportDisplayLevel(vp, 3);
    ToggleViewportBoxMode(vp);
    EXPECT_EQ(vp.displayLevel, kDisplayLevelBox);
    ToggleViewportBoxMode(vp);
    EXPECT_EQ(vp.displayLevel, 3);
    // The value -1 means that no level is saved, which is how the next toggle knows there is
    // nothing to return to.
    EXPECT_EQ(vp.boxModeSavedLevel, -1);
    // At level 7 with nothing saved only the invalidation happens.
    SetViewportDisplayLevel(vp, kDisplayLevelBox);
    ToggleViewportBoxMode(vp);
    EXPECT_EQ(vp.displayLevel, kDisplayLevelBox);
    // One for each of the three toggles; SetViewportDisplayLevel itself invalidates nothing.
    EXPECT_EQ(panel.invalidations, 3);
}

TEST_F(ViewportRedrawTest, DisplayLevelOutsideTheEightIsRefused)
{
    const AssertHook previous = SetAssertHook(CountRedrawAssert);
    g_redrawAsserts = 0;
    SetViewportDisplayLevel(vp, 2);
    SetViewportDisplayLevel(vp, 9);
    SetViewportDisplayLevel(vp, -1);
    EXPECT_EQ(g_redrawAsserts, 2);
    EXPECT_EQ(vp.displayLevel, 2);
    // An accepted level is copied to the current level as well, and a refused one changes neither.
    EXPECT_EQ(vp.currentLevel, 2);
    SetAssertHook(previous);
}

TEST_F(ViewportRedrawTest, AbortEndsAStartedSceneOnly)
{
    SetRedrawAbortState(1);
    vp.redrawState = kRedrawPrepared | kRedrawNotStarted;
    // The scene has not started, so the first abort only clears kRedrawNotStarted and makes no
    // window call. The second abort depends on the state left by this one: with the flag gone it
    // ends the scene and resets the abort state.
    AbortViewportRedraw(vp);
    EXPECT_EQ(vp.redrawState, kRedrawPrepared);
    EXPECT_TRUE(gw.calls.empty());
    AbortViewportRedraw(vp);
    EXPECT_EQ(gw.Names(), (std::vector<std::string>{"invalidateRect", "endScene"}));
    EXPECT_EQ(GetRedrawAbortState(), 0);
}

TEST_F(ViewportRedrawTest, LevelQueriesAndTransparency)
{
    SetViewportDisplayLevel(vp, 4);
    // Level 4 is both wireframe and lit, so the two queries do not exclude each other.
    EXPECT_TRUE(IsDisplayLevelWireframe(vp));
    EXPECT_TRUE(IsDisplayLevelLit(vp));
    EXPECT_FALSE(IsTransparencyBlocking(vp));
    SetViewportDisplayLevel(vp, 1);
    EXPECT_FALSE(IsDisplayLevelWireframe(vp));
    EXPECT_TRUE(IsTransparencyBlocking(vp));
    vp.transparencyMode = 1;
    EXPECT_FALSE(IsTransparencyBlocking(vp));

    SetViewportAmbientLight(vp, 0.1f, 0.2f, 0.3f);
    EXPECT_FLOAT_EQ(vp.ambientLight[2], 0.3f);
    ASSERT_NE(gw.Last("setLight"), nullptr);
    // The recorder keeps only the light's number for this call, so the colour is checked through
    // the viewport's own field.
    EXPECT_EQ(gw.Last("setLight")->values, (std::vector<float>{float(kGWAmbientLight)}));
}

} // namespace
