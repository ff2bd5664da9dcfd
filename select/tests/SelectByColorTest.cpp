// Select by colour: the pick callback on a viewport whose current hit is
// set, over nodes of two colours, some of which the pick filter refuses.
#include <select/tests/SelectFixture.h>

#include <select/SelectByColor.h>

#include <services/ViewExpAdapter.h>
#include <services/Viewport.h>

#include <orvane/interact/PickMode.h>

namespace {

using seltest::SelectFixture;

constexpr DWORD kRed = RGB(200, 0, 0);
constexpr DWORD kBlue = RGB(0, 0, 200);
// The cases write this value or the next into m_status.selectFilter. Under 0 the red camera is
// selected with the red nodes; under 1 it is left out.
constexpr int kFilterAll = 0;
constexpr int kFilterGeometry = 1;

// Pushes and pops go into one list, so a test can check their order as well as their text.
class PromptStatus : public seltest::RecordingStatus {
  public:
    // A null prompt is kept as an empty string, because a std::string must not be built from a
    // null pointer.
    void StatusPushPrompt(const char* text) override { prompts.push_back(text ? text : ""); }
    void StatusPopPrompt() override { prompts.push_back("pop"); }
    std::vector<std::string> prompts;
};

class SelectByColorTest : public SelectFixture {
  protected:
    void SetUp() override
    {
        SelectFixture::SetUp();
        // The cases set the filter on m_status, so this object has to be the installed status
        // service for the pick to see it.
        InstallStatusServices(&m_status);
        red1 = Coloured("Red1", kRed);
        red2 = Coloured("Red2", kRed);
        frozen = Coloured("Frozen", kRed);
        frozen->SetNodeFrozen(TRUE);
        hidden = Coloured("Hidden", kRed);
        hidden->SetNodeHidden(TRUE);
        camera = Coloured("Camera", kRed, new seltest::TestCameraObject);
        blue = Coloured("Blue", kBlue);
        m_pick = Selection::GetSelectByColorPick();
    }

    void TearDown() override
    {
        // The key state table belongs to the thread and outlives the fixture, so a Ctrl left down
        // would reach later tests.
        SetControl(false);
        SelectFixture::TearDown();
    }

    Node* Coloured(const char* name, DWORD colour, Object* object = nullptr)
    {
        // Without an object of its own the node asks for the default one; otherwise it starts
        // without and gets `object` through the reference below.
        Node* node = NewTestNode(name, nullptr, object == nullptr);
        if (object)
            node->ReplaceReference(NODE_REF_OBJECT, object);
        node->SetWireColour(colour);
        return node;
    }

    static void SetControl(bool down)
    {
        BYTE keys[256] = {};
        // The whole table is read first so that writing it back changes Ctrl alone.
        GetKeyboardState(keys);
        // The high bit, 0x80, marks a key as down.
        keys[VK_CONTROL] = down ? 0x80 : 0;
        SetKeyboardState(keys);
    }

    // Picks `node` as the viewport's current hit; the pick's answer.
    BOOL PickOn(INode* node)
    {
        // Old hits go first, so a null node means a pick with no hit at all.
        m_vp.ClearNodeHits();
        if (node)
            m_vp.AddNodeHit(node, 1);
        return m_pick->Pick(nullptr, &m_view);
    }

    static std::vector<std::string> SelectedNames()
    {
        std::vector<std::string> names;
        for (INode* node : Selected())
            names.push_back(node->GetNodeName());
        // Sorting makes the result independent of selection order, so expected lists have to be
        // written alphabetically.
        std::sort(names.begin(), names.end());
        return names;
    }

    PromptStatus m_status;
    Viewport m_vp;
    ViewExpAdapter m_view{&m_vp};
    PickModeCallback* m_pick = nullptr;
    Node *red1 = nullptr, *red2 = nullptr, *frozen = nullptr, *hidden = nullptr, *camera = nullptr, *blue = nullptr;
};

using Names = std::vector<std::string>;

TEST_F(SelectByColorTest, APickSelectsThePickableNodesOfItsColourAsOneStep)
{
    struct Case {
        int filter;
        bool control;
        Node* picked;
        Names selected;
    };
    const Case cases[] = {
        {kFilterAll, false, red2, {"Camera", "Red1", "Red2"}},   // frozen and hidden left out
        {kFilterGeometry, false, red1, {"Red1", "Red2"}},        // the filter leaves the camera out
        {kFilterAll, false, blue, {"Blue"}},                     // replaces
        {kFilterGeometry, true, red1, {"Blue", "Red1", "Red2"}}, // Ctrl adds
        {kFilterGeometry, false, camera, {"Red1", "Red2"}},      // the picked node itself left out
    };
    // The selection carries over between cases. The third leaves Blue, so the fourth, with Ctrl
    // down, ends with Blue, Red1 and Red2.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picked->GetNodeName());
        m_status.selectFilter = c.filter;
        SetControl(c.control);
        const size_t before = steps.size();
        EXPECT_EQ(TRUE, PickOn(c.picked));
        EXPECT_EQ(c.selected, SelectedNames());
        EXPECT_EQ(before + 1, steps.size());
    }
    ASSERT_FALSE(stepNames.empty());
    EXPECT_EQ("ResID:10007", stepNames.back());
    // The last case replaced Blue, Red1 and Red2 by the two reds, so undoing that one step brings
    // Blue back.
    steps.back()->Undo();
    EXPECT_EQ((Names{"Blue", "Red1", "Red2"}), SelectedNames());
}

TEST_F(SelectByColorTest, ALockedSelectionStaysAndNoHitChangesNothing)
{
    Tab<INode*> start = TabOf({blue});
    Selection::SelectNodes(start, 0, 1, 0, 0);
    Selection::NodeSelLock();
    // The pick answers TRUE even when the lock keeps the selection as it was.
    EXPECT_EQ(TRUE, PickOn(red1));
    // Unlocking here matters for the second pick: with no lock in the way, the missing hit alone
    // accounts for the unchanged selection.
    Selection::NodeSelUnlock();
    EXPECT_EQ(Names{"Blue"}, SelectedNames());
    EXPECT_EQ(TRUE, PickOn(nullptr));
    EXPECT_EQ(Names{"Blue"}, SelectedNames());
}

TEST_F(SelectByColorTest, TheModePushesItsPromptAndPopsIt)
{
    m_pick->EnterMode(nullptr);
    m_pick->ExitMode(nullptr);
    ASSERT_EQ(2u, m_status.prompts.size());
    EXPECT_EQ("Pick an object to select all objects of its color", m_status.prompts[0]);
    EXPECT_EQ("pop", m_status.prompts[1]);
    EXPECT_EQ(TRUE, m_pick->RightClick(nullptr, nullptr));
}

} // namespace
