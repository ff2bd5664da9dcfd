// Out-of-range types and ease and multiplier curves of the selected
// controllers: the dialog's preselection and rules, the shared curves the
// apply commands make, and deleting them row by row.
#include <animation/tests/TrackViewFixture.h>

#include <modal/ModalQuestion.h>
#include <scene/SceneServices.h>
#include <orvane/Hold.h>
#include <orvane/TimeUnits.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int kOutOfRangeCommand = 460;
constexpr int kEaseOutOfRangeCommand = 560;
constexpr int kApplyEaseCommand = 2120;
constexpr int kApplyMultCommand = 2130;
constexpr int kDeleteCurvesCommand = 540;
// Position i stands for type digit i + 1 in PressedSides, so kSideBefore[1] is cycle, digit 2. The
// last two ids are out of numeric order: the sixth place, identity, is 1096 and the seventh is
// 1094.
constexpr int kSideBefore[7] = {1084, 1086, 1088, 1090, 1092, 1096, 1094};
constexpr int kSideAfter[7] = {1085, 1087, 1089, 1091, 1093, 1097, 1095};
constexpr int kOscillatePicture = 1011;
constexpr int kIdentityPicture = 1014;

// Counts the viewport redraws while it lives.
class CountedRedraws : public SceneServices {
  public:
    // Installs itself, so redraws are counted from the declaration on. The destructor leaves no
    // services installed and does not bring back earlier ones, so two of these must not overlap.
    CountedRedraws() { InstallSceneServices(this); }
    ~CountedRedraws() override { InstallSceneServices(nullptr); }
    void RedrawViews(int, int) override { ++count; }
    int count = 0;
};

// The pressed type of each side as two digits ("0" none), e.g. "25".
std::string PressedSides(HWND dialog)
{
    std::string pressed;
    // The before side gives the first digit and the after side the second. Should several buttons
    // of a side be pressed, the last one in the array counts.
    for (const int* side : {kSideBefore, kSideAfter}) {
        char type = '0';
        for (int i = 0; i < 7; ++i) {
            if (IsDlgButtonChecked(dialog, side[i]) == BST_CHECKED)
                type = static_cast<char>('1' + i);
        }
        pressed += type;
    }
    return pressed;
}

class TrackViewCurveOpsTest : public TrackViewWindowTest {
  protected:
    void SetUp() override
    {
        TrackViewWindowTest::SetUp();
        // The applied curves take their key times from this range: its ends, and for the ease
        // curve its middle at 8000 as well.
        SetAnimStart(0);
        SetAnimEnd(16000);
        first = NewDefaultFloatController();
        second = NewDefaultFloatController();
        turn = NewDefaultRotationController();
        holder = new TrackHolder({first, second, turn});
        // The entries are opened before the view exists, so curves added to the two float
        // controllers get rows that the tests can select. The casts give the list a single element
        // type.
        for (Animatable* anim :
             {static_cast<Animatable*>(holder), static_cast<Animatable*>(first), static_cast<Animatable*>(second)})
            OpenTreeEntry(anim, 1, 0xFFFF);
        ITrackView* handle = CreateEmbeddedTrackViewHandle(holder, host.window, 0, 0, -2);
        ASSERT_NE(handle, nullptr);
        handles.emplace_back(handle);
        view = TrackViewFromWindow(handle->GetHWnd());
        // Fills two parallel vectors, so names[i] is the label of steps[i]. The steps arrive as
        // raw pointers that this fixture owns, and TearDown deletes them.
        theHold.SetStepSink(
            [](HoldStep* step, const char* name, void* context) {
                auto* self = static_cast<TrackViewCurveOpsTest*>(context);
                self->steps.push_back(step);
                self->names.push_back(name ? name : "");
            },
            this);
    }
    // Steps that can put curves back are deleted while the controllers still exist. The view
    // closes next, because it shows the controllers and the holder, and those go last.
    void TearDown() override
    {
        theHold.SetStepSink(nullptr, nullptr);
        for (HoldStep* step : steps)
            delete step;
        handles.clear();
        for (Control* c : {first, second, turn})
            c->DeleteThis();
        delete holder;
        TrackViewWindowTest::TearDown();
    }
    // Selects exactly the rows whose tracks are these.
    void Select(std::initializer_list<Animatable*> anims)
    {
        TrackList& list = view->GetTrackList();
        list.DeselectAllTracks();
        for (Animatable* anim : anims) {
            const int row = list.FindTrackRow(anim, 0);
            ASSERT_GE(row, 0);
            list.SetTrackItemSelected(row, true);
        }
    }
    // Runs a dialog command, recording the pressed sides it opened with and
    // pressing `clicks` before OK (none: Cancel).
    std::string RunDialog(int command, std::vector<int> clicks, bool ok = true, bool* identityShown = nullptr)
    {
        std::string opened;
        ModalAnswer answer;
        // Runs while the dialog is open inside OnCommand, so it has to be queued before the
        // command is sent. The locals it captures by reference are still alive then, because
        // OnCommand returns only after the dialog has closed.
        answer.drive = [&](HWND dialog) {
            opened = PressedSides(dialog);
            // Reads the picture's own style bit. IsWindowVisible would also say no when just the
            // dialog around it is hidden.
            if (identityShown)
                *identityShown = (GetWindowLongA(GetDlgItem(dialog, kIdentityPicture), GWL_STYLE) & WS_VISIBLE) != 0;
            // Sends the dialog what a clicked button would send. The message itself presses
            // nothing, so the pressed state has to come from the dialog's handler.
            for (int id : clicks)
                SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                             reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
            SendMessageA(dialog, WM_COMMAND, ok ? IDOK : IDCANCEL, 0);
        };
        Modal::QueueAnswer(answer);
        view->OnCommand(0, command, 0);
        return opened;
    }

    Control *first = nullptr, *second = nullptr, *turn = nullptr;
    TrackHolder* holder = nullptr;
    TVWindow* view = nullptr;
    std::vector<HoldStep*> steps;
    std::vector<std::string> names;
};

TEST_F(TrackViewCurveOpsTest, TheOutOfRangeDialogShowsTheCommonTypesAndSetsThePressedOnes)
{
    first->SetORT(ORT_CYCLE, ORT_BEFORE);
    second->SetORT(ORT_LOOP, ORT_BEFORE);
    first->SetORT(ORT_LINEAR, ORT_AFTER);
    second->SetORT(ORT_LINEAR, ORT_AFTER);
    Select({first, second});
    EXPECT_TRUE(view->CanSetOutOfRange(kOutOfRangePlain));
    EXPECT_FALSE(view->CanSetOutOfRange(kOutOfRangeEase));

    struct Case {
        const char* what;
        std::vector<int> clicks;
        bool ok;
        int before[2], after[2];
    } cases[] = {
        {"OK without a choice", {}, true, {ORT_CYCLE, ORT_LOOP}, {ORT_LINEAR, ORT_LINEAR}},
        {"a side button", {kSideBefore[1]}, true, {ORT_CYCLE, ORT_CYCLE}, {ORT_LINEAR, ORT_LINEAR}},
        {"Cancel", {kOscillatePicture}, false, {ORT_CYCLE, ORT_CYCLE}, {ORT_LINEAR, ORT_LINEAR}},
        {"the picture sets both sides", {kOscillatePicture}, true, {4, 4}, {4, 4}},
        {"identity is not offered", {kIdentityPicture}, true, {4, 4}, {4, 4}},
    };
    // What each case opens with is what the one before it left. "05" means that the before types
    // differ, so none is pressed, while both after types are linear. OK without a choice keeps the
    // differing types, the side button makes it "25", Cancel keeps that, and the picture leads to
    // "44".
    const char* opened[] = {"05", "05", "25", "25", "44"};
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        // Starts as true, so a false afterwards must have been read from the dialog.
        bool identityShown = true;
        EXPECT_EQ(RunDialog(kOutOfRangeCommand, c.clicks, c.ok, &identityShown), opened[i]);
        EXPECT_FALSE(identityShown);
        EXPECT_EQ(first->GetORT(ORT_BEFORE), c.before[0]);
        EXPECT_EQ(second->GetORT(ORT_BEFORE), c.before[1]);
        EXPECT_EQ(first->GetORT(ORT_AFTER), c.after[0]);
        EXPECT_EQ(second->GetORT(ORT_AFTER), c.after[1]);
    }
    EXPECT_TRUE(steps.empty()) << "the dialog acts outside any hold";
}

// The ease curve over frames 0-100 is one float controller with keys at 0,
// 8000 and 16000 ticks whose values are their times, shared by every
// selected controller; the multiplier curve is 1.0 with keys at the range
// ends.  Each is one undo step; the rows stay selected.
TEST_F(TrackViewCurveOpsTest, AppliedCurvesAreSharedAndDeletedRowByRow)
{
    CountedRedraws redraws;
    Select({first, second});
    EXPECT_TRUE(view->CanApplyEaseOrMultCurve());
    EXPECT_FALSE(view->CanDeleteEaseOrMultCurves());
    view->OnCommand(0, kApplyEaseCommand, 0);
    EXPECT_EQ(redraws.count, 1) << "the viewports show the eased motion";
    ASSERT_EQ(first->NumEaseCurves(), 1);
    // Ease curves come before multiplier curves among a controller's sub-animations. With one of
    // each, sub 0 is the ease curve and sub 1 the multiplier.
    Control* ease = static_cast<Control*>(first->SubAnim(0));
    EXPECT_EQ(second->SubAnim(0), ease);
    ASSERT_EQ(ease->NumKeys(), 3);
    for (int i = 0; i < 3; ++i) {
        const TimeValue t = ease->GetKeyTime(i);
        EXPECT_EQ(t, i * 8000);
        float v = -1.0f;
        Interval valid = FOREVER;
        ease->GetValue(t, &v, valid, CTRL_ABSOLUTE);
        EXPECT_FLOAT_EQ(v, static_cast<float>(t));
    }
    EXPECT_EQ(ease->GetORT(ORT_BEFORE), ORT_IDENTITY);
    EXPECT_EQ(Animating(), FALSE) << "animate mode is left as it was";
    TrackList& list = view->GetTrackList();
    EXPECT_TRUE(list.IsTrackRowSelected(list.FindTrackRow(first, 0)));
    EXPECT_TRUE(list.IsTrackRowSelected(list.FindTrackRow(second, 0)));

    view->OnCommand(0, kApplyMultCommand, 0);
    ASSERT_EQ(first->NumMultCurves(), 1);
    Control* mult = static_cast<Control*>(first->SubAnim(1));
    ASSERT_EQ(mult->NumKeys(), 2);
    EXPECT_EQ(mult->GetKeyTime(0), 0);
    EXPECT_EQ(mult->GetKeyTime(1), 16000);
    // Starts at 0, so the 1.0 must come from the curve. Time 4000 lies between the two keys, which
    // checks the value there and not just at a key.
    float factor = 0.0f;
    Interval valid = FOREVER;
    mult->GetValue(4000, &factor, valid, CTRL_ABSOLUTE);
    EXPECT_FLOAT_EQ(factor, 1.0f);
    EXPECT_EQ(names, (std::vector<std::string>{"Apply Ease Curve", "Apply Multiplier Curve"}));

    // The ease dialog offers identity for the curve rows.
    Select({ease});
    EXPECT_TRUE(view->CanSetOutOfRange(kOutOfRangeEase));
    EXPECT_TRUE(view->CanDeleteEaseOrMultCurves());
    bool identityShown = false;
    // "66" is identity on both sides, the state a new ease curve starts in. Only the after side is
    // pressed, to constant.
    EXPECT_EQ(RunDialog(kEaseOutOfRangeCommand, {kSideAfter[0]}, true, &identityShown), "66");
    EXPECT_TRUE(identityShown);
    EXPECT_EQ(ease->GetORT(ORT_AFTER), ORT_CONSTANT);

    // The first controller's multiplier row (its sub 1: after its one ease
    // curve) and its ease row go in one step; the second keeps both.
    const int multRow = list.FindTrackRow(mult, list.FindTrackRow(first, 0));
    // A shared curve has a row under each controller that uses it, so the search starts at the
    // first controller's row to find the one below it.
    const int easeRow = list.FindTrackRow(ease, list.FindTrackRow(first, 0));
    list.DeselectAllTracks();
    list.SetTrackItemSelected(multRow, true);
    list.SetTrackItemSelected(easeRow, true);
    // The dialog run above may have redrawn too, so the deletion is measured against the count at
    // this point.
    const int redrawsBefore = redraws.count;
    view->OnCommand(0, kDeleteCurvesCommand, 0);
    EXPECT_EQ(redraws.count, redrawsBefore + 1);
    EXPECT_EQ(first->NumSubs(), 0);
    EXPECT_EQ(second->NumEaseCurves(), 1);
    EXPECT_EQ(second->NumMultCurves(), 1);
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names[2], "Delete Ease/Multiplier Curve");
    // Undo has to bring back the same two curve objects in their old places and not copies, since
    // the second controller still shares them.
    steps[2]->Undo();
    EXPECT_EQ(first->SubAnim(0), ease);
    EXPECT_EQ(first->SubAnim(1), mult);
}

TEST_F(TrackViewCurveOpsTest, TheRulesNeedEveryRowAKeyableController)
{
    // One unsuitable row decides for the whole selection. Adding the rotation to a float still
    // allows the plain types but rules out curves, and adding the holder rules out both. An empty
    // selection allows neither.
    struct Case {
        const char* what;
        std::vector<Animatable*> rows;
        bool plain, apply;
    } cases[] = {
        {"nothing", {}, false, false},
        {"a float", {first}, true, true},
        {"a rotation takes no curves", {first, turn}, true, false},
        {"the holder is no controller", {holder, first}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TrackList& list = view->GetTrackList();
        list.DeselectAllTracks();
        for (Animatable* anim : c.rows)
            list.SetTrackItemSelected(list.FindTrackRow(anim, 0), true);
        EXPECT_EQ(view->CanSetOutOfRange(kOutOfRangePlain), c.plain);
        EXPECT_EQ(view->CanApplyEaseOrMultCurve(), c.apply);
        EXPECT_FALSE(view->CanDeleteEaseOrMultCurves());
    }
}

} // namespace
