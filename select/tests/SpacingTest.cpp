// The spacing tool: the layouts its presets derive along a path, the path
// made from a shape node, the preview's copies (one undo step on Apply,
// nothing left on Cancel) and the dialog's rules driven through the modal
// seam.
#include "SelectFixture.h"

#include <select/SpacingTool.h>

#include <modal/ModalQuestion.h>

#include <orvane/builtin/Shape.h>
#include <orvane/controls/CustCtrl.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using Spacing::SpacingItem;
using Spacing::SpacingPath;

// A spline shape along world X, one straight spline per pair of ends.
SplineShape* StraightShape(std::initializer_list<std::pair<float, float>> pieces)
{
    // The caller takes on the new shape: it is handed to a path or a node, or deleted with
    // DeleteThis.
    auto* shape = new SplineShape();
    // Each pair makes a spline of its own, even where the ends touch: {0, 40} and {40, 100} give
    // two splines with two knots each.
    for (auto [from, to] : pieces) {
        Spline3D* spline = shape->shape.NewSpline();
        for (float x : {from, to}) {
            const Point3 p(x, 0.0f, 0.0f);
            // Both tangent points sit on the knot itself, so a curve segment still runs straight
            // and lengths equal differences in x.
            spline->AddKnot(SplineKnot(KTYPE_CORNER, LTYPE_CURVE, p, p, p));
        }
        // The Bezier points are derived from the knots, so this comes after the last AddKnot of
        // the spline.
        spline->ComputeBezPoints();
    }
    return shape;
}

std::vector<float> XsOf(const std::vector<SpacingItem>& items)
{
    std::vector<float> xs;
    for (const SpacingItem& item : items)
        xs.push_back(item.position.x);
    return xs;
}

void ExpectXs(const std::vector<float>& expected, const std::vector<float>& got, const std::string& what)
{
    // Stops before the loop could index past the shorter list. A failure leaves only this helper,
    // and the calling test goes on.
    ASSERT_EQ(expected.size(), got.size()) << what;
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(expected[i], got[i], 1e-2f) << what << " item " << i;
}

TEST(SpacingLayout, PresetsDeriveTheMissingValuesAndPlaceTheItems)
{
    struct Case {
        const char* what;
        int preset;
        int count;
        float spacing;
        float width;
        int expectCount;
        float expectSpacing;
        float expectStart;
        std::vector<float> xs;
    };
    // On a path of 100, five centres leave four gaps of 25. With width 10 the items fill 50 and
    // the four gaps share the rest, 12.5 each, with the first centre half a width in. Spacing 30
    // fits three gaps, so four items span 90 and start at 5. With both ends locked three items
    // make four equal parts of 25.
    const Case cases[] = {
        {"count, centres", 1, 5, 0.0f, 0.0f, 5, 25.0f, 0.0f, {0.0f, 25.0f, 50.0f, 75.0f, 100.0f}},
        {"count, edges of width 10", 1, 5, 0.0f, 10.0f, 5, 12.5f, 5.0f, {5.0f, 27.5f, 50.0f, 72.5f, 95.0f}},
        {"spacing, centred", 2, 3, 30.0f, 0.0f, 4, 30.0f, 5.0f, {5.0f, 35.0f, 65.0f, 95.0f}},
        {"count, both ends locked", 18, 3, 0.0f, 0.0f, 3, 25.0f, 25.0f, {25.0f, 50.0f, 75.0f}},
        {"count and spacing on the line", 0, 3, 10.0f, 0.0f, 3, 10.0f, 0.0f, {0.0f, 10.0f, 20.0f}},
        {"nothing to lay out", 1, 0, 0.0f, 0.0f, 0, 0.0f, 0.0f, {}},
    };
    for (const Case& c : cases) {
        SpacingPath path(StraightShape({{0.0f, 100.0f}}), Matrix3(), true);
        SpacingToolState s;
        s.count = c.count;
        s.spacing = c.spacing;
        s.edges = c.width > 0.0f;
        // Besides returning the layout, the call writes the derived count, spacing and start back
        // into the settings, which is why each case needs fresh ones.
        const Spacing::SpacingLayout layout = Spacing::ComputeSpacingLayout(path, c.preset, s, c.width);
        EXPECT_EQ(c.expectCount, s.count) << c.what;
        EXPECT_NEAR(c.expectSpacing, s.spacing, 1e-3f) << c.what;
        EXPECT_NEAR(c.expectStart, s.startOffset, 1e-3f) << c.what;
        ExpectXs(c.xs, XsOf(layout.distributor.Items(path)), c.what);
    }
}

TEST(SpacingLayout, ATypedSpacingIsBoundedByTheCountAndItsMaximum)
{
    struct Case {
        const char* what;
        float length;
        float spacing;
        int maxCount;
        int expectCount;
        size_t expectItems;
    };
    // The second case asks for about 5,000,000,000 copies, more than an int can hold, so the bound
    // has to be applied before the conversion. The third asks for about 1,000,000 and is cut to
    // 50.
    const Case cases[] = {
        // Below the tiny bound the count stays one, yet the step is the spacing.
        {"spacing below the tiny bound", 1000.0f, 0.00005f, INT_MAX, 1, 1},
        {"more copies than an int holds", 1.0e6f, 0.0002f, 40, 40, 40},
        {"more copies than the maximum", 1000.0f, 0.001f, 50, 50, 50},
    };
    for (const Case& c : cases) {
        SpacingPath path(StraightShape({{0.0f, c.length}}), Matrix3(), true);
        SpacingToolState s;
        s.spacing = c.spacing;
        s.maxCount = c.maxCount;
        const Spacing::SpacingLayout layout = Spacing::ComputeSpacingLayout(path, 9, s, 0.0f);
        EXPECT_EQ(c.expectCount, s.count) << c.what;
        // Checked apart from the count, because the distributor makes the items itself and must
        // respect the same bound.
        EXPECT_EQ(c.expectItems, layout.distributor.Items(path).size()) << c.what;
    }
}

TEST(SpacingLayout, TheFreePresetsIgnoreTheCurveAndANullCurveYieldsNothing)
{
    // A bent path from (0,0,0) by (50,50,0) to (100,0,0): preset 0 runs
    // straight from its start toward its end whatever its length.
    auto* bent = new SplineShape();
    Spline3D* spline = bent->shape.NewSpline();
    // The path is about 141 long while its ends are 100 apart, so following the curve and
    // following the straight line give different positions.
    for (const Point3& p : {Point3(0.0f, 0.0f, 0.0f), Point3(50.0f, 50.0f, 0.0f), Point3(100.0f, 0.0f, 0.0f)})
        spline->AddKnot(SplineKnot(KTYPE_CORNER, LTYPE_CURVE, p, p, p));
    spline->ComputeBezPoints();
    SpacingPath path(bent, Matrix3(), true);
    SpacingToolState s;
    s.count = 3;
    s.spacing = 10.0f;
    const std::vector<SpacingItem> items = Spacing::ComputeSpacingLayout(path, 0, s, 0.0f).distributor.Items(path);
    ASSERT_EQ(3u, items.size());
    for (int k = 0; k < 3; ++k) {
        // Along the curve the second item would stand near (7.07, 7.07); on the straight line it
        // stands at (10, 0).
        EXPECT_NEAR(10.0f * k, items[k].position.x, 1e-3f);
        EXPECT_NEAR(0.0f, items[k].position.y, 1e-3f);
    }

    // Two Pick Points clicks on one spot: no item, and no NaN anywhere.
    SpacingPath spot(StraightShape({{5.0f, 5.0f}}), Matrix3(), true);
    // A path of zero length has no direction and nothing to divide by, so each of these presets
    // must give up before computing a position. The settings are made anew for each one because
    // the layout writes into them.
    for (int preset : {1, 2, 9, 10, 18}) {
        SpacingToolState t;
        t.count = 4;
        t.spacing = 3.0f;
        EXPECT_TRUE(Spacing::ComputeSpacingLayout(spot, preset, t, 0.0f).distributor.Items(spot).empty()) << preset;
    }
}

TEST(SpacingLayout, PresetsFollowTheGivenBoxesAndLocks)
{
    // The search takes the combination of given boxes and locks as a whole. Locks count too: a
    // count with both ends locked is 18, the preset laid out in the table of cases above. Start
    // and end without count or spacing fit no preset and give -1.
    EXPECT_EQ(0, Spacing::FindPreset(Spacing::kGivesCount | Spacing::kGivesSpacing));
    EXPECT_EQ(18, Spacing::FindPreset(Spacing::kGivesCount | Spacing::kStartLocked | Spacing::kEndLocked));
    EXPECT_EQ(-1, Spacing::FindPreset(Spacing::kGivesStart | Spacing::kGivesEnd));
}

class SpacingTest : public seltest::SelectFixture {
  protected:
    void SetUp() override
    {
        SelectFixture::SetUp();
        InitCustomControls(GetModuleHandleA(nullptr));
    }

    void TearDown() override
    {
        // A preview keeps a hold open, and a failed assertion can leave one behind. It is
        // cancelled while the scene and the services still exist.
        Spacing::CancelSpacingPreview();
        SelectFixture::TearDown();
    }

    void Select(std::initializer_list<INode*> nodes)
    {
        Selection::ClearSelection(0, 1, 0);
        Tab<INode*> tab = TabOf(nodes);
        Selection::SelectNodes(tab, 0, 1, 0, 0);
        // Drops the steps the selecting may have left, so a test counts only those of the spacing
        // tool.
        steps.clear();
        stepNames.clear();
    }

    Node* ShapeNode(const char* name, SplineShape* shape)
    {
        // The node then gets the shape as its object, which is what lets a path be made from it.
        Node* node = NewTestNode(name, nullptr, false);
        node->ReplaceReference(NODE_REF_OBJECT, shape);
        return node;
    }

    static Point3 At(INode* node) { return node->GetNodeTM(0).GetTrans(); }
};

TEST_F(SpacingTest, SplinesThatMeetBecomeOneCurveWithoutADoubledKnot)
{
    // The two splines touch at 40. Joined they measure 100, and the items at 50 and 75 show that
    // spacing runs on across the joint.
    Node* node = ShapeNode("Line01", StraightShape({{0.0f, 40.0f}, {40.0f, 100.0f}}));
    std::unique_ptr<SpacingPath> path = SpacingPath::FromNode(node, 0);
    ASSERT_TRUE(path != nullptr);
    ASSERT_EQ(1, path->NumCurves());
    EXPECT_NEAR(100.0f, path->TotalLength(), 1e-2f);
    SpacingToolState s;
    s.count = 5;
    ExpectXs({0.0f, 25.0f, 50.0f, 75.0f, 100.0f},
             XsOf(Spacing::ComputeSpacingLayout(*path, 1, s, 0.0f).distributor.Items(*path)), "joined");
    // A node without a shape gives a null path instead of an empty one, so callers must test the
    // pointer.
    EXPECT_TRUE(SpacingPath::FromNode(NewTestNode("Box01"), 0) == nullptr);
}

TEST_F(SpacingTest, ThePreviewCopiesTheSelectionAtEachItemAndApplyIsOneStep)
{
    Node* box = NewTestNode("Box01");
    Select({box});
    // Each item is a position followed by the direction of the path there.
    const std::vector<SpacingItem> items = {{Point3(10.0f, 0.0f, 0.0f), Point3(1.0f, 0.0f, 0.0f)},
                                            {Point3(20.0f, 0.0f, 0.0f), Point3(1.0f, 0.0f, 0.0f)},
                                            {Point3(30.0f, 0.0f, 0.0f), Point3(1.0f, 0.0f, 0.0f)}};
    // A refresh cancels the preview and builds it again: nothing piles up.
    Spacing::PlaceSpacingCopies(items, 0, FALSE);
    Spacing::CancelSpacingPreview();
    EXPECT_EQ(1, m_root->NumberOfChildren());
    Spacing::PlaceSpacingCopies(items, 0, FALSE);
    // The hold stays open from placing to accepting or cancelling. That is what lets Cancel remove
    // every copy and Apply leave a single step.
    EXPECT_TRUE(theHold.Holding());
    ASSERT_EQ(4, m_root->NumberOfChildren());
    for (int k = 1; k <= 3; ++k) {
        EXPECT_NEAR(10.0f * k, At(m_root->GetChildNode(k)).x, 1e-3f);
        // The original is child 0 and Box01, so copy k is child k and carries number k + 1.
        EXPECT_EQ("Box0" + std::to_string(k + 1), std::string(m_root->GetChildNode(k)->GetNodeName()));
    }
    // The originals stay selected, so the next refresh copies them again and not the copies.
    EXPECT_EQ(std::vector<INode*>{box}, Selected());
    Spacing::AcceptSpacingPreview();
    ASSERT_EQ(1u, steps.size());
    EXPECT_EQ("Array Creation", stepNames[0]);
    steps[0]->Undo();
    EXPECT_EQ(1, m_root->NumberOfChildren());
    steps[0]->Redo();
    EXPECT_EQ(4, m_root->NumberOfChildren());
}

TEST_F(SpacingTest, AGroupKeepsItsArrangementAndFollowTurnsXAlongThePath)
{
    Node* a = NewTestNode("Box01");
    Node* b = NewTestNode("Box02");
    Matrix3 right;
    right.SetTrans(Point3(10.0f, 0.0f, 0.0f));
    // The nodes stand at 0 and 10, so the centre of the group is at 5 and each node lies 5 away
    // from it.
    b->SetNodeTM(0, right);
    Select({a, b});
    Spacing::PlaceSpacingCopies({{Point3(100.0f, 0.0f, 0.0f), Point3(0.0f, 1.0f, 0.0f)}}, 0, TRUE);
    ASSERT_EQ(4, m_root->NumberOfChildren());
    // The group's centre goes to 100, which puts the copies at 95 and 105. Although the path runs
    // along Y here, their offsets stay along X: following turns each copy but not the arrangement.
    EXPECT_NEAR(95.0f, At(m_root->GetChildNode(2)).x, 1e-3f);
    EXPECT_NEAR(105.0f, At(m_root->GetChildNode(3)).x, 1e-3f);
    // Row 0 of the matrix is the node's X axis, and it must now equal the path's direction (0, 1,
    // 0).
    const Point3 xAxis = m_root->GetChildNode(2)->GetNodeTM(0).GetRow(0);
    EXPECT_NEAR(0.0f, xAxis.x, 1e-3f);
    EXPECT_NEAR(1.0f, xAxis.y, 1e-3f);
}

// Settings of a modal caller that counts its refreshes.
class CallerSettings : public SpacingToolState {
  public:
    // Answering TRUE asks for the computation alone, without opening the dialog.
    BOOL computeOnly() override { return compute; }
    void changed() override { ++changes; }
    BOOL compute = FALSE;
    int changes = 0;
};

float SpacingSpinnerValue(HWND dialog, int id)
{
    // The control must be released after the value is read, so the value is copied out first.
    ISpinnerControl* spinner = GetISpinner(GetDlgItem(dialog, id));
    const float value = spinner->GetFVal();
    ReleaseISpinner(spinner);
    return value;
}

void SpacingClick(HWND dialog, int id)
{
    // BM_CLICK toggles the box and notifies the dialog as a user's click does, so the checked
    // state read afterwards is the one the dialog left.
    SendDlgItemMessageA(dialog, id, BM_CLICK, 0, 0);
}

TEST_F(SpacingTest, TheDialogKeepsOneOrTwoOfCountAndSpacingAndAtMostThreeBoxes)
{
    using namespace Spacing::Ids;
    CallerSettings s;
    ModalAnswer answer;
    std::vector<int> presets;
    bool fourthRefused = false;
    bool lastKept = false;
    answer.drive = [&](HWND dialog) {
        auto preset = [&] {
            // The line chosen in the list is the preset's number, so it can be compared directly
            // with what FindPreset would answer.
            presets.push_back(static_cast<int>(SendDlgItemMessageA(dialog, kPreset, CB_GETCURSEL, 0, 0)));
        };
        preset();                              // count alone
        // The four check boxes have consecutive ids: count, spacing, start and end.
        SpacingClick(dialog, kCountCheck + 1); // + spacing
        preset();
        SpacingClick(dialog, kCountCheck + 2); // + start
        preset();
        SpacingClick(dialog, kCountCheck + 3); // a fourth: refused
        fourthRefused = IsDlgButtonChecked(dialog, kCountCheck + 3) == BST_UNCHECKED;
        SpacingClick(dialog, kCountCheck); // count off: spacing and start stay
        preset();
        SpacingClick(dialog, kCountCheck + 1); // the last of count and spacing stays
        lastKept = IsDlgButtonChecked(dialog, kCountCheck + 1) == BST_CHECKED;
        preset();
        SendMessageA(dialog, WM_COMMAND, kClose, 0);
    };
    Modal::QueueAnswer(answer);
    // Closing answers 0, and the settings are put back to what they were on entry.
    EXPECT_EQ(0, Spacing::ShowSpacingTool(nullptr, &s));
    // Count alone is 1, count with spacing 0, and start added makes 6. Without count it is 8, and
    // the refused click on spacing leaves it at 8.
    EXPECT_EQ((std::vector<int>{1, 0, 6, 8, 8}), presets);
    EXPECT_TRUE(fourthRefused);
    EXPECT_TRUE(lastKept);
    // Cancel put every field back.
    EXPECT_EQ(1, s.preset);
    // The caller still heard of the changes made before closing, so a caller must not take a
    // refresh as a final result.
    EXPECT_GT(s.changes, 0);
}

TEST_F(SpacingTest, EdgesMoveTheStoredOffsetsByHalfTheWidthAndTheEndLockFollowsTheSpacing)
{
    using namespace Spacing::Ids;
    CallerSettings s;
    s.width = 20.0f;
    s.startOffset = 5.0f;
    s.endOffset = 5.0f;
    s.preset = 0;
    ModalAnswer answer;
    std::vector<float> stored;
    float shownStart = -1.0f;
    float shownEnd = -1.0f;
    answer.drive = [&](HWND dialog) {
        SpacingClick(dialog, kEdges);
        // The dialog writes into the caller's settings while it is open, so the stored offset can
        // be read after each click.
        stored.push_back(s.startOffset);
        // The box shows the distance to the item's edge while the settings keep the distance to
        // its centre: 15 stored less half of 20 shows 5.
        shownStart = SpacingSpinnerValue(dialog, kStartSpin);
        SpacingClick(dialog, kCentres);
        stored.push_back(s.startOffset);
        SpacingClick(dialog, kEdges);
        stored.push_back(s.startOffset);
        // Width 2 now; count and spacing given with the end locked.
        s.width = 2.0f;
        SpacingClick(dialog, kCentres);
        SpacingClick(dialog, kEdges);
        SpacingClick(dialog, kEndLock);
        ISpinnerControl* spacing = GetISpinner(GetDlgItem(dialog, kSpacingSpin));
        // Set without notification, so the dialog does not know of the new value until the message
        // after the release names the spinner to it.
        spacing->SetValue(5.0f, FALSE);
        ReleaseISpinner(spacing);
        SendMessageA(dialog, 1624, MAKEWPARAM(kSpacingSpin, 0), 0);
        shownEnd = SpacingSpinnerValue(dialog, kEndSpin);
        SendMessageA(dialog, WM_COMMAND, kApply, 0);
    };
    Modal::QueueAnswer(answer);
    // Apply answers 1 and keeps the changed settings, so the checks that follow read what the
    // dialog left.
    EXPECT_EQ(1, Spacing::ShowSpacingTool(nullptr, &s));
    // Going to edges adds half the width, 5 + 10 = 15, and going back to centres takes it off
    // again. Repeated switching must not drift.
    EXPECT_EQ((std::vector<float>{15.0f, 5.0f, 15.0f}), stored);
    EXPECT_NEAR(5.0f, shownStart, 1e-4f);
    EXPECT_EQ(11, s.preset);
    // With the end locked the end gap equals the spacing of 5. The stored offset adds half of the
    // width 2, giving 6, while the box shows 5.
    EXPECT_NEAR(6.0f, s.endOffset, 1e-4f);
    EXPECT_NEAR(5.0f, shownEnd, 1e-4f);
}

TEST_F(SpacingTest, ComputeOnlyFillsTheSummaryWithoutADialogAndResetKeepsTheCountBound)
{
    SplineShape* line = StraightShape({{0.0f, 100.0f}});
    CallerSettings s;
    s.compute = TRUE;
    s.path = line;
    s.count = 5;
    // Empties the transcript, so finding it empty after the call proves that no dialog was opened.
    Modal::TakeTranscript();
    EXPECT_EQ(1, Spacing::ShowSpacingTool(nullptr, &s));
    EXPECT_TRUE(Modal::TakeTranscript().empty());
    // Five items on a length of 100 leave four gaps of 25, and the caller is told just once.
    EXPECT_NEAR(25.0f, s.spacing, 1e-3f);
    EXPECT_EQ(1, s.changes);
    // Compares only the 21 characters before the number, so the way the spacing is formatted does
    // not matter.
    EXPECT_EQ(0, std::strncmp(s.infoText, "5 Objects, Spacing = ", 21)) << s.infoText;
    // The path stays the caller's: the tool has only read it, so the test deletes it.
    line->DeleteThis();

    // A reference to the tool's own lasting settings, which a reset changes in place.
    SpacingToolState& own = Spacing::ToolSettings();
    own.maxCount = 2;
    Spacing::ResetSpacingTool();
    // The default count is 3, but this reset still bounds it by the maximum of 2 set before. It
    // then restores the maximum as well, so the second reset arrives at 3.
    EXPECT_EQ(2, own.count);
    Spacing::ResetSpacingTool();
    EXPECT_EQ(3, own.count);
    EXPECT_EQ(1, own.preset);
}

} // namespace
