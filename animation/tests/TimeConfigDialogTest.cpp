// The Time Configuration and Re-scale Time dialogs, driven in-process
// through the modal seam over doubles that keep the settings as the modes
// do; their undo record and the table of legal frame rates.
#include <animation/AnimationSubsystem.h>
#include <animation/TimeConfig.h>

#include <scene/SceneServices.h>
#include <services/AnimationServices.h>

#include <modal/ModalQuestion.h>
#include <orvane/Hold.h>
#include <orvane/TimeUnits.h>
#include <orvane/controls/CustCtrl.h>

#include <baskel/CStr.h>

#include "TimeModesDouble.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using timetest::kFrame;
using timetest::TimeModes;

// The steps the hold accepted, with their names.
struct ConfigSteps {
    // Owns the steps: the sink only collects them, and the destructor deletes them once the test
    // is over.
    std::vector<HoldStep*> steps;
    std::vector<std::string> names;
    ~ConfigSteps()
    {
        for (HoldStep* step : steps)
            delete step;
    }
};

class TimeConfigTest : public testing::Test {
  protected:
    void SetUp() override
    {
        InitCustomControls(GetModuleHandleA(nullptr));
        InstallModeServices(&m_modes);
        InstallSceneServices(&m_views);
        InstallAnimationSubsystem();
        SetFrameRate(30);
        SetTimeDisplayMode(DISPTIME_FRAMES);
        // The double starts with its key step switches off; the tests start with all of them on
        // and turn off the ones they need.
        for (BOOL& on : m_modes.keySteps)
            on = TRUE;
        // The sink is a plain function with a context pointer, so the lambda captures nothing and
        // reaches m_steps through the context. Steps and names are pushed together and share an
        // index; a null name is kept as an empty string.
        theHold.SetStepSink(
            [](HoldStep* step, const char* name, void* context) {
                auto* steps = static_cast<ConfigSteps*>(context);
                steps->steps.push_back(step);
                steps->names.push_back(name ? name : "");
            },
            &m_steps);
    }
    void TearDown() override
    {
        // The sink goes first, because it points into this fixture. Answers and transcript are
        // global too, and are emptied so that an unused answer cannot drive a dialog of the next
        // test.
        theHold.SetStepSink(nullptr, nullptr);
        Modal::ClearAnswers();
        Modal::TakeTranscript();
        ShutdownAnimationSubsystem();
        InstallSceneServices(nullptr);
        InstallModeServices(nullptr);
        SetFrameRate(30);
        SetTimeDisplayMode(DISPTIME_FRAMES);
    }

    // Opens Time Configuration; `drive` works the dialog, which then ends
    // with `finish` (IDOK or IDCANCEL).  Answers the dialog's result.
    INT_PTR Configure(const std::function<void(HWND)>& drive, int finish = IDOK)
    {
        // The answer has to be queued before the dialog opens, since ShowTimeConfiguration returns
        // only when the dialog has ended. The drive function thus runs inside that call, and a
        // test reads its captured results afterwards.
        ModalAnswer answer;
        answer.drive = [drive, finish](HWND dialog) {
            drive(dialog);
            SendMessageA(dialog, WM_COMMAND, finish, 0);
        };
        Modal::QueueAnswer(answer);
        return ShowTimeConfiguration(nullptr);
    }

    static void Click(HWND dialog, int id) { SendMessageA(GetDlgItem(dialog, id), BM_CLICK, 0, 0); }
    // Passing TRUE makes the spinner notify the dialog, so the dialog reacts as it does to a
    // user's change. The value is in the spinner's own unit: ticks for the time fields, a table
    // index for the frame rate.
    static void Spin(HWND dialog, int id, int value)
    {
        ISpinnerControl* spinner = GetISpinner(GetDlgItem(dialog, id));
        ASSERT_NE(nullptr, spinner) << id;
        spinner->SetValue(value, TRUE);
    }
    // Gives -1 for a missing spinner, so that a comparison fails instead of the test crashing.
    static int SpinnerValue(HWND dialog, int id)
    {
        ISpinnerControl* spinner = GetISpinner(GetDlgItem(dialog, id));
        return spinner ? spinner->GetIVal() : -1;
    }
    static bool Checked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }
    static bool Enabled(HWND dialog, int id) { return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE; }

    TimeModes m_modes;
    SceneServices m_views;
    ConfigSteps m_steps;
};

TEST(LegalFrameRates, TheTableHoldsTheDistinctRatesInRisingOrder)
{
    const std::vector<int>& table = LegalFrameRateTable();
    ASSERT_FALSE(table.empty());
    EXPECT_EQ(1, table.front());
    EXPECT_EQ(4800, table.back());
    // The search looks for a neighbour pair whose left value is greater than or equal to the right
    // one. Finding none proves that the table rises strictly, which also rules out duplicates.
    EXPECT_TRUE(std::adjacent_find(table.begin(), table.end(), std::greater_equal<int>()) == table.end());
    for (int rate : {24, 25, 30})
        EXPECT_EQ(rate, table[static_cast<size_t>(LegalFrameRateIndex(rate))]) << rate;
    // A rate outside the table gives index 0, which is also the index of rate 1, so the index
    // alone does not tell the two apart.
    EXPECT_EQ(0, LegalFrameRateIndex(7));
}

TEST_F(TimeConfigTest, TheDialogHoldsEveryControlAndOpensOnTheSettings)
{
    m_modes.start = 10 * kFrame;
    m_modes.end = 90 * kFrame;
    m_modes.time = 20 * kFrame;
    m_modes.keySteps[0] = FALSE;
    m_modes.keySteps[2] = FALSE;
    // Missing controls are collected and compared after the dialog has ended, so one failure lists
    // them all.
    std::vector<int> missing;
    EXPECT_EQ(0,
              Configure(
                  [&](HWND dialog) {
                      for (int id : {1228, 1229, 1230, 1231, 1232, 1233, 1234, 1235, 1236, 1237, 1238, 1239, 1240, 1241,
                                     1242, 1243, 1244, 1245, 1246, 1247, 1248, 1249, 1251, 1000, 1001, 1005, 1006, 1007,
                                     1631, 1632, 1633, 1669, 1015, 1002, 1003, 1004, 1253, 1261, 1,    2}) {
                          if (!GetDlgItem(dialog, id))
                              missing.push_back(id);
                      }
                      EXPECT_TRUE(Checked(dialog, 1228));
                      EXPECT_FALSE(Enabled(dialog, 1236));
                      EXPECT_EQ(LegalFrameRateIndex(30), SpinnerValue(dialog, 1236));
                      EXPECT_TRUE(Checked(dialog, 1232));
                      EXPECT_EQ(10 * kFrame, SpinnerValue(dialog, 1239));
                      EXPECT_EQ(90 * kFrame, SpinnerValue(dialog, 1241));
                      // Length is end minus start, 90 - 10 = 80 frames. The frame count includes
                      // both ends and is one more, 81.
                      EXPECT_EQ(80 * kFrame, SpinnerValue(dialog, 1243));
                      EXPECT_EQ(81 * kFrame, SpinnerValue(dialog, 1248));
                      EXPECT_EQ(20 * kFrame, SpinnerValue(dialog, 1245));
                      // Real time on: speeds enabled, direction and loop not.
                      EXPECT_TRUE(Checked(dialog, 1005));
                      EXPECT_TRUE(Enabled(dialog, 1000));
                      EXPECT_FALSE(Enabled(dialog, 1631));
                      EXPECT_FALSE(Enabled(dialog, 1251));
                      // Turning real time off swaps the two groups: the speeds are disabled and
                      // the direction buttons enabled.
                      Click(dialog, 1246);
                      EXPECT_FALSE(Enabled(dialog, 1000));
                      EXPECT_TRUE(Enabled(dialog, 1632));
                      // Neither Use TrackBar nor Use Current Transform: all enabled.
                      EXPECT_TRUE(Enabled(dialog, 1015));
                      EXPECT_TRUE(Enabled(dialog, 1003));
                      Click(dialog, 1002);
                      EXPECT_FALSE(Enabled(dialog, 1003));
                      EXPECT_TRUE(Enabled(dialog, 1015));
                      Click(dialog, 1669);
                      EXPECT_FALSE(Enabled(dialog, 1015));
                      EXPECT_FALSE(Enabled(dialog, 1002));
                  },
                  IDCANCEL));
    EXPECT_EQ(std::vector<int>{}, missing);
    const std::vector<ModalQuestion> asked = Modal::TakeTranscript();
    ASSERT_EQ(1u, asked.size());
    EXPECT_EQ(L"#216", asked[0].text);
}

// Range fields repair what would leave the range empty or reversed, and
// the range follows at once.
TEST_F(TimeConfigTest, RangeFieldsRepairTheRangeAndApplyIt)
{
    // Each case changes one spinner of a range that starts as 0 to 16000 ticks, frames 0 to 100,
    // and lists the four values the dialog must then show. The repaired range is one frame long,
    // so its count is 2.
    struct Case {
        const char* what;
        int spinner;
        int value;
        TimeValue start, end, length, count;
    } cases[] = {
        {"Start = End", 1239, 100 * kFrame, 100 * kFrame, 101 * kFrame, kFrame, 2 * kFrame},
        {"End = Start", 1241, 0, -kFrame, 0, kFrame, 2 * kFrame},
        {"Start past the end", 1239, 120 * kFrame, 120 * kFrame, 121 * kFrame, kFrame, 2 * kFrame},
        {"Frame Count 1", 1248, kFrame, 0, kFrame, kFrame, 2 * kFrame},
        {"Length 0", 1243, 0, 0, kFrame, kFrame, 2 * kFrame},
        {"Length 50", 1243, 50 * kFrame, 0, 50 * kFrame, 50 * kFrame, 51 * kFrame},
    };
    for (const Case& c : cases) {
        // A fresh double for each case, so that no case starts from the range the one before it
        // left.
        TimeModes modes;
        InstallModeServices(&modes);
        std::vector<int> shown;
        Configure([&](HWND dialog) {
            Spin(dialog, c.spinner, c.value);
            shown = {SpinnerValue(dialog, 1239), SpinnerValue(dialog, 1241), SpinnerValue(dialog, 1243),
                     SpinnerValue(dialog, 1248)};
        });
        EXPECT_EQ((std::vector<int>{c.start, c.end, c.length, c.count}), shown) << c.what;
        // The double's setters clamp, so these also check the order of the calls. For "Start =
        // End", setting the start to 16000 while the end is still 16000 would store 15999; the end
        // has to move to 16160 first. For "End = Start" the start has to move to -160 before the
        // end becomes 0.
        EXPECT_EQ(c.start, modes.start) << c.what;
        EXPECT_EQ(c.end, modes.end) << c.what;
    }
    // The last case's double is gone by now, so the fixture's own has to be installed again before
    // anything else asks for the modes.
    InstallModeServices(&m_modes);
}

TEST_F(TimeConfigTest, ARateChangeInFramesSnapsTheRangeAndTimeToFrames)
{
    // At 30 frames a second a frame is 160 ticks, at 25 it is 192. The end of 16000 ticks is 83.3
    // new frames and becomes 83 x 192 = 15936; the time of 1000 is 5.2 frames and becomes 5 x 192
    // = 960.
    m_modes.end = 16000;
    m_modes.time = 1000;
    int endShown = 0;
    Configure([&](HWND dialog) {
        Click(dialog, 1229);
        endShown = SpinnerValue(dialog, 1241);
        EXPECT_TRUE(Checked(dialog, 1229));
        EXPECT_EQ(LegalFrameRateIndex(25), SpinnerValue(dialog, 1236));
    });
    EXPECT_EQ(25, GetFrameRate());
    EXPECT_EQ(15936, m_modes.end);
    EXPECT_EQ(15936, endShown);
    EXPECT_EQ(960, m_modes.time);

    // Custom: a typed rate goes through the legal rates.
    Configure([&](HWND dialog) {
        Click(dialog, 1231);
        EXPECT_TRUE(Enabled(dialog, 1237));
        // Setting the text does not by itself enter it, so the message for the Enter key follows.
        // 7 is not in the table of legal rates, and the dialog settles on 6.
        GetICustEdit(GetDlgItem(dialog, 1237))->SetText(7);
        SendMessageA(dialog, CC_EDIT_ENTER, 1237, reinterpret_cast<LPARAM>(GetDlgItem(dialog, 1237)));
        EXPECT_EQ(LegalFrameRateIndex(6), SpinnerValue(dialog, 1236));
    });
    EXPECT_EQ(6, GetFrameRate());
}

TEST_F(TimeConfigTest, OkLeavesOneUndoStepForWhatItChangedExceptDirectionAndSpeed)
{
    Configure([&](HWND dialog) {
        // The first run changes only speed and direction, which the undo record leaves out, so OK
        // must add no step. The direction command is sent to the dialog itself and so does not
        // depend on the button being enabled while real time is on.
        Click(dialog, 1006);
        SendMessageA(dialog, WM_COMMAND, 1633, 0);
    });
    EXPECT_EQ(2, m_modes.direction);
    EXPECT_EQ(2, m_modes.speed);
    EXPECT_TRUE(m_steps.names.empty());

    Configure([&](HWND dialog) {
        // Real time is switched off first, because the loop box 1251 is disabled while it is on.
        Click(dialog, 1246);
        Click(dialog, 1251);
        Click(dialog, 1233);
        Spin(dialog, 1241, 50 * kFrame);
    });
    EXPECT_FALSE(m_modes.loop);
    EXPECT_FALSE(m_modes.realTime);
    EXPECT_EQ(DISPTIME_SMPTE, GetTimeDisplayMode());
    ASSERT_EQ(std::vector<std::string>{kTimeParamUndoName}, m_steps.names);

    // The end goes back from 8000 to 16000 ticks, while the direction stays at the 2 set by the
    // first run, since no step holds it.
    m_steps.steps[0]->Undo();
    EXPECT_TRUE(m_modes.loop);
    EXPECT_TRUE(m_modes.realTime);
    EXPECT_EQ(DISPTIME_FRAMES, GetTimeDisplayMode());
    EXPECT_EQ(16000, m_modes.end);
    EXPECT_EQ(2, m_modes.direction);
    m_steps.steps[0]->Redo();
    EXPECT_FALSE(m_modes.loop);
    EXPECT_EQ(DISPTIME_SMPTE, GetTimeDisplayMode());
    EXPECT_EQ(50 * kFrame, m_modes.end);
}

TEST_F(TimeConfigTest, CancelPutsTheRateRangeAndTimeBack)
{
    m_modes.time = 30 * kFrame;
    EXPECT_EQ(0, Configure(
                     [&](HWND dialog) {
                         // The dialog applies its edits at once, so Cancel has to restore values
                         // that the modes have already taken. The new start, frame 200, lies past
                         // the old end at frame 100, so both ends of the range have moved by then.
                         Click(dialog, 1230);
                         Spin(dialog, 1239, 200 * kFrame);
                         Spin(dialog, 1245, 201 * kFrame);
                     },
                     IDCANCEL));
    EXPECT_EQ(30, GetFrameRate());
    EXPECT_EQ(0, m_modes.start);
    EXPECT_EQ(16000, m_modes.end);
    EXPECT_EQ(30 * kFrame, m_modes.time);
    EXPECT_TRUE(m_steps.names.empty());
}

TEST_F(TimeConfigTest, ACancelledSpinnerDragPutsTheRangeBack)
{
    Configure([&](HWND dialog) {
        HWND end = GetDlgItem(dialog, 1241);
        // The button messages bracket the change as a mouse drag does. The 0 in the high word of
        // the second one marks the drag as cancelled: the 40 frames applied meanwhile must go, and
        // the end and the count return to 100 and 101.
        SendMessageA(dialog, CC_SPINNER_BUTTONDOWN, MAKEWPARAM(1241, 0), reinterpret_cast<LPARAM>(end));
        Spin(dialog, 1241, 40 * kFrame);
        EXPECT_EQ(40 * kFrame, m_modes.end);
        SendMessageA(dialog, CC_SPINNER_BUTTONUP, MAKEWPARAM(1241, 0), reinterpret_cast<LPARAM>(end));
        EXPECT_EQ(100 * kFrame, SpinnerValue(dialog, 1241));
        EXPECT_EQ(101 * kFrame, SpinnerValue(dialog, 1248));
    });
    EXPECT_EQ(16000, m_modes.end);
}

TEST_F(TimeConfigTest, RescaleTimeWithAnEndNotAfterTheStartUsesOneTick)
{
    // This answer is queued from inside the outer dialog's drive, just before the click on 1261,
    // so the nested dialog takes it. Both dialogs use the ids 1239 and 1241; the dialog handle
    // decides which spinner is meant.
    ModalAnswer rescale;
    std::string current;
    rescale.drive = [&](HWND dialog) {
        char text[32] = {};
        GetDlgItemTextA(dialog, 1263, text, sizeof text);
        current = text;
        Spin(dialog, 1239, 40 * kFrame);
        // An end on the start, as the dialog itself never leaves it.
        GetISpinner(GetDlgItem(dialog, 1241))->SetValue(40 * kFrame, FALSE);
        SendMessageA(dialog, WM_COMMAND, IDOK, 0);
    };
    int startShown = 0;
    int endShown = 0;
    Configure([&](HWND dialog) {
        Modal::QueueAnswer(rescale);
        Click(dialog, 1261);
        startShown = SpinnerValue(dialog, 1239);
        endShown = SpinnerValue(dialog, 1241);
    });
    EXPECT_EQ("100", current);
    EXPECT_EQ(40 * kFrame, m_modes.start);
    EXPECT_EQ(40 * kFrame + 1, m_modes.end);
    EXPECT_EQ(40 * kFrame, startShown);
    EXPECT_EQ(40 * kFrame + 1, endShown);
    // The rescaling and the outer OK together leave a single step, and undoing it brings back the
    // whole old range.
    ASSERT_EQ(1u, m_steps.steps.size());
    m_steps.steps[0]->Undo();
    EXPECT_EQ(0, m_modes.start);
    EXPECT_EQ(16000, m_modes.end);
}

TEST_F(TimeConfigTest, TheRecordComparesSwitchesAsBooleansAndRestoresAMovedRangeWhole)
{
    TimeParamRestore record;
    // Capture answers true until the bit is set and false after that, so a later capture of the
    // same setting does not replace the first old value.
    EXPECT_TRUE(record.Capture(kTimeParamStart));
    record.SetBit(kTimeParamStart);
    EXPECT_FALSE(record.Capture(kTimeParamStart));
    record.Capture(kTimeParamEnd);
    record.SetBit(kTimeParamEnd);
    record.Capture(kTimeParamLoop);
    record.SetBit(kTimeParamLoop);
    // The fields are written directly, past the clamping setters. Loop is left as it was, so
    // Finish has to drop its bit and keep the one for the start.
    m_modes.end = 300 * kFrame;
    m_modes.start = 200 * kFrame;
    record.Finish(false);
    EXPECT_FALSE(record.HasBit(kTimeParamLoop));
    EXPECT_TRUE(record.HasBit(kTimeParamStart));

    // Going back from 32000-48000 to 0-16000 needs the start set first: with the start still at
    // 32000, an end of 16000 would be clamped to 32001. Redo needs the opposite order, because a
    // start of 32000 against an end of 16000 would be clamped to 15999.
    record.Restore(1);
    EXPECT_EQ(0, m_modes.start);
    EXPECT_EQ(16000, m_modes.end);
    record.Redo();
    EXPECT_EQ(200 * kFrame, m_modes.start);
    EXPECT_EQ(300 * kFrame, m_modes.end);
    CStr text;
    record.Description(text);
    EXPECT_STREQ("TimeParamRestore", text.data());
}

TEST_F(TimeConfigTest, OpeningStopsPlaybackFirst)
{
    m_modes.playing = TRUE;
    Configure([&](HWND) { EXPECT_FALSE(m_modes.playing); }, IDCANCEL);
    // The stop must be the first change made to the modes, ahead of anything the dialog sets while
    // it opens or closes.
    EXPECT_EQ("stop 0", m_modes.log.front());
}

} // namespace
