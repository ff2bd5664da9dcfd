// Make Preview: the settings kept in scene files, the preview's sizes,
// "preview.cfg", the movie a viewport's frames make (read back through the
// movie library) and Rename Preview's copy.
#include "MovieSoundDouble.h"

#include <render/MakePreview.h>
#include <render/PreviewMovie.h>
#include <render/PreviewSettings.h>
#include <render/intern/PreviewDialogIds.h>

#include <services/neutral/NeutralAnimationServices.h>
#include <services/neutral/NeutralAppShellServices.h>
#include <services/neutral/NeutralModeServices.h>
#include <services/Viewport.h>
#include <services/neutral/NeutralViewportServices.h>
#include <services/testing/RecordingRenderServices.h>
#include <services/testing/RecordingStatusServices.h>

#include <drawsy/GraphicsWindow.h>
#include <lexari/ResourceManager.h>
#include <modal/ModalQuestion.h>
#include <orvane/TimeUnits.h>
#include <orvane/controls/CustCtrl.h>
#include <orvane/testing/MemoryChunks.h>
#include <pixmor/BitmapManager.h>
#include <pixmor/testing/RecordingDevice.h>
#include <testsupport/LumoTest.h>

#include <gtest/gtest.h>

#include <vfw.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

// Service doubles stand in for the program around the preview job: they install themselves when
// constructed and uninstall when destroyed, so the fixture's members are in place for a whole
// test. The job moves the time slider, FramePainter answers by filling the viewport with a grey
// made from the frame number, and ReadMovie turns the written file back into greys. Dialogs are
// answered from a queue filled beforehand, in the order they appear, and the transcript tells what
// was asked. Settings and compressor choice outlive a test, so the fixture resets them.
class PreviewShell : public NeutralAppShellServices {
  public:
    PreviewShell() { InstallAppShellServices(this); }
    ~PreviewShell() override { InstallAppShellServices(nullptr); }
    const char* GetAppDir(int) override { return dir.c_str(); }
    void GetPreviewFileName(int, char* name, int size) override { lstrcpynA(name, previewFile.c_str(), size); }
    void AppLogEntry(DWORD, BOOL, const char*, const char* text) override { log.push_back(text); }
    const char* GetAppTitleText() override { return "lumo"; }
    int GetAutoPlayPreviewPref() override { return autoPlay; }
    HWND GetAppMainWindow() override { return main; }
    std::string dir;
    HWND main = nullptr;
    std::string previewFile;
    std::vector<std::string> log;
    // Playing is on by default, so a test that expects no play command shows that something else
    // held it back.
    int autoPlay = 1;
};

// Each frame the time slider is set to paints the viewport's window in a
// grey of its own (frame x 10), so the movie shows which frame went where.
class FramePainter : public NeutralAnimationServices {
  public:
    FramePainter() { InstallAnimationServices(this); }
    ~FramePainter() override { InstallAnimationServices(nullptr); }
    // The job draws a frame by setting the slider, so this call is where a picture comes from:
    // ticks become a frame number, and the whole colour buffer takes one grey. Frame 3 gives bytes
    // of 30.
    void TimeSliderSetTime(TimeValue t, BOOL) override
    {
        const int frame = t / GetTicksPerFrame();
        drawn.push_back(frame);
        int size = 0;
        gw->getBufferSize(kGWColorBuffer, &size);
        // The grey must fit a byte: frame 25 gives 250, but frame 26 would wrap to 4 and could no
        // longer be told apart. Keep test frames at 25 or below.
        std::vector<BYTE> pixels(static_cast<size_t>(size), static_cast<BYTE>(frame * 10));
        gw->setBuffer(kGWColorBuffer, size, pixels.data(), nullptr, 0);
        // Called after painting and from inside the job, so a test can look at the viewport as it
        // is while frames are drawn.
        if (onFrame)
            onFrame();
    }
    GraphicsWindow* gw = nullptr;
    std::function<void()> onFrame;
    std::vector<int> drawn;
};

// The active viewport, a viewport panel of 800 x 600 and what the job asks
// of them.
class PreviewViewports : public NeutralViewportServices {
  public:
    PreviewViewports()
    {
        // A popup without a border has a client area as large as the window, so the job finds the
        // full 800 x 600 to fit a preview into. It is never shown.
        panel = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 800, 600, nullptr, nullptr, nullptr, nullptr);
        InstallViewportServices(this);
    }
    ~PreviewViewports() override
    {
        InstallViewportServices(nullptr);
        DestroyWindow(panel);
    }
    Viewport* GetActiveViewport() override { return view; }
    int GetActiveViewportIndex() override { return 0; }
    int GetNumViewports() override { return 1; }
    Viewport* GetLayoutViewport(int index) override { return index == 0 ? view : nullptr; }
    const char* GetViewportName(Viewport*) override { return "Front"; }
    HWND GetViewPanelWindow() override { return panel; }
    // Begin adds the size asked for and End adds 0 x 0, so one list holds both calls and their
    // order.
    void BeginPreviewLayout(int width, int height) override { layouts.push_back({width, height}); }
    void EndPreviewLayout() override { layouts.push_back({0, 0}); }
    BOOL ViewportGetBkgDisplay(Viewport*) override { return background; }
    // The value is kept, not just accepted, so that a test can see it change for the frames and
    // come back afterwards.
    BOOL ViewportSetBkgDisplay(Viewport*, BOOL on) override
    {
        background = on;
        return TRUE;
    }
    Viewport* view = nullptr;
    HWND panel = nullptr;
    std::vector<SIZE> layouts;
    BOOL background = FALSE;
};

// Gives an animation of frames 0 to 100, in ticks; it is the range the dialog offers when no
// custom range is set.
class AnimRange : public NeutralModeServices {
  public:
    AnimRange() { InstallModeServices(this); }
    ~AnimRange() override { InstallModeServices(nullptr); }
    TimeValue CmdGetAnimStart() override { return 0; }
    TimeValue CmdGetAnimEnd() override { return 100 * GetTicksPerFrame(); }
};

// The size of the viewport's buffer, and so of the movie frames; it is unrelated to the percent
// settings, which the layout double records without resizing the view.
constexpr int kImageWidth = 32;
constexpr int kImageHeight = 24;

class PreviewTest : public ::testing::Test {
  protected:
    PreviewTest()
    {
        // The application folder is the test's own temporary folder, so preview.cfg is written and
        // looked for there.
        m_shell.dir = lumotest::Narrow(m_dir.Path());
        m_shell.previewFile = File("_scene.avi");
        GWinSetup setup;
        // The null driver needs no window or display, but its buffer can still be filled and read.
        setup.type = kGWDriverNull;
        setup.w = kImageWidth;
        setup.h = kImageHeight;
        // This must come before the next line, which takes the graphics window from the view.
        m_view.SetViewportGraphicsWindow(createGW(nullptr, setup));
        m_painter.gw = m_view.gw;
        m_viewports.view = &m_view;
        InitCustomControls(GetModuleHandleA(nullptr));
        ResetPreviewSettingsToDefaults();
        // Set by hand because a stopped movie leaves this flag at 0, and a later test would
        // inherit it.
        GetPreviewRun().playAfter = 1;
        // Drops a compressor choice kept in memory by an earlier test, so that this one starts
        // without any.
        FreePreviewCodecConfig();
    }
    ~PreviewTest() override
    {
        FreePreviewCodecConfig();
        ResetPreviewSettingsToDefaults();
        // Answers left over by a failed test would otherwise reply to the next test's questions,
        // and its transcript would spoil their counts.
        Modal::ClearAnswers();
        Modal::TakeTranscript();
    }
    std::string File(const char* name) const { return lumotest::Narrow(m_dir.File(lumotest::Widen(name))); }
    // A configuration naming a handler, as the compressor choice keeps it.
    void UseCompressor(const char* handler, LONG keyFrameRate)
    {
        PreviewCodecConfig& config = GetPreviewCodecConfig();
        // Starting from a fresh configuration drops the compressor state and other values that an
        // earlier call may have left.
        config = PreviewCodecConfig();
        config.loaded = true;
        config.chosen = true;
        config.streamType = streamtypeVIDEO;
        config.handler = mmioFOURCC(handler[0], handler[1], handler[2], handler[3]);
        config.keyFrameRate = keyFrameRate;
    }

    // Declared first, so the folder exists before the other members and is removed after they are
    // gone.
    lumotest::TempDir m_dir;
    PreviewShell m_shell;
    FramePainter m_painter;
    AnimRange m_range;
    RecordingStatusServices m_status;
    RecordingRenderServices m_render;
    PreviewViewports m_viewports;
    Viewport m_view;
};

// What a movie holds, read back through the movie library.
struct MovieContents {
    // True once the file has opened and a video stream has been found in it, which tells an
    // unreadable movie from an empty one.
    bool opened = false;
    int width = 0;
    int height = 0;
    std::vector<int> greys; // each movie frame's first byte
    std::vector<int> keyFrames;
};

// Opens the file, takes its first video stream and reads it frame by frame. Failing to open the
// file or find the stream leaves the result at its defaults, with opened false. What was opened is
// released in reverse order, and the library is closed last.
MovieContents ReadMovie(const std::string& path)
{
    MovieContents contents;
    AVIFileInit();
    PAVIFILE file = nullptr;
    if (AVIFileOpenA(&file, path.c_str(), OF_READ, nullptr) == AVIERR_OK) {
        PAVISTREAM stream = nullptr;
        if (AVIFileGetStream(file, &stream, streamtypeVIDEO, 0) == AVIERR_OK) {
            contents.opened = true;
            BITMAPINFOHEADER format = {};
            // Goes in as the room available and comes back as the size written, so a longer format
            // is cut to the plain header.
            LONG formatSize = sizeof format;
            AVIStreamReadFormat(stream, 0, &format, &formatSize);
            contents.width = format.biWidth;
            contents.height = format.biHeight;
            const LONG length = AVIStreamLength(stream);
            // An uncompressed format may state an image size of 0; 64 KB then serves, ample for 32
            // x 24 pixels (3072 bytes even at four bytes each).
            std::vector<BYTE> bits(static_cast<size_t>(format.biSizeImage ? format.biSizeImage : 1 << 16));
            for (LONG i = 0; i < length; ++i) {
                LONG bytes = 0;
                LONG samples = 0;
                // A frame that cannot be read is left out, which makes the grey list shorter than
                // the movie and so fails a comparison. One byte is enough, as the painter fills a
                // frame with a single value.
                if (AVIStreamRead(stream, i, 1, bits.data(), static_cast<LONG>(bits.size()), &bytes, &samples) ==
                    AVIERR_OK)
                    contents.greys.push_back(bits[0]);
                if (AVIStreamIsKeyFrame(stream, i))
                    contents.keyFrames.push_back(i);
            }
            AVIStreamRelease(stream);
        }
        AVIFileRelease(file);
    }
    // Balances AVIFileInit, and must follow the releases above, since they still need the library.
    AVIFileExit();
    return contents;
}

TEST_F(PreviewTest, TheSettingsGoIntoTheirChunkAsFifteenIntsAndComeBack)
{
    PreviewSettings& settings = GetPreviewRun().settings;
    settings.customEnd = 40;
    settings.everyNth = 3;
    settings.percent = 75;
    settings.shadingIndex = 5;
    settings.outputType = kPreviewOutputFile;
    settings.multiPass = 1;
    // A copy, not a reference: the reset below changes the settings themselves.
    const PreviewSettings saved = settings;
    MemorySave save;
    ASSERT_EQ(IO_OK, SavePreviewSettingsTo(&save));
    ASSERT_EQ(kPreviewSettingCount * sizeof(int), save.bytes.size());

    ResetPreviewSettingsToDefaults();
    MemoryLoad load(save.bytes);
    ASSERT_EQ(IO_OK, LoadPreviewSettingsFrom(&load));
    // Comparing raw bytes covers all fifteen settings at once; it works because the structure is
    // ints alone, with no padding between them.
    EXPECT_EQ(0, std::memcmp(&saved, &GetPreviewRun().settings, sizeof saved));
    EXPECT_EQ(6, PreviewShadingLevel(GetPreviewRun().settings.shadingIndex)) << "level 5 is not offered";
}

// A damaged or foreign file's values outside the dialog's ranges take their
// defaults, and a short chunk changes nothing.
TEST_F(PreviewTest, ValuesOutsideTheDialogsRangesTakeTheirDefaults)
{
    struct Case {
        int index; // position in the chunk
        int value;
    };
    // Most positions are tried with the nearest value outside the range: position 5 with 0 and
    // 301, for example, where 1 to 300 is accepted.
    const Case cases[] = {{9, 7}, {9, -1}, {3, 0}, {3, 101}, {4, 121}, {5, 0}, {5, 301}, {10, 3}, {7, 2}, {14, -1}};
    const PreviewSettings defaults;
    for (const Case& c : cases) {
        std::vector<int> values(kPreviewSettingCount);
        std::memcpy(values.data(), &defaults, sizeof defaults);
        // Guards against a loader that resets the whole chunk on one bad value. With 301 at
        // position 5, that position must return to its default while position 1 keeps 12.
        values[1] = 12; // a value in range, which must come back
        values[static_cast<size_t>(c.index)] = c.value;
        std::vector<BYTE> bytes(values.size() * sizeof(int));
        std::memcpy(bytes.data(), values.data(), bytes.size());
        MemoryLoad load(bytes);
        ASSERT_EQ(IO_OK, LoadPreviewSettingsFrom(&load)) << c.index;
        std::vector<int> loaded(kPreviewSettingCount);
        std::memcpy(loaded.data(), &GetPreviewRun().settings, sizeof defaults);
        std::vector<int> expected(kPreviewSettingCount);
        std::memcpy(expected.data(), &defaults, sizeof defaults);
        expected[1] = 12;
        EXPECT_EQ(expected, loaded) << "setting " << c.index << " = " << c.value;
    }

    GetPreviewRun().settings.percent = 80;
    // Three ints instead of fifteen. The load must fail before it stores anything, which the 80
    // set above would reveal.
    std::vector<BYTE> shortChunk(3 * sizeof(int), 0);
    MemoryLoad load(shortChunk);
    EXPECT_NE(IO_OK, LoadPreviewSettingsFrom(&load));
    EXPECT_EQ(80, GetPreviewRun().settings.percent);
}

TEST_F(PreviewTest, SizesArePercentsOfTheOutputAndTheLargestPercentFitsThePanel)
{
    struct Case {
        int width, height;
        float aspect;
        int output, percent;
        int expectedWidth, expectedHeight;
    };
    // At 33 percent, 640 gives 211.2 and 480 gives 158.4, cut to 211 and 158. A pixel aspect of 2
    // halves the height first for a movie (480 to 240, then 120 at 50 percent), but leaves it
    // alone for file output.
    const Case cases[] = {
        {640, 480, 1.0f, kPreviewOutputAvi, 50, 320, 240},    {640, 480, 1.0f, kPreviewOutputAvi, 33, 211, 158},
        {640, 480, 2.0f, kPreviewOutputAvi, 50, 320, 120},    {640, 480, 2.0f, kPreviewOutputFile, 50, 320, 240},
        {641, 481, 1.0f, kPreviewOutputDevice, 50, 320, 240}, // exact halves round down
    };
    for (const Case& c : cases) {
        RenderOutputSettings output;
        output.width = c.width;
        output.height = c.height;
        output.pixelAspect = c.aspect;
        const SIZE base = PreviewBaseSize(output, c.output);
        EXPECT_EQ(c.expectedWidth, PreviewSide(c.percent, base.cx)) << c.percent << " " << c.aspect;
        EXPECT_EQ(c.expectedHeight, PreviewSide(c.percent, base.cy)) << c.percent << " " << c.aspect;
    }
    EXPECT_EQ(125, LargestPreviewPercent(800, 600, 640, 480)) << "limited by the height";
    // The width allows 700 * 100 / 640 = 109.375 percent, the height more than 400; the smaller
    // counts and is rounded down.
    EXPECT_EQ(109, LargestPreviewPercent(700, 2000, 640, 480)) << "limited by the width";
    // Here the panel would hold 416 percent, so the upper limit of the setting decides.
    EXPECT_EQ(300, LargestPreviewPercent(4000, 2000, 640, 480)) << "never above 300";
}

// Handles and addresses from another process are dropped; a state size the
// file does not hold drops the state, not the rest; another version is not
// a configuration.
TEST_F(PreviewTest, PreviewCfgKeepsOnlyWhatMeansSomethingInAnotherProcess)
{
    PreviewCodecConfig written;
    written.chosen = true;
    written.streamType = streamtypeVIDEO;
    written.handler = mmioFOURCC('D', 'I', 'B', ' ');
    written.keyFrameRate = 7;
    written.quality = 6500;
    written.state = {1, 2, 3};
    std::vector<BYTE> bytes = PreviewCodecConfigBytes(written);
    ASSERT_EQ(kPreviewCodecHeadBytes + 3, bytes.size());
    // Another process's input format pointer and state address.
    bytes[8 + 5 * 4] = 0x78;
    // A second address-like field; that the parse still succeeds below shows such leftovers are
    // not taken for damage.
    bytes[72] = 0x44;

    PreviewCodecConfig read;
    ASSERT_TRUE(ParsePreviewCodecConfig(bytes, read));
    EXPECT_TRUE(read.chosen);
    EXPECT_EQ(written.handler, read.handler);
    EXPECT_EQ(7, read.keyFrameRate);
    EXPECT_EQ(6500, read.quality);
    EXPECT_EQ(written.state, read.state);

    std::vector<BYTE> overstated = PreviewCodecConfigBytes(written);
    // The state's size is kept at this offset: it now claims 200 bytes where 3 follow.
    overstated[76] = 200;
    ASSERT_TRUE(ParsePreviewCodecConfig(overstated, read));
    // The same object still held the first parse's three bytes, so an empty state shows that
    // parsing clears what it does not find.
    EXPECT_TRUE(read.state.empty());
    EXPECT_EQ(written.handler, read.handler);

    std::vector<BYTE> foreign = PreviewCodecConfigBytes(written);
    // The version is at the start of the data, so changing its first byte makes it another
    // version.
    foreign[0] = 99;
    EXPECT_FALSE(ParsePreviewCodecConfig(foreign, read));
    // Forty bytes end before the state size at offset 76, so this cannot be a whole head.
    EXPECT_FALSE(ParsePreviewCodecConfig(std::vector<BYTE>(40, 0), read));
}

TEST_F(PreviewTest, AChosenCompressorIsWrittenToPreviewCfgAndReadBackByTheNextRun)
{
    ModalAnswer chosen;
    chosen.result = IDOK;
    // The answer's text names the handler to pick, with its trailing blank, since a handler code
    // has four characters.
    chosen.text = L"DIB ";
    Modal::QueueAnswer(chosen);
    ASSERT_TRUE(ChoosePreviewCompressor(nullptr));
    const std::string file = lumotest::ReadFileBytes(m_dir.File(L"preview.cfg"));
    // No compressor state goes with this choice, so the file is exactly the fixed head.
    ASSERT_EQ(kPreviewCodecHeadBytes, file.size());

    // Forgets the choice in memory, as the end of a run would, so what is found next must come
    // from the file.
    FreePreviewCodecConfig();
    ASSERT_EQ(1, LoadPreviewCodecConfig());
    EXPECT_TRUE(GetPreviewCodecConfig().chosen);
    EXPECT_EQ(mmioFOURCC('D', 'I', 'B', ' '), GetPreviewCodecConfig().handler);
}

TEST_F(PreviewTest, AForeignPreviewCfgLeavesTheDefaults)
{
    lumotest::WriteFileBytes(m_dir.File(L"preview.cfg"), std::string(80, '\x01'));
    EXPECT_EQ(0, LoadPreviewCodecConfig());
    EXPECT_FALSE(GetPreviewCodecConfig().chosen);
}

// Every Nth 3 over 0-10 draws 0, 3, 6 and 9 and writes each three times
// (frame 9 twice): 11 movie frames.  Uncompressed frames are all key frames
// to a reader, whatever the rate marks.
TEST_F(PreviewTest, EveryNthFrameIsDrawnOnceAndWrittenNTimesWithKeyFramesByTheRate)
{
    struct Case {
        const char* handler;
        LONG keyFrameRate;
    };
    const std::vector<int> every = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    const Case cases[] = {
        {"DIB ", 7},
        {"DIB ", 0},
        // A compressor that refuses the format (as "cvid" does under Wine)
        // gives an uncompressed movie, not none.
        {"cvid", 7},
    };
    for (const Case& c : cases) {
        UseCompressor(c.handler, c.keyFrameRate);
        // Both lists collect over calls, so each case needs them empty to be judged alone.
        m_painter.drawn.clear();
        m_shell.log.clear();
        const std::string movie = File("preview.avi");
        // Frames 0 to 10, every third one drawn, at 30 frames a second.
        ASSERT_EQ(1, WritePreviewAvi(movie.c_str(), &m_view, 0, 10, 3, 30)) << c.handler;
        EXPECT_EQ((std::vector<int>{0, 3, 6, 9}), m_painter.drawn) << c.handler;
        const MovieContents contents = ReadMovie(movie);
        ASSERT_TRUE(contents.opened) << c.handler;
        EXPECT_EQ(kImageWidth, contents.width);
        EXPECT_EQ(kImageHeight, contents.height);
        // The grey is ten times the drawn frame: 0, 3, 6 and 9 fill three places each, but 9 has
        // just places 9 and 10 left before the end.
        EXPECT_EQ((std::vector<int>{0, 0, 0, 30, 30, 30, 60, 60, 60, 90, 90}), contents.greys) << c.handler;
        EXPECT_EQ(every, contents.keyFrames) << c.handler;
        EXPECT_EQ(1, GetPreviewRun().playAfter) << c.handler;
    }
    // The log is cleared at the start of each case, so this counts the last one alone. The
    // refusing compressor must therefore stay last in the list.
    EXPECT_EQ(1u, m_shell.log.size()) << "the fallback is logged";

    // What a compressor is told: rate 7 marks 0, 7, 14; rate 0 every frame.
    const std::vector<std::pair<LONG, LONG>> marked = {{0, 7}, {7, 7}, {14, 7}, {3, 0}, {1, 0}};
    for (const auto& [index, rate] : marked)
        EXPECT_TRUE(IsPreviewKeyFrame(index, rate)) << index << " " << rate;
    for (LONG index : {1, 6, 8, 13})
        EXPECT_FALSE(IsPreviewKeyFrame(index, 7)) << index;
}

// Escape (the status panel's cancel flag) asks the stop question; Stop &&
// Don't Play ends a valid, shorter movie and clears the play-after flag,
// Don't Stop goes on.
TEST_F(PreviewTest, TheStopQuestionEndsTheMovieOrLetsItGoOn)
{
    UseCompressor("DIB ", 7);
    const std::string movie = File("preview.avi");
    m_status.cancel = TRUE;
    // One answer for one question. The request is already waiting when the job starts, so the
    // question comes after the first frame.
    Modal::QueueAnswer(kStopPreviewNoPlay);
    // Stopping is not a failure: the result is still 1, and the movie holds the one frame drawn
    // before the question.
    ASSERT_EQ(1, WritePreviewAvi(movie.c_str(), &m_view, 0, 5, 1, 30));
    EXPECT_EQ(0, GetPreviewRun().playAfter);
    EXPECT_EQ(1u, ReadMovie(movie).greys.size());

    // The first half cleared the flag, so it is set again to show that going on leaves it alone.
    GetPreviewRun().playAfter = 1;
    m_status.cancel = TRUE;
    Modal::QueueAnswer(IDCANCEL);
    ASSERT_EQ(1, WritePreviewAvi(movie.c_str(), &m_view, 0, 5, 1, 30));
    EXPECT_FALSE(m_status.cancel) << "going on clears the request";
    EXPECT_EQ(6u, ReadMovie(movie).greys.size());
    EXPECT_EQ(1, GetPreviewRun().playAfter);
}

// The scene's sound goes into the movie once, for the ticks of its first to
// last frame, after a loop that ran to its end; a movie stopped early has
// none.
TEST_F(PreviewTest, TheScenesSoundIsAddedOnceAfterTheLastFrameButNotToAStoppedMovie)
{
    UseCompressor("DIB ", 7);
    rendertest::SceneWithMovieSound scene;
    const std::string movie = File("preview.avi");
    // Every second frame from 2 draws 2, 4 and 6, yet the sound must reach frame 7, the end of the
    // range and not the last frame drawn.
    ASSERT_EQ(1, WritePreviewAvi(movie.c_str(), &m_view, 2, 7, 2, 30));
    EXPECT_EQ((rendertest::SoundRanges{{2 * GetTicksPerFrame(), 7 * GetTicksPerFrame()}}), scene.ranges);

    // Emptied so that the check below sees the stopped movie alone.
    scene.ranges.clear();
    m_status.cancel = TRUE;
    Modal::QueueAnswer(kStopPreviewNoPlay);
    ASSERT_EQ(1, WritePreviewAvi(movie.c_str(), &m_view, 0, 5, 1, 30));
    EXPECT_TRUE(scene.ranges.empty());
    EXPECT_EQ(1u, ReadMovie(movie).greys.size());
}

// A file type of the bitmap library: each drawn frame goes out Nth times,
// numbered by the movie frame it stands for; a cancelled file choice
// writes nothing.
TEST_F(PreviewTest, FrameOutputWritesEachDrawnFrameNTimesThroughTheBitmapLibrary)
{
    pixmortest::RecordingDevice device("PreviewRecorder", kBmmDevWrite, ".rec");
    TheManager->AddDevice(&device);
    GetPreviewRun().settings.outputType = kPreviewOutputFile;
    // Answers the file choice; the folder and extension lead the bitmap library to the recording
    // device.
    Modal::QueueAnswer(ModalAnswer{TRUE, lumotest::Widen(File("shot.rec")), nullptr});
    const bool written = WritePreviewFrames(nullptr, &m_view, 0, 4, 3);
    Modal::QueueAnswer(ModalAnswer{FALSE, L"", nullptr});
    const bool cancelled = WritePreviewFrames(nullptr, &m_view, 0, 4, 3);
    // Taken out before the first ASSERT, as the manager holds a pointer to a local object that a
    // failed check would leave behind.
    TheManager->RemoveDevice(&device);

    EXPECT_TRUE(written);
    EXPECT_FALSE(cancelled);
    // The list was not cleared between the two calls, so it also shows that the cancelled one drew
    // nothing.
    EXPECT_EQ((std::vector<int>{0, 3}), m_painter.drawn);
    // Frames 0 to 4 are five outputs: the drawing of 0 stands for 0, 1 and 2, that of 3 for 3 and
    // 4.
    ASSERT_EQ(5u, device.frames.size());
    const int greys[] = {0, 0, 0, 30, 30};
    for (int i = 0; i < 5; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "shot%04d.rec", i);
        EXPECT_NE(std::string::npos, device.frames[i].file.find(name)) << device.frames[i].file;
        EXPECT_EQ(kImageWidth, device.frames[i].width);
        // The library's channels have 16 bits, and the shift brings them back to the painter's
        // byte: 30 widened to 7710 gives 30 again.
        EXPECT_EQ(greys[i], device.frames[i].first.r >> 8) << i;
    }
    // The output is opened once for the whole run and closed once, not once a frame.
    EXPECT_EQ(1, device.closed);
}

// Button 1134 chooses the device in the bitmap library's device choice and
// shows its name; the frames then go to it.  Frames for no device ask for
// one.
TEST_F(PreviewTest, TheChosenDeviceNamesItsButtonAndTakesTheFrames)
{
    pixmortest::RecordingDevice device("PreviewMonitor");
    TheManager->AddDevice(&device);
    GetPreviewRun().settings.outputType = kPreviewOutputDevice;
    char before[64] = {}, after[64] = {};
    ModalAnswer look;
    // Runs while the dialog is open and must end by closing it, or the modal call would not
    // return.
    look.drive = [&](HWND dialog) {
        GetDlgItemTextA(dialog, kPreviewDeviceButton, before, sizeof before);
        // Opens the device choice on top of this dialog; that choice takes the second queued
        // answer, so the two answers below must keep their order.
        SendMessageA(dialog, WM_COMMAND, kPreviewDeviceButton, 0);
        GetDlgItemTextA(dialog, kPreviewDeviceButton, after, sizeof after);
        SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    };
    Modal::QueueAnswer(look);
    Modal::QueueAnswer(IDOK); // the device choice, on its first device
    RunMakePreview(nullptr);
    // No answer is queued for this call: the device chosen earlier holds, although the dialog
    // itself was cancelled.
    const bool written = WritePreviewFrames(nullptr, &m_view, 0, 4, 3);
    // Without a device chosen, the frames' writing asks for one first.
    GetPreviewRun().device.SetDevice("");
    Modal::QueueAnswer(IDCANCEL);
    const bool refused = WritePreviewFrames(nullptr, &m_view, 0, 4, 3);
    Modal::QueueAnswer(IDOK);
    const bool asked = WritePreviewFrames(nullptr, &m_view, 0, 0, 1);
    // Removed before the checks, so that none of them can end the test with a local device still
    // registered.
    TheManager->RemoveDevice(&device);

    EXPECT_STREQ(getResMgr()->getString(20802), before);
    EXPECT_STREQ("PreviewMonitor", after);
    EXPECT_TRUE(written);
    EXPECT_FALSE(refused);
    EXPECT_TRUE(asked);
    EXPECT_STREQ("PreviewMonitor", GetPreviewRun().device.Device());
    // Five outputs for frames 0 to 4 and one for the single frame of the last call; the refused
    // call adds none.
    EXPECT_EQ(6u, device.frames.size());
    // One close for each run that wrote frames, and none for the refused one.
    EXPECT_EQ(2, device.closed);
}

// Text that is not a number reads as 0, so a blank field cannot be told from a real zero.
int DialogNumber(HWND dialog, int id)
{
    return static_cast<int>(GetDlgItemInt(dialog, id, nullptr, TRUE));
}

// A missing spinner gives -99, a value no test here expects, so the comparison fails instead of
// the call crashing.
int SpinnerNumber(HWND dialog, int id)
{
    ISpinnerControl* spinner = GetISpinner(GetDlgItem(dialog, id));
    const int value = spinner ? spinner->GetIVal() : -99;
    ReleaseISpinner(spinner);
    return value;
}

// The first opening after a reset shows the whole animation as the custom
// range; Cancel leaves the custom range unset again.  The size texts follow
// the percent.
TEST_F(PreviewTest, TheDialogShowsThePixelSizeAndCancelLeavesAnUnsetCustomRangeUnset)
{
    GetPreviewRun().settings.percent = 33;
    int width = 0, height = 0, start = -1, end = -1, largestPercentWidth = 0;
    ModalAnswer look;
    // The controls exist just while the dialog is open, so their values are copied out here and
    // compared after it has closed.
    look.drive = [&](HWND dialog) {
        width = DialogNumber(dialog, kPreviewWidthText);
        height = DialogNumber(dialog, kPreviewHeightText);
        start = SpinnerNumber(dialog, kPreviewStartSpin);
        end = SpinnerNumber(dialog, kPreviewEndSpin);
        ISpinnerControl* percent = GetISpinner(GetDlgItem(dialog, kPreviewPercentSpin));
        // TRUE tells the dialog of the change as if the user had made it, so the size texts are
        // brought up to date before they are read. The 500 is held to 125, and 125 percent of 640
        // is 800.
        percent->SetValue(500, TRUE); // beyond the largest that fits the panel
        ReleaseISpinner(percent);
        largestPercentWidth = DialogNumber(dialog, kPreviewWidthText);
        SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    };
    Modal::QueueAnswer(look);
    EXPECT_EQ(0, RunMakePreview(nullptr));
    EXPECT_EQ(211, width);
    EXPECT_EQ(158, height);
    EXPECT_EQ(0, start);
    EXPECT_EQ(100, end);
    EXPECT_EQ(PreviewSide(125, 640), largestPercentWidth) << "an 800 x 600 panel holds 125 percent";
    EXPECT_EQ(0, GetPreviewRun().settings.customStart);
    EXPECT_EQ(-1, GetPreviewRun().settings.customEnd);
    // The spinner was moved while the dialog was open; cancelling must leave the stored percent at
    // its old value.
    EXPECT_EQ(33, GetPreviewRun().settings.percent);
}

// Kept outside the fixture because a window procedure receives no pointer to it. Tests empty it
// before each run.
std::vector<WPARAM> s_mainCommands;

// Notes the command and still passes the message on, since a window cannot even be created without
// the default handling.
LRESULT CALLBACK RecordCommands(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND)
        s_mainCommands.push_back(wParam);
    return DefWindowProcA(window, message, wParam, lParam);
}

// OK runs the job: the viewport alone at the preview size shows what the
// settings ask while the frames are drawn, and everything is back
// afterwards; the movie is played (command 105706) unless the stop question
// said not to.
TEST_F(PreviewTest, TheJobSetsTheViewportUpForTheFramesPutsItBackAndPlaysTheMovie)
{
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = RecordCommands;
    windowClass.lpszClassName = "PreviewTestMain";
    RegisterClassA(&windowClass);
    m_shell.main =
        CreateWindowExA(0, "PreviewTestMain", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    UseCompressor("DIB ", 0);
    // The view starts out different from what the job should set: grid on, level 3, brackets and
    // background shown. Were they equal, neither the change nor the return could be seen.
    m_view.showGrid = 1;
    m_view.displayLevel = m_view.currentLevel = 3;
    m_view.showSelection = 1;
    m_viewports.background = TRUE;
    PreviewSettings& settings = GetPreviewRun().settings;
    // Type 1 selects the custom range, so the job covers frames 2 to 4.
    settings.rangeType = 1;
    settings.customStart = 2;
    settings.customEnd = 4;
    // Index 5 stands for shading level 6, the level looked for in each frame below.
    settings.shadingIndex = 5;
    settings.showBackground = 0;
    struct Seen {
        int grid, level, brackets;
        BOOL background;
    };
    std::vector<Seen> seen;
    m_painter.onFrame = [&] {
        seen.push_back({m_view.showGrid, m_view.currentLevel, m_view.showSelection, m_viewports.background});
    };

    // The first turn runs to the end, the second is stopped; both must restore the viewport.
    for (int stop : {0, 1}) {
        s_mainCommands.clear();
        seen.clear();
        m_viewports.layouts.clear();
        m_status.cancel = stop ? TRUE : FALSE;
        ModalAnswer ok;
        ok.drive = [](HWND dialog) { SendMessageA(dialog, WM_COMMAND, IDOK, 0); };
        // The dialog comes first and the stop question later, so the answers are queued in that
        // order.
        Modal::QueueAnswer(ok);
        if (stop)
            Modal::QueueAnswer(kStopPreviewNoPlay);
        ASSERT_EQ(1, RunMakePreview(nullptr)) << stop;
        // An answer left in the queue would mean a question was never asked.
        EXPECT_EQ(0u, Modal::PendingAnswers());
        ASSERT_FALSE(seen.empty());
        for (const Seen& s : seen) {
            EXPECT_EQ(0, s.grid);
            EXPECT_EQ(6, s.level);
            EXPECT_EQ(0, s.brackets);
            EXPECT_FALSE(s.background);
        }
        EXPECT_EQ(1, m_view.showGrid);
        EXPECT_EQ(3, m_view.currentLevel);
        EXPECT_EQ(3, m_view.displayLevel);
        EXPECT_EQ(1, m_view.showSelection);
        EXPECT_TRUE(m_viewports.background);
        ASSERT_EQ(2u, m_viewports.layouts.size());
        EXPECT_EQ(320, m_viewports.layouts[0].cx);
        EXPECT_EQ(240, m_viewports.layouts[0].cy);
        EXPECT_EQ(0, m_viewports.layouts[1].cx) << "the normal layout is back";
        // The whole parameter is compared: 105706 does not fit in the 16 bits where a command
        // number is usually found.
        EXPECT_EQ(stop ? std::vector<WPARAM>{} : std::vector<WPARAM>{105706}, s_mainCommands) << stop;
        // Three frames for 2, 3 and 4, or the single one drawn before the stop.
        EXPECT_EQ(stop ? 1u : 3u, ReadMovie(m_shell.previewFile).greys.size()) << stop;
    }
    // The window goes first, since a class cannot be unregistered while one of its windows exists.
    // Unregistering lets the next test use the same name again.
    DestroyWindow(m_shell.main);
    UnregisterClassA("PreviewTestMain", nullptr);
}

// Fault mended: a movie that could not be written was not reported, and
// auto-play then played the old movie as the new one.
TEST_F(PreviewTest, AMovieThatCannotBeWrittenIsReportedByNameAndNotPlayed)
{
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = RecordCommands;
    windowClass.lpszClassName = "PreviewTestMain";
    RegisterClassA(&windowClass);
    m_shell.main =
        CreateWindowExA(0, "PreviewTestMain", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    UseCompressor("DIB ", 0);
    const std::string old("old movie");
    const std::wstring movie = lumotest::Widen(m_shell.previewFile);
    lumotest::WriteFileBytes(movie, old);
    // The first way to fail: the file is there but cannot be replaced. The path below adds a
    // second, a folder that does not exist.
    SetFileAttributesW(movie.c_str(), FILE_ATTRIBUTE_READONLY);
    const std::string missingFolder = File("gone\\deeper\\_scene.avi");
    // The braces copy both strings, so assigning to previewFile inside the loop does not change
    // the paths being walked.
    for (const std::string& path : {m_shell.previewFile, missingFolder}) {
        m_shell.previewFile = path;
        s_mainCommands.clear();
        ModalAnswer ok;
        ok.drive = [](HWND dialog) { SendMessageA(dialog, WM_COMMAND, IDOK, 0); };
        Modal::QueueAnswer(ok);
        // The second answer closes the message box that reports the failure.
        Modal::QueueAnswer(IDOK);
        // The result tells that the dialog was accepted and the job run, not that a movie was
        // made.
        ASSERT_EQ(1, RunMakePreview(nullptr)) << path;
        EXPECT_EQ(0u, Modal::PendingAnswers()) << path;
        // Taking the transcript also empties it, so each turn counts its own two entries: the
        // dialog, then the message box.
        const auto asked = Modal::TakeTranscript();
        ASSERT_EQ(2u, asked.size()) << path;
        EXPECT_EQ(ModalKind::MessageBox, asked[1].kind);
        EXPECT_NE(std::wstring::npos, asked[1].text.find(lumotest::Widen(path))) << "the movie is named";
        EXPECT_TRUE(s_mainCommands.empty()) << "nothing is played: " << path;
    }
    // A read-only file cannot be deleted, so the mark is removed to let the temporary folder go.
    SetFileAttributesW(movie.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(old, lumotest::ReadFileBytes(movie)) << "the old movie is left as it was";
    DestroyWindow(m_shell.main);
    UnregisterClassA("PreviewTestMain", nullptr);
}

TEST_F(PreviewTest, RenamePreviewCopiesTheMovieToTheChosenName)
{
    // The length is given because the text holds a zero byte: 5 + 1 + 5 = 11. A copy made as a C
    // string would stop after "movie".
    lumotest::WriteFileBytes(lumotest::Widen(m_shell.previewFile), std::string("movie\0bytes", 11));
    const std::string copy = File("copy.avi");
    lumotest::WriteFileBytes(lumotest::Widen(copy), "older");

    // Its own name warns and asks again; an existing file asks, No asks
    // again, Yes replaces; ".avi" is appended.
    Modal::QueueAnswer(ModalAnswer{TRUE, lumotest::Widen(m_shell.previewFile), nullptr});
    Modal::QueueAnswer(IDOK);
    // The name is given without an extension; once ".avi" is added it meets the existing copy.avi,
    // which brings up the question.
    Modal::QueueAnswer(ModalAnswer{TRUE, lumotest::Widen(File("copy")), nullptr});
    Modal::QueueAnswer(IDNO);
    Modal::QueueAnswer(ModalAnswer{TRUE, lumotest::Widen(File("copy")), nullptr});
    Modal::QueueAnswer(IDYES);
    RunSavePreviewAs(nullptr, 0);
    EXPECT_EQ(0u, Modal::PendingAnswers());
    EXPECT_EQ(std::string("movie\0bytes", 11), lumotest::ReadFileBytes(lumotest::Widen(copy)));
    const auto asked = Modal::TakeTranscript();
    // Three file choices at 0, 2 and 4, each followed by its message box at 1, 3 and 5.
    ASSERT_EQ(6u, asked.size());
    EXPECT_NE(std::wstring::npos, asked[1].text.find(L"the preview file itself"));
    EXPECT_NE(std::wstring::npos, asked[3].text.find(L"already exists"));

    // Fault mended: a failed copy showed only a caption; it names the file.
    const std::string unreachable = File("gone\\copy.avi");
    Modal::QueueAnswer(ModalAnswer{TRUE, lumotest::Widen(unreachable), nullptr});
    Modal::QueueAnswer(IDOK);
    RunSavePreviewAs(nullptr, 0);
    const auto failed = Modal::TakeTranscript();
    ASSERT_EQ(2u, failed.size());
    EXPECT_NE(std::wstring::npos, failed[1].text.find(L"could not be copied to " + lumotest::Widen(unreachable)))
        << lumotest::Narrow(failed[1].text);

    // With no preview to copy, one answer is enough: the warning comes in place of the file
    // choice.
    DeleteFileA(m_shell.previewFile.c_str());
    Modal::QueueAnswer(IDOK);
    RunSavePreviewAs(nullptr, 0);
    const auto none = Modal::TakeTranscript();
    ASSERT_EQ(1u, none.size()) << "no preview: a warning and no dialog";
    EXPECT_EQ(ModalKind::MessageBox, none[0].kind);
}

} // namespace
