// The render session over the test renderer: which frames, which files,
// the questions, the frame buffer, Escape and the failures.
#include "MovieSoundDouble.h"
#include "SessionFixture.h"

#include <render/RenderCommands.h>
#include <render/RenderEffects.h>
#include <render/testing/EnvironmentFakes.h>
#include <scene/Scene.h>

#include <orvane/controls/UIServices.h>
#include <pixmor/testing/RecordingDevice.h>
#include <services/testing/RecordingStatusServices.h>

#include <algorithm>
#include <cstdio>

namespace {

using sessiontest::kHeight;
using sessiontest::kWidth;
using sessiontest::SessionTest;

// Question texts are recorded as wide strings, while paths and resource strings here are narrow;
// this brings them to one type for comparing.
std::wstring W(const std::string& text)
{
    return lumotest::Widen(text);
}

// Taking the transcript also empties it, so questions returned here are not counted by a later
// take in the same test.
std::vector<std::wstring> QuestionTexts()
{
    std::vector<std::wstring> texts;
    for (const ModalQuestion& q : Modal::TakeTranscript())
        texts.push_back(q.text);
    return texts;
}

// Loads a written file and compares it with the renderer's picture.
void ExpectPicture(const std::string& path, int frame)
{
    BitmapInfo info;
    info.SetName(path.c_str());
    int status = 0;
    Bitmap* bitmap = TheManager->Load(&info, &status);
    // A failed ASSERT returns from this helper only; the calling test goes on with its next line.
    ASSERT_NE(nullptr, bitmap) << path << " status " << status;
    EXPECT_EQ(kWidth, bitmap->Width());
    EXPECT_EQ(kHeight, bitmap->Height());
    int differing = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            // The expected pixel depends on the frame number, so a match also shows which frame
            // the file holds, not just that a picture was written.
            BMM_Color_64 got{}, want = TestRendererPixel(x, y, kWidth, kHeight, frame);
            bitmap->GetPixels(x, y, 1, &got);
            // The channels are 16 bits wide and 65535 / 255 = 257, so a difference of one 8-bit
            // step is accepted: 1000 against 1257 passes, 1000 against 1258 counts as differing.
            const auto close = [](WORD a, WORD b) { return (a > b ? a - b : b - a) <= 257; };
            if (!close(got.r, want.r) || !close(got.g, want.g) || !close(got.b, want.b))
                ++differing;
        }
    // Differing pixels are counted and reported once per file, not once per pixel.
    EXPECT_EQ(0, differing) << path;
    bitmap->DeleteThis();
}

TEST_F(SessionTest, SingleFrameWritesThePlainNameWithoutAsking)
{
    SaveTo("still.bmp");
    // Time is kept in ticks, so frame 2 is twice the ticks per frame.
    m_modes.time = 2 * GetTicksPerFrame();
    ASSERT_EQ(1, Run());
    EXPECT_EQ(std::vector<int>{2}, RenderedFrames());
    ExpectPicture(File("still.bmp"), 2);
    EXPECT_FALSE(Exists(File("still0002.bmp")));
    EXPECT_TRUE(Modal::TakeTranscript().empty());
    EXPECT_EQ(1, Renderer().closes);
    EXPECT_EQ(1, m_files.begins);
    EXPECT_EQ(1, m_files.ends);
    EXPECT_FALSE(IsRenderSessionRunning());
}

TEST_F(SessionTest, EveryNthNumbersFilesByFrameOrByRenderedFrame)
{
    // Frames 0 to 10 by 3 are 0, 3, 6 and 9, as 12 is past the end. With base 100, numbering by
    // frame gives 100 + 0, 3, 6, 9; numbering by rendered frame gives 100 + 0, 1, 2, 3.
    const struct {
        int numberByRendered;
        std::vector<int> files;
    } cases[] = {{0, {100, 103, 106, 109}}, {1, {100, 101, 102, 103}}};
    for (const auto& c : cases) {
        TestRendererReset();
        GetRenderGlobals().numberFilesByRenderedFrame = c.numberByRendered;
        // The name differs per case, so files left by the first case cannot satisfy the checks of
        // the second.
        const std::string name = "nth" + std::to_string(c.numberByRendered) + "_.bmp";
        SaveTo(name.c_str());
        m_settings.m_fileNumberBase = 100;
        Range(0, 10, 3);
        ASSERT_EQ(1, Run());
        EXPECT_EQ((std::vector<int>{0, 3, 6, 9}), RenderedFrames());
        EXPECT_EQ(4, GetRenderSession().GetFrameCount());
        for (size_t i = 0; i < c.files.size(); ++i) {
            char numbered[MAX_PATH];
            BMMCreateNumberedFilename(File(name.c_str()).c_str(), c.files[i], numbered);
            EXPECT_TRUE(Exists(numbered)) << numbered;
        }
        // File 0103 exists in both cases but holds a different picture: frame 3 when numbered by
        // frame (100 + 3), and the fourth rendered frame, frame 9, when numbered by rendered
        // frame.
        ExpectPicture(File(("nth" + std::to_string(c.numberByRendered) + "_0103.bmp").c_str()),
                      c.numberByRendered ? 9 : 3);
    }
}

TEST_F(SessionTest, FrameListRendersInListOrderNumberedByListedFrameWithoutTheBase)
{
    SaveTo("list.bmp");
    m_settings.m_timeType = kTimeTypeFrameList;
    m_settings.m_frameList = "1,3,5-12";
    // Has no effect on a frame list: with the base added, frame 1 would go to list0101.bmp, which
    // must not exist.
    m_settings.m_fileNumberBase = 100;
    ASSERT_EQ(1, Run());
    // Both ends of "5-12" are included: eight frames after the single frames 1 and 3.
    EXPECT_EQ((std::vector<int>{1, 3, 5, 6, 7, 8, 9, 10, 11, 12}), RenderedFrames());
    EXPECT_TRUE(Exists(File("list0001.bmp")));
    EXPECT_TRUE(Exists(File("list0012.bmp")));
    EXPECT_FALSE(Exists(File("list0101.bmp")));
    ExpectPicture(File("list0005.bmp"), 5);
}

TEST_F(SessionTest, FrameListsThatCannotRenderFailBeforeAnythingOpens)
{
    // An empty list, a list past 32-bit time, a list that does not parse.
    for (const char* list : {"", "20000000", "5-3"}) {
        TestRendererReset();
        m_settings.m_timeType = kTimeTypeFrameList;
        // At 160 ticks a frame, frame 20,000,000 would be at 3,200,000,000 ticks, past the 32-bit
        // limit of 2,147,483,647.
        m_settings.m_frameList = list;
        EXPECT_EQ(0, Run()) << list;
        EXPECT_TRUE(Renderer().opens.empty()) << list;
        // The counters run on through the loop, so they are compared with each other and not with
        // a fixed number.
        EXPECT_EQ(m_files.begins, m_files.ends) << "xref render state undone for " << list;
    }
}

TEST_F(SessionTest, EveryNthBelowOneCountsAsOne)
{
    Range(0, 2);
    // Written after Range, which sets up the range itself. Taken literally, a step of 0 would
    // never get past frame 0.
    m_settings.m_everyNth = 0; // as an old file would set it
    SaveTo("step.bmp");
    ASSERT_EQ(1, Run());
    EXPECT_EQ((std::vector<int>{0, 1, 2}), RenderedFrames());
}

// Every Nth times the ticks per frame (160 at 30 frames a second) can pass
// the 32-bit time: 134,217,728 x 160 is 5 x 2^32.
TEST_F(SessionTest, AStepPastThirtyTwoBitTimeFailsTheRangeWithAMessage)
{
    constexpr int kWrapsToZero = 134217728;
    // 26,843,546 x 160 = 4,294,967,360, which is 2^32 + 64. The wrapped step of 64 ticks is
    // positive and looks valid, so a check of the product's sign alone would not catch it.
    constexpr int kWrapsToSixtyFour = 26843546;
    // The next step up, 13,421,773, gives 2,147,483,680 ticks and passes the limit of
    // 2,147,483,647.
    constexpr int kLongestStep = 13421772; // 2,147,483,520 ticks
    // The first case holds a single frame and would never use its step, yet it fails: the step is
    // checked for a range of any length. A single-frame render ignores the same value.
    const struct {
        const char* name;
        int timeType;
        int last;
        int everyNth;
        std::vector<int> frames; // empty: the open fails with the message
    } cases[] = {
        {"one frame of a range", kTimeTypeRange, 0, kWrapsToZero, {}},
        {"a step that wraps small", kTimeTypeRange, 3, kWrapsToSixtyFour, {}},
        {"the longest step renders the first frame", kTimeTypeRange, 3, kLongestStep, {0}},
        {"the current frame never steps", kTimeTypeSingleFrame, 0, kWrapsToZero, {2}},
    };
    // The constants above wrap as described only at this rate, so another rate ends the test here.
    ASSERT_EQ(160, GetTicksPerFrame());
    m_modes.time = 2 * GetTicksPerFrame();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestRendererReset();
        m_shell.lines.clear();
        SaveTo("step.bmp");
        Range(0, c.last, c.everyNth);
        // Set after Range, which switches the settings to a range; the other way round, the
        // single-frame case would be run as a range.
        m_settings.m_timeType = c.timeType;
        EXPECT_EQ(c.frames.empty() ? 0 : 1, Run());
        EXPECT_EQ(c.frames, RenderedFrames());
        if (c.frames.empty()) {
            EXPECT_TRUE(Renderer().opens.empty());
            ASSERT_EQ(1u, m_shell.lines.size());
            EXPECT_TRUE(m_shell.lines[0].shown);
            // The message has to quote the step as it was set, not the wrapped tick value.
            EXPECT_NE(std::string::npos, m_shell.lines[0].text.find(std::to_string(c.everyNth)))
                << m_shell.lines[0].text;
        } else {
            EXPECT_TRUE(m_shell.lines.empty());
        }
    }
}

TEST_F(SessionTest, SkipExistingLeavesWrittenFramesAlone)
{
    SaveTo("skip.bmp");
    m_settings.m_skipExistingFiles = 1;
    Range(0, 3);
    // Only frame 1 has a file, so only frame 1 is left out; the check is made for each frame and
    // does not end the range.
    Touch("skip0001.bmp");
    ASSERT_EQ(1, Run());
    EXPECT_EQ((std::vector<int>{0, 2, 3}), RenderedFrames());
    EXPECT_TRUE(Modal::TakeTranscript().empty()) << "no overwrite question with skip existing";
}

TEST_F(SessionTest, OverwriteQuestionIsAskedForTheFirstFileOnly)
{
    SaveTo("over.bmp");
    Range(0, 2);
    Touch("over0000.bmp");
    // This second existing file is overwritten without a question: one answer is queued and one
    // question is recorded.
    Touch("over0001.bmp");
    Modal::QueueAnswer(IDYES);
    ASSERT_EQ(1, Run());
    const std::vector<std::wstring> asked = QuestionTexts();
    ASSERT_EQ(1u, asked.size());
    EXPECT_NE(std::wstring::npos, asked[0].find(W(File("over0000.bmp"))));
    EXPECT_EQ(3u, RenderedFrames().size());

    // The settings are unchanged and the first run left its files, so the question comes up again.
    // A No ends the session before the renderer is opened.
    TestRendererReset();
    Modal::QueueAnswer(IDNO);
    EXPECT_EQ(0, Run());
    EXPECT_TRUE(Renderer().opens.empty());
    EXPECT_EQ(1u, Modal::TakeTranscript().size());
}

TEST_F(SessionTest, NumberedByRenderedFrameTheQuestionNamesTheFirstFileTheRenderWrites)
{
    GetRenderGlobals().numberFilesByRenderedFrame = 1;
    SaveTo("over.bmp");
    // By rendered frame, the file number is the frame divided by the step: 4 / 2 = 2 and 6 / 2 =
    // 3. Counting from the start of the range would give 0 and 1 instead.
    Range(4, 6, 2);
    Touch("over0002.bmp");
    Modal::QueueAnswer(IDYES);
    ASSERT_EQ(1, Run());
    const std::vector<std::wstring> asked = QuestionTexts();
    ASSERT_EQ(1u, asked.size()) << "frame 4 of every second frame is file 2";
    EXPECT_NE(std::wstring::npos, asked[0].find(W(File("over0002.bmp"))));
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(W(File("over0003.bmp")).c_str()));
}

TEST_F(SessionTest, ConfirmOutputFileAsksCreatesOrNamesTheFolder)
{
    Touch("there.bmp");
    Modal::QueueAnswer(IDYES);
    EXPECT_EQ(1, ConfirmOutputFile(File("there.bmp").c_str()));
    Modal::QueueAnswer(IDNO);
    EXPECT_EQ(0, ConfirmOutputFile(File("there.bmp").c_str()));
    EXPECT_EQ(2u, Modal::TakeTranscript().size());

    // No answer is queued because nothing is asked: the file does not exist and its folder does,
    // so a trial file can be made there.
    EXPECT_EQ(1, ConfirmOutputFile(File("new.bmp").c_str()));
    EXPECT_FALSE(Exists(File("new.bmp"))) << "the trial file is removed";
    EXPECT_TRUE(Modal::TakeTranscript().empty());

    // OK only acknowledges the message about the folder; the result is still 0.
    Modal::QueueAnswer(IDOK);
    const std::string missing = File("nowhere") + "\\shot.bmp";
    EXPECT_EQ(0, ConfirmOutputFile(missing.c_str()));
    const std::vector<std::wstring> asked = QuestionTexts();
    ASSERT_EQ(1u, asked.size());
    EXPECT_NE(std::wstring::npos, asked[0].find(W(File("nowhere"))));
    EXPECT_EQ(std::wstring::npos, asked[0].find(L"shot.bmp")) << "the folder, not the file";

    // The session stops at the same check.
    m_settings.m_saveFile = 1;
    m_settings.m_output.SetName(missing.c_str());
    Modal::QueueAnswer(IDOK);
    EXPECT_EQ(0, Run());
    EXPECT_TRUE(Renderer().opens.empty());
    EXPECT_EQ(1u, Modal::TakeTranscript().size());
}

TEST_F(SessionTest, UnsavedAnimationAsksAndNoRendersNothing)
{
    Range(0, 1);
    // Two frames with no file output are enough to raise the question; the text is checked against
    // the string resource.
    Modal::QueueAnswer(IDNO);
    EXPECT_EQ(0, Run());
    EXPECT_TRUE(Renderer().opens.empty());
    const std::vector<ModalQuestion> asked = Modal::TakeTranscript();
    ASSERT_EQ(1u, asked.size());
    EXPECT_EQ(W(getResMgr()->getString(63115)), asked[0].text);

    Modal::QueueAnswer(IDYES);
    EXPECT_EQ(1, Run());
    EXPECT_EQ((std::vector<int>{0, 1}), RenderedFrames());
}

TEST_F(SessionTest, FrameBufferIsKeptWhileItFits)
{
    ASSERT_EQ(1, Run());
    Bitmap* first = GetRenderSession().GetFrameBuffer();
    ASSERT_NE(nullptr, first);
    ASSERT_EQ(1, Run());
    EXPECT_EQ(first, GetRenderSession().GetFrameBuffer());
    // Only the aspect changes, not the size, and the buffer must still be remade. The check reads
    // the aspect and not the address, since a new bitmap can be allocated where the old one was.
    m_settings.m_pixelAspect = 1.5f;
    ASSERT_EQ(1, Run());
    EXPECT_NE(nullptr, GetRenderSession().GetFrameBuffer());
    EXPECT_EQ(1.5f, GetRenderSession().GetFrameBuffer()->Aspect());
    GetRenderSession().FreeFrameBuffer();
    EXPECT_EQ(nullptr, GetRenderSession().GetFrameBuffer());
}

TEST_F(SessionTest, ElementsAreSupportedOnlyWhenTheRendererAnswersTheirInterface)
{
    ASSERT_EQ(1, Run());
    EXPECT_FALSE(GetRenderSession().GetElementsSupported());
    Renderer().answerElementsInterface = true;
    ASSERT_EQ(1, Run());
    EXPECT_TRUE(GetRenderSession().GetElementsSupported());
    // The renderer still answers the interface here, so the FALSE comes from the given view alone;
    // support is worked out anew for each run.
    ASSERT_EQ(1, Run(&m_view));
    EXPECT_FALSE(GetRenderSession().GetElementsSupported()) << "a given view asks nothing";
}

TEST_F(SessionTest, GivenViewRendersTheCurrentFrameIntoNoFile)
{
    SaveTo("given.bmp");
    Range(0, 5);
    // The frame comes from the current time, not from the range 0 to 5 set above, and the file set
    // by SaveTo is not written under its plain or its numbered name.
    m_modes.time = 4 * GetTicksPerFrame();
    ASSERT_EQ(1, Run(&m_view));
    EXPECT_EQ(std::vector<int>{4}, RenderedFrames());
    EXPECT_FALSE(Exists(File("given0004.bmp")));
    EXPECT_FALSE(Exists(File("given.bmp")));
}

TEST_F(SessionTest, RegionRendersHandTheViewsRegionToTheRenderer)
{
    m_settings.m_width = 200;
    m_settings.m_height = 100;
    m_view.renderRegion[0] = 0.2f; // top, left, bottom, right
    m_view.renderRegion[1] = 0.25f;
    m_view.renderRegion[2] = 0.6f;
    m_view.renderRegion[3] = 0.75f;
    ASSERT_EQ(1, Run(nullptr, FALSE, nullptr, RENDTYPE_REGION));
    ASSERT_EQ(1u, Renderer().frames.size());
    // A reference into the recorded frames, so it is read before the next Run, which adds a frame
    // and may move the earlier ones.
    const FrameRendParams& region = Renderer().frames[0].params;
    // Left and right scale with the width, 0.25 x 200 = 50 and 0.75 x 200 = 150; top and bottom
    // with the height, 0.2 x 100 = 20 and 0.6 x 100 = 60.
    EXPECT_EQ(50, region.regxmin);
    EXPECT_EQ(150, region.regxmax);
    EXPECT_EQ(20, region.regymin);
    EXPECT_EQ(60, region.regymax);
    // The view still carries its region, but a render of the default type covers the whole frame.
    // The maxima are inclusive: 199 and 99 for 200 by 100.
    ASSERT_EQ(1, Run());
    const FrameRendParams& whole = Renderer().frames.back().params;
    EXPECT_EQ(0, whole.regxmin);
    EXPECT_EQ(199, whole.regxmax);
    EXPECT_EQ(99, whole.regymax);
}

TEST_F(SessionTest, ACropOfTheSelectedObjectsTakesTheSelectionsExtentNotTheViewsRegion)
{
    m_settings.m_width = 200;
    m_settings.m_height = 100;
    m_view.renderRegion[0] = 0.2f; // top, left, bottom, right
    m_view.renderRegion[1] = 0.25f;
    m_view.renderRegion[2] = 0.6f;
    m_view.renderRegion[3] = 0.75f;
    // Both edges count, so the view's region gives 150 - 50 + 1 = 101 by 60 - 20 + 1 = 41. With
    // the selected flag set, the view's region plays no part.
    const struct {
        BOOL selected;
        int width, height;
    } cases[] = {{FALSE, 101, 41}, {TRUE, 200, 100}}; // nothing selected: the whole frame
    for (const auto& c : cases) {
        // The flag is not part of the fixture's settings, so it is turned off again after the
        // loop.
        SetRenderSelectedFlag(c.selected);
        ASSERT_EQ(1, Run(nullptr, FALSE, nullptr, RENDTYPE_REGIONCROP));
        EXPECT_EQ(c.width, Renderer().frames.back().width) << c.selected;
        EXPECT_EQ(c.height, Renderer().frames.back().height) << c.selected;
    }
    SetRenderSelectedFlag(FALSE);
}

TEST_F(SessionTest, TheFrameBufferIsRemadeWhenTheScenesEffectsNeedAChannelItLacks)
{
    Scene scene;
    SetCurrentScene(&scene);
    auto* list = new RenderEffects();
    scene.ReplaceReference(SCENE_REF_RENDER_EFFECTS, list);
    ASSERT_EQ(1, Run());
    // An empty effects list asks for no channels, which gives the starting point for the remake
    // below.
    EXPECT_EQ(0u, GetRenderSession().GetFrameBuffer()->ChannelsPresent());
    auto* effect = new rendertest::AddRedEffect(0);
    effect->channels = kGChannelZ;
    list->AppendEffect(effect);
    // Size and aspect are as before; the effect's Z channel is the only new demand, and it alone
    // forces a new buffer.
    ASSERT_EQ(1, Run());
    Bitmap* remade = GetRenderSession().GetFrameBuffer();
    EXPECT_EQ(kGChannelZ, remade->ChannelsPresent());
    ASSERT_EQ(1, Run());
    EXPECT_EQ(remade, GetRenderSession().GetFrameBuffer()) << "one that has them is kept";
    scene.DeleteReference(SCENE_REF_RENDER_EFFECTS);
    SetCurrentScene(nullptr);
}

// PostDuringFrameOne is given only a frame and a row, so a test sets the message and its target in
// these globals before it calls Run.
HWND g_target = nullptr;
UINT g_message = 0;
WPARAM g_wParam = 0;

// Posts the test's message while frame 1 renders its third row.
void PostDuringFrameOne(int frame, int row)
{
    // Rows count from 0, so row 2 is the third. Testing for one exact row posts the message once
    // per render, and a render without frame 1 posts nothing.
    if (frame == 1 && row == 2) {
        // A quit belongs to the thread's queue and not to a window, so it is posted through its
        // own call, with g_wParam as the exit code.
        if (g_message == WM_QUIT)
            PostQuitMessage(static_cast<int>(g_wParam));
        else
            PostMessageA(g_target, g_message, g_wParam, 0);
    }
}

// A window without the visible style, made on the test's own thread, so that messages posted to it
// land in the queue the render reads. It is destroyed at the end of the scope.
class MessageWindow {
  public:
    MessageWindow()
    {
        m_window = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    }
    ~MessageWindow() { DestroyWindow(m_window); }
    HWND Get() const { return m_window; }

  private:
    HWND m_window;
};

TEST_F(SessionTest, EscapeAndQuitStopTheRenderAndArePostedAgain)
{
    MessageWindow window;
    const struct {
        UINT message;
        WPARAM wParam;
    } cases[] = {{WM_KEYDOWN, VK_ESCAPE}, {WM_QUIT, 7}};
    for (const auto& c : cases) {
        TestRendererReset();
        g_target = window.Get();
        g_message = c.message;
        g_wParam = c.wParam;
        Renderer().rowHook = PostDuringFrameOne;
        const std::string name = "stop" + std::to_string(c.message) + "_";
        SaveTo((name + ".bmp").c_str());
        Range(0, 3);
        EXPECT_EQ(0, Run()) << c.message;
        // The list records frames that were started: frame 1 is in it although it was not
        // completed and wrote no file, while frame 0's file is kept.
        ASSERT_EQ((std::vector<int>{0, 1}), RenderedFrames()) << "frame 1 stops, 2 and 3 never start";
        EXPECT_FALSE(Renderer().frames.back().completed);
        EXPECT_TRUE(GetRenderSession().WasAborted());
        EXPECT_TRUE(Exists(File((name + "0000.bmp").c_str())));
        EXPECT_FALSE(Exists(File((name + "0001.bmp").c_str())));
        EXPECT_EQ(1, Renderer().closes);
        MSG msg;
        // Removed as well as found, so the message from one case cannot stop the render of the
        // next.
        ASSERT_TRUE(PeekMessageA(&msg, nullptr, c.message, c.message, PM_REMOVE)) << "posted again";
        // The wParam must survive the second posting: for the quit it is the exit code 7, for the
        // key it says which key was pressed.
        EXPECT_EQ(c.wParam, msg.wParam);
    }
}

// The scene's sound goes into a movie output once, for the ticks rendered;
// a still, a file type that is not a movie and a stopped render get none.
TEST_F(SessionTest, TheScenesSoundGoesIntoAFinishedMovieOutputOnly)
{
    MessageWindow window;
    const struct {
        const char* file;
        int first;
        int last;
        bool stop;
        bool sound;
    } cases[] = {
        {"sound.avi", 1, 4, false, true},
        {"still.avi", 2, 2, false, false},
        {"frames.bmp", 0, 3, false, false},
        {"stopped.avi", 0, 3, true, false},
    };
    for (const auto& c : cases) {
        TestRendererReset();
        rendertest::SceneWithMovieSound scene;
        g_target = window.Get();
        g_message = WM_KEYDOWN;
        g_wParam = VK_ESCAPE;
        // Assigned in every case, so a case that should run to its end has no hook.
        Renderer().rowHook = c.stop ? PostDuringFrameOne : nullptr;
        SaveTo(c.file);
        Range(c.first, c.last);
        EXPECT_EQ(c.stop ? 0 : 1, Run()) << c.file;
        MSG msg;
        // Takes out the Escape that the stopped render posts again, so that it cannot stop a later
        // render.
        while (PeekMessageA(&msg, nullptr, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE)) {
        }
        // The range runs from the first frame's time to the last frame's time: frames 1 to 4 at
        // 160 ticks give 160 to 640, not 800. The other cases expect no range.
        const rendertest::SoundRanges expected =
            c.sound ? rendertest::SoundRanges{{c.first * GetTicksPerFrame(), c.last * GetTicksPerFrame()}}
                    : rendertest::SoundRanges{};
        EXPECT_EQ(expected, scene.ranges) << c.file;
    }
}

TEST_F(SessionTest, MessagesForTheMainLoopStayQueuedThroughARender)
{
    MessageWindow mainWindow;
    g_target = mainWindow.Get();
    // An application message, not input, so the session has to leave it in the queue with its
    // wParam intact.
    g_message = WM_APP + 5;
    g_wParam = 42;
    Renderer().rowHook = PostDuringFrameOne;
    Range(0, 2);
    SaveTo("keep.bmp");
    ASSERT_EQ(1, Run());
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, mainWindow.Get(), WM_APP + 5, WM_APP + 5, PM_REMOVE));
    EXPECT_EQ(42u, msg.wParam);

    // A click meant for another window is input, and is dropped.
    TestRendererReset();
    // The target window and the range 0 to 2 are still those set above; only the message changes.
    // The render finishes, and the click is gone from the queue.
    g_message = WM_LBUTTONDOWN;
    Renderer().rowHook = PostDuringFrameOne;
    SaveTo("keep2.bmp");
    ASSERT_EQ(1, Run());
    EXPECT_FALSE(PeekMessageA(&msg, mainWindow.Get(), WM_LBUTTONDOWN, WM_LBUTTONDOWN, PM_REMOVE));
}

// The window procedure has no other way to reach the test's recorder. While this is null, a right
// press gets the default handling.
RecordingStatusServices* g_status = nullptr;

// Stands for the status panel's input-eating window: a right press asks
// to cancel.
LRESULT CALLBACK CancellingWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_RBUTTONDOWN && g_status) {
        // Nothing stops here: the flag is only set, and the session acts on it when it next asks
        // the status panel.
        g_status->cancel = TRUE;
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

HWND NewCancellingWindow()
{
    WNDCLASSA wc{};
    wc.lpfnWndProc = CancellingWindowProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "SessionTestCancelling";
    // The result is not checked: a second call fails because the class name is already registered,
    // and the window is then made from the first registration.
    RegisterClassA(&wc);
    return CreateWindowExA(0, wc.lpszClassName, "", 0, 0, 0, 10, 10, nullptr, nullptr, wc.hInstance, nullptr);
}

// Counts entries equal to the whole text, arguments included. std::count gives a signed result;
// the cast lets it be compared with unsigned numbers.
size_t CountOf(const std::vector<std::string>& calls, const std::string& call)
{
    return static_cast<size_t>(std::count(calls.begin(), calls.end(), call));
}

// One status-panel progress spans the session: the output's name in the
// title, each frame's file once it starts, the bar at every row, and never
// the update that would pump every message.
TEST_F(SessionTest, TheStatusPanelShowsOneProgressFromTheOpenToTheClose)
{
    RecordingStatusServices status;
    Range(0, 1);
    SaveTo("shown.bmp");
    ASSERT_EQ(1, Run());
    const std::vector<std::string>& calls = status.calls;
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front(), "StatusProgressStart(Rendering - shown.bmp)");
    EXPECT_EQ(calls.back(), "StatusProgressEnd");
    EXPECT_EQ(1u, CountOf(calls, "StatusProgressStart(Rendering - shown.bmp)"));
    EXPECT_EQ(1u, CountOf(calls, "StatusProgressEnd"));
    EXPECT_EQ(1u, CountOf(calls, "StatusSetProgressTitle(Rendering - shown0001.bmp)"));
    // The range has two frames, and each reaches 100 once.
    EXPECT_EQ(2u, CountOf(calls, "StatusSetProgressPercent(100,1)")) << "each frame's last row";
    for (const std::string& call : calls)
        EXPECT_EQ(std::string::npos, call.find("StatusProgressUpdate")) << call;
}

// During the render only the progress window's input is dispatched: a
// right press there cancels the render at that row; the same press on any
// other window is dropped and the render goes on.
TEST_F(SessionTest, OnlyTheProgressWindowsInputCanCancelTheRender)
{
    RecordingStatusServices status;
    g_status = &status;
    // Both windows have the same procedure and would both ask to cancel. Only the one named in
    // status.progressWindow is given its input, so the outcome depends on that alone.
    HWND progress = NewCancellingWindow();
    HWND other = NewCancellingWindow();
    status.progressWindow = progress;
    const struct {
        HWND target;
        int result;
        std::vector<int> frames;
    } cases[] = {{progress, 0, {0, 1}}, {other, 1, {0, 1, 2, 3}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target == progress ? "progress window" : "other window");
        TestRendererReset();
        status.calls.clear();
        // The first case leaves the flag set, and the second would then be cancelled without a
        // press.
        status.cancel = FALSE;
        g_target = c.target;
        g_message = WM_RBUTTONDOWN;
        Renderer().rowHook = PostDuringFrameOne;
        Range(0, 3);
        SaveTo(c.target == progress ? "cancelled.bmp" : "goes_on.bmp");
        EXPECT_EQ(c.result, Run());
        EXPECT_EQ(c.frames, RenderedFrames());
        EXPECT_EQ(c.result == 0, GetRenderSession().WasAborted() != FALSE);
        EXPECT_EQ(status.calls.back(), "StatusProgressEnd");
        // Every progress started has been ended, in the cancelled render too.
        EXPECT_EQ(0, status.depth);
    }
    MSG msg;
    while (PeekMessageA(&msg, other, 0, 0, PM_REMOVE)) {
    }
    DestroyWindow(progress);
    DestroyWindow(other);
    // Cleared before the local recorder goes out of scope, so the window procedure is not left
    // with a dead pointer.
    g_status = nullptr;
}

TEST_F(SessionTest, WriteFailureIsLoggedWithTheNameAndStopsTheRender)
{
    pixmortest::RecordingDevice device("Failing Recorder", kBmmDevWrite);
    // The device opens normally and fails at the first write, so frame 0 is rendered and frame 1
    // never starts.
    device.failWrite = true;
    TheManager->AddDevice(&device);
    m_settings.m_useDevice = 1;
    m_settings.m_device.SetDevice("Failing Recorder");
    Range(0, 3);
    Modal::QueueAnswer(IDYES); // nothing saved to a file: render anyway
    EXPECT_EQ(0, Run());
    // The device is a local, so it is taken off the manager's list right after the run, ahead of
    // any ASSERT that could leave the test.
    TheManager->RemoveDevice(&device);
    Modal::TakeTranscript();
    EXPECT_EQ(std::vector<int>{0}, RenderedFrames());
    ASSERT_EQ(1u, m_shell.lines.size());
    EXPECT_EQ(1u, m_shell.lines[0].type);
    EXPECT_TRUE(m_shell.lines[0].shown);
    EXPECT_NE(std::string::npos, m_shell.lines[0].text.find("Failing Recorder"));
    EXPECT_TRUE(GetRenderSession().WasAborted());
    EXPECT_EQ(1, device.closed) << "the device output is still closed";
}

TEST_F(SessionTest, FailedDeviceOpenUndoesTheOpenedOutput)
{
    pixmortest::RecordingDevice device("Closed Recorder", kBmmDevWrite);
    device.failOpen = true;
    TheManager->AddDevice(&device);
    // The file output is opened before the device, so the failing device leaves an open movie
    // behind that the session has to close.
    SaveTo("movie.avi");
    Range(0, 3);
    m_settings.m_useDevice = 1;
    m_settings.m_device.SetDevice("Closed Recorder");
    EXPECT_EQ(0, Run());
    TheManager->RemoveDevice(&device);
    ASSERT_EQ(1u, m_shell.lines.size());
    // Only the first ten characters are compared with the resource string; the rest of the line is
    // not checked.
    EXPECT_EQ(std::string(getResMgr()->getString(10312)).substr(0, 10), m_shell.lines[0].text.substr(0, 10));
    EXPECT_TRUE(m_shell.lines[0].shown);
    EXPECT_TRUE(Renderer().opens.empty());
    EXPECT_EQ(0, Renderer().closes) << "a renderer never opened is not closed";
    EXPECT_EQ(1, m_files.ends);
    // Either file may or may not be left over. Windows refuses to delete a file that is held open
    // without delete sharing, so a successful delete shows that the movie was closed.
    for (const std::string& name : {File("movie.avi"), File("movie.avi") + ".tmp"}) {
        if (Exists(name)) {
            EXPECT_TRUE(DeleteFileA(name.c_str())) << name << " is still held open";
        }
    }
    EXPECT_FALSE(IsRenderSessionRunning());
}

TEST_F(SessionTest, ViewsThatCannotRenderAreReported)
{
    m_viewports.view = nullptr;
    Modal::QueueAnswer(IDOK);
    EXPECT_EQ(0, Run());
    const std::vector<ModalQuestion> asked = Modal::TakeTranscript();
    ASSERT_EQ(1u, asked.size());
    EXPECT_EQ(W(getResMgr()->getString(10181)), asked[0].text);
    EXPECT_EQ(W(getResMgr()->getString(10182)), asked[0].caption);
    ASSERT_EQ(1u, m_shell.lines.size());
    EXPECT_FALSE(m_shell.lines[0].shown) << "the log entry itself shows no box";

    // For these view types the session only writes a log line; no answer is queued, as no question
    // is expected.
    for (int hosted : {10, 11}) {
        m_shell.lines.clear();
        // Puts back the view that the first part of the test took away, so the failure now comes
        // from the view's type.
        m_viewports.view = &m_view;
        m_view.viewType = hosted;
        EXPECT_EQ(0, Run());
        ASSERT_EQ(1u, m_shell.lines.size());
        EXPECT_EQ(getResMgr()->getString(50176), m_shell.lines[0].text);
        EXPECT_FALSE(m_shell.lines[0].shown);
    }
    EXPECT_TRUE(Renderer().opens.empty());
    EXPECT_EQ(m_files.begins, m_files.ends);
}

TEST_F(SessionTest, FailingRendererOpenOrRenderFailsTheSession)
{
    Renderer().failOpen = true;
    EXPECT_EQ(0, Run());
    EXPECT_EQ(1u, Renderer().opens.size());
    EXPECT_TRUE(Renderer().frames.empty());
    Renderer().failOpen = false;
    Renderer().failRender = true;
    EXPECT_EQ(0, Run());
    // Counted over both runs: the failed open is not followed by a close, the failed render is.
    EXPECT_EQ(1, Renderer().closes);
    EXPECT_TRUE(m_shell.lines.empty()) << "nothing is logged without hand-off";

    m_settings.m_handOff = 1;
    EXPECT_EQ(0, Run());
    ASSERT_EQ(1u, m_shell.lines.size());
    EXPECT_EQ(getResMgr()->getString(50155), m_shell.lines[0].text);
    EXPECT_FALSE(m_shell.lines[0].shown);
}

// Holds what the row hook last saw. It is set to TRUE before each render, so a FALSE afterwards
// proves that the hook ran and found the shortcuts off.
BOOL g_shortcutsDuringFrame = TRUE;

TEST_F(SessionTest, ShortcutsAreOffDuringAFrameAndComeBackAsTheyWere)
{
    Renderer().rowHook = [](int, int) { g_shortcutsDuringFrame = AcceleratorsEnabled(); };
    // The second pass starts with the shortcuts off: a session that simply switched them on at the
    // end would pass the first and fail this one.
    for (BOOL before : {TRUE, FALSE}) {
        if (before)
            EnableAccelerators();
        else
            DisableAccelerators();
        g_shortcutsDuringFrame = TRUE;
        ASSERT_EQ(1, Run());
        EXPECT_FALSE(g_shortcutsDuringFrame);
        EXPECT_EQ(before, AcceleratorsEnabled()) << "as before the render";
    }
    // The last pass leaves the shortcuts off, so they are switched on again for the tests that
    // follow.
    EnableAccelerators();
}

TEST(ElementFileName, SplitsOnlyTheFileNameAndCleansTheElementName)
{
    // The element name goes before the last dot of the file name: "a.b.png" splits at ".png", and
    // the dot in folder "r.d" is no extension. An extension is cut to three letters, so ".jpeg"
    // becomes ".jpe". Each of the nine characters not allowed in a file name becomes an
    // underscore, and an empty main name still gives "_Diffuse".
    const struct {
        const char* main;
        const char* element;
        const char* want;
    } cases[] = {
        {"c:\\r\\shot.tga", "Specular", "c:\\r\\shot_Specular.tga"},
        {"c:\\r.d\\shot", "Specular", "c:\\r.d\\shot_Specular"},
        {"c:\\r\\shot.jpeg", "Alpha", "c:\\r\\shot_Alpha.jpe"},
        {"c:\\r\\a.b.png", "Z", "c:\\r\\a.b_Z.png"},
        {"shot.bmp", "A/B\\C:D*E?F\"G<H>I|J", "shot_A_B_C_D_E_F_G_H_I_J.bmp"},
        {"", "Diffuse", "_Diffuse"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.want, MakeElementFileName(c.main, c.element)) << c.main << " + " << c.element;
}

} // namespace
