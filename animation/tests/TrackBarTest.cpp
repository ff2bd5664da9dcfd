// The trackbar: its arithmetic, its options and ini keys, the published
// interface, the key walk over real nodes, and a real window under Xvfb.
#include "TrackBarFixture.h"

#include <animation/AnimationSubsystem.h>
#include <animation/TrackBar.h>

#include <scene/Node.h>
#include <services/AnimationServices.h>
#include <services/SelectServices.h>

#include <orvane/Control.h>
#include <orvane/FunctionPublishing.h>
#include <orvane/Hold.h>

#include <string>
#include <vector>

namespace slidertest {
namespace {

// Ticks in one frame. The numbers below take it as 160: frames 0-100 span 16000 ticks.
const TimeValue kFrame = kTrackBarFrame;

TEST(TrackBarGeometry, HeightKeyWidthAndMapping)
{
    struct Height {
        bool frames, sound, range;
        int height;
    };
    // The heights add up from parts: 15 with nothing shown, 12 more for frames, 35 for sound and
    // 12 for the range. Frames with range give 15 + 12 + 12 = 39.
    for (const Height& k :
         {Height{true, false, false, 27}, Height{true, true, true, 74}, Height{false, false, false, 15},
          Height{true, false, true, 39}, Height{false, true, false, 50}})
        EXPECT_EQ(TrackBarHeightFor(k.frames, k.sound, k.range), k.height) << k.frames << k.sound << k.range;

    // 600 pixels over frames 0-100: 2.97 truncates to 2 and is raised to 3.
    EXPECT_EQ(TrackBarKeyHalfWidth(TrackBarPixelsPerFrame(600, 0, 16000, kFrame)), 3);
    EXPECT_EQ(TrackBarKeyHalfWidth(12.0), 6); // 6: not above 7
    EXPECT_EQ(TrackBarKeyHalfWidth(20.0), 9); // 10 less the gap
    EXPECT_EQ(TrackBarKeyHalfWidth(15.0), 6); // 7.5 less the gap, truncated

    // The mapping keeps one half width free at either end, so that keys at the first and last time
    // fit whole. With 600 pixels and a half width of 3, 594 pixels carry the 16000 ticks, and the
    // columns run from 3 to 597.
    TrackBarScale s;
    s.width = 600;
    s.halfWidth = 3;
    s.start = 0;
    s.end = 16000;
    s.ticksPerFrame = kFrame;
    EXPECT_EQ(s.TimeToX(16000), 600 - 3); // a key at the range end
    EXPECT_EQ(s.TimeToX(0), 3);
    EXPECT_EQ(s.TimeToX(-1), -1);
    EXPECT_EQ(s.TimeToX(16001), -1);
    struct ToTime {
        int x;
        bool snap;
        TimeValue t;
    };
    // x = 0 lies at -80.8 ticks: frame -0.5, rounded away from zero.
    for (const ToTime& k : {ToTime{3, true, 0}, ToTime{300, false, 8000}, ToTime{303, false, 8081},
                            ToTime{303, true, 8160}, ToTime{0, true, -160}, ToTime{-3, true, -160}})
        EXPECT_EQ(s.XToTime(k.x, k.snap), k.t) << k.x << " " << k.snap;
    // Snapping rounds halves away from zero.
    EXPECT_EQ(s.Snap(80), 160);
    EXPECT_EQ(s.Snap(-80), -160);
    EXPECT_EQ(s.Snap(79), 0);

    // A minimised main window lays the strip out at width 0.
    s.width = 0;
    // The two margins alone need 6 pixels, so width 0 leaves nothing to divide by. The mapping
    // must still answer with a time, here 0.
    EXPECT_EQ(s.XToTime(50, true), 0);
}

TEST(TrackBarGeometry, TickAndLabelSteps)
{
    struct Step {
        double pixelsPerFrame, minPixels;
        int step;
    };
    // The step is the first of 1, 2, 5, 10, 20, 50 and so on whose marks lie at least minPixels
    // apart. At 0.004 pixels a frame 1000 frames make just 4 of the 6 pixels, so the answer is
    // 2000.
    for (const Step& k : {Step{6.0, 6, 1}, Step{5.9, 6, 2}, Step{2.0, 6, 5}, Step{1.0, 6, 10}, Step{0.5, 6, 20},
                          Step{0.1, 6, 100}, Step{6.0, 54, 10}, Step{30.0, 54, 2}, Step{0.004, 6, 2000}})
        EXPECT_EQ(TrackBarStepFor(k.pixelsPerFrame, k.minPixels), k.step) << k.pixelsPerFrame << " " << k.minPixels;
}

TEST_F(TrackBarTest, ScriptInterfaceDispatchesByIdAndClampsTransparency)
{
    TrackBar* bar = MakeBar();
    FPInterface* published = FindCOREInterfaceByName("trackbar");
    ASSERT_NE(published, nullptr);
    EXPECT_EQ(bar->GetInterface(Interface_ID(0x2aff3557, 0x16aa714b)), static_cast<BaseInterface*>(bar));
    FPInterfaceDesc* desc = bar->GetDescriptor();
    int value = 0;
    ASSERT_TRUE(desc->GetEnum(0)->FindValue("cbject", &value)); // as written
    EXPECT_EQ(value, TRACKBAR_FILTER_OBJECT);

    auto set = [&](FunctionID fid, ParamType2 type, int v) {
        FPParams p;
        FPValue x;
        x.Load(type, v);
        p.Add(x);
        FPValue none;
        return published->Invoke(fid, 0, none, &p);
    };
    auto get = [&](FunctionID fid) {
        FPValue result;
        EXPECT_EQ(published->Invoke(fid, 0, result, nullptr), FPS_OK) << fid;
        return result.AsInt();
    };
    // written goes into the setter, and read is what the getter must give afterwards; they differ
    // where the bar clamps. A null iniKey skips the ini check.
    struct Property {
        FunctionID getter, setter;
        ParamType2 type;
        int written, read;
        const char* iniKey;
        const char* iniText;
    };
    const Property properties[] = {
        {15, 16, TYPE_INT, 300, 255, "TrackBarKeyTransparency", "255"},
        {17, 18, TYPE_INT, -5, 0, "TrackBarSelKeyTransparency", "0"},
        {19, 20, TYPE_INT, 100, 100, "TrackBarCursorTransparency", "100"},
        {2, 3, TYPE_INT, TRACKBAR_FILTER_MATERIAL, TRACKBAR_FILTER_MATERIAL, nullptr, nullptr},
        {7, 8, TYPE_bool, 0, 0, "TrackBarShowFrames", "0"},
        {9, 10, TYPE_bool, 1, 1, "TrackBarShowSound", "1"},
        {11, 12, TYPE_bool, 1, 1, "TrackBarShowSelectionRange", "1"},
        {13, 14, TYPE_bool, 0, 0, nullptr, nullptr},
    };
    // Where a row names an ini key, the clamped number has to be the stored one too: 300 leaves
    // "255" in the file. After the last row frames are off and sound and range on, a height of 15
    // + 35 + 12 = 62 that the bar must not report yet.
    for (const Property& k : properties) {
        EXPECT_EQ(set(k.setter, k.type, k.written), FPS_OK) << k.setter;
        EXPECT_EQ(get(k.getter), k.read) << k.getter;
        if (k.iniKey) {
            EXPECT_EQ(Ini(k.iniKey), k.iniText) << k.iniKey;
        }
    }
    // The options change no layout until the next layout pass.
    EXPECT_EQ(TrackBarGetHeight(), 27);
    EXPECT_EQ(m_shell.layouts, 0);

    // Functions 0 and 1 read and set the visibility. Unlike the options above, hiding the bar asks
    // the shell for a layout at once.
    EXPECT_EQ(get(0), 1);
    EXPECT_EQ(set(1, TYPE_BOOL, 0), FPS_OK);
    EXPECT_EQ(get(0), 0);
    EXPECT_EQ(Ini("TrackBarVisible"), "0");
    EXPECT_EQ(m_shell.layouts, 1);
    FPValue none;
    EXPECT_EQ(published->Invoke(6, 0, none, nullptr), FPS_OK); // redraw, forceRedraw defaulted
    // The highest id used above is 20. An id past either end must come back as a status and not
    // reach a function.
    EXPECT_EQ(bar->DispatchFunction(21, 0, none, nullptr), FPS_NO_SUCH_FUNCTION);
    EXPECT_EQ(bar->DispatchFunction(-1, 0, none, nullptr), FPS_NO_SUCH_FUNCTION);
}

// Hand-edited transparencies outside 0-255 would wrap the blend's constant
// alpha: they are clamped on read as the setters clamp.
TEST_F(TrackBarTest, OptionsAreReadFromTheIniAndTransparenciesClamped)
{
    WritePrivateProfileStringA("Performance", "TrackBarKeyTransparency", "300", m_ini.c_str());
    WritePrivateProfileStringA("Performance", "TrackBarSelKeyTransparency", "-5", m_ini.c_str());
    WritePrivateProfileStringA("Performance", "TrackBarShowSound", "1", m_ini.c_str());
    WritePrivateProfileStringA("Performance", "TrackBarShowSelectionRange", "1", m_ini.c_str());
    getCfgMgr()->setIniFile(m_ini.c_str());
    TrackBar* bar = MakeBar();
    EXPECT_EQ(bar->TrackBarGetKeyTransparency(), 255);
    EXPECT_EQ(bar->TrackBarGetSelKeyTransparency(), 0);
    // The test writes no cursor value, so 148 is the default.
    EXPECT_EQ(bar->TrackBarGetCursorTransparency(), 148);
    EXPECT_EQ(TrackBarGetHeight(), 74);
}

HMODULE NoLibrary(const char*)
{
    return nullptr;
}

TEST_F(TrackBarTest, WithoutTheBlendLibraryBoxesAreOpaqueAndThePaintStillRuns)
{
    // The first bar, made with the loader already in place, can blend, which ties the loss below
    // to the loader. The swap comes before the second bar is made, so that this one meets the
    // failing loader.
    EXPECT_TRUE(MakeBar()->AlphaBlending());
    SetTrackBarLibraryLoader(NoLibrary);
    TrackBar* bar = MakeBar();
    EXPECT_FALSE(bar->AlphaBlending());
    Control* pos = NewNode()->GetTMController()->GetPositionController();
    Key(pos, 50);
    m_selection.nodes = {m_nodes[0]};
    bar->TrackBarRedraw(TRUE);
    EXPECT_EQ(bar->KeyCache().keys.Count(), 1);
    // The time cursor (at time 0) is a box outlined with the grey pen.
    const int x = bar->Scale().TimeToX(0);
    HDC dc = GetDC(bar->GetWindow());
    // An opaque box takes on nothing of what lies beneath it, so the pen's exact colour can be
    // expected.
    EXPECT_EQ(GetPixel(dc, x + 4, 5), RGB(0x60, 0x60, 0x60));
    ReleaseDC(bar->GetWindow(), dc);
}

TEST_F(TrackBarTest, TheFilteredWalkShowsEachTrackOnce)
{
    // a gets position keys at frames 0 and 10 and a rotation key at 20; b is given none of its
    // own. The unfiltered count is therefore 3.
    INode* a = NewNode();
    INode* b = NewNode();
    Control* tm = a->GetTMController();
    Key(tm->GetPositionController(), 0);
    Key(tm->GetPositionController(), 10);
    Key(tm->GetRotationController(), 20);
    // b shares a's position track (an instance): it shows once.
    b->GetTMController()->ReplaceReference(0, tm->GetPositionController());
    m_selection.nodes = {a, b};
    TrackBar* bar = MakeBar();

    struct Case {
        int filter;
        int modeClass;
        int keys;
    };
    // Current transform: nothing before a transform mode was on top; view
    // and playback modes keep the last one.
    const Case cases[] = {{TRACKBAR_FILTER_ALL, 0, 3},
                          {TRACKBAR_FILTER_TRANSFORM, 0, 3},
                          {TRACKBAR_FILTER_CURRENT_TRANSFORM, 1, 0},
                          {TRACKBAR_FILTER_CURRENT_TRANSFORM, 2, 2},
                          {TRACKBAR_FILTER_CURRENT_TRANSFORM, 3, 1},
                          {TRACKBAR_FILTER_CURRENT_TRANSFORM, 12, 1},
                          {TRACKBAR_FILTER_CURRENT_TRANSFORM, 9, 0},
                          {TRACKBAR_FILTER_OBJECT, 0, 0},
                          {TRACKBAR_FILTER_MATERIAL, 0, 0}};
    // The rows share one bar and their order counts: class 12 shows the rotation key because class
    // 3 ran just before it, and class 1 shows nothing because no transform mode had come yet.
    for (const Case& k : cases) {
        m_topModes.top.modeClass = k.modeClass;
        bar->TrackBarSetFilter(k.filter);
        EXPECT_EQ(bar->KeyCache().keys.Count(), k.keys) << k.filter << " class " << k.modeClass;
    }

    // Next and previous key; without keys the time itself.
    bar->TrackBarSetFilter(TRACKBAR_FILTER_ALL);
    EXPECT_EQ(TrackBarGetKeyTime(5 * kFrame, TRUE), 10 * kFrame);
    EXPECT_EQ(TrackBarGetKeyTime(5 * kFrame, FALSE), 0);
    EXPECT_EQ(TrackBarGetKeyTime(30 * kFrame, TRUE), 0); // wraps to the first
    // The selection is emptied with no redraw before the next call, which must notice it. 777 lies
    // between frames 4 (640) and 5 (800), so getting it back shows that the time is not snapped
    // either.
    m_selection.nodes.clear();
    EXPECT_EQ(TrackBarGetKeyTime(777, TRUE), 777);
}

// A key's box is drawn over the band at its column.
TEST_F(TrackBarTest, KeysShowAtTheirColumns)
{
    INode* a = NewNode();
    Key(a->GetTMController()->GetPositionController(), 50);
    m_selection.nodes = {a};
    TrackBar* bar = MakeBar();
    bar->TrackBarRedraw(TRUE);
    const int x = bar->Scale().TimeToX(50 * kFrame);
    const int empty = bar->Scale().TimeToX(25 * kFrame);
    HDC dc = GetDC(bar->GetWindow());
    const COLORREF key = GetPixel(dc, x, 8);
    const COLORREF none = GetPixel(dc, empty + 1, 8);
    ReleaseDC(bar->GetWindow(), dc);
    EXPECT_NE(key, none);
}

TEST_F(TrackBarTest, ReferenceMessagesOnlyClearTheKeyCache)
{
    INode* a = NewNode();
    Key(a->GetTMController()->GetPositionController(), 5);
    m_selection.nodes = {a};
    TrackBar* bar = MakeBar();
    EXPECT_TRUE(bar->KeyCache().built);
    PartID part = PART_ALL;
    bar->NotifyRefChanged(FOREVER, nullptr, part, 1); // not a key message
    EXPECT_EQ(bar->KeyCache().keys.Count(), 1);
    Key(a->GetTMController()->GetPositionController(), 7); // sends a change
    // Nothing asks for a redraw here: the message drops the cached keys, and reading KeyCache()
    // finds them built anew with frame 7 added.
    EXPECT_EQ(bar->KeyCache().keys.Count(), 2);
}

TEST_F(TrackBarTest, DestroyingUnhooksTheBarAndThePublishedInterface)
{
    MakeBar();
    HWND window = GetTrackBar()->GetWindow();
    ASSERT_TRUE(IsWindow(window));
    TrackBarDestroy();
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(GetTrackBar(), nullptr);
    FPValue result;
    // The interface can still be found by name without a bar. Function 0, which answers while a
    // bar exists, then has to refuse instead of reaching for the destroyed one.
    EXPECT_EQ(FindCOREInterfaceByName("trackbar")->Invoke(0, 0, result, nullptr), FPS_NO_SUCH_FUNCTION);
    EXPECT_EQ(TrackBarGetHeight(), 0);
}

} // namespace
} // namespace slidertest
