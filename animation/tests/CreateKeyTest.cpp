// Create Key over real nodes: the dialog answered through the modal seam,
// keys copied on the checked channels of the nodes that may take keys, in
// one undo step.
#include "SliderFixture.h"

#include <scene/Node.h>
#include <services/testing/ListSelectServices.h>

#include <modal/ModalQuestion.h>

#include <orvane/Control.h>
#include <orvane/Hold.h>

#include <string>
#include <vector>

namespace slidertest {
namespace {

// Calls the slider's Create Key dialog on freshly made nodes and reads back which transform
// channels have keys. The list-select services supply the nodes, a queued answer sets the three
// check boxes, and the hold sink catches the undo steps. The answer has to be queued before the
// dialog is shown. The box states last from one dialog to the next, so the fixture resets them
// before each test.
constexpr int kChecks[3] = {1139, 1140, 1141};
// Both times lie inside the 0 to 16000 range the tests give the slider. No key is ever set at the
// source, so the copy has to work from the value there.
constexpr TimeValue kSource = 160;
constexpr TimeValue kDestination = 800;

// Owns its steps through plain pointers: assigning an empty Steps frees nothing, so they are
// deleted by hand first.
struct Steps {
    std::vector<HoldStep*> steps;
    std::vector<std::string> labels;
};

// The keys a node's transform controller has at a time: "p", "r", "s".
std::string KeysAt(INode* node, TimeValue t)
{
    // The letters are added in a fixed order, so the result can be compared with table entries
    // such as "rs".
    Control* tm = node->GetTMController();
    std::string keys;
    if (tm->GetPositionController()->IsKeyAtTime(t, 0))
        keys += "p";
    if (tm->GetRotationController()->IsKeyAtTime(t, 0))
        keys += "r";
    if (tm->GetScaleController()->IsKeyAtTime(t, 0))
        keys += "s";
    return keys;
}

class CreateKeyTest : public SliderTest {
  protected:
    void SetUp() override
    {
        SliderTest::SetUp();
        theHold.SetStepSink(
            [](HoldStep* step, const char* label, void* context) {
                auto* steps = static_cast<Steps*>(context);
                steps->steps.push_back(step);
                steps->labels.push_back(label ? label : "");
            },
            &m_steps);
        // The options belong to the class, not to a slider object, and would otherwise carry over
        // from the test before.
        TimeSlider::ResetCreateKeyOptions();
    }
    void TearDown() override
    {
        // Detached before the steps are deleted, so no new one can arrive in the list meanwhile.
        theHold.SetStepSink(nullptr, nullptr);
        for (HoldStep* step : m_steps.steps)
            delete step;
        SliderTest::TearDown();
    }

    // A closed group member is in a group without being in an open one: (true, false). With (true,
    // true) the node may take keys again.
    INode* NewNode(bool inGroup, bool openGroup)
    {
        Node* node = new Node;
        node->NodeInitTransform(FALSE);
        node->SetInGroup(inGroup);
        node->SetInOpenGroup(openGroup);
        return node;
    }

    // Answers the dialog with OK and these checks, recording the checks it
    // opened with.
    void AnswerOk(const char* checks)
    {
        ModalAnswer answer;
        answer.drive = [this, checks](HWND dialog) {
            m_opened.clear();
            for (int i = 0; i < 3; ++i) {
                // Reads the box before the next line changes it. Indexing the literal gives the
                // letter: with just the second box checked the result is "-r-". The checks text
                // needs at least three characters.
                m_opened += IsDlgButtonChecked(dialog, kChecks[i]) == BST_CHECKED ? "prs"[i] : '-';
                CheckDlgButton(dialog, kChecks[i], checks[i] != '-' ? BST_CHECKED : BST_UNCHECKED);
            }
            SendMessageA(dialog, WM_COMMAND, IDOK, 0);
        };
        Modal::QueueAnswer(answer);
    }

    ListSelectServices m_selection;
    Steps m_steps;
    std::string m_opened;
};

TEST_F(CreateKeyTest, CopiesTheCheckedChannelsOfNodesOutsideClosedGroupsInOneStep)
{
    struct Case {
        const char* name;
        bool ok;
        const char* checks;
        const char* plain; // keys at the destination of each node
        const char* closedMember;
        const char* openMember;
        size_t steps;
    };
    const Case cases[] = {
        {"all three", true, "prs", "prs", "", "prs", 1},
        {"position only", true, "p--", "p", "", "p", 1},
        {"rotation and scale", true, "-rs", "rs", "", "rs", 1},
        {"nothing checked", true, "---", "", "", "", 0},
        {"cancelled", false, "prs", "", "", "", 0},
    };
    for (const Case& c : cases) {
        INode* plain = NewNode(false, false);
        INode* closedMember = NewNode(true, false);
        INode* openMember = NewNode(true, true);
        m_selection.nodes = {plain, closedMember, openMember};
        // Frees the steps of the previous case, so the count below is for this case alone.
        for (HoldStep* step : m_steps.steps)
            delete step;
        m_steps = Steps();
        if (c.ok)
            AnswerOk(c.checks);
        else
            Modal::QueueAnswer(IDCANCEL);

        Make(WidthForTrack(100), 0, 16000);
        m_slider->ShowCreateKeyDialog(kSource, kDestination);

        const std::vector<ModalQuestion> asked = Modal::TakeTranscript();
        // Even a cancelled case must have asked exactly once, so its missing keys come from the
        // answer and not from a dialog that never opened.
        ASSERT_EQ(asked.size(), 1u) << c.name;
        EXPECT_EQ(asked[0].kind, ModalKind::Dialog);
        EXPECT_EQ(KeysAt(plain, kDestination), c.plain) << c.name;
        EXPECT_EQ(KeysAt(closedMember, kDestination), c.closedMember) << c.name;
        EXPECT_EQ(KeysAt(openMember, kDestination), c.openMember) << c.name;
        EXPECT_EQ(KeysAt(plain, kSource), "") << c.name;
        ASSERT_EQ(m_steps.steps.size(), c.steps) << c.name;
        if (c.steps) {
            EXPECT_EQ(m_steps.labels[0], "Create Key");
            // One Undo must clear both nodes, which shows that their keys share the step.
            m_steps.steps[0]->Undo();
            EXPECT_EQ(KeysAt(plain, kDestination), "") << c.name;
            EXPECT_EQ(KeysAt(openMember, kDestination), "") << c.name;
        }
    }
}

// With no nodes selected the command returns before the dialog, so no answer is queued here.
TEST_F(CreateKeyTest, WithoutASelectionNothingIsAsked)
{
    Make(WidthForTrack(100), 0, 16000);
    m_slider->ShowCreateKeyDialog(kSource, kDestination);
    EXPECT_TRUE(Modal::TakeTranscript().empty());
    EXPECT_TRUE(m_steps.steps.empty());
}

TEST_F(CreateKeyTest, TheDialogOpensWithTheLastChecksUntilTheyAreReset)
{
    m_selection.nodes = {NewNode(false, false)};
    Make(WidthForTrack(100), 0, 16000);

    AnswerOk("-r-");
    m_slider->ShowCreateKeyDialog(kSource, kDestination);
    // m_opened holds the boxes as found, so each check shows what the dialog before it left: all
    // three after the reset, then "-r-" from the first OK.
    EXPECT_EQ(m_opened, "prs");

    AnswerOk("p--");
    m_slider->ShowCreateKeyDialog(kSource, kDestination);
    EXPECT_EQ(m_opened, "-r-");

    // A cancel keeps what was there.
    Modal::QueueAnswer(IDCANCEL);
    m_slider->ShowCreateKeyDialog(kSource, kDestination);
    AnswerOk("p--");
    m_slider->ShowCreateKeyDialog(kSource, kDestination);
    // The "p--" comes from the OK before the cancelled dialog, which stored nothing.
    EXPECT_EQ(m_opened, "p--");

    TimeSlider::ResetCreateKeyOptions();
    AnswerOk("prs");
    m_slider->ShowCreateKeyDialog(kSource, kDestination);
    EXPECT_EQ(m_opened, "prs");
}

} // namespace
} // namespace slidertest
