// The slot preview: dialog 268's range, spinners and size texts; the job's
// frames, writes and progress; the cancel question; the movie when its
// compressor or every format is refused; scene redraw and auto-play.
#include "ZirodTestSupport.h"

#include <zirod/SlotPreview.h>

#include <services/neutral/NeutralAnimationServices.h>
#include <services/testing/FixedTimeModeServices.h>
#include <services/testing/RecordingStatusServices.h>
#include <services/neutral/NeutralAppShellServices.h>

#include <aidra/HelpSys.h>
#include <lexari/ResourceManager.h>
#include <modal/ModalQuestion.h>
#include <orvane/CoreInterface.h>
#include <orvane/Interface.h>
#include <orvane/TimeUnits.h>
#include <orvane/controls/ControlIds.h>
#include <orvane/controls/CustCtrl.h>

#include <testsupport/LumoTest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Runs the preview writer, the job around it and its range dialog against recording doubles, then
// compares what was done and in which order. Time, redraw, mode, log and main window entries share
// the one list owners.log, so their relative order can be checked. Movie writes and status calls
// are kept in movie and status. SetUp installs the doubles and TearDown removes them. Questions
// and the dialog take their answers from the Modal queue, so an answer must be queued before the
// call that asks for it.
constexpr int kFromSpin = 1172;
constexpr int kToSpin = 1173;
constexpr int kPercentSpin = 1181;
constexpr int kCustomRadio = 1170;
// The compressor tried first. When it is refused the writer tries kDib, and only when both are
// refused does it give up.
constexpr DWORD kCvid = mmioFOURCC('c', 'v', 'i', 'd');
constexpr DWORD kDib = mmioFOURCC('D', 'I', 'B', ' ');

// The animation range and the command modes pushed.
class PreviewInterface : public Interface {
  public:
    // Installs itself as the core interface for its whole lifetime and remembers the one it
    // replaced, which the destructor puts back.
    PreviewInterface() : m_previous(GetCOREInterface()) { SetCOREInterface(this); }
    ~PreviewInterface() { SetCOREInterface(m_previous); }
    // A copy's destructor would restore the previous interface while the original was still in
    // use.
    PreviewInterface(const PreviewInterface&) = delete;
    PreviewInterface& operator=(const PreviewInterface&) = delete;
    Interval GetAnimRange() override { return range; }
    // Writes through log without a check, so log must be set before a mode is pushed or popped.
    // SetUp points it at the owners' list.
    int PushStdCommandMode(int id) override
    {
        log->push_back("push mode " + std::to_string(id));
        return 1;
    }
    int PopCommandMode() override
    {
        log->push_back("pop mode");
        return 1;
    }
    BitmapInfo& GetRendFileBI() override { return *reinterpret_cast<BitmapInfo*>(m_info); }
    BitmapInfo& GetRendDeviceBI() override { return *reinterpret_cast<BitmapInfo*>(m_info); }

    Interval range;
    std::vector<std::string>* log = nullptr;

  private:
    Interface* m_previous;
    alignas(8) char m_info[8] = {};
};

// The time slider, the scene time and the shell as the job reaches them.
class PreviewOwners : public NeutralAnimationServices, public FixedTimeModeServices, public NeutralAppShellServices {
  public:
    // The scene time stands at frame 7, which lies off the start of the ranges used here, so "set
    // time 7" shows that the original time came back.
    PreviewOwners() : FixedTimeModeServices(7 * GetTicksPerFrame()) {}
    // Ticks are turned into whole frames to keep the entries readable. The snap suffix makes the
    // flag part of the comparison.
    void TimeSliderSetTime(TimeValue t, BOOL snap) override
    {
        log.push_back("time " + std::to_string(t / GetTicksPerFrame()) + (snap ? " snap" : ""));
    }
    // Logged with a different prefix from the slider's, so restoring the scene time cannot be
    // mistaken for stepping to a frame.
    void CmdSetTime(TimeValue t, int, int) override
    {
        log.push_back("set time " + std::to_string(t / GetTicksPerFrame()));
    }
    void DisableSceneRedraw() override { log.push_back("redraw off"); }
    void EnableSceneRedraw() override { log.push_back("redraw on"); }
    int GetAutoPlayPreviewPref() override { return autoPlay; }
    int SetMtlPreviewMode(int on) override
    {
        log.push_back("preview mode " + std::to_string(on));
        return on;
    }
    // Only mode 1 has a file; other modes get an empty name. lstrcpynA cuts the path to fit size
    // and always terminates it.
    void GetPreviewFileName(int mode, char* name, int size) override
    {
        lstrcpynA(name, mode == 1 ? previewFile.c_str() : "", size);
    }
    HWND GetAppMainWindow() override { return mainWindow; }
    // The "log " prefix lets a test count these entries and tell them from the calls that change
    // state.
    void AppLogEntry(DWORD, BOOL, const char*, const char* text) override { log.push_back(std::string("log ") + text); }

    std::vector<std::string> log;
    std::string previewFile;
    int autoPlay = 0;
    HWND mainWindow = nullptr;
};

// The movie file: which compressors it refuses and what was written.
class RecordingMovie : public ZirodPreviewMovie {
  public:
    // Records the handler before deciding, so opened lists refused attempts too, in the order they
    // were made. Rate and size are those of the last attempt.
    Opened Open(const char*, int fps, const BITMAPINFOHEADER& format, DWORD handler) override
    {
        opened.push_back(handler);
        rate = fps;
        width = format.biWidth;
        height = format.biHeight;
        for (DWORD refused : refuses)
            if (refused == handler)
                return Opened::kRefusedFormat;
        return Opened::kOpened;
    }
    // The index is stored even when the write is made to fail, so frames lists attempts and not
    // successes.
    bool WriteFrame(LONG index, const void*, LONG size) override
    {
        frames.push_back(index);
        frameBytes = size;
        return !failWrites;
    }
    void Close() override { ++closed; }

    std::vector<DWORD> refuses;
    std::vector<DWORD> opened;
    std::vector<LONG> frames;
    LONG frameBytes = 0;
    int rate = 0;
    int width = 0;
    int height = 0;
    int closed = 0;
    bool failWrites = false;
};

// The main window: the commands it is sent go into the owners' log.
std::vector<std::string>* s_mainLog = nullptr;

LRESULT CALLBACK PreviewMainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Messages also arrive while no log is attached, such as during creation or after a test, and
    // then get only the default handling. The two halves are joined again because the command is
    // wider than 16 bits: 105706 is 1 * 65536 + 40170.
    if (message == WM_COMMAND && s_mainLog)
        s_mainLog->push_back("command " + std::to_string(LOWORD(wParam) | (HIWORD(wParam) << 16)));
    return DefWindowProcA(window, message, wParam, lParam);
}

class ZirodSlotPreviewTest : public ZirodTest {
  protected:
    void SetUp() override
    {
        ZirodTest::SetUp();
        InitCustomControls(GetModuleHandleA(nullptr));
        // One object serves three service interfaces, and each call converts it to the base it
        // needs.
        InstallAnimationServices(&owners);
        InstallModeServices(&owners);
        InstallAppShellServices(&owners);
        core.log = &owners.log;
        owners.previewFile = lumotest::Narrow(m_temp.File(L"previews\\_medit.avi"));
        // Both ends count, so frames 0 to 30 make 31 frames.
        core.range = Interval(0, 30 * GetTicksPerFrame());
        ZirodSetPreviewMovie(&movie);
        // A small base size keeps the renders quick and the scaling easy to check: 100 % is 30 x
        // 20, 250 % is 75 x 50 and 400 % is 120 x 80.
        ZirodSetPreviewBaseSize(30, 20);
        // The settings outlive a test, so they are reset here and again in TearDown. The dialog
        // test relies on the range and rate being unset.
        ZirodGetPreviewSettings() = ZirodPreviewSettings();
        Modal::ClearAnswers();
        Modal::TakeTranscript();
    }
    // The services and the movie are members of this fixture, so the pointers handed out in SetUp
    // are withdrawn before the members are destroyed.
    void TearDown() override
    {
        Modal::ClearAnswers();
        ZirodGetPreviewSettings() = ZirodPreviewSettings();
        ZirodSetPreviewMovie(nullptr);
        InstallAppShellServices(nullptr);
        InstallModeServices(nullptr);
        InstallAnimationServices(nullptr);
        ZirodTest::TearDown();
    }
    std::vector<std::string> Times() const
    {
        std::vector<std::string> times;
        // rfind with position 0 tests only the start of the string. Both prefixes are needed
        // because "set time 7" does not begin with "time ".
        for (const std::string& entry : owners.log)
            if (entry.rfind("time ", 0) == 0 || entry.rfind("set time ", 0) == 0)
                times.push_back(entry);
        return times;
    }
    std::vector<std::string> Progress() const
    {
        std::vector<std::string> out;
        for (const std::string& entry : status.calls)
            if (entry.rfind("StatusProgressUpdate", 0) == 0)
                out.push_back(entry);
        return out;
    }
    static void Spin(HWND dialog, int spinner, int value)
    {
        if (ISpinnerControl* control = GetISpinner(GetDlgItem(dialog, spinner))) {
            control->SetValue(value, FALSE);
            ReleaseISpinner(control);
        }
        // The change message is sent by hand after the value is set, so the dialog has already
        // reacted, including any push of the other spinner, when Spin returns.
        SendMessageA(dialog, CC_SPINNER_CHANGE, MAKEWPARAM(spinner, 0), 0);
    }
    static int SpinValue(HWND dialog, int spinner)
    {
        ISpinnerControl* control = GetISpinner(GetDlgItem(dialog, spinner));
        // -1 stands for a missing control, as it is no frame the tests expect.
        const int value = control ? control->GetIVal() : -1;
        ReleaseISpinner(control);
        return value;
    }

    lumotest::TempDir m_temp;
    // Declared before core, whose log points into it, so it is destroyed after core.
    PreviewOwners owners;
    PreviewInterface core;
    RecordingStatusServices status;
    RecordingMovie movie;
};

TEST_F(ZirodSlotPreviewTest, EveryThirdFrameIsRenderedAndWrittenThreeTimesAndTheTimeComesBack)
{
    // Frames 0 to 10 in steps of 3 are rendered at 0, 3, 6 and 9. Each picture is written for the
    // frames it covers: 0 to 2, 3 to 5, 6 to 8, and then only 9 and 10 because the range ends
    // there. That makes 11 writes, not 12.
    ASSERT_EQ(1, WriteSlotPreviewAvi("x.avi", m_editor, 0, 10, 3, 15, 100));
    EXPECT_EQ((std::vector<std::string>{"time 0 snap", "time 3 snap", "time 6 snap", "time 9 snap", "set time 7"}),
              Times());
    EXPECT_EQ((std::vector<LONG>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}), movie.frames);
    // The percentage is taken over the distance from first to last frame: 3 of 10 gives 30,
    // whereas 3 of 11 frames would give 27.
    EXPECT_EQ((std::vector<std::string>{"StatusProgressUpdate(0,1,)", "StatusProgressUpdate(30,1,)",
                                        "StatusProgressUpdate(60,1,)", "StatusProgressUpdate(90,1,)"}),
              Progress());
    EXPECT_EQ((std::vector<DWORD>{kCvid}), movie.opened);
    EXPECT_EQ(15, movie.rate);
    EXPECT_EQ(30, movie.width);
    EXPECT_EQ(20, movie.height);
    // Four bytes a pixel: 4 * 30 * 20 = 2400.
    EXPECT_EQ(4 * 30 * 20, movie.frameBytes);
    EXPECT_EQ("push mode 300", owners.log.front());
    // Exactly one entry follows the pop. The mode is pushed before the first time change and taken
    // off again at the end of the run.
    EXPECT_EQ("pop mode", owners.log[owners.log.size() - 2]);

    // One frame: one write at 0 %; four times the size at 400 %.
    movie.frames.clear();
    status.calls.clear();
    // First and last frame are equal, so the distance that progress is divided by is 0. The writer
    // must still report 0 % and write its one frame.
    WriteSlotPreviewAvi("x.avi", m_editor, 5, 5, 1, 15, 400);
    EXPECT_EQ((std::vector<LONG>{0}), movie.frames);
    EXPECT_EQ((std::vector<std::string>{"StatusProgressUpdate(0,1,)"}), Progress());
    EXPECT_EQ(120, movie.width);
    EXPECT_EQ(80, movie.height);
}

TEST_F(ZirodSlotPreviewTest, NoToTheCancelQuestionGoesOnAndYesStopsButTheTimeStillComesBack)
{
    // The request is pending before the run starts, so the first check meets it. Only one answer
    // is queued: if No left the request set, the question would come up again on the next frame.
    status.cancel = TRUE;
    Modal::QueueAnswer(IDNO);
    WriteSlotPreviewAvi("x.avi", m_editor, 0, 4, 1, 15, 100);
    EXPECT_EQ(0u, Modal::PendingAnswers());
    EXPECT_FALSE(status.cancel) << "No clears the request";
    EXPECT_EQ(5u, movie.frames.size()) << "and the frames go on";

    movie.frames.clear();
    owners.log.clear();
    status.cancel = TRUE;
    Modal::QueueAnswer(IDYES);
    WriteSlotPreviewAvi("x.avi", m_editor, 0, 4, 1, 15, 100);
    // Frame 0 is rendered and written before the request is looked at, so Yes leaves one frame in
    // the movie and the slider does not move to frame 1.
    EXPECT_EQ((std::vector<LONG>{0}), movie.frames);
    EXPECT_EQ((std::vector<std::string>{"time 0 snap", "set time 7"}), Times());
    // Stopping early takes the same way out as a full run, so the pushed mode does not stay
    // behind.
    EXPECT_EQ("pop mode", owners.log[owners.log.size() - 2]);
    // Cleared so that the question in the next part can come only from the failed write.
    status.cancel = FALSE;

    // A failed write asks the same question.
    movie.frames.clear();
    movie.failWrites = true;
    Modal::TakeTranscript();
    Modal::QueueAnswer(IDYES);
    // With a step of 2 the picture of frame 0 is due at indices 0 and 1. The write at 0 fails and
    // Yes ends the run, so index 1 is missing from the list.
    WriteSlotPreviewAvi("x.avi", m_editor, 0, 4, 2, 15, 100);
    EXPECT_EQ((std::vector<LONG>{0}), movie.frames) << "the frame's second write is not tried";
    const std::vector<ModalQuestion> asked = Modal::TakeTranscript();
    ASSERT_EQ(1u, asked.size());
    EXPECT_EQ(L"Do you want to stop creating the preview?", asked[0].text);
}

TEST_F(ZirodSlotPreviewTest, ARefusedCompressorIsLoggedAndEveryFormatRefusedIsSaidOnce)
{
    movie.refuses = {kCvid};
    // A refusal of the first compressor is no failure: the answer is still 1 and all three frames
    // reach the second format.
    ASSERT_EQ(1, WriteSlotPreviewAvi("x.avi", m_editor, 0, 2, 1, 15, 100));
    EXPECT_EQ((std::vector<DWORD>{kCvid, kDib}), movie.opened);
    EXPECT_EQ(3u, movie.frames.size());
    EXPECT_EQ(1, std::count_if(owners.log.begin(), owners.log.end(),
                               [](const std::string& e) { return e.rfind("log ", 0) == 0; }));

    // Assigning a new object clears the records and flags but keeps the address, so the pointer
    // given to ZirodSetPreviewMovie in SetUp stays valid.
    movie = RecordingMovie();
    movie.refuses = {kCvid, kDib};
    owners.log.clear();
    Modal::TakeTranscript();
    Modal::QueueAnswer(IDOK);
    EXPECT_EQ(0, WriteSlotPreviewAvi("x.avi", m_editor, 0, 2, 1, 15, 100));
    const std::vector<ModalQuestion> asked = Modal::TakeTranscript();
    ASSERT_EQ(1u, asked.size());
    EXPECT_EQ(L"The preview's image format was refused: no preview was written.", asked[0].text);
    EXPECT_TRUE(movie.frames.empty());
    // The movie is opened before the mode is pushed or the time moved, so a refusal leaves nothing
    // to put back. Only the log entries about the refusals may appear.
    for (const std::string& entry : owners.log)
        EXPECT_TRUE(entry.rfind("log ", 0) == 0) << entry << ": neither the time nor the mode was touched";
}

TEST_F(ZirodSlotPreviewTest, TheJobRunsWithSceneRedrawOffAndPlaysInMaterialPreviewMode)
{
    WNDCLASSA cls = {};
    cls.lpfnWndProc = PreviewMainProc;
    cls.hInstance = GetModuleHandleA(nullptr);
    cls.lpszClassName = "ZirodPreviewMain";
    RegisterClassA(&cls);
    // Attached before the window exists and detached after it is destroyed, because the list
    // belongs to this fixture and the pointer does not.
    s_mainLog = &owners.log;
    owners.mainWindow =
        CreateWindowExA(0, cls.lpszClassName, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, cls.hInstance, nullptr);
    ZirodPreviewSettings& s = ZirodGetPreviewSettings();
    s.fromFrame = 0;
    s.toFrame = 1;
    s.fps = 15;
    // Both preferences run the same job. The second round also covers a preview folder that
    // already exists, since the first round made it.
    for (int autoPlay : {0, 1}) {
        SCOPED_TRACE(autoPlay);
        owners.autoPlay = autoPlay;
        owners.log.clear();
        status.calls.clear();
        ZirodSlotPreviewJob(m_editor);
        // Being first and last in the log, the two redraw entries enclose the rendering and, with
        // auto-play on, the playing too.
        EXPECT_EQ("redraw off", owners.log.front());
        EXPECT_EQ("redraw on", owners.log.back());
        EXPECT_EQ("StatusProgressEnd", status.calls.back());
        EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(m_temp.File(L"previews").c_str()))
            << "the first preview makes its folder";
        const auto mode = std::find(owners.log.begin(), owners.log.end(), "preview mode 1");
        // With auto-play off the search must reach the end, so the job may not touch the preview
        // mode at all.
        ASSERT_EQ(autoPlay == 1, mode != owners.log.end());
        if (autoPlay) {
            // Comparing everything from the mode entry to the end fixes the order: the play
            // command has to reach the main window while preview mode is on, and redraw comes back
            // only after the mode is off.
            EXPECT_EQ((std::vector<std::string>{"preview mode 1", "command 105706", "preview mode 0", "redraw on"}),
                      std::vector<std::string>(mode, owners.log.end()));
        }
    }
    DestroyWindow(owners.mainWindow);
    s_mainLog = nullptr;
}

TEST_F(ZirodSlotPreviewTest, TheDialogFillsAnUnsetRangePushesItsSpinnersAndSizesThePicture)
{
    // The controls exist only while the dialog is open, so the callback collects the values and
    // they are checked after it closes. A -1 left over means the value was not read.
    struct Seen {
        int from = -1, to = -1, toAfterFrom = -1, fromAfterTo = -1;
        UINT width = 0, height = 0;
        bool custom = false;
        DWORD_PTR help = 0;
    } seen;
    ModalAnswer answer;
    // The callback works on the live dialog in place of a ready answer, so it must close the
    // dialog itself, which it does with Cancel at the end.
    answer.drive = [&](HWND dialog) {
        seen.from = SpinValue(dialog, kFromSpin);
        seen.to = SpinValue(dialog, kToSpin);
        Spin(dialog, kFromSpin, 12);
        // The range keeps at least one frame between its ends, and the spinner being moved wins.
        // To set to 12 while From is 12 pushes From down to 11; From set to 20 while To is 12 then
        // pushes To up to 21.
        Spin(dialog, kToSpin, 12);
        seen.fromAfterTo = SpinValue(dialog, kFromSpin);
        Spin(dialog, kFromSpin, 20);
        seen.toAfterFrom = SpinValue(dialog, kToSpin);
        seen.custom = IsDlgButtonChecked(dialog, kCustomRadio) == BST_CHECKED;
        Spin(dialog, kPercentSpin, 250);
        // 250 % of 30 x 20 is shown as 75 x 50.
        seen.width = GetDlgItemInt(dialog, 1012, nullptr, FALSE);
        seen.height = GetDlgItemInt(dialog, 1013, nullptr, FALSE);
        // Drops earlier help calls so that the first one recorded belongs to the message below.
        getHelpSys()->clearRecordedCalls();
        SendMessageA(dialog, WM_SYSCOMMAND, SC_CONTEXTHELP, 0);
        const std::vector<HelpCall> asked = getHelpSys()->getRecordedCalls();
        seen.help = asked.empty() ? 0 : asked[0].data;
        SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    };
    Modal::QueueAnswer(answer);
    EXPECT_FALSE(ZirodMakeSlotPreview());
    EXPECT_EQ(0, seen.from) << "an unset range is the animation range";
    EXPECT_EQ(30, seen.to);
    EXPECT_EQ(11, seen.fromAfterTo);
    EXPECT_EQ(21, seen.toAfterFrom);
    EXPECT_TRUE(seen.custom) << "touching the range chooses it";
    EXPECT_EQ(75u, seen.width);
    EXPECT_EQ(50u, seen.height);
    EXPECT_EQ(9140u, seen.help) << "context help opens the dialog's topic";
    EXPECT_TRUE(status.calls.empty()) << "no job after Cancel";

    // OK on the active segment takes the animation range and starts the job.
    Modal::QueueAnswer(IDOK);
    // Choice 0 makes OK take the animation range in place of the numbers in the spinners.
    ZirodGetPreviewSettings().rangeChoice = 0;
    EXPECT_TRUE(ZirodMakeSlotPreview());
    EXPECT_EQ(0, ZirodGetPreviewSettings().fromFrame);
    EXPECT_EQ(30, ZirodGetPreviewSettings().toFrame);
    EXPECT_EQ(GetFrameRate(), ZirodGetPreviewSettings().fps) << "the scene's rate when unset";
    ASSERT_FALSE(status.calls.empty());
    EXPECT_EQ("StatusProgressStart(Creating Material Preview)", status.calls.front());
    // Frames 0 to 30 with both ends written, which shows that the job ran over the range filled in
    // by the dialog.
    EXPECT_EQ(31u, movie.frames.size());
}

} // namespace
