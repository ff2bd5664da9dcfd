// A camera view shown through the camera's multi-pass effect: the passes'
// frames from a recording graphics window whose picture the redraw seam
// paints flat, summed and averaged.
#include <viewport/MultiPassDisplay.h>

#include <services/neutral/NeutralAnimationServices.h>
#include <services/neutral/NeutralModeServices.h>
#include <services/ViewportRefs.h>
#include <services/neutral/NeutralViewportServices.h>

#include <plugins/testplugins/TestCamera.h>

#include <drawsy/testing/RecordingGW.h>
#include <orvane/testing/PipelineNode.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// A bitmap info header takes 40 bytes and a pixel four, so a frame of this size is 40 + 3 x 2 x 4
// = 64 bytes. At 32 bits a pixel the rows need no padding, so a change of width changes the size
// by whole pixels.
constexpr int kFrameWidth = 3;
constexpr int kFrameHeight = 2;
constexpr int kFrameBytes = static_cast<int>(sizeof(BITMAPINFOHEADER)) + kFrameWidth * kFrameHeight * 4;

// A window whose frame is one flat 32-bit colour, top-down, of a width
// that may change; a copy may be made to fail.
class FlatFrameGW : public drawsytest::RecordingGW {
  public:
    // Follows the two-step size protocol: a null buffer, one that is too small or a copy set to
    // fail gets the needed size in *size and the answer 0, with nothing written. A successful copy
    // writes header and pixels and answers 1.
    int getDIB(BITMAPINFO* bmi, int* size) override
    {
        const int bytes = static_cast<int>(sizeof(BITMAPINFOHEADER)) + width * kFrameHeight * 4;
        if (!bmi || *size < bytes || failCopy) {
            *size = bytes;
            return 0;
        }
        BITMAPINFOHEADER header{};
        header.biSize = sizeof header;
        header.biWidth = width;
        // A negative height is how a DIB header says that its first row is the top one.
        header.biHeight = -kFrameHeight;
        header.biPlanes = 1;
        header.biBitCount = 32;
        std::memcpy(bmi, &header, sizeof header);
        BYTE* pixels = reinterpret_cast<BYTE*>(bmi) + sizeof header;
        for (int i = 0; i < width * kFrameHeight; ++i)
            std::memcpy(pixels + 4 * i, &colour, 4);
        *size = bytes;
        return 1;
    }
    DWORD colour = 0;
    int width = kFrameWidth;
    bool failCopy = false;
};

// Evaluates to the camera it was built with, whatever the time, so the camera reference finds a
// camera without a scene pipeline behind it.
class CameraNode : public PipelineNode {
  public:
    explicit CameraNode(Object* camera) : m_state(camera) {}
    const ObjectState& EvalWorldStateAt(TimeValue, BOOL) override { return m_state; }

  private:
    ObjectState m_state;
};

// The caching, camera view, time and playback calls a run makes.
class MultiPassWorld : public NeutralViewportServices, public NeutralModeServices, public NeutralAnimationServices {
  public:
    // The same object answers for three services, so calls made through different services land in
    // one list and their order can be compared. The destructor uninstalls them in reverse, so no
    // service pointer outlives the object.
    MultiPassWorld()
    {
        InstallViewportServices(this);
        InstallModeServices(this);
        InstallAnimationServices(this);
    }
    ~MultiPassWorld() override
    {
        InstallAnimationServices(nullptr);
        InstallModeServices(nullptr);
        InstallViewportServices(nullptr);
    }
    BOOL GetViewportBufferCaching() override { return caching; }
    void SetViewportBufferCaching(BOOL on) override
    {
        caching = on;
        calls.push_back(on ? "caching on" : "caching off");
    }
    void SetCameraView(Viewport*, INode*) override { calls.push_back("camera view"); }
    TimeValue CmdGetTime() override { return now; }
    // CmdSetTime and TimeSliderGoToTime both move the time but log different words, which lets a
    // test tell the step to a pass's time from the final return to the old one.
    void CmdSetTime(TimeValue t, int, int) override
    {
        now = t;
        calls.push_back("set time " + std::to_string(t));
    }
    BOOL CmdIsAnimPlaying() override { return playing; }
    void CmdStopAnimPlayback() override
    {
        playing = FALSE;
        calls.push_back("stop playback");
    }
    void TimeSliderGoToTime(TimeValue t, int) override
    {
        now = t;
        calls.push_back("slider " + std::to_string(t));
    }

    BOOL caching = TRUE;
    BOOL playing = FALSE;
    TimeValue now = 100;
    std::vector<std::string> calls;
};

// Joins a camera view to the flat-colour window. During a run the redraw callback sets how the
// window looks for the current pass, the window's getDIB then hands that frame over, and the tests
// compare the resulting buffer and the recorded calls.
class MultiPassDisplayTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        m_vp.gw = &m_gw;
        m_vp.cameraRef = new CameraRef(&m_vp);
        m_vp.cameraRef->SetNode(&m_node);
        // A translation unlike the identity, so a run that fails to put the view transform back is
        // noticed.
        m_savedTM.SetTrans(Point3(1.0f, 2.0f, 3.0f));
        m_vp.SetViewportTM(m_savedTM);
        MultiPassSystem system;
        // Stands in for painting: it notes the pass's time and view, then sets the colour, width
        // and copy failure that getDIB will use. The pass number is the count of redraws so far,
        // so a test that runs the effect again must clear m_redrawTimes first or the lists
        // continue where they stopped.
        system.redraw = [this](Viewport* vp, TimeValue t) {
            m_redrawTimes.push_back(t);
            m_redrawTrans.push_back(vp->worldToView.GetTrans().x);
            const size_t pass = m_redrawTimes.size() - 1;
            // Passes beyond the list repeat the last colour, which lets one entry serve 200
            // passes. The list must not be empty, since back() is then undefined.
            m_gw.colour = pass < m_colours.size() ? m_colours[pass] : m_colours.back();
            m_gw.width = pass < m_widths.size() ? m_widths[pass] : kFrameWidth;
            m_gw.failCopy = pass < m_failedCopies.size() && m_failedCopies[pass];
        };
        // The count starts at 0 and is raised before the comparison, so -1 matches no poll and a
        // value of 2 interrupts at the second one.
        system.interrupted = [this] { return ++m_polls == m_interruptAtPoll; };
        m_previous = SetMultiPassSystem(system);
    }
    void TearDown() override
    {
        SetMultiPassSystem(m_previous);
        // The reference lets go of the node before it is deleted, while node and camera are still
        // alive.
        m_vp.cameraRef->SetNode(nullptr);
        delete m_vp.cameraRef;
        m_vp.cameraRef = nullptr;
        m_vp.gw = nullptr;
    }
    // Replaces the effect of an earlier call, so a reference returned before is dead after the
    // next one.
    TestMultiPassEffect& GiveEffect(int passes)
    {
        m_camera.multiPass = std::make_unique<TestMultiPassEffect>();
        m_camera.multiPass->passes = passes;
        return *m_camera.multiPass;
    }
    DWORD PixelOf(const std::vector<BYTE>& buffer, int i) const
    {
        DWORD pixel = 0;
        std::memcpy(&pixel, buffer.data() + sizeof(BITMAPINFOHEADER) + 4 * i, 4);
        return pixel;
    }

    // Declared first, so the services are installed before the other members are built and removed
    // after those are destroyed.
    MultiPassWorld m_world;
    FlatFrameGW m_gw;
    TestCamera m_camera;
    // Comes after m_camera, whose address it takes, and is therefore destroyed before the camera.
    CameraNode m_node{&m_camera};
    Viewport m_vp;
    Matrix3 m_savedTM;
    std::vector<DWORD> m_colours{0};
    std::vector<int> m_widths;
    std::vector<bool> m_failedCopies;
    std::vector<TimeValue> m_redrawTimes;
    std::vector<float> m_redrawTrans;
    int m_polls = 0;
    int m_interruptAtPoll = -1;
    MultiPassSystem m_previous;
};

TEST_F(MultiPassDisplayTest, TheCallersBufferGetsTheExactAverageOfThePasses)
{
    struct Case {
        std::vector<DWORD> colours;
        int passes;
        DWORD average;
    };
    // The average is taken for each byte and rounds down: 0xFF / 2 = 127.5 gives 0x7F. In the
    // third row the lowest bytes are 12, 26 and 40, whose sum 78 divided by 3 is 26, or 0x1A.
    const Case cases[] = {
        {{0x00102030}, 1, 0x00102030},
        {{0x00000000, 0x00FF00FE}, 2, 0x007F007F},
        {{0x000A0B0C, 0x0014161A, 0x001E2128}, 3, 0x0014161A},
        // Far beyond what 16-bit sums held.
        {{0xFFFFFFFF}, 200, 0xFFFFFFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.passes);
        GiveEffect(c.passes);
        m_colours = c.colours;
        m_redrawTimes.clear();
        // The 0xAA fill differs from the expected averages, so a pixel left unwritten shows up as
        // a mismatch.
        std::vector<BYTE> buffer(kFrameBytes, 0xAA);
        EXPECT_EQ(1, DisplayViewportMultiPassEffect(m_vp, kFrameBytes, buffer.data()));
        EXPECT_EQ(static_cast<size_t>(c.passes), m_redrawTimes.size());
        for (int i = 0; i < kFrameWidth * kFrameHeight; ++i)
            EXPECT_EQ(c.average, PixelOf(buffer, i)) << "pixel " << i;
        BITMAPINFOHEADER header;
        std::memcpy(&header, buffer.data(), sizeof header);
        EXPECT_EQ(kFrameWidth, header.biWidth);
    }
}

// Fault mended: the sum was divided by every pass, also those whose copy
// failed or that a size change dropped, which darkened the picture; and a
// window that grew between passes was never copied again.  The average is
// over the passes in the sum, of the window's latest size.
TEST_F(MultiPassDisplayTest, TheAverageIsOverThePassesSummedAtTheWindowsLatestSize)
{
    constexpr DWORD kGrey = 0x00606060;
    // Five pixels wide makes 40 + 5 x 2 x 4 = 80 bytes. The buffer has that size in each case, so
    // the narrower results fit too.
    constexpr int kWider = kFrameWidth + 2;
    constexpr int kWiderBytes = static_cast<int>(sizeof(BITMAPINFOHEADER)) + kWider * kFrameHeight * 4;
    struct Case {
        const char* what;
        std::vector<int> widths;
        std::vector<bool> failed;
        int width;
    };
    const Case cases[] = {
        {"a failed copy", {}, {false, true, false}, kFrameWidth},
        {"the window grew", {kFrameWidth, kWider, kWider}, {}, kWider},
        {"the window shrank", {kWider, kFrameWidth, kFrameWidth}, {}, kFrameWidth},
        {"the last copy failed", {}, {false, false, true}, kFrameWidth},
    };
    // In the failed-copy and grown-window cases two of the three passes count. Dividing their sum
    // by three would give 2 x 0x60 / 3 = 0x40 instead of the expected 0x60.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GiveEffect(3);
        m_colours = {kGrey};
        m_widths = c.widths;
        m_failedCopies = c.failed;
        m_redrawTimes.clear();
        std::vector<BYTE> buffer(kWiderBytes, 0xAA);
        EXPECT_EQ(1, DisplayViewportMultiPassEffect(m_vp, kWiderBytes, buffer.data()));
        BITMAPINFOHEADER header;
        std::memcpy(&header, buffer.data(), sizeof header);
        EXPECT_EQ(c.width, header.biWidth);
        for (int i = 0; i < c.width * kFrameHeight; ++i)
            EXPECT_EQ(kGrey, PixelOf(buffer, i)) << "pixel " << i;
    }
    // With both copies failing there is no frame to average; the call still answers 1 but must
    // leave the buffer's fill as it was.
    m_failedCopies = {true, true};
    m_redrawTimes.clear();
    GiveEffect(2);
    std::vector<BYTE> buffer(kFrameBytes, 0xAA);
    EXPECT_EQ(1, DisplayViewportMultiPassEffect(m_vp, kFrameBytes, buffer.data()));
    EXPECT_EQ(std::vector<BYTE>(kFrameBytes, 0xAA), buffer) << "no pass copied: nothing to show";
}

TEST_F(MultiPassDisplayTest, EachPassHasItsViewAndTimeAndEverythingComesBackAfterwards)
{
    TestMultiPassEffect& effect = GiveEffect(3);
    ViewParams moved;
    moved.affineTM.SetTrans(Point3(7.0f, 0.0f, 0.0f));
    moved.fov = 0.5f;
    // One view for three passes: pass 0 uses it, and the later passes fall back on the camera's
    // view.
    effect.views = {moved};
    effect.times = {100, 120, 140};
    m_world.playing = TRUE;

    // A null buffer of size 0 skips the picture, not the passes: they are still applied and
    // redrawn, and the answer is 1.
    EXPECT_EQ(1, DisplayViewportMultiPassEffect(m_vp, 0, nullptr));
    EXPECT_EQ((std::vector<int>{0, 1, 2}), effect.applied);
    EXPECT_EQ((std::vector<TimeValue>{100, 120, 140}), m_redrawTimes);
    EXPECT_FLOAT_EQ(7.0f, m_redrawTrans[0]);
    // SetCameraView only logs here, so the field of view set for pass 0 is still there to read
    // after the run.
    EXPECT_FLOAT_EQ(0.5f, m_vp.projWords[2]);
    // Passes 1 and 2 have no view of their own: the camera's, at their time.
    EXPECT_EQ((std::vector<std::string>{"stop playback", "caching off", "slider 120", "camera view", "slider 140",
                                        "camera view", "set time 100", "caching on"}),
              m_world.calls);
    // The time was already 100 at pass 0, so no slider call precedes it. The later passes move it
    // to 120 and 140, and the closing "set time 100" brings it back.
    EXPECT_EQ(100, m_world.now);
    EXPECT_EQ(m_savedTM.GetTrans(), m_vp.worldToView.GetTrans());
}

TEST_F(MultiPassDisplayTest, NoCameraOrNoEffectAnswers0AndChangesNothing)
{
    // The camera is there but has no effect; below, the effect is there but the node is gone. Both
    // are answered before caching, time or playback is touched.
    EXPECT_EQ(0, DisplayViewportMultiPassEffect(m_vp, 0, nullptr));
    m_vp.cameraRef->SetNode(nullptr);
    GiveEffect(2);
    EXPECT_EQ(0, DisplayViewportMultiPassEffect(m_vp, 0, nullptr));
    EXPECT_TRUE(m_world.calls.empty());
    EXPECT_TRUE(m_redrawTimes.empty());
}

TEST_F(MultiPassDisplayTest, AnInterruptOrASmallBufferLeavesTheBufferAlone)
{
    TestMultiPassEffect& effect = GiveEffect(4);
    effect.times = {100, 130, 160, 190};
    m_colours = {0x00FFFFFF};
    // The second poll stops the run after two of the four redraws, with the time at 130. The
    // interrupted run still answers 1 and restores time, caching and view, but writes no average
    // of the passes it had.
    m_interruptAtPoll = 2;
    std::vector<BYTE> buffer(kFrameBytes, 0xAA);
    EXPECT_EQ(1, DisplayViewportMultiPassEffect(m_vp, kFrameBytes, buffer.data()));
    EXPECT_EQ(2u, m_redrawTimes.size());
    EXPECT_EQ(std::vector<BYTE>(kFrameBytes, 0xAA), buffer);
    EXPECT_EQ(100, m_world.now);
    EXPECT_EQ("caching on", m_world.calls.back());
    EXPECT_EQ(m_savedTM.GetTrans(), m_vp.worldToView.GetTrans());

    m_interruptAtPoll = -1;
    m_redrawTimes.clear();
    // One byte short of a frame: all four passes run, yet the buffer stays untouched, as part of a
    // picture is not written.
    EXPECT_EQ(1, DisplayViewportMultiPassEffect(m_vp, kFrameBytes - 1, buffer.data()));
    EXPECT_EQ(4u, m_redrawTimes.size());
    EXPECT_EQ(std::vector<BYTE>(kFrameBytes, 0xAA), buffer);
}

} // namespace
