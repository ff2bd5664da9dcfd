// Key editing on the trackbar: mouse sequences over a real node's keys,
// the scale drag of the selection range, the Alt+Ctrl range drags and the
// Delete key.
#include "TrackBarFixture.h"

#include <orvane/interact/KeyRouters.h>

#include <algorithm>

namespace slidertest {
namespace {

// Sends mouse messages to a trackbar window and compares what each gesture leaves: the keys of a
// position controller, their selection, the animation range and the recorded undo labels. Bar has
// to run before X or Mouse, since both go through m_bar. Times are in ticks, 160 to a frame, and X
// turns them into columns with the scale of that moment, so a range change moves the column of a
// given time. Where keys are changed directly on the controller, a TrackBarSetFilter call follows
// to make the bar gather them again.
const TimeValue F = kTrackBarFrame;
// Bits for the modifiers argument of Mouse; kCtrl | kAlt holds both keys down.
const BYTE kCtrl = 1;
const BYTE kShift = 2;
const BYTE kAlt = 4;
const int kKeyY = 8;

class TrackBarEditTest : public TrackBarTest {
  protected:
    // The keys land at ticks 0, 4000 and 8000. The node comes from NewNode, so the base TearDown
    // deletes it.
    void SetUp() override
    {
        TrackBarTest::SetUp();
        INode* node = NewNode();
        m_pos = node->GetTMController()->GetPositionController();
        for (int frame : {0, 25, 50})
            Key(m_pos, frame);
        m_selection.nodes = {node};
    }

    // Points m_bar at the new bar, so later X and Mouse calls go to that one. The default width
    // gives the 100 frames of the range roughly ten pixels each.
    TrackBar* Bar(int width = 1010)
    {
        m_bar = MakeBar(width);
        return m_bar;
    }

    int X(TimeValue t) const { return m_bar->Scale().TimeToX(t); }

    // The message's wParam is 0, so the modifiers reach the bar only through the thread's key
    // state. The table starts zeroed on each call, so a key held for one message is up again for
    // the next unless it is passed again. SendMessageA returns after the bar has handled the
    // message, so results can be checked at once.
    void Mouse(UINT message, int x, int y, BYTE modifiers)
    {
        BYTE keys[256] = {};
        keys[VK_CONTROL] = (modifiers & kCtrl) ? 0x80 : 0;
        keys[VK_SHIFT] = (modifiers & kShift) ? 0x80 : 0;
        keys[VK_MENU] = (modifiers & kAlt) ? 0x80 : 0;
        SetKeyboardState(keys);
        SendMessageA(m_bar->GetWindow(), message, 0, MAKELPARAM(x, y));
    }

    // Reads the controller itself, not the bar's key cache, so it shows what an edit really did to
    // the track.
    std::vector<TimeValue> Keys() const
    {
        std::vector<TimeValue> out;
        for (int i = 0; i < m_pos->NumKeys(); ++i)
            out.push_back(m_pos->GetKeyTime(i));
        return out;
    }
    std::vector<TimeValue> SelectedKeys() const
    {
        std::vector<TimeValue> out;
        for (int i = 0; i < m_pos->NumKeys(); ++i) {
            if (m_pos->IsKeySelected(i))
                out.push_back(m_pos->GetKeyTime(i));
        }
        return out;
    }
    // Finds the label anywhere in the list, whatever came before or after it. Clear m_steps.labels
    // first, or a step from an earlier case counts too.
    bool Accepted(const std::string& label) const
    {
        return std::find(m_steps.labels.begin(), m_steps.labels.end(), label) != m_steps.labels.end();
    }

    // Not owned: it belongs to the node's transform controller and goes with the node.
    Control* m_pos = nullptr;
    TrackBar* m_bar = nullptr;
};

// One mouse message at a time rather than a pixel; the column is worked out only when the action
// is sent.
struct MouseAction {
    UINT message;
    TimeValue t;
    BYTE modifiers;
};

TEST_F(TrackBarEditTest, MouseSequencesSelectMoveCopyAndCancel)
{
    struct Case {
        const char* name;
        std::vector<MouseAction> actions;
        std::vector<TimeValue> keys;
        std::vector<TimeValue> selected;
        const char* label; // an undo step the sequence leaves, or null for none
    };
    // Moves are measured from the press, not added up step by step. Pressing at frame 25 and
    // passing 28 on the way to 30 shifts the selected keys by 5 frames, not 3 + 5: 0 goes to 5 and
    // 25 to 30, while the unselected key at 50 stays.
    const Case cases[] = {
        {"a click selects the key under it",
         {{WM_LBUTTONDOWN, 25 * F, 0}, {WM_LBUTTONUP, 25 * F, 0}},
         {0, 25 * F, 50 * F},
         {25 * F},
         "Select"},
        {"Ctrl-clicks add keys, a Ctrl-click on a selected key removes it",
         {{WM_LBUTTONDOWN, 0, kCtrl},
          {WM_LBUTTONUP, 0, kCtrl},
          {WM_LBUTTONDOWN, 50 * F, kCtrl},
          {WM_LBUTTONUP, 50 * F, kCtrl},
          {WM_LBUTTONDOWN, 0, kCtrl},
          {WM_LBUTTONUP, 0, kCtrl}},
         {0, 25 * F, 50 * F},
         {50 * F},
         "Select"},
        {"a click on a selected key then a drag moves every selected key",
         {{WM_LBUTTONDOWN, 0, kCtrl},
          {WM_LBUTTONUP, 0, kCtrl},
          {WM_LBUTTONDOWN, 25 * F, kCtrl},
          {WM_LBUTTONUP, 25 * F, kCtrl},
          {WM_LBUTTONDOWN, 25 * F, 0},
          {WM_MOUSEMOVE, 28 * F, 0},
          {WM_MOUSEMOVE, 30 * F, 0},
          {WM_LBUTTONUP, 30 * F, 0}},
         {5 * F, 30 * F, 50 * F},
         {5 * F, 30 * F},
         "Move Keys"},
        {"Shift-drag copies the selected keys",
         {{WM_LBUTTONDOWN, 25 * F, kShift}, {WM_MOUSEMOVE, 35 * F, kShift}, {WM_LBUTTONUP, 35 * F, kShift}},
         {0, 25 * F, 35 * F, 50 * F},
         {35 * F},
         "Copy Keys"},
        {"a right click cancels a move and restores the keys",
         {{WM_LBUTTONDOWN, 25 * F, 0}, {WM_MOUSEMOVE, 35 * F, 0}, {WM_RBUTTONDOWN, 35 * F, 0}},
         {0, 25 * F, 50 * F},
         {25 * F},
         nullptr},
        {"a right click cancels a copy",
         {{WM_LBUTTONDOWN, 25 * F, kShift}, {WM_MOUSEMOVE, 35 * F, kShift}, {WM_RBUTTONDOWN, 35 * F, kShift}},
         {0, 25 * F, 50 * F},
         {25 * F},
         nullptr},
        {"a step back to the press time changes nothing",
         {{WM_LBUTTONDOWN, 25 * F, 0}, {WM_MOUSEMOVE, 35 * F, 0}, {WM_MOUSEMOVE, 25 * F, 0}, {WM_LBUTTONUP, 25 * F, 0}},
         {0, 25 * F, 50 * F},
         {25 * F},
         "Select"},
        {"a click beside the keys deselects them all",
         {{WM_LBUTTONDOWN, 25 * F, 0},
          {WM_LBUTTONUP, 25 * F, 0},
          {WM_LBUTTONDOWN, 40 * F, 0},
          {WM_LBUTTONUP, 40 * F, 0}},
         {0, 25 * F, 50 * F},
         {},
         "Select"},
    };
    Bar();
    for (const Case& k : cases) {
        // Every case starts from the three keys, none selected.
        m_pos->DeleteKeys(0);
        for (int frame : {0, 25, 50})
            Key(m_pos, frame);
        // Only the labels are dropped. The steps stay in the list, because UndoSteps deletes them
        // at the end.
        m_steps.labels.clear();
        // The keys were replaced behind the bar's back; setting the filter rebuilds its list, so
        // the presses hit the new keys.
        m_bar->TrackBarSetFilter(TRACKBAR_FILTER_ALL);
        const int redrawsBefore = m_views.redraws;
        for (const MouseAction& a : k.actions)
            Mouse(a.message, X(a.t), kKeyY, a.modifiers);
        EXPECT_EQ(Keys(), k.keys) << k.name;
        EXPECT_EQ(SelectedKeys(), k.selected) << k.name;
        // With a null label just the move and copy steps are ruled out; a "Select" step from the
        // press would be accepted.
        if (k.label) {
            EXPECT_TRUE(Accepted(k.label)) << k.name;
        } else {
            EXPECT_FALSE(Accepted("Move Keys") || Accepted("Copy Keys")) << k.name;
        }
        // Each way of ending a drag has to undo what the press set up: drag state, suspended
        // ticks, prompt and mouse capture. The cancelled cases end on WM_RBUTTONDOWN without a
        // button-up, so there the cancel alone must do it.
        EXPECT_FALSE(m_bar->Dragging()) << k.name;
        EXPECT_EQ(m_topModes.suspended, 0) << k.name;
        EXPECT_TRUE(m_prompts.stack.empty()) << k.name;
        EXPECT_EQ(GetCapture(), nullptr) << k.name;
        if (k.label && std::string(k.label) != "Select") {
            EXPECT_GT(m_views.redraws, redrawsBefore) << k.name;
        }
    }
}

// The handle at the selection's end dragged from frame 50 to 75 with the
// other end at frame 0: 150%, and the key at 25 goes to 37.5 (38 snapped).
TEST_F(TrackBarEditTest, ScaleDragOfTheSelectionRange)
{
    // A width whose pixels fall exactly on frames 50 and 75 without snap.
    int width = 0, pressX = -1, toX = -1;
    Bar();
    // Tries widths until one has a column for exactly 8000 ticks and one for exactly 12000. The
    // first must also lie within halfWidth of the drawn position of frame 50, so that the press
    // still hits the handle. Without such columns the unsnapped drag would miss 150.000% by a
    // fraction.
    for (int w = 900; w < 1400 && pressX < 0; ++w) {
        TrackBarMove(0, 0, w, TrackBarGetHeight());
        const TrackBarScale s = m_bar->Scale();
        int from = -1, to = -1;
        for (int x = 0; x < w; ++x) {
            from = s.XToTime(x, false) == 50 * F ? x : from;
            to = s.XToTime(x, false) == 75 * F ? x : to;
        }
        if (from >= 0 && to >= 0 && std::abs(from - X(50 * F)) <= s.halfWidth)
            width = w, pressX = from, toX = to;
    }
    ASSERT_GT(width, 0);
    for (bool snap : {false, true}) {
        Bar(width);
        m_bar->TrackBarSetShowSelectionRange(TRUE);
        m_bar->TrackBarSetSnapToFrames(snap);
        // Showing the selection range changes the height the bar needs, so it is resized before
        // rangeY is taken from its lower edge.
        TrackBarMove(0, 0, width, m_bar->TrackBarRecalcHeight());
        // With every key selected the range runs from frame 0 to 50, which puts its end handle at
        // pressX.
        for (int i = 0; i < m_pos->NumKeys(); ++i)
            m_pos->SelectKeyByIndex(i, TRUE);
        m_bar->TrackBarSetFilter(TRACKBAR_FILTER_ALL);
        const int rangeY = m_bar->TrackBarGetHeight() - 6;
        Mouse(WM_LBUTTONDOWN, pressX, rangeY, 0);
        Mouse(WM_MOUSEMOVE, toX, rangeY, 0);
        // An assert, since back() on an empty stack in the next check would be undefined.
        ASSERT_EQ(m_prompts.stack.size(), 1u);
        EXPECT_EQ(m_prompts.stack.back(), "Scale: 150.000%");
        Mouse(WM_LBUTTONUP, toX, rangeY, 0);
        // Scaling about frame 0 takes 4000 ticks to 6000, which is frame 37.5; with snap it
        // becomes frame 38, or 6080 ticks.
        EXPECT_EQ(Keys(), (std::vector<TimeValue>{0, snap ? 38 * F : 6000, 75 * F})) << snap;
        EXPECT_TRUE(Accepted("Scale Keys"));
        // Back to the three keys for the next round.
        m_steps.steps.back()->Undo();
    }
}

TEST_F(TrackBarEditTest, RangeDragsKeepOneFrameStayInBoundsAndLeaveNoUndoStep)
{
    Bar();
    // Start: dragging right moves the start earlier; far left keeps a frame.
    Mouse(WM_LBUTTONDOWN, X(50 * F), kKeyY, kCtrl | kAlt);
    Mouse(WM_MOUSEMOVE, X(60 * F), kKeyY, kCtrl | kAlt);
    // The start moves against the pointer by the dragged time: ten frames to the right take it
    // from 0 to -1600.
    EXPECT_EQ(GetAnimStart(), -10 * F);
    EXPECT_EQ(m_prompts.stack.size(), 1u);
    Mouse(WM_LBUTTONUP, X(60 * F), kKeyY, kCtrl | kAlt);
    EXPECT_FALSE(m_bar->Dragging());
    EXPECT_TRUE(m_prompts.stack.empty());
    SetAnimStart(0);
    Mouse(WM_LBUTTONDOWN, X(100 * F), kKeyY, kCtrl | kAlt);
    Mouse(WM_MOUSEMOVE, 1, kKeyY, kCtrl | kAlt);
    // The drag covers nearly the whole range, so the start would come within a frame of the end;
    // it stops at 16000 - 160 = 15840.
    EXPECT_EQ(GetAnimStart(), 100 * F - F);
    Mouse(WM_LBUTTONUP, 1, kKeyY, kCtrl | kAlt);

    // End, with the right button: never closer than a frame to the start.
    SetAnimStart(0);
    SetAnimEnd(16000);
    Mouse(WM_RBUTTONDOWN, X(0), kKeyY, kCtrl | kAlt);
    Mouse(WM_MOUSEMOVE, X(100 * F), kKeyY, kCtrl | kAlt);
    // 16000 less a drag of 100 frames would be 0, so the one-frame minimum holds the end at 160.
    EXPECT_EQ(GetAnimEnd(), F);
    Mouse(WM_RBUTTONUP, X(100 * F), kKeyY, kCtrl | kAlt);

    // The whole range, with the middle button, within -1,000,000,000.
    SetAnimStart(-999999000);
    SetAnimEnd(0);
    Mouse(WM_MBUTTONDOWN, 10, kKeyY, kCtrl | kAlt);
    Mouse(WM_MOUSEMOVE, 900, kKeyY, kCtrl | kAlt);
    // The start has just 1000 ticks left above the bound and the drag asks for far more. Both ends
    // therefore move by 1000, which keeps the length of the range.
    EXPECT_EQ(GetAnimStart(), -1000000000);
    EXPECT_EQ(GetAnimEnd(), -1000);
    Mouse(WM_MBUTTONUP, 900, kKeyY, kCtrl | kAlt);
    EXPECT_FALSE(m_bar->Dragging());
    EXPECT_TRUE(m_steps.labels.empty());
}

TEST_F(TrackBarEditTest, NextAndPreviousKeyAndTheDeleteKey)
{
    Bar();
    EXPECT_EQ(m_bar->TrackBarKeyTimeFrom(10 * F, TRUE), 25 * F);
    EXPECT_EQ(m_bar->TrackBarKeyTimeFrom(10 * F, FALSE), 0);
    Mouse(WM_LBUTTONDOWN, X(25 * F), kKeyY, 0);
    Mouse(WM_LBUTTONUP, X(25 * F), kKeyY, 0);
    // Drops the "Select" step of the click, so the exact comparison below sees the deletion alone.
    m_steps.labels.clear();
    const int redraws = m_views.redraws;
    // The trackbar has the focus: the Delete key is its.
    SetFocus(m_bar->GetWindow());
    ASSERT_TRUE(deleteRouter.Process());
    EXPECT_EQ(Keys(), (std::vector<TimeValue>{0, 50 * F}));
    EXPECT_EQ(m_steps.labels, (std::vector<std::string>{"Delete Keys"}));
    EXPECT_EQ(m_views.redraws, redraws + 1);
    SetFocus(m_owner);
    // With the focus on the owner the bar leaves the key to others, and Process reports it as not
    // handled.
    EXPECT_FALSE(deleteRouter.Process());
}

} // namespace
} // namespace slidertest
