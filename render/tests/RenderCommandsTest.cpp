// The render commands: the toolbar's render types, the busy counter, the
// render and last-view commands, the hand-off path and the renderer entry
// points of the application interface.
#include <render/RenderCommands.h>

#include <render/RenderDialog.h>
#include <render/RenderServicesImpl.h>
#include <render/RenderSettings.h>

#include <services/neutral/NeutralAppShellServices.h>
#include <services/RenderServices.h>
#include <services/neutral/NeutralStatusServices.h>
#include <services/Viewport.h>
#include <services/neutral/NeutralViewportServices.h>

#include <modal/ModalQuestion.h>

#include <lexari/ResourceManager.h>

#include <testsupport/LumoTest.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Stands in for a renderer and draws nothing: it counts opens and closes and remembers the render
// type it was opened with.
class CommandsRenderer : public Renderer {
  public:
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }
    // An open is counted and its type stored even when openAnswer is 0, so a refused open can
    // still be told apart from one that was not attempted.
    int Open(INode*, INode*, ViewParams*, RendParams& rp, HWND, DefaultLight*, int) override
    {
        ++opens;
        openedType = rp.rendType;
        return openAnswer;
    }
    void Close(HWND) override { ++closes; }
    int opens = 0;
    int closes = 0;
    int openedType = -1;
    int openAnswer = 1;
};

// The toolbar entry, the layout's viewports and the log, as the commands
// read them.
class CommandWorld : public NeutralStatusServices, public NeutralViewportServices, public NeutralAppShellServices {
  public:
    // One object plays three service interfaces, so it is installed three times. The destructor
    // has to take all three back, or the global service pointers would outlive the object.
    CommandWorld()
    {
        InstallStatusServices(this);
        InstallViewportServices(this);
        InstallAppShellServices(this);
    }
    ~CommandWorld() override
    {
        InstallStatusServices(nullptr);
        InstallViewportServices(nullptr);
        InstallAppShellServices(nullptr);
    }
    int MainToolbarGetRenderType() override { return entry; }
    int GetNumViewports() override { return kViewportSlotCount; }
    int GetActiveViewportIndex() override { return active; }
    Viewport* GetLayoutViewport(int index) override { return index >= 0 && index < 4 ? layout[index] : nullptr; }
    // Joins the type and the text with a space, so an entry of type 1 reads "1 some text". The
    // flag and the title are dropped, and expected log lines are built in this same form.
    void AppLogEntry(DWORD type, BOOL, const char*, const char* text) override
    {
        log.push_back(std::to_string(type) + " " + text);
    }
    int entry = 0;
    int active = 0;
    Viewport* layout[4] = {nullptr, nullptr, nullptr, nullptr};
    std::vector<std::string> log;
};

// What a session runner saw at the moment it was called. The selected flag and the busy counter
// are global state that can change once the command returns, so they have to be captured here
// along with the request.
struct Run {
    int renderType;
    Viewport* view;
    BOOL preview;
    BOOL selected;
    int busy;
};
// The runner is a plain function without a context argument, so its records and its answer live at
// namespace scope. SetUp clears them to keep one test's runs out of the next.
std::vector<Run> s_runs;
int s_answer = 1;
// Starts at -1, an answer the commands are not expected to give, so a 0 shows that the nested call
// really took place and was refused.
int s_nestedAnswer = -1;

int RecordingRunner(const RenderSessionRequest& request)
{
    s_runs.push_back(
        {request.renderType, request.view, request.preview, GetRenderSelectedFlag(), GetRenderBusyCount()});
    return s_answer;
}

// Starts a second render from inside the first. The outer run is recorded beforehand, so a run
// count of 1 afterwards means the inner call did not reach the runner. That refusal also ends the
// recursion, since this function is still the installed runner.
int NestingRunner(const RenderSessionRequest& request)
{
    RecordingRunner(request);
    s_nestedAnswer = RunRenderScene(nullptr, FALSE, 0);
    return s_answer;
}

// Replaces the session with a recording runner, so these tests cover the commands' decisions and
// not the rendering. m_world is built with the fixture and outlives TearDown, so the status,
// viewport and log services are still there while the dialog is freed.
class RenderCommandsTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        s_runs.clear();
        s_answer = 1;
        SetRenderSessionRunner(RecordingRunner);
        InstallRenderServices(&m_services);
        GetRenderDialog().SetRendererSlot(kRenderModeProduction, &m_renderer);
        for (int i = 0; i < 4; ++i) {
            // Gives the viewports the identity numbers 100 to 103, which the last-view test uses
            // to find a viewport that has changed its slot.
            m_views[i].serial = 100 + i;
            m_world.layout[i] = &m_views[i];
        }
        // Drops questions recorded before this test, because several tests count the transcript
        // from zero.
        Modal::TakeTranscript();
    }
    void TearDown() override
    {
        SetRenderSessionRunner(nullptr);
        InstallRenderServices(nullptr);
        // The slot holds a pointer to a fixture member, so it is emptied before the dialog is
        // freed.
        GetRenderDialog().SetRendererSlot(kRenderModeProduction, nullptr);
        FreeRenderDialog();
        // The busy counter is global. A test that stops early at a failed ASSERT could leave it
        // raised, and the commands of later tests would then answer 0.
        while (GetRenderBusyCount() > 0)
            LeaveRenderBusy();
        // An answer still queued means that an expected question was not asked, which fails the
        // test. The queue is then emptied so the leftover cannot answer a question in another
        // test.
        EXPECT_EQ(0u, Modal::PendingAnswers());
        Modal::ClearAnswers();
    }
    RenderServicesImpl m_services;
    CommandsRenderer m_renderer;
    Viewport m_views[4];
    CommandWorld m_world;
};

// Entries 6 and 7 give the same types as 2 and 3 but restrict the render to the selected objects.
// The unknown entries 8 and -1 fall back to a normal render. The render box entry has a test of
// its own because it does not reach the runner.
TEST_F(RenderCommandsTest, ToolbarEntriesGiveTheSessionsRenderTypeAndSelectedChoice)
{
    struct Case {
        int entry;
        int type;
        BOOL selected;
    } cases[] = {{0, RENDTYPE_NORMAL, FALSE},     {1, RENDTYPE_SELECT, FALSE}, {2, RENDTYPE_REGION, FALSE},
                 {3, RENDTYPE_REGIONCROP, FALSE}, {4, RENDTYPE_BLOWUP, FALSE}, {6, RENDTYPE_REGION, TRUE},
                 {7, RENDTYPE_REGIONCROP, TRUE},  {8, RENDTYPE_NORMAL, FALSE}, {-1, RENDTYPE_NORMAL, FALSE}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        EXPECT_EQ(c.type, GetToolbarRenderType(c.entry));
        EXPECT_EQ(c.selected, IsSelectedRenderTypeEntry(c.entry));
        m_world.entry = c.entry;
        s_runs.clear();
        EXPECT_EQ(1, RenderScene(nullptr, 0, 0)); // through the installed services
        ASSERT_EQ(1u, s_runs.size());
        EXPECT_EQ(c.type, s_runs[0].renderType);
        EXPECT_EQ(c.selected, s_runs[0].selected);
        EXPECT_EQ(nullptr, s_runs[0].view);
        // The counter is 1 while the runner works and back at 0 once the command has returned.
        EXPECT_EQ(1, s_runs[0].busy);
        EXPECT_EQ(0, GetRenderBusyCount());
    }
}

TEST_F(RenderCommandsTest, TheRenderBoxEntryAsksForASelectionInsteadOfRendering)
{
    m_world.entry = kRenderBoxEntry;
    // Answers are queued before the command runs, because the question comes up inside the call
    // and takes its answer from the queue.
    Modal::QueueAnswer(IDOK);
    EXPECT_EQ(0, RunRenderScene(nullptr, FALSE, 0));
    EXPECT_TRUE(s_runs.empty());
    const std::vector<ModalQuestion> asked = Modal::TakeTranscript();
    ASSERT_EQ(1u, asked.size());
    EXPECT_EQ(lumotest::Widen(getResMgr()->getString(10346)), asked[0].text);
}

TEST_F(RenderCommandsTest, ABusyRenderSystemAnswersZeroAndRendersNeverNest)
{
    // Raising the counter by hand imitates a render in progress. RenderFromDialog returns nothing
    // that could be checked, so the empty run list is the evidence for it.
    EnterRenderBusy();
    EXPECT_TRUE(IsRenderBusy());
    EXPECT_EQ(0, RunRenderScene(nullptr, FALSE, 0));
    EXPECT_EQ(0, RunRenderLastView(nullptr));
    RenderFromDialog(nullptr);
    EXPECT_TRUE(s_runs.empty());
    LeaveRenderBusy();

    SetRenderSessionRunner(NestingRunner);
    EXPECT_EQ(1, RunRenderScene(nullptr, FALSE, 0));
    EXPECT_EQ(0, s_nestedAnswer);
    EXPECT_EQ(1u, s_runs.size());
    EXPECT_EQ(0, GetRenderBusyCount());
    EXPECT_FALSE(IsRenderBusy());

    // The counter never goes below 0.
    LeaveRenderBusy();
    EXPECT_EQ(0, GetRenderBusyCount());
}

// Without a renderer each render command tells the user what is missing,
// and the log keeps it.
TEST_F(RenderCommandsTest, WithoutADefaultRendererClassNothingRendersAndTheUserIsTold)
{
    // With the slot empty the commands depend on CreateDefaultRenderer, which answers null here.
    // Two answers are queued, one for the scene command and one for the last-view command.
    GetRenderDialog().SetRendererSlot(kRenderModeProduction, nullptr);
    EXPECT_EQ(nullptr, CreateDefaultRenderer());
    Modal::QueueAnswer(IDOK);
    Modal::QueueAnswer(IDOK);
    EXPECT_EQ(0, RunRenderScene(nullptr, FALSE, 0));
    EXPECT_EQ(0, RunRenderLastView(nullptr));
    EXPECT_TRUE(s_runs.empty());
    const std::vector<ModalQuestion> asked = Modal::TakeTranscript();
    ASSERT_EQ(2u, asked.size());
    for (const ModalQuestion& question : asked)
        EXPECT_NE(std::wstring::npos, question.text.find(L"no renderer of the default renderer class"))
            << question.text;
    ASSERT_EQ(2u, m_world.log.size());
    // The log keeps the same wording the user saw, as an entry of type 1.
    EXPECT_EQ("1 " + lumotest::Narrow(asked[0].text), m_world.log[0]);
}

// The question needs a frame range, no saved file and no preview together; changing any one of
// these skips it. Answering No leaves the log empty, while Yes logs the unsupported message.
// Either way the command answers 0 and nothing runs, whereas a preview ignores the hand-off and
// renders normally.
TEST_F(RenderCommandsTest, HandOffAsksForAnUnsavedAnimationThenLogsThatItIsNotSupported)
{
    const std::string unsupported = std::string("1 ") + getResMgr()->getString(10213);
    struct Case {
        const char* name;
        int saveFile;
        int timeType;
        int answer; // 0: no question
        BOOL preview;
        std::vector<std::string> log;
        size_t runs;
    } cases[] = {
        {"unsaved animation, Yes", 0, kTimeTypeRange, IDYES, FALSE, {unsupported}, 0},
        {"unsaved animation, No", 0, kTimeTypeRange, IDNO, FALSE, {}, 0},
        {"single frame: no question", 0, kTimeTypeSingleFrame, 0, FALSE, {unsupported}, 0},
        {"saved: no question", 1, kTimeTypeRange, 0, FALSE, {unsupported}, 0},
        {"a preview renders", 0, kTimeTypeRange, 0, TRUE, {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RenderSettings& settings = GetRenderDialog().GetCurrentRenderSettings();
        settings.m_handOff = 1;
        settings.m_saveFile = c.saveFile;
        settings.m_timeType = c.timeType;
        m_world.log.clear();
        s_runs.clear();
        // Nothing is queued for rows with answer 0, and the transcript size checked below proves
        // that no question appeared in them.
        if (c.answer)
            Modal::QueueAnswer(c.answer);
        EXPECT_EQ(c.runs ? 1 : 0, RunRenderScene(nullptr, c.preview, 0));
        EXPECT_EQ(c.log, m_world.log);
        EXPECT_EQ(c.runs, s_runs.size());
        EXPECT_EQ(c.answer ? 1u : 0u, Modal::TakeTranscript().size());
        EXPECT_EQ(0, GetRenderBusyCount());
    }
}

TEST_F(RenderCommandsTest, LastViewRendersTheRememberedViewportFoundAgainByItsIdentity)
{
    // Renders once from slot 2 so that there is a view to remember. The toolbar entry and the
    // active slot are then set back to 0, so the results below can come only from what was
    // remembered.
    m_world.active = 2;
    m_world.entry = 6; // region of the selected objects
    ASSERT_EQ(1, RunRenderScene(nullptr, FALSE, 0));
    m_world.entry = 0;
    m_world.active = 0;

    // The current frame of the remembered view, with its type and choice.
    s_runs.clear();
    EXPECT_EQ(1, RunRenderLastView(nullptr));
    ASSERT_EQ(1u, s_runs.size());
    EXPECT_EQ(&m_views[2], s_runs[0].view);
    EXPECT_EQ(RENDTYPE_REGION, s_runs[0].renderType);
    EXPECT_TRUE(s_runs[0].selected);
    EXPECT_FALSE(s_runs[0].preview);

    // The layout changed: the viewport with the same identity number is used.
    Viewport moved;
    // 102 is the number of the remembered m_views[2]. Slot 2 now holds viewport 103 and slot 3
    // holds this different object, so finding it rules out a search by slot or by address.
    moved.serial = 102;
    m_world.layout[2] = &m_views[3];
    m_world.layout[3] = &moved;
    s_runs.clear();
    RunRenderLastView(nullptr);
    ASSERT_EQ(1u, s_runs.size());
    EXPECT_EQ(&moved, s_runs[0].view);

    // Gone: the current render view (the active slot) stands in.
    m_world.layout[3] = &m_views[1];
    s_runs.clear();
    RunRenderLastView(nullptr);
    ASSERT_EQ(1u, s_runs.size());
    // The layout now carries the numbers 100, 101, 103 and 101. With 102 gone, the active slot 0
    // decides.
    EXPECT_EQ(m_world.layout[0], s_runs[0].view);
}

TEST_F(RenderCommandsTest, InterfaceOpenRaisesTheCounterUntilCloseAndAFailedOpenLowersIt)
{
    Viewport view;
    // Without view parameters the open answers 0 before the renderer is touched, and the counter
    // is not left raised.
    EXPECT_EQ(0, OpenRendererForView(&m_renderer, nullptr, nullptr, RENDTYPE_NORMAL, 64, 48));
    EXPECT_EQ(0, m_renderer.opens);
    EXPECT_EQ(0, GetRenderBusyCount());

    // The type numbers of this interface differ from the toolbar entries: 5 means a region of the
    // selected objects here, which is entry 6 on the toolbar.
    EXPECT_EQ(1, OpenRendererForView(&m_renderer, nullptr, &view, 5, 64, 48));
    EXPECT_EQ(RENDTYPE_REGION, m_renderer.openedType);
    EXPECT_TRUE(GetRenderSelectedFlag());
    EXPECT_EQ(1, GetRenderBusyCount());
    CloseRendererSession(&m_renderer);
    EXPECT_EQ(1, m_renderer.closes);
    EXPECT_EQ(0, GetRenderBusyCount());

    // A refused open has to lower the counter by itself, because no close follows it. Both ways of
    // opening are checked, with and without a view.
    m_renderer.openAnswer = 0;
    EXPECT_EQ(0, OpenRendererForView(&m_renderer, nullptr, &view, 6, 64, 48));
    EXPECT_EQ(RENDTYPE_REGIONCROP, m_renderer.openedType);
    EXPECT_EQ(0, OpenRendererNoView(&m_renderer, nullptr, RENDTYPE_NORMAL, 64, 48));
    EXPECT_EQ(0, GetRenderBusyCount());
    EXPECT_FALSE(IsRenderBusy());
    // A close without an open keeps the counter at 0.
    CloseRendererSession(&m_renderer);
    EXPECT_EQ(0, GetRenderBusyCount());
}

// The frame is centred in a 400 x 300 view and sits one pixel lower. At aspect 1 it is 300 wide,
// so left is (400 - 300) / 2 = 50 and top is 0 + 1. At aspect 2 it is 200 high, so top is (300 -
// 200) / 2 + 1 = 51. Without the safe frame, aspect 1 keeps the width of 400, and top becomes (300
// - 400) / 2 + 1 = -49, outside the view.
TEST_F(RenderCommandsTest, TheFrameRectangleFitsTheSafeFrameOrTheWidth)
{
    struct Case {
        int safeFrame;
        float aspect;
        RECT expected;
    } cases[] = {
        {1, 1.0f, {50, 1, 350, 301}},  // wider view than frame: full height
        {1, 2.0f, {0, 51, 400, 251}},  // narrower: full width
        {0, 1.0f, {0, -49, 400, 351}}, // no safe frame: always the width
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.aspect);
        Viewport view;
        view.width = 400;
        view.height = 300;
        view.safeFrameOn = c.safeFrame;
        RECT rect = {};
        GetSafeFrameRect(&rect, &view, c.aspect);
        EXPECT_EQ(c.expected.left, rect.left);
        EXPECT_EQ(c.expected.top, rect.top);
        EXPECT_EQ(c.expected.right, rect.right);
        EXPECT_EQ(c.expected.bottom, rect.bottom);
    }
}

} // namespace
