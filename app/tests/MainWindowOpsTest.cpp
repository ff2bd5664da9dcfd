// The main window's shared operations.
#include "MainWindowFixture.h"

#include <app/ApplicationInterface.h>

#include <modal/ModalQuestion.h>
#include <drawsy/testing/RecordingGW.h>
#include <lexari/ResourceManager.h>
#include <orvane/Hold.h>
#include <orvane/INode.h>
#include <orvane/Interface.h>
#include <orvane/builtin/CameraLight.h>
#include <orvane/RawTable.h>
#include <orvane/controls/CUIFrame.h>
#include <orvane/interact/OsnapManager.h>
#include <orvane/services/SceneState.h>
#include <revoka/UndoManager.h>

namespace {

// Expected texts are read from the same resources as the tested code, so the tests pin down which
// id is used and not its wording.
std::string Text(int id)
{
    return getResMgr()->getString(id);
}

using MainWindowOps = MainWindowTest;

// Runs the question through its outcomes. The result is TRUE when the caller may go on: nothing to
// save, batch mode, a No, or a save that really succeeded. Cancel and both kinds of failed save
// give FALSE.
TEST_F(MainWindowOps, AskSaveChanges)
{
    struct Case {
        const char* name;
        BOOL changed;
        BOOL batch;
        INT_PTR answer; // 0: no question
        int saveResult;
        BOOL lastSaveFailed;
        BOOL expected;
        // Whether a save has to be attempted, which is apart from the result: "Yes, nothing saved"
        // saves and still expects FALSE.
        bool saves;
    } cases[] = {
        {"no changes", FALSE, FALSE, 0, 1, FALSE, TRUE, false},
        {"batch mode", TRUE, TRUE, 0, 1, FALSE, TRUE, false},
        {"No", TRUE, FALSE, IDNO, 1, FALSE, TRUE, false},
        {"Cancel", TRUE, FALSE, IDCANCEL, 1, FALSE, FALSE, false},
        {"Yes, saved", TRUE, FALSE, IDYES, 1, FALSE, TRUE, true},
        {"Yes, nothing saved", TRUE, FALSE, IDYES, 0, FALSE, FALSE, true},
        // The save answered success but its file was not written.
        {"Yes, write failed", TRUE, FALSE, IDYES, 1, TRUE, FALSE, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_neighbours.calls.clear();
        // Raised again in each round because the double's stop clears it. Playback must stop first
        // in all rows, even in those that ask nothing.
        m_neighbours.playing = TRUE;
        m_neighbours.batch = c.batch;
        m_neighbours.saveResult = c.saveResult;
        m_neighbours.lastSaveFailed = c.lastSaveFailed;
        SetSaveRequiredFlag(c.changed);
        // A row with answer 0 queues nothing, and the transcript check below then demands that no
        // question was shown.
        if (c.answer)
            Modal::QueueAnswer(c.answer);
        EXPECT_EQ(c.expected, AskSaveChanges());
        EXPECT_EQ(c.saves, m_neighbours.Called("save"));
        EXPECT_EQ("stop playback", m_neighbours.calls.front());
        // The count is per row, so this relies on the transcript being emptied when it is taken;
        // otherwise the second asking row would see two questions.
        const std::vector<ModalQuestion> asked = Modal::TakeTranscript();
        ASSERT_EQ(c.answer ? 1u : 0u, asked.size());
        if (c.answer) {
            EXPECT_EQ(lumotest::Widen(Text(20498)), asked[0].text);
            EXPECT_EQ(static_cast<UINT>(MB_YESNOCANCEL | MB_ICONQUESTION), asked[0].style);
        }
    }
    // The flag lives outside the fixture, and the last row leaves it raised, so it is lowered here
    // for the tests that follow.
    SetSaveRequiredFlag(0);
}

TEST_F(MainWindowOps, RedrawAllViewportsDrawsADisabledViewportOnceAndLeavesItDisabled)
{
    // Declared before the viewports, so it outlives the pointer that one of them keeps to it.
    drawsytest::RecordingGW gw;
    Viewport enabled, disabled;
    enabled.panelSlot = 0;
    // Distinct slots let the log lines tell the two viewports apart.
    disabled.panelSlot = 1;
    disabled.enabled = 0;
    disabled.gw = &gw;
    m_neighbours.viewports = {&enabled, &disabled};

    // The first argument is mark-only and the second force-all. Both viewports are invalidated,
    // one redraw covers them, and the label is then drawn for the disabled one alone.
    RedrawAllViewports(FALSE, TRUE);
    EXPECT_EQ((std::vector<std::string>{"invalidate 0", "invalidate 1", "redraw 2", "label 1"}), m_neighbours.calls);
    EXPECT_EQ(1, enabled.enabled);
    // The disabled viewport was drawn, yet its flag must read 0 again afterwards.
    EXPECT_EQ(0, disabled.enabled);
    std::vector<std::string> shown;
    for (const drawsytest::RecordingGW::Call& call : gw.calls)
        shown.push_back(call.name);
    // The names and their order are compared; the arguments of the calls are not.
    EXPECT_EQ((std::vector<std::string>{"invalidateRect", "update"}), shown);

    // Without force-all the disabled viewport is left alone; mark-only
    // draws nothing.
    m_neighbours.calls.clear();
    RedrawAllViewports(TRUE, FALSE);
    // The absence of a "redraw" line is the proof that marking does not draw.
    EXPECT_EQ((std::vector<std::string>{"invalidate 0"}), m_neighbours.calls);
    EXPECT_EQ(0, disabled.enabled);
}

TEST_F(MainWindowOps, UndoAndRedoTexts)
{
    UndoManager* undo = getUndoMgr();
    ASSERT_TRUE(undo != nullptr);
    // The manager is shared, so steps left by earlier tests are cleared before the newest step's
    // name is read.
    undo->reset();
    // Undoing does nothing, since the test reads the names of steps and never plays one back.
    struct Step : UndoObject {
        void UndoRedo(int) override {}
    };
    // The step is handed over to the manager; the test keeps no pointer and does not delete it.
    undo->addOp(new Step, "Move");
    char text[64];
    GetUndoRedoActionText(FALSE, text, sizeof text);
    EXPECT_EQ(Text(10011) + " Move", text);
    // A step named by id shows the id's text.
    undo->addOp(new Step, 20014);
    GetUndoRedoActionText(FALSE, text, sizeof text);
    // The newest step gives the name: "Move" is still below it on the stack but no longer shows.
    EXPECT_EQ(Text(10011) + " " + Text(20014), text);
    undo->reset();

    // The view undo: the double answers the name id 10012 for undo and no
    // step (0) for redo.
    GetUndoRedoMenuText(nullptr, FALSE, text, sizeof text);
    EXPECT_EQ(Text(20012) + " " + Text(10012), text);
    GetUndoRedoMenuText(nullptr, TRUE, text, sizeof text);
    // Redo has no step, so the name falls back to the text of 20014 behind the redo prefix 20013.
    EXPECT_EQ(Text(20013) + " " + Text(20014), text);
}

// Both buttons must follow the lock in both directions, command 50034 before 50035, as the
// compared sequence fixes the order.
TEST_F(MainWindowOps, TheUndoLockDisablesBothButtons)
{
    DisableUndoMenu();
    EXPECT_TRUE(IsUndoMenuDisabled());
    EnableUndoMenu();
    EXPECT_FALSE(IsUndoMenuDisabled());
    EXPECT_EQ((std::vector<std::string>{"button 50034 0", "button 50035 0", "button 50034 1", "button 50035 1"}),
              m_neighbours.calls);
}

// Gives a fixed answer and counts how often it was asked. Despite the name, one built with TRUE
// agrees to the exit.
class Refusal : public ExitCallback {
  public:
    explicit Refusal(BOOL answer) : m_answer(answer) {}
    BOOL Exit(HWND) override
    {
        ++asked;
        return m_answer;
    }
    int asked = 0;

  private:
    BOOL m_answer;
};

// Positions 190 and 191 of the interface table register and unregister a callback. Calling by
// number checks that the table leads to the same list that the plain functions use.
TEST(ExitCallbacks, RegisteredTwiceUnregisteredOnceLeavesOneThroughTheInterfacePositions)
{
    Interface* ip = &GetApplicationInterface();
    Refusal agrees(TRUE), refuses(FALSE);
    // Other callbacks may already be registered in this process, so counts are compared with this
    // starting value instead of zero.
    const int before = ExitCallbackCount();
    orvane::CallRaw<int, Interface>(ip, 190, static_cast<ExitCallback*>(&agrees));
    orvane::CallRaw<int, Interface>(ip, 190, static_cast<ExitCallback*>(&agrees));
    orvane::CallRaw<int, Interface>(ip, 191, static_cast<ExitCallback*>(&agrees));
    // Two registrations less one removal leave one. Dropping duplicates on entry, or removing all
    // equal entries at once, would give a different count.
    EXPECT_EQ(before + 1, ExitCallbackCount());
    EXPECT_EQ(1, AskAppExitCallbacks(nullptr));
    EXPECT_EQ(1, agrees.asked);

    // The first refusal ends the asking.
    RegisterExitCallback(&refuses);
    // The list now holds agrees, refuses, agrees. The first raises its count from 1 to 2, the
    // second refuses, and the third is not reached, so the count stays at 2.
    RegisterExitCallback(&agrees);
    EXPECT_EQ(0, AskAppExitCallbacks(nullptr));
    EXPECT_EQ(2, agrees.asked);
    EXPECT_EQ(1, refuses.asked);
    // Unregistering one that is absent changes nothing.
    UnregisterExitCallback(&refuses);
    UnregisterExitCallback(&refuses);
    // One call for each of the two entries that remain. These objects live on the stack, so the
    // list must hold no pointer to them when the test returns.
    UnregisterExitCallback(&agrees);
    UnregisterExitCallback(&agrees);
    EXPECT_EQ(before, ExitCallbackCount());
}

// A callback that, asked first, unregisters another (a plug-in freeing the
// object it registered): the other is not asked, since it may be gone.
TEST(ExitCallbacks, OneUnregisteredByAnEarlierOneIsNotAsked)
{
    // Changes the list from inside the asking, so the walk over the callbacks has to cope with an
    // entry that disappears while it runs.
    class Unregisters : public ExitCallback {
      public:
        explicit Unregisters(ExitCallback* other) : m_other(other) {}
        BOOL Exit(HWND) override
        {
            UnregisterExitCallback(m_other);
            return TRUE;
        }

      private:
        ExitCallback* m_other;
    };
    // Answers FALSE, so if it were asked after all, both the overall result and its count would
    // show it.
    Refusal later(FALSE);
    Unregisters first(&later);
    RegisterExitCallback(&first);
    RegisterExitCallback(&later);
    EXPECT_EQ(1, AskAppExitCallbacks(nullptr));
    EXPECT_EQ(0, later.asked);
    // The other one already left the list when this one was asked, so a single removal restores
    // it.
    UnregisterExitCallback(&first);
}

// An extension already present is kept whatever it is and in its own letter case; just a bare name
// gets ".CUI".
TEST(CUILayoutFiles, AnExtensionIsAddedOnlyWhenTheNameHasNone)
{
    struct Case {
        const char* chosen;
        const char* saved;
    } cases[] = {
        {"c:\\ui\\mine", "c:\\ui\\mine.CUI"},
        {"c:\\ui\\mine.cui", "c:\\ui\\mine.cui"},
        {"c:\\ui\\mine.layout", "c:\\ui\\mine.layout"},
        // A dot in a folder name is not an extension.
        {"c:\\ui.d\\mine", "c:\\ui.d\\mine.CUI"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.saved, WithLayoutExtension(c.chosen)) << c.chosen;
}

TEST_F(MainWindowOps, SaveLayoutAsWritesTheChosenFileWithTheExtension)
{
    // Chosen without an extension, so the name the frame manager ends up with shows that one was
    // added.
    const std::string chosen = lumotest::Narrow(m_dir.File(L"mine"));
    ModalAnswer answer;
    // A result of 1 accepts the file dialog with the text below; 0, used further down, cancels it.
    answer.result = 1;
    answer.text = lumotest::Widen(chosen);
    Modal::QueueAnswer(answer);
    SaveCUILayoutAs();
    const std::vector<ModalQuestion> asked = Modal::TakeTranscript();
    ASSERT_EQ(1u, asked.size());
    EXPECT_EQ(ModalKind::SaveFile, asked[0].kind);
    EXPECT_EQ(chosen + ".CUI", GetCUIFrameMgr()->GetConfigFile());

    // Cancelled: nothing changes.
    ModalAnswer cancel;
    cancel.result = 0;
    Modal::QueueAnswer(cancel);
    SaveCUILayoutAs();
    // Discards the cancelled dialog's entry so that it does not turn up in the transcript of a
    // later test.
    Modal::TakeTranscript();
    EXPECT_EQ(chosen + ".CUI", GetCUIFrameMgr()->GetConfigFile());
}

TEST_F(MainWindowOps, LoadingALayoutByNameNeedsTheFileInTheLayoutFolder)
{
    ICUIFrameMgr* frames = GetCUIFrameMgr();
    // Copied into a string, so the comparison does not depend on a pointer into the manager that
    // the load could change.
    const std::string before = frames->GetConfigFile();
    const std::string folder = lumotest::Narrow(m_dir.Path());
    // A missing file has to leave the current layout name as it was, not just answer FALSE.
    EXPECT_FALSE(LoadCUILayoutFile("missing.cui"));
    EXPECT_EQ(before, frames->GetConfigFile());
    // No file is written; the double merely answers that this full path exists. The bare name
    // passed below must therefore be joined to the folder before it is looked up.
    m_neighbours.existingFiles = {folder + "\\mine.cui"};
    EXPECT_TRUE(LoadCUILayoutFile("mine.cui"));
    EXPECT_EQ(folder + "\\mine.cui", frames->GetConfigFile());
}

// Goes through the three outcomes in order: no copy, a No and a Yes. The layout changes in the
// last of them alone.
TEST_F(MainWindowOps, RevertLoadsTheStartupCopyAndKeepsTheStartupLayoutName)
{
    ICUIFrameMgr* frames = GetCUIFrameMgr();
    const std::string startup = frames->GetConfigFile();
    const std::string copy = StartupLayoutCopyPath();
    EXPECT_EQ(lumotest::Narrow(m_dir.File(lumotest::Widen(Text(20980)))), copy);
    // Both names are remembered, since reverting reads from the copy but must show the start-up
    // name again.
    RememberStartupLayout(startup.c_str(), copy.c_str());
    // A name that differs from both makes it visible whether a revert took place.
    frames->SetConfigFile("elsewhere.cui");

    // Without the copy nothing is asked and the live layout stays.
    RevertToStartupUILayout();
    EXPECT_STREQ("elsewhere.cui", frames->GetConfigFile());
    EXPECT_TRUE(Modal::TakeTranscript().empty());

    m_neighbours.existingFiles = {copy};
    Modal::QueueAnswer(IDNO);
    RevertToStartupUILayout();
    EXPECT_STREQ("elsewhere.cui", frames->GetConfigFile());
    Modal::QueueAnswer(IDYES);
    RevertToStartupUILayout();
    // The name is the start-up one and not that of the copy, so the copy does not become the live
    // layout file.
    EXPECT_EQ(startup, frames->GetConfigFile());
    const std::vector<ModalQuestion> asked = Modal::TakeTranscript();
    // Two questions, one for the No and one for the Yes; the revert without a copy added none.
    ASSERT_EQ(2u, asked.size());
    EXPECT_EQ(lumotest::Widen(Text(21037)), asked[0].text);
}

// What the media seam recorded.
struct MediaRecord {
    std::vector<std::string> calls;
    int starting = -1; // the way that starts: 0 shell, 1 and 2 the players
    // 259 is what Windows reports as the exit code of a process that is still running
    // (STILL_ACTIVE), so by default the player counts as alive.
    DWORD exitCode = 259;
};
// The functions in the table below are plain function pointers and cannot capture a test's record,
// so they reach it through this pointer. It must be set before any of them is called.
MediaRecord* s_media = nullptr;
// A made-up value that belongs to no process. It must be closed through the recording calls, so
// tests call CloseMediaProcess before they take those calls away.
HANDLE const kProcess = reinterpret_cast<HANDLE>(static_cast<INT_PTR>(0x1234));

// Filled by position: start through the shell, run a command line, read the exit code, terminate,
// wait, close. The order must stay that of the members of MediaProcessCalls.
const MediaProcessCalls kRecordingMedia = {
    [](SHELLEXECUTEINFOA* info) -> BOOL {
        // A shell call that may show the system's own error box says so.
        const char* box = info->fMask & SEE_MASK_FLAG_NO_UI ? "" : " (with the system's box)";
        s_media->calls.push_back(std::string("shell ") + info->lpVerb + " " + info->lpFile + box);
        // The attempt is logged before it can fail, so failed ways count as tries too.
        if (s_media->starting != 0)
            return FALSE;
        info->hProcess = kProcess;
        return TRUE;
    },
    [](char* commandLine, PROCESS_INFORMATION* process) -> BOOL {
        s_media->calls.push_back(std::string("run ") + commandLine);
        // Works out the player from the length of the log. The shell attempt is entry 1, so the
        // first run makes the size 2 and is way 1, and the next makes it 3 and is way 2. This
        // needs an empty log and a shell attempt at the start.
        const int way = s_media->calls.size() == 2 ? 1 : 2;
        if (s_media->starting != way)
            return FALSE;
        process->hProcess = kProcess;
        // There is no thread handle, and the log must hold nothing but the tries when playing
        // returns.
        process->hThread = nullptr;
        return TRUE;
    },
    [](HANDLE, DWORD* code) -> BOOL {
        *code = s_media->exitCode;
        return TRUE;
    },
    [](HANDLE) -> BOOL {
        s_media->calls.push_back("terminate");
        return TRUE;
    },
    [](HANDLE, DWORD) -> DWORD { return WAIT_OBJECT_0; },
    [](HANDLE) -> BOOL {
        s_media->calls.push_back("close");
        return TRUE;
    },
};

TEST(MediaPlayback, TheFirstWayThatStartsWinsAndNoneGivesFalse)
{
    struct Case {
        int starting;
        BOOL expected;
        // Way 0 takes one try, way 1 two and way 2 three; with -1 all three are tried and fail.
        size_t tries;
    } cases[] = {{0, TRUE, 1}, {1, TRUE, 2}, {2, TRUE, 3}, {-1, FALSE, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.starting);
        MediaRecord record;
        record.starting = c.starting;
        s_media = &record;
        SetMediaProcessCalls(&kRecordingMedia);
        EXPECT_EQ(c.expected, PlayMediaFile("c:\\previews\\take 1.avi"));
        ASSERT_EQ(c.tries, record.calls.size());
        EXPECT_EQ("shell play c:\\previews\\take 1.avi", record.calls[0]);
        if (c.tries > 1) {
            // The path holds a space, so it has to be quoted to reach the player as one argument.
            EXPECT_EQ("run mplay32.exe \"c:\\previews\\take 1.avi\"", record.calls[1]);
        }
        if (c.tries > 2) {
            EXPECT_EQ("run mplayer.exe \"c:\\previews\\take 1.avi\"", record.calls[2]);
        }
        EXPECT_EQ(c.expected ? kProcess : nullptr, GetMediaProcess());
        // Has to come before the recording calls are removed and the record goes out of scope,
        // since closing still uses both.
        CloseMediaProcess();
        SetMediaProcessCalls(nullptr);
        s_media = nullptr;
    }
}

TEST(MediaPlayback, AProcessThatEndedIsOnlyForgotten)
{
    // 259 is a running process, which is terminated and then closed; 0 is one that has ended,
    // which is just closed.
    for (DWORD exitCode : {DWORD(259), DWORD(0)}) {
        MediaRecord record;
        record.starting = 0;
        record.exitCode = exitCode;
        s_media = &record;
        SetMediaProcessCalls(&kRecordingMedia);
        ASSERT_TRUE(PlayMediaFile("a.avi"));
        // Drops the start's entries, so the comparison sees what closing did and nothing else.
        record.calls.clear();
        CloseMediaProcess();
        EXPECT_EQ(exitCode == 259 ? (std::vector<std::string>{"terminate", "close"})
                                  : (std::vector<std::string>{"close"}),
                  record.calls);
        EXPECT_EQ(nullptr, GetMediaProcess());
        SetMediaProcessCalls(nullptr);
        s_media = nullptr;
    }
}

// A camera object that keeps what the match sets.
class TestCamera : public CameraObject {
  public:
    Class_ID ClassID() override { return Class_ID(0x7E570010, 0); }
    void SetFOV(TimeValue, float value) override { fov = value; }
    void SetTDist(TimeValue, float value) override { tdist = value; }
    float fov = 0.0f;
    float tdist = 0.0f;
};

// Derives from the camera class and differs in the class ids it answers, so the check has to go by
// the super class id and not by the C++ type.
class NotACamera : public CameraObject {
  public:
    Class_ID ClassID() override { return Class_ID(0x7E570011, 0); }
    SClass_ID SuperClassID() override { return GEOMOBJECT_CLASS_ID; }
};

// A node that answers its object and keeps the transform it is given.
class ObjectNode : public INode {
  public:
    // The object stays with the test, so several nodes can share one. Null is accepted for a node
    // that merely serves as a target.
    explicit ObjectNode(Object* object) : m_state(object) {}
    const ObjectState& EvalWorldStateAt(TimeValue, BOOL) override { return m_state; }
    void SetNodeTransform(TimeValue, const Matrix3& value) override
    {
        tm = value;
        // Shows that a transform was set at all, which the matrix alone could not when the value
        // equals its starting one.
        ++sets;
    }
    // Null makes the node's camera a free one; a node here makes it a target camera.
    INode* GetLookatTarget() override { return target; }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }
    Matrix3 tm;
    int sets = 0;
    INode* target = nullptr;

  private:
    ObjectState m_state;
};

// Each row breaks one condition at a time. The row without a viewport still has perspective 1, for
// instance, so it is the missing viewport that decides.
TEST_F(MainWindowOps, CameraMatchNeedsAPerspectiveViewAndOneOrTwoCameras)
{
    TestCamera camera;
    NotACamera geometry;
    // Two nodes share one camera object, so what is counted is the selected nodes.
    ObjectNode cameraNode(&camera), otherCamera(&camera), geometryNode(&geometry);
    Viewport vp;
    vp.perspective = 1;
    struct Case {
        const char* name;
        bool viewport;
        int perspective;
        std::vector<INode*> selected;
        BOOL expected;
    } cases[] = {
        {"no viewport", false, 1, {&cameraNode}, FALSE},
        {"orthographic", true, 0, {&cameraNode}, FALSE},
        {"nothing selected", true, 1, {}, FALSE},
        {"one camera", true, 1, {&cameraNode}, TRUE},
        {"two cameras", true, 1, {&cameraNode, &otherCamera}, TRUE},
        {"three cameras", true, 1, {&cameraNode, &otherCamera, &cameraNode}, FALSE},
        {"a camera and something else", true, 1, {&cameraNode, &geometryNode}, FALSE},
    };
    for (const Case& c : cases) {
        vp.perspective = c.perspective;
        m_neighbours.viewports = c.viewport ? std::vector<Viewport*>{&vp} : std::vector<Viewport*>{};
        m_neighbours.selected = c.selected;
        EXPECT_EQ(c.expected, CanMatchCameraToView()) << c.name;
    }
}

TEST_F(MainWindowOps, TheMatchedCameraTakesTheViewAndItsTargetTheFocalPoint)
{
    Viewport vp;
    vp.perspective = 1;
    // The view moves the world by -100 along z, so its inverse puts the camera at z = 100.
    vp.worldToView.SetTrans(Point3(0.0f, 0.0f, -100.0f));
    m_neighbours.viewports = {&vp};
    m_neighbours.viewportFOV = 0.5f;
    m_neighbours.focalDistance = 80.0f;

    // A free camera: its target distance becomes the focal distance.
    TestCamera free;
    ObjectNode freeNode(&free);
    m_neighbours.selected = {&freeNode};
    MatchCameraToView();
    EXPECT_FLOAT_EQ(0.5f, free.fov);
    EXPECT_FLOAT_EQ(80.0f, free.tdist);
    EXPECT_FLOAT_EQ(100.0f, freeNode.tm.GetTrans().z);
    // The match must not leave an undo hold open behind it.
    EXPECT_FALSE(theHold.Holding());

    // A target camera: the target moves to the focal point instead.
    TestCamera aimed;
    ObjectNode aimedNode(&aimed), targetNode(nullptr);
    aimedNode.target = &targetNode;
    m_neighbours.selected = {&aimedNode};
    MatchCameraToView();
    // Still the starting 0: with a target node the focal distance goes into the target's position
    // and not into the camera.
    EXPECT_FLOAT_EQ(0.0f, aimed.tdist);
    EXPECT_FLOAT_EQ(100.0f, aimedNode.tm.GetTrans().z);
    EXPECT_EQ(1, targetNode.sets);
    // The camera at z = 100 looks down the negative z axis, so a focal distance of 80 puts the
    // target at 100 - 80 = 20.
    EXPECT_FLOAT_EQ(20.0f, targetNode.tm.GetTrans().z);
}

// The link works one way: raising the start wrap raises the turn wrap, but lowering it leaves the
// turn wrap at 1 until that is cleared by itself.
TEST(PlaybackWrapFlags, StartWrapAlsoSetsTurnWrap)
{
    SetPlaybackStartWrap(1);
    EXPECT_EQ(1, GetPlaybackStartWrap());
    EXPECT_EQ(1, GetPlaybackTurnWrap());
    SetPlaybackStartWrap(0);
    EXPECT_EQ(0, GetPlaybackStartWrap());
    EXPECT_EQ(1, GetPlaybackTurnWrap());
    ClearPlaybackTurnWrap();
    EXPECT_EQ(0, GetPlaybackTurnWrap());
}

#if defined(__i386__)
using ProgramNumCandidates = int(__attribute__((thiscall)) *)(const Osnap*);
#else
using ProgramNumCandidates = int (*)(const Osnap*);
#endif

TEST(ProgramExports, TheUndoLockAndTheSnapCountAreExportedByTheProgram)
{
    // The flag maps the program without loading its imports or running its entry point, so just
    // code that needs neither can be called in it.
    HMODULE program =
        LoadLibraryExW((lumotest::BinDir() + L"\\Lumo.exe").c_str(), nullptr, DONT_RESOLVE_DLL_REFERENCES);
    ASSERT_TRUE(program != nullptr);
    // The names are the mangled C++ ones, so a changed parameter list would change the export and
    // fail here.
    for (const char* name : {"_Z15DisableUndoMenuv", "_Z14EnableUndoMenuv"})
        EXPECT_TRUE(GetProcAddress(program, name) != nullptr) << name;

    // The program's own copy answers a snap's candidate count.
    auto numCandidates = reinterpret_cast<ProgramNumCandidates>(
        reinterpret_cast<void*>(GetProcAddress(program, "_ZNK5Osnap13NumCandidatesEv")));
    ASSERT_TRUE(numCandidates != nullptr);
    Osnap snap;
    // The snap is created by the test and read by the program's code, so both must agree on its
    // layout: 0 when new, 2 after two candidates.
    EXPECT_EQ(0, numCandidates(&snap));
    snap.AddCandidate(Point3(1.0f, 2.0f, 3.0f));
    snap.AddCandidate(Point3(4.0f, 5.0f, 6.0f));
    EXPECT_EQ(2, numCandidates(&snap));
    // The function pointer leads into this module and must not be used after this.
    FreeLibrary(program);
}

} // namespace
