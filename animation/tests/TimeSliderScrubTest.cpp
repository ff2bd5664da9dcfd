// What a mouse scrub on the slider tells its owner, as message sequences.
#include "SliderFixture.h"

#include <services/neutral/NeutralSelectServices.h>

#include <modal/ModalQuestion.h>

#include <orvane/controls/CustCtrl.h>

namespace slidertest {
namespace {

// Control ids of the two time spinners in the Create Key dialog. They have to match the dialog's
// own ids, or SpinnerValue finds nothing.
constexpr int kSourceSpinner = 1144;
constexpr int kDestinationSpinner = 1036;

int SpinnerValue(HWND dialog, int id)
{
    ISpinnerControl* spinner = GetISpinner(GetDlgItem(dialog, id));
    // A spinner that is not found gives -1, which ends up in the log and fails the comparison
    // there instead of crashing inside the dialog.
    return spinner ? spinner->GetIVal() : -1;
}

// One selected node, so that a Create Key asks its dialog.
class OneSelected : public NeutralSelectServices {
  public:
    int NodeSelGetCount(NodeSelection*) override { return 1; }
};

enum class Act { PressLeft, PressRight, ShiftPressLeft, Move, ReleaseLeft, ReleaseRight, ClickSlider };

// Releases ignore x, as Run passes no position for them; the tables repeat the last mouse position
// for the reader.
struct Step {
    Act act;
    int x; // slider coordinates
};

struct Scenario {
    const char* name;
    BOOL playing;
    std::vector<Step> steps;
    std::vector<std::string> expected;
    int createKeys; // Create Key dialogs expected
};

class ScrubTest : public SliderTest {
  protected:
    void SetUp() override
    {
        SliderTest::SetUp();
        InstallSelectServices(&m_selection);
    }
    void TearDown() override
    {
        InstallSelectServices(nullptr);
        SliderTest::TearDown();
    }

    // The keyboard state is cleared before every step, so Shift is down just for the press itself.
    // The moves and the release of a Shift drag run with Shift up, and Create Key is still asked
    // for: the choice is made at the press.
    void Run(const Step& step)
    {
        BYTE keys[256] = {};
        SetKeyboardState(keys);
        switch (step.act) {
        case Act::PressLeft:
            Press(WM_LBUTTONDOWN, step.x);
            break;
        case Act::PressRight:
            Press(WM_RBUTTONDOWN, step.x);
            break;
        case Act::ShiftPressLeft:
            keys[VK_SHIFT] = 0x80;
            SetKeyboardState(keys);
            Press(WM_LBUTTONDOWN, step.x);
            break;
        case Act::Move:
            MoveTo(step.x);
            break;
        case Act::ReleaseLeft:
            Release(WM_LBUTTONUP);
            break;
        case Act::ReleaseRight:
            Release(WM_RBUTTONUP);
            break;
        case Act::ClickSlider:
            SliderTest::ClickSlider(step.x);
            break;
        }
    }

    // The dialog's two times go into the log; then it is cancelled.
    void ExpectCreateKeyDialog()
    {
        // The answer has to be queued before the steps run, since the dialog opens inside the
        // release. Both spinners are read before IDCANCEL is sent, while the dialog still exists.
        ModalAnswer answer;
        answer.drive = [this](HWND dialog) {
            m_log.push_back("create key " + std::to_string(SpinnerValue(dialog, kSourceSpinner)) + " " +
                            std::to_string(SpinnerValue(dialog, kDestinationSpinner)));
            SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
        };
        Modal::QueueAnswer(answer);
    }

    OneSelected m_selection;
};

// A 100-pixel track over 0-16000 ticks: 160 ticks a pixel, no snapping.  The
// thumb starts at x = 16; a press at x = 30 grabs it 14 pixels in, so the
// mouse at x puts the time at (x - 30) * 160.
TEST_F(ScrubTest, ScrubsReportBeginStepsAndEndToTheOwner)
{
    // Moves to x = 40 and 50 give 1600 and 3200. A move to 20 would give -1600, which is held at
    // 0, so the time has not changed and no step is reported. In the cancelled Shift drag the next
    // press begins at 1600 because CmdSetTime is logged here without moving the slider. The click
    // at 128 lands on 8000, and ten pixels more add 1600.
    const Scenario scenarios[] = {
        {"a left drag: every change, then the last time twice",
         FALSE,
         {{Act::PressLeft, 30}, {Act::Move, 40}, {Act::Move, 50}, {Act::ReleaseLeft, 50}},
         {"begin 0", "step 0", "step 1600", "step 3200", "end 3200"},
         0},
        {"moves that keep the place or the time report nothing",
         FALSE,
         {{Act::PressLeft, 30},
          {Act::Move, 30},
          {Act::Move, 20},
          {Act::Move, 40},
          {Act::Move, 40},
          {Act::ReleaseLeft, 40}},
         {"begin 0", "step 0", "step 1600", "end 1600"},
         0},
        {"a press stops playback first",
         TRUE,
         {{Act::PressLeft, 30}, {Act::ReleaseLeft, 30}},
         {"stop playback", "begin 0", "step 0", "end 0"},
         0},
        {"a right click during a drag goes back to the press time",
         FALSE,
         {{Act::PressLeft, 30}, {Act::Move, 50}, {Act::PressRight, 50}, {Act::ReleaseRight, 50}},
         {"begin 0", "step 0", "CmdSetTime 0", "end 0"},
         0},
        {"a right drag asks Create Key from the press time to the new time",
         FALSE,
         {{Act::PressRight, 30}, {Act::Move, 50}, {Act::ReleaseRight, 50}},
         {"begin 0", "step 0", "step 3200", "end 3200", "create key 0 3200"},
         1},
        {"a Shift drag does the same",
         FALSE,
         {{Act::ShiftPressLeft, 30}, {Act::Move, 40}, {Act::ReleaseLeft, 40}},
         {"begin 0", "step 0", "step 1600", "end 1600", "create key 0 1600"},
         1},
        {"a cancelled Shift drag leaves the next drag plain",
         FALSE,
         {{Act::ShiftPressLeft, 30},
          {Act::Move, 40},
          {Act::PressRight, 40},
          {Act::PressLeft, 30},
          {Act::ReleaseLeft, 30}},
         {"begin 0", "step 0", "CmdSetTime 0", "end 0", "begin 1600", "step 1600", "end 1600"},
         0},
        {"a click on the slider centres the thumb there and drags it",
         FALSE,
         {{Act::ClickSlider, 128}, {Act::Move, 138}, {Act::ReleaseLeft, 138}},
         {"begin 8000", "step 8000", "step 9600", "end 9600"},
         0},
    };
    // Each expected list starts from an empty log and a slider at 0, so Make has to provide both
    // for every scenario.
    for (const Scenario& s : scenarios) {
        Make(WidthForTrack(100), 0, 16000);
        m_modes.playing = s.playing;
        for (int i = 0; i < s.createKeys; ++i)
            ExpectCreateKeyDialog();
        for (const Step& step : s.steps)
            Run(step);
        EXPECT_EQ(m_log, s.expected) << s.name;
        EXPECT_FALSE(m_slider->IsDragging()) << s.name;
        // An answer still pending means that a Create Key dialog the scenario counted on did not
        // open. Clearing afterwards keeps a leftover from answering a dialog of the next scenario.
        EXPECT_EQ(Modal::PendingAnswers(), 0u) << s.name;
        Modal::ClearAnswers();
    }
}

TEST_F(ScrubTest, EveryTimeChangeOfADragRevertsTheBufferedSetKeys)
{
    Make(WidthForTrack(100), 0, 16000);
    Run({Act::PressLeft, 30});
    Run({Act::Move, 40});
    Run({Act::Move, 40});
    Run({Act::Move, 20});
    Run({Act::ReleaseLeft, 20});
    // The moves to 1600 and back to 0 count. The press, the repeated move to 40 and the release
    // leave the time as it was and add nothing.
    EXPECT_EQ(m_modes.reverts, 2);
    Run({Act::ClickSlider, 128});
    // A click on the slider jumps to 8000 before any move, and that jump alone counts as a change.
    EXPECT_EQ(m_modes.reverts, 3);
    Run({Act::ReleaseLeft, 128});
}

// Another window taking the mouse mid-drag ends the scrub where it is.
TEST_F(ScrubTest, ALostCaptureEndsTheDragWithoutCreateKey)
{
    Make(WidthForTrack(100), 0, 16000);
    Run({Act::PressRight, 30});
    Run({Act::Move, 40});
    // Giving the capture to the owner makes Windows tell the thumb that it lost the mouse.
    // Releasing it straight away keeps the owner from holding it for the rest of the test. The
    // right release that follows finds no drag, so it adds neither a second end nor a Create Key.
    SetCapture(m_owner);
    ReleaseCapture();
    Run({Act::ReleaseRight, 40});
    EXPECT_EQ(m_log, (std::vector<std::string>{"begin 0", "step 0", "step 1600", "end 1600"}));
    EXPECT_FALSE(m_slider->IsDragging());

    // The same loss must also end mouse scrub mode, which holds the capture with no button
    // pressed.
    m_slider->ToggleTimeSliderCapture();
    SetCapture(m_owner);
    ReleaseCapture();
    EXPECT_FALSE(m_slider->IsMouseScrub());
}

TEST_F(ScrubTest, MouseScrubHoldsTheMouseUntilEscapeOrAButton)
{
    Make(WidthForTrack(100), 0, 16000);
    m_slider->ToggleTimeSliderCapture();
    EXPECT_TRUE(m_slider->IsMouseScrub());
    EXPECT_EQ(GetCapture(), m_slider->GetThumbWindow());
    // An ordinary key goes to the thumb and leaves the mode on, so it is Escape in particular that
    // ends it.
    SendMessageA(m_slider->GetThumbWindow(), WM_KEYDOWN, 'A', 0);
    EXPECT_TRUE(m_slider->IsMouseScrub());
    SendMessageA(m_slider->GetThumbWindow(), WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_FALSE(m_slider->IsMouseScrub());
    EXPECT_EQ(GetCapture(), nullptr);

    m_slider->ToggleTimeSliderCapture();
    // A press in this mode is used up by leaving it: no drag starts, and the log, empty for the
    // whole test so far, shows that the owner hears nothing of the mode going on or off.
    Run({Act::PressLeft, 30});
    EXPECT_FALSE(m_slider->IsMouseScrub());
    EXPECT_FALSE(m_slider->IsDragging());
    EXPECT_TRUE(m_log.empty());

    // A hidden slider does not take the mouse.
    m_slider->TimeSliderSetVisible(FALSE, FALSE);
    m_slider->ToggleTimeSliderCapture();
    EXPECT_FALSE(m_slider->IsMouseScrub());
}

} // namespace
} // namespace slidertest
